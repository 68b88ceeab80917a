// Graphics: the vector drawing a script does on a display object. The
// display object is its own Graphics object: every method records paths
// with fill and line styles into the shape attached to its play work,
// whose meshes are built when the shape is drawn or hit-tested.
#ifndef IXA_GRAPHICS_H
#define IXA_GRAPHICS_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-play-work.h"
#include "ixa-shape.h"

enum { IXA_GRAPHICS_BAD_DATA = -18 };

// The Graphics shape of a display object for drawing, made when missing
// (the object and its ancestors then advance with their drawing).
ixa_shape *ixa_graphics_shape(ixa_play_work *w);

// Graphics methods by name; -4 for a name that is none.
int32_t ixa_graphics_method(ixa_play_work *w, ixa_native_call *call);

// Drawing steps on a Graphics shape's current group and path.
// Styles: 1-based fill and line indexes, 0 for none, -1 to keep.
void ixa_graphics_set_styles(ixa_geometry *g, int32_t fill, int32_t line);
void ixa_graphics_mark_changed(ixa_geometry *g);
void ixa_graphics_new_group(ixa_geometry *g);
void ixa_graphics_move(ixa_geometry *g, float x, float y);
void ixa_graphics_line(ixa_geometry *g, float x, float y);
void ixa_graphics_curve(ixa_geometry *g, float cx, float cy, float x, float y);
void ixa_graphics_cubic(ixa_geometry *g, const float *c);
ixa_path *ixa_graphics_current_path(ixa_geometry *g);
// The current path, continued by a new one with the same styles when its
// 16-bit counts are about to run out.
ixa_path *ixa_graphics_path_with_room(ixa_geometry *g);
// A new fill (taking over what `style` owns) becomes current, after the
// open fill is closed.
void ixa_graphics_begin_fill(ixa_geometry *g, const ixa_shape_style *style);
// A new line style (taking over what `style` owns) becomes current.
void ixa_graphics_begin_line(ixa_geometry *g, const ixa_shape_style *style);
// The current line style, or null.
ixa_shape_style *ixa_graphics_current_line(ixa_geometry *g);
// A black, opaque line of a thickness (1 when not above 0).
void ixa_graphics_line_style_init(ixa_shape_style *s, double thickness);
// An alpha in 0..1 as a byte, clamped.
uint8_t ixa_graphics_alpha_byte(double alpha);
// An RGB value and alpha byte as a style colour.
uint32_t ixa_graphics_colour(uint32_t rgb, uint8_t alpha);

// The path and triangle commands of drawPath and drawTriangles (and their
// graphics data records), logged under `name`. Culling: 0 none, 1
// negative, 2 positive.
int32_t ixa_graphics_draw_path(ixa_geometry *g, const char *name, ixa_object *commands, ixa_object *data,
                               bool nonzero);
int32_t ixa_graphics_draw_triangles(ixa_geometry *g, const char *name, ixa_object *vertices,
                                    ixa_object *indices, ixa_object *uvt, int32_t culling);

#endif
