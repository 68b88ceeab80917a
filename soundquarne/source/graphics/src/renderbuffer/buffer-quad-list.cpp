// The quad list's quads: a cell's rect mapped to four corners in 2D or 3D,
// with the cell as texture rectangle. Corners run top-left, top-right,
// bottom-left, bottom-right.
#include <cmath>

#include "tl2d-render-buffer.h"

namespace TL2D {
namespace {

constexpr int32_t kQuadListDrawGroup = 0;
constexpr int32_t kQuadListDefaultPriority = 20;
constexpr D3DCOLOR kQuadOpaqueWhite = 0xFFFFFFFFu;
constexpr float kQuadRadiansPerDegree = 0.017453292f;

// The rect (l, t, w, h) as the corners of a quad lying in z = 0.
void RectCorners(const float rect[4], float out[4][2]) {
  const float l = rect[0], t = rect[1], r = rect[0] + rect[2], b = rect[1] + rect[3];
  out[0][0] = l, out[0][1] = t;
  out[1][0] = r, out[1][1] = t;
  out[2][0] = l, out[2][1] = b;
  out[3][0] = r, out[3][1] = b;
}

}  // namespace

CBufferedLayerQuadList::CBufferedLayerQuadList() {
  AddAfterLevelHook(kQuadListDrawGroup, this, &CBufferedLayerQuadList::DrawAtLevel);
}

CBufferedLayerQuadList::~CBufferedLayerQuadList() {
  RemoveAfterLevelHook(kQuadListDrawGroup, this, &CBufferedLayerQuadList::DrawAtLevel);
}

void CBufferedLayerQuadList::Setup(CIxaRenderBuffer *buffer) {
  buffer_ = buffer;
  priority_ = kQuadListDefaultPriority;
  enabled_ = 1;
  hasMatrix_ = false;
}

void CBufferedLayerQuadList::Setup(CIxaRenderBuffer *buffer, const D3DXMATRIX &matrix) {
  Setup(buffer);
  matrix_ = matrix;
  hasMatrix_ = true;
}

void CBufferedLayerQuadList::AddQuad(const CBufferedLayer *layer, int32_t key,
                                     const float corners[4][3], D3DCOLOR color) {
  if (layer == nullptr) return;
  BufferedQuad quad;
  quad.key = key;
  for (int i = 0; i < 4; i++)
    for (int axis = 0; axis < 3; axis++) quad.corners[i][axis] = corners[i][axis];
  quad.color = color;
  quad.tu0 = layer->cell[0];
  quad.tv0 = layer->cell[1];
  quad.tu1 = layer->cell[0] + layer->cell[2];
  quad.tv1 = layer->cell[1] + layer->cell[3];
  quads_.push_back(quad);
}

void CBufferedLayerQuadList::AddQuadCorners(const CBufferedLayer *layer, int32_t key,
                                            const float corners[4][2]) {
  float flat[4][3];
  for (int i = 0; i < 4; i++)
    flat[i][0] = corners[i][0], flat[i][1] = corners[i][1], flat[i][2] = 0;
  AddQuad(layer, key, flat, kQuadOpaqueWhite);
}

void CBufferedLayerQuadList::AddQuad2D(const CBufferedLayer *layer, int32_t key, float scaleX,
                                       float scaleY, float degrees, float x, float y,
                                       D3DCOLOR color) {
  if (layer == nullptr) return;
  const float a = degrees * kQuadRadiansPerDegree, c = std::cos(a), s = std::sin(a);
  float rect[4][2], corners[4][3];
  RectCorners(layer->rect, rect);
  for (int i = 0; i < 4; i++) {
    const float px = rect[i][0], py = rect[i][1];
    corners[i][0] = scaleX * (c * px + s * py) + x;
    corners[i][1] = scaleY * (-s * px + c * py) + y;
    corners[i][2] = 0.0f;
  }
  AddQuad(layer, key, corners, color);
}

// The full transform's terms that act on corners with z = 0.
void CBufferedLayerQuadList::AddQuad3D(const CBufferedLayer *layer, float scaleX, float scaleY,
                                       float scaleZ, float degreesX, float degreesY, float degreesZ,
                                       float x, float y, float z) {
  if (layer == nullptr) return;
  const float ax = degreesX * kQuadRadiansPerDegree, ay = degreesY * kQuadRadiansPerDegree,
              az = degreesZ * kQuadRadiansPerDegree;
  const float cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay),
              cz = std::cos(az), sz = std::sin(az);
  float rect[4][2], corners[4][3];
  RectCorners(layer->rect, rect);
  for (int i = 0; i < 4; i++) {
    const float px = rect[i][0], py = rect[i][1];
    corners[i][0] = scaleX * (sz * sy * sx + cz * cx) * px + scaleX * sz * cy * py + x;
    corners[i][1] = scaleY * (cz * sy * sx - sz * cx) * px + scaleY * cz * cy * py + y;
    corners[i][2] = scaleZ * cy * sx * px - scaleZ * sy * py + z;
  }
  AddQuad(layer, 0, corners, kQuadOpaqueWhite);
}

void CBufferedLayerQuadList::SetOffset(float x, float y) {
  offsetX_ = x, offsetY_ = y;
  offsetEnabled_ = true;
}

void CBufferedLayerQuadList::GetOffset(float *x, float *y) const {
  if (x != nullptr) *x = offsetX_;
  if (y != nullptr) *y = offsetY_;
}

void CBufferedLayerQuadList::SetScissor(bool enabled, int32_t x, int32_t y, int32_t width,
                                        int32_t height) {
  scissorEnabled_ = enabled;
  scissorX_ = x, scissorY_ = y, scissorWidth_ = width, scissorHeight_ = height;
}

void CBufferedLayerQuadList::GetScissor(bool *enabled, int32_t *x, int32_t *y, int32_t *width,
                                        int32_t *height) const {
  if (enabled != nullptr) *enabled = scissorEnabled_;
  if (x != nullptr) *x = scissorX_;
  if (y != nullptr) *y = scissorY_;
  if (width != nullptr) *width = scissorWidth_;
  if (height != nullptr) *height = scissorHeight_;
}

}  // namespace TL2D
