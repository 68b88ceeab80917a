// Rectangles (xmin, xmax, ymin, ymax) and the bounds accumulator that
// grows a rectangle by transformed corners.
#ifndef IXA_BOUNDS_H
#define IXA_BOUNDS_H

typedef struct ixa_rect {
  float xmin, xmax, ymin, ymax;
} ixa_rect;

typedef struct ixa_bounds {
  ixa_rect rect;
  float matrix[16];
} ixa_bounds;

void ixa_rect_offset(ixa_rect *out, const ixa_rect *in, float dx, float dy);
void ixa_rect_union(ixa_rect *out, const ixa_rect *a, const ixa_rect *b);
void ixa_rect_intersect(ixa_rect *out, const ixa_rect *a, const ixa_rect *b);
bool ixa_rect_intersect_check(ixa_rect *out, const ixa_rect *a, const ixa_rect *b);
void ixa_rect_clip_union(ixa_rect *accumulator, ixa_rect *rect, const ixa_rect *clip);
bool ixa_rect_copy_valid(ixa_rect *out, const ixa_rect *in);

void ixa_bounds_init(ixa_bounds *b);
void ixa_bounds_add_rect(ixa_bounds *b, const ixa_rect *rect, const float *matrix);
void ixa_bounds_add_rect_affine(ixa_bounds *b, const ixa_rect *rect, const float *matrix);
// With the projection's focal length f and centre (cx, cy); a corner on the
// focal plane (w = 0) makes the rectangle unbounded.
void ixa_bounds_add_rect_projected(ixa_bounds *b, const ixa_rect *rect, const float *matrix,
                                   float f, float cx, float cy);

#endif
