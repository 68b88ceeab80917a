// The play engine's texture primitive: every position it is given moves
// by an origin fixed when it is made.
#include "tl2d-texture-prim.h"

namespace KMD {
namespace {

float g_defaultOriginX = 0.5f, g_defaultOriginY = 0.5f;

}  // namespace

void SetDefaultTextureOrigin(float x, float y) {
  g_defaultOriginX = x;
  g_defaultOriginY = y;
}

void GetDefaultTextureOrigin(float *x, float *y) {
  *x = g_defaultOriginX;
  *y = g_defaultOriginY;
}

CTexturePrimNew::CTexturePrimNew() : originX_(g_defaultOriginX), originY_(g_defaultOriginY) {}

void CTexturePrimNew::SetPosition(int32_t index, const TL2D::QuadPosition &position) {
  TL2D::QuadPosition moved = position;
  for (auto &vertex : moved.xyz) {
    vertex[0] += originX_;
    vertex[1] += originY_;
  }
  TL2D::CTexturePrim::SetPosition(index, moved);
}

}  // namespace KMD
