// The primitive base: one player layer and the settings every kind of
// primitive shares. The player is called only while the engine runs, so a
// primitive may outlive the engine and still be destroyed.
#include "ixa-layer.h"
#include "tl2d-common.h"
#include "tl2d-primitive.h"

namespace TL2D {
namespace {

// The blend codes of the render callbacks' set_blend_func.
struct BlendCodeEntry {
  int32_t kind, code;
};
const BlendCodeEntry kBlendCodes[] = {{1, 8}, {2, 9}, {3, 3}, {4, 13}};

int32_t Id(uint32_t layer) { return static_cast<int32_t>(layer); }

}  // namespace

// A kind missing from the table gives code 0; kind 4, for example, gives 13.
int32_t PrimitiveBlendCode(int32_t kind) {
  for (const BlendCodeEntry &entry : kBlendCodes)
    if (entry.kind == kind) return entry.code;
  return 0;
}

// Box and line lists have already freed their records in their own destructors by now, so only the
// layer is left to give back.
CPrimitiveBase::~CPrimitiveBase() { CPrimitiveBase::Destroy(); }

// Only notes the capacity; the layer comes from CreateLayer, which the derived classes call.
void CPrimitiveBase::Create(int32_t, int32_t capacity) { capacity_ = capacity; }

void CPrimitiveBase::Destroy() {
  if (layerId_ == 0) return;
  // The running test must come first, since IsLive itself calls the player. The fields below are
  // reset even when the layer could not be freed.
  if (IsLibraryRunning() && LayerId::IsLive(layerId_)) LayerId::Free(layerId_);
  layerId_ = 0;
  clipId_ = 0;
  // With no capacity left, the box and line lists refuse additions until they are created again.
  capacity_ = 0;
}

void CPrimitiveBase::Clear() {}

void CPrimitiveBase::Update() {}

void CPrimitiveBase::SetVisible(bool visible) { LayerId::SetVisible(layerId_, visible); }

void CPrimitiveBase::SetBlendMode(int32_t kind) {
  // Blending is set on the clip id, while the other setters here act on the layer id.
  LayerId::SetClipBlend(clipId_, PrimitiveBlendCode(kind));
}

void CPrimitiveBase::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  ixa_layer_set_clip_rect(Id(layerId_), x, y, width, height);
}

void CPrimitiveBase::SetRect(const PrimitiveRect &rect) {
  SetRect(rect.x, rect.y, rect.width, rect.height);
}

void CPrimitiveBase::SetLayerBit11(bool on) { LayerId::SetBit11(layerId_, on); }

void CPrimitiveBase::MarkTransformChanged(bool changed) {
  // The flag is inverted: true clears bit 0x1000 and false sets it. SetLayerModeA writes the same
  // bit, set for mode 2 and cleared for modes 0 and 1.
  ixa_layer_set_flags(Id(layerId_), 0x1000u, changed ? 0u : 0x1000u);
}

void CPrimitiveBase::SetLayerModeA(int32_t mode) { LayerId::SetModeA(layerId_, mode); }

void CPrimitiveBase::SetLayerModeB(int32_t mode) { LayerId::SetModeB(layerId_, mode); }

void CPrimitiveBase::SetMultiplyColor(const PrimitiveColor &color) {
  SetMultiplyColor(color.red, color.green, color.blue, color.alpha);
}

void CPrimitiveBase::SetMultiplyColor(float red, float green, float blue, float alpha) {
  ixa_layer_set_color_mul(Id(layerId_), red, green, blue, alpha);
}

void CPrimitiveBase::SetAddColor(const PrimitiveColor &color) {
  SetAddColor(color.red, color.green, color.blue, color.alpha);
}

void CPrimitiveBase::SetAddColor(float red, float green, float blue, float alpha) {
  ixa_layer_set_color_add(Id(layerId_), red, green, blue, alpha);
}

// Negative priorities read as unsigned lie above 200 and pass unchanged.
void CPrimitiveBase::SetPriority(int32_t priority) {
  // Priorities 0 to 200 are turned round, so 0 becomes 210 and 200 becomes 10. A value of 201
  // stays 201, and -1 stays -1.
  int32_t mapped = static_cast<uint32_t>(priority) > static_cast<uint32_t>(kMaxPriority)
                       ? priority
                       : kMaxPriority - priority + 10;
  ixa_layer_set_priority(Id(layerId_), static_cast<int16_t>(mapped));
}

void CPrimitiveBase::SetSubPriority(int32_t value) {
  ixa_layer_set_group(Id(layerId_), static_cast<int16_t>(value));
}

bool CPrimitiveBase::IsValid() const { return layerId_ != 0; }

bool CPrimitiveBase::CreateLayer(int32_t kind, int32_t priority) {
  int32_t layer = ixa_layer_create_kind(kind, nullptr);
  // A zero or negative answer is stored as 0, the value that IsValid, Destroy and the Update
  // methods take as no layer.
  layerId_ = layer > 0 ? static_cast<uint32_t>(layer) : 0u;
  if (layerId_ == 0) return false;
  // The settings need the new id in layerId_, so they follow the check. An earlier id would be
  // overwritten above, so callers test or destroy the old layer first.
  SetPriority(priority);
  SetLayerBit11(false);
  MarkTransformChanged(false);
  return true;
}

}  // namespace TL2D
