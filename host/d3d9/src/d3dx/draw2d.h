// Screen-space textured quads for the font and the sprite.
#pragma once

#include <vector>

#include "d3d9lite/d3dx9.h"

namespace d3d9lite {

struct Quad {
  float x, y, width, height;
  float u0, v0, u1, v1;
  D3DCOLOR color;
};

// Cuts `quad` to `rect`, texture coordinates alike; false when nothing is left.
bool ClipQuad(Quad &quad, const RECT &rect);
// Sets the states the quads need (alpha blending when `blend`), draws them
// as one triangle list, and, with `save`, puts every state back after.
HRESULT DrawQuads(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, const std::vector<Quad> &quads, bool blend,
                  bool save = true);

}  // namespace d3d9lite
