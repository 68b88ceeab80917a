// The graphics data classes (fills, end of fill, paths, triangle paths and
// strokes) that drawGraphicsData draws, and the constant classes of the
// drawing API. Each instance is a shared record (16-bit share count
// first) in an object value of its class's type; GraphicsEndFill has none.
#ifndef IXA_GRAPHICS_DATA_H
#define IXA_GRAPHICS_DATA_H

#include <stdint.h>

#include "ixa-graphics.h"

typedef struct ixa_graphics_bitmap_fill {
  int16_t share_count;
  uint16_t repeat;
  ixa_variant bitmap_data, matrix;
} ixa_graphics_bitmap_fill;

typedef struct ixa_graphics_gradient_fill {
  int16_t share_count;
  uint16_t type, spread, interpolation;
  float focal;
  ixa_variant matrix, colors, alphas, ratios;
} ixa_graphics_gradient_fill;

typedef struct ixa_graphics_solid_fill {
  int16_t share_count;
  uint32_t color;
  float alpha;
} ixa_graphics_solid_fill;

typedef struct ixa_graphics_path {
  int16_t share_count;
  uint16_t winding;
  ixa_variant commands, data;
} ixa_graphics_path;

typedef struct ixa_graphics_triangle_path {
  int16_t share_count;
  uint16_t culling;
  ixa_variant vertices, indices, uvt;
} ixa_graphics_triangle_path;

typedef struct ixa_graphics_stroke {
  int16_t share_count;
  uint16_t joints, caps;
  float thickness, miter_limit;
  ixa_variant fill;
} ixa_graphics_stroke;

// Installs the record releases of the classes.
void ixa_graphics_data_init(void);

// Makes the style a bitmap fill from a GraphicsBitmapFill record; 0.
int32_t ixa_shape_style_set_bitmap_fill(ixa_shape_style *s, const ixa_graphics_bitmap_fill *r);

// Graphics method drawGraphicsData.
int32_t ixa_graphics_draw_graphics_data(ixa_play_work *w, ixa_native_call *call);

// Constructors (the new object is the call's result), and member get and
// set by name (-4 for a name the class has not; set handlers find the
// value in the call's result) of the object value `self`.
int32_t ixa_graphics_data_construct(int32_t type, ixa_native_call *call);
int32_t ixa_graphics_data_get(const ixa_variant *self, ixa_native_call *call);
int32_t ixa_graphics_data_set(const ixa_variant *self, ixa_native_call *call);
// GraphicsPath's moveTo, lineTo, curveTo, cubicCurveTo, wideMoveTo and
// wideLineTo.
int32_t ixa_graphics_path_method(ixa_graphics_path *p, ixa_native_call *call);
// The constants of LineScaleMode, CapsStyle, JointStyle, GradientType,
// SpreadMethod, InterpolationMethod, GraphicsPathCommand,
// GraphicsPathWinding and TriangleCulling by class name.
int32_t ixa_graphics_constant_get(const char *class_name, ixa_native_call *call);

#endif
