// Bitmap shapes: a display object's Graphics shape showing one textured
// quad, shared between shapes of the same bitmap and place; bitmap corners
// whose quads follow the corners of child clips; resizing.
#ifndef IXA_SHAPE_BITMAP_H
#define IXA_SHAPE_BITMAP_H

#include <stdint.h>

#include "ixa-display.h"
#include "ixa-play-work.h"
#include "ixa-shape.h"

// The play work's Graphics shape, made when `create` and missing.
ixa_shape *ixa_play_work_graphics(ixa_play_work *w, bool create);
// The shape a play work shows as its drawing, or null.
ixa_shape *ixa_play_work_graphics_shape(ixa_play_work *w);

// Shows a bitmap (its record as the host describes it) at its natural size
// or over a given bounds rectangle.
void ixa_play_work_set_bitmap(ixa_play_work *w, const ixa_image_record *bitmap);
void ixa_play_work_set_bitmap_rect(ixa_play_work *w, const ixa_image_record *bitmap, const ixa_rect *bounds);
// Makes the shape show the shared quad of the bitmap over its bounds.
void ixa_shape_attach_bitmap(ixa_shape *s, const ixa_image_record *bitmap);
// Scales the bitmap shape of a play work (bounds, quad and paint).
int32_t ixa_shape_resize(ixa_play_work *w, float factor);

// The vector rectangle of a bitmap quad over `bounds`: image paint of the
// texture mapped from the image rectangle (umin, umax, vmin, vmax), which
// the record keeps after its points; the paint recomputed for an area.
struct ixa_vg_data *ixa_vg_image_rect(uint32_t texture, const ixa_rect *bounds, const float *image);
void ixa_vg_image_rect_paint(struct ixa_vg_data *r, const ixa_rect *area);

// Bitmap corners. The corner table: 16-bit values, the corner point count,
// then per corner bitmap four point indices (top-left, top-right,
// bottom-right, bottom-left), the corner clip's depth, width and height.
void ixa_shape_set_corner_table(ixa_shape *s, const uint8_t *table, uint32_t length);
int32_t ixa_play_work_add_bitmap_corner(ixa_play_work *p, ixa_play_work *corner, int32_t depth,
                                        const ixa_image_record *bitmap);
void ixa_play_work_update_bitmap_corner(ixa_play_work *p, ixa_play_work *corner);
// After a transform change of `w`: places again the corners of the corner
// clips at and below it in the drawing of their owner (the nearest
// ancestor, `w` included, that owns one).
void ixa_play_work_bind_parts(ixa_play_work *w);

#endif
