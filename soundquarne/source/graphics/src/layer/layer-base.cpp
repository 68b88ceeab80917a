// What every engine layer does with its player layer, its root clip and
// its effect block.
#include <cstdlib>
#include <cstring>

#include "clip/clip-instances.h"
#include "layer/align.h"
#include "ixa-layer.h"
#include "ixa-matrix.h"
#include "ixa-system.h"
#include "layer/layer-flags.h"
#include "tl2d-common.h"
#include "tl2d-layer.h"

namespace TL2D {
namespace {

constexpr int32_t kFreeAtOnce = 5;
constexpr int32_t kDrawOneLayer = 5;
constexpr uint32_t kScaleCommand = 0x8;
constexpr int32_t kMaxDrawGroup = 15;

}  // namespace

int32_t ToPlayerPriority(int32_t priority) {
  if (static_cast<uint32_t>(priority) > static_cast<uint32_t>(kMaxPriority)) return priority;
  return std::abs(priority - kMaxPriority) + 10;
}

int32_t ToTL2DPriority(int32_t playerPriority) { return 210 - playerPriority; }

CLayerBase::CLayerBase() : layerId_(0) { std::memset(&effect_, 0, sizeof(effect_)); }

// At exit the player is gone: the layer is only forgotten.
CLayerBase::~CLayerBase() {
  if (IsLibraryRunning()) CLayerBase::Destroy();
}

void CLayerBase::Destroy() {
  if (layerId_ == 0) return;
  if (ixa_stream_query(kQueryLayer, layerId_) >= 0) ixa_layer_control(kFreeAtOnce, layerId_, 0);
  layerId_ = 0;
  rootClip_.Reset();
  std::memset(&effect_, 0, sizeof(effect_));
}

void CLayerBase::Adopt(int32_t layerId) {
  layerId_ = layerId;
  rootClip_.Init(layerId, "/");
}

void CLayerBase::SetFlag(uint32_t mask, uint32_t bits) const { ixa_layer_set_flags(layerId_, mask, bits); }

void CLayerBase::SendEffect() { ixa_layer_send_data(layerId_, &effect_, static_cast<int32_t>(sizeof(effect_))); }

// Without a player layer there is nothing to tell the player (which would
// report the id).
void CLayerBase::InitPriority(int32_t priority) {
  if (layerId_ != 0) SetPriority(priority);
  if (effect_.index != 0) effect_.index = 0;
}

void CLayerBase::SetVisible(bool visible) { SetFlag(kLayerVisible, FlagIf(visible, kLayerVisible)); }

void CLayerBase::SetBlendMode(int32_t mode) { rootClip_.SetBlendMode(mode); }

void CLayerBase::SetPosition(float x, float y) {
  const float position[2] = {x, y};
  ixa_layer_set_position(layerId_, position);
}

void CLayerBase::SetPosition(const IntPoint *point) {
  if (point != nullptr) SetPosition(point->x, point->y);
}

void CLayerBase::SetPosition(int32_t x, int32_t y) { SetPosition(static_cast<float>(x), static_cast<float>(y)); }

void CLayerBase::SetRotation(float radians) {
  float six[6] = {1, 0, 0, 1, 0, 0};
  ixa_layer_get_matrix(layerId_, six);
  ixaMatrix matrix, turned;
  std::memcpy(&matrix, six, sizeof(six));
  ixa_matrix_rotate(&turned, &matrix, radians);
  std::memcpy(six, &turned, sizeof(six));
  ixa_layer_set_matrix(layerId_, six);
  MarkTransformChanged(false);
}

void CLayerBase::SetAlign(int32_t horizontal, int32_t vertical) {
  int32_t width = 0, height = 0;
  GetSize(&width, &height);
  float x = 0, y = 0;
  GetOrigin(&x, &y);
  SetOrigin(AlignedOffset(horizontal, static_cast<float>(width), x),
            AlignedOffset(vertical, static_cast<float>(height), y));
}

void CLayerBase::SetOrigin(float x, float y) {
  rootClip_.SetPosition(x, y);
  MarkTransformChanged(false);
}

void CLayerBase::SetOrigin(int32_t x, int32_t y) { SetOrigin(static_cast<float>(x), static_cast<float>(y)); }

void CLayerBase::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  ixa_layer_set_clip_rect(layerId_, x, y, width, height);
}

void CLayerBase::SetRect(const IntRect *rect) {
  if (rect != nullptr) SetRect(rect->x, rect->y, rect->width, rect->height);
}

void CLayerBase::SetLayerBit11(bool on) { SetFlag(kLayerBit11, FlagIf(on, kLayerBit11)); }

void CLayerBase::MarkTransformChanged(bool settled) { SetFlag(kLayerModeA1000, FlagIf(!settled, kLayerModeA1000)); }

void CLayerBase::SetLayerModeA(int32_t mode) {
  static const uint32_t kBits[] = {0, kLayerModeA100, kLayerModeA1000};
  if (IsValidIndex(mode, 3)) SetFlag(kLayerModeAMask, kBits[mode]);
}

void CLayerBase::SetLayerModeB(int32_t mode) {
  static const uint32_t kBits[] = {0, kLayerModeB8000, kLayerModeB4000};
  if (IsValidIndex(mode, 3)) SetFlag(kLayerModeBMask, kBits[mode]);
}

void CLayerBase::SetMultiplyColor(float alpha, float red, float green, float blue) {
  ixa_layer_set_color_mul(layerId_, red, green, blue, alpha);
}

void CLayerBase::SetMultiplyColor(const Color *color) {
  if (color != nullptr) SetMultiplyColor(color->alpha, color->red, color->green, color->blue);
}

void CLayerBase::SetAddColor(float alpha, float red, float green, float blue) {
  ixa_layer_set_color_add(layerId_, red, green, blue, alpha);
}

void CLayerBase::SetAddColor(const Color *color) {
  if (color != nullptr) SetAddColor(color->alpha, color->red, color->green, color->blue);
}

void CLayerBase::SetMultiplyColorPercent(int32_t alphaPercent, float red, float green, float blue) {
  SetMultiplyColor(static_cast<float>(alphaPercent) / 100.0f, red, green, blue);
}

void CLayerBase::SetAddColorPercent(int32_t alphaPercent, float red, float green, float blue) {
  SetAddColor(static_cast<float>(alphaPercent) / 100.0f, red, green, blue);
}

void CLayerBase::SetScale(float x, float y) {
  rootClip_.SetScale(x, y);
  MarkTransformChanged(false);
}

void CLayerBase::SetLayerScale(float x, float y) {
  const float block[4] = {x, 0, y, 0};
  ixa_layer_play_command(layerId_, kScaleCommand, block);
}

void CLayerBase::SetPriority(int32_t priority) {
  ixa_layer_set_priority(layerId_, static_cast<int16_t>(ToPlayerPriority(priority)));
}

void CLayerBase::SetSubPriority(int32_t group) {
  if (static_cast<uint32_t>(group) <= static_cast<uint32_t>(kMaxDrawGroup))
    ixa_layer_set_group(layerId_, static_cast<int16_t>(group));
}

void CLayerBase::SetEffectKind(int32_t flags) {
  effect_.flags = flags;
  SendEffect();
}

void CLayerBase::SetEffectParam(int32_t shaderIndex) {
  effect_.index = shaderIndex;
  SendEffect();
}

void CLayerBase::SetEffectColor(float a, float b, float c) {
  effect_.parameters[0] = a;
  effect_.parameters[1] = b;
  effect_.parameters[2] = c;
  SendEffect();
}

void CLayerBase::SetEffectPointers(void (*callback)(IDirect3DDevice9 *device, void *user), void *user) {
  effect_.callback = callback;
  effect_.user = user;
  effect_.index = kEffectCallback;
  SendEffect();
}

void CLayerBase::Draw() { ixa_system_draw(kDrawOneLayer, layerId_); }

const char *CLayerBase::GetName() const { return ixa_layer_get_name(layerId_); }

void CLayerBase::GetOrigin(float *x, float *y) const {
  float pivot[2];
  if (x == nullptr || y == nullptr || ixa_mc_get(rootClip_.GetId(), kClipPivot, pivot) < 0) return;
  *x = pivot[0];
  *y = pivot[1];
}

void CLayerBase::GetOrigin(int32_t *x, int32_t *y) const {
  float fx = 0, fy = 0;
  if (x == nullptr || y == nullptr) return;
  GetOrigin(&fx, &fy);
  *x = static_cast<int32_t>(fx);
  *y = static_cast<int32_t>(fy);
}

bool CLayerBase::IsVisible() const {
  ixa_layer_info info;
  return ixa_layer_get_info(layerId_, &info) >= 0 && (info.flags & kLayerVisible) != 0;
}

int32_t CLayerBase::GetPriority() const {
  ixa_layer_info info;
  ixa_layer_get_info(layerId_, &info);
  return info.priority;
}

ixa_mc_id CLayerBase::GetClipId(const char *path) const { return ixa_mc_get_id(layerId_, path); }

int32_t CLayerBase::ListClipTree() const { return rootClip_.ListClipTree(3); }

bool CLayerBase::IsAtLabelWithOffset(const char *label, int32_t offset) const {
  return GetCurrentFrame() == GetLabelFrame(label) + offset;
}

bool CLayerBase::IsBetweenLabels(const char *first, const char *second) const {
  int32_t frame = GetCurrentFrame();
  return frame >= GetLabelFrame(first) && frame < GetLabelFrame(second);
}

}  // namespace TL2D
