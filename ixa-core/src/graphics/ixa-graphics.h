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

struct ixa_bitmap_data;

enum {
  IXA_GRAPHICS_BAD_DATA = -18,
  IXA_TYPE_BITMAP_DATA = 144,
  IXA_TYPE_GRAPHICS_BITMAP_FILL = 147,
  IXA_TYPE_GRAPHICS_GRADIENT_FILL = 148,
  IXA_TYPE_GRAPHICS_SOLID_FILL = 149,
  IXA_TYPE_GRAPHICS_END_FILL = 150,
  IXA_TYPE_GRAPHICS_PATH = 151,
  IXA_TYPE_GRAPHICS_TRIANGLE_PATH = 152,
  IXA_TYPE_GRAPHICS_STROKE = 153
};

// The parameters of a gradient: names as built-in name ids, the lists
// (Arrays or Vectors) and the matrix object borrowed, each or null.
typedef struct ixa_graphics_gradient {
  uint16_t type, spread, interpolation;
  float focal;
  ixa_object *matrix, *colors, *alphas, *ratios;
} ixa_graphics_gradient;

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

// Makes the style a gradient fill (`name`: the asking method, or null):
// 0, or -18 for lists that do not match, the style unchanged but for a
// released bitmap. A gradient the host has no bitmap for leaves a plain
// white style (reported).
int32_t ixa_graphics_gradient_style(ixa_shape_style *s, const ixa_graphics_gradient *g, const char *name);
// Makes the style a bitmap fill of a BitmapData value through a Matrix
// object (or none); a value that is no BitmapData, or one without image,
// leaves a plain style (reported under `name`).
void ixa_graphics_bitmap_style(ixa_shape_style *s, const ixa_variant *bitmap, ixa_object *matrix, const char *name);
// The BitmapData a value refers to, or null.
struct ixa_bitmap_data *ixa_graphics_bitmap_data_of(const ixa_variant *v);

// The path and triangle commands of drawPath and drawTriangles (and their
// graphics data records), logged under `name`. Culling: 0 none, 1
// negative, 2 positive.
int32_t ixa_graphics_draw_path(ixa_geometry *g, const char *name, ixa_object *commands, ixa_object *data,
                               bool nonzero);
int32_t ixa_graphics_draw_triangles(ixa_geometry *g, const char *name, ixa_object *vertices,
                                    ixa_object *indices, ixa_object *uvt, int32_t culling);

#endif
