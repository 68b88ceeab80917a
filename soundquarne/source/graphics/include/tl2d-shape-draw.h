// Drawables the player hands back through draw_shape: custom layers whose
// data block starts with the object that draws them.
#ifndef TL2D_SHAPE_DRAW_H
#define TL2D_SHAPE_DRAW_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace TL2D {

struct CDirectX;

// The shape id first, then what draw_shape received.
struct ShapeDrawCall {
  uint32_t ids[8];
  const float *color;
  const float *addColor;
  const void *block;
};

// Kinds 0 and 1 are the line and box-fill lists, kinds 2 (textured quads,
// colour constants already set) and 3 (render primitives) blocks that
// start with a pointer to the primitive (tl2d-primitive.h,
// tl2d-texture-prim.h).

// Kind 4: the block starts with a pointer to the object; its three
// phases run in order.
class ISelfDrawing {
 public:
  virtual void BeginDraw(CDirectX *dx, IDirect3DDevice9 *device, const ShapeDrawCall &call) = 0;
  virtual void Draw() = 0;
  virtual void EndDraw() = 0;

 protected:
  ~ISelfDrawing() = default;
};

// Kind 5: the block is {function, user}.
struct ShapeDrawFunction {
  void (*function)(void *user, const ShapeDrawCall &call);
  void *user;
};

// Shape ids of custom layers: bit 0 set, the kind in bits 1 to 10.
enum {
  kShapeLines = 0,
  kShapeBoxFill = 1,
  kShapeTextureQuads = 2,
  kShapeRenderPrim = 3,
  kShapeSelfDrawing = 4,
  kShapeFunction = 5
};
inline uint32_t MakeCustomShapeId(uint32_t kind) { return (kind << 1) | 1u; }

}  // namespace TL2D

#endif
