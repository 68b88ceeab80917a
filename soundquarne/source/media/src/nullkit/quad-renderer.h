// The null kit draws a model as one textured quad: its first texture, the
// size of that texture in pixels times the model's scale, centred where the
// model-view-projection matrix puts the model's origin, shifted by the
// whole-model parameters, with the model's opacity.
#ifndef MEDIA_NULLKIT_QUAD_RENDERER_H
#define MEDIA_NULLKIT_QUAD_RENDERER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3d9lite/d3d9.h"

namespace nullkit {

// Column-major 4 x 4, as the kit keeps its matrices.
void MatrixIdentity(float m[16]);
void MatrixMultiply(const float a[16], const float b[16], float out[16]);

struct QuadDraw {
  float mvp[16];
  float shift_u, shift_v;  // model units
  int32_t width, height;   // of the first texture
  float opacity;
};

class QuadRenderer {
 public:
  void BindTexture(size_t slot, IDirect3DTexture9 *texture);
  IDirect3DTexture9 *GetTexture(size_t slot) const;
  void SetPremultiplied(bool on) { premultiplied_ = on; }
  void Draw(IDirect3DDevice9 *device, const QuadDraw &draw) const;

 private:
  std::vector<IDirect3DTexture9 *> slots_;
  bool premultiplied_ = false;
};

}  // namespace nullkit

#endif
