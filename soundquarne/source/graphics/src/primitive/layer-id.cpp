// Operations on a raw player layer id, for code that holds only the id.
#include "ixa-layer.h"
#include "ixa-movie-clip.h"
#include "ixa-stream.h"
#include "tl2d-primitive.h"

namespace TL2D {
namespace {

// Turns settings on a raw layer or clip id into player calls and keeps no state between them. The
// flag setters go through SetFlags, naming in the mask the bits they govern and then the values
// for those bits.
constexpr uint32_t kClipBlendProperty = 0x1006;
constexpr int32_t kQueryLiveLayer = 5;

int32_t AsPlayerId(uint32_t id) { return static_cast<int32_t>(id); }

void SetFlags(uint32_t id, uint32_t mask, uint32_t bits) {
  ixa_layer_set_flags(AsPlayerId(id), mask, bits);
}

}  // namespace

namespace LayerId {

bool IsNegative(uint32_t id) { return (id & 0x80000000u) != 0; }

void SetClipBlend(uint32_t clip, int32_t code) {
  ixa_mc_set(AsPlayerId(clip), kClipBlendProperty, code);
}

bool IsLive(uint32_t id) { return ixa_stream_query(kQueryLiveLayer, AsPlayerId(id)) == 0; }

void Free(uint32_t id) { ixa_layer_control(IXA_RELEASE_ONE, AsPlayerId(id), 0); }

void SetVisible(uint32_t id, bool visible) { SetFlags(id, 0x1u, visible ? 0x1u : 0u); }

void SetBit11(uint32_t id, bool on) { SetFlags(id, 0x800u, on ? 0x800u : 0u); }

// The mask covers both bits, so choosing one mode drops the other; a mode outside 0..2 changes
// nothing. CPrimitiveBase::MarkTransformChanged writes bit 0x1000 too, so the later call decides
// it.
void SetModeA(uint32_t id, int32_t mode) {
  static const uint32_t kBits[] = {0u, 0x100u, 0x1000u};
  if (mode >= 0 && mode <= 2) SetFlags(id, 0x1100u, kBits[mode]);
}

void SetModeB(uint32_t id, int32_t mode) {
  // Mode 1 takes the higher bit and mode 2 the lower.
  static const uint32_t kBits[] = {0u, 0x8000u, 0x4000u};
  if (mode >= 0 && mode <= 2) SetFlags(id, 0xC000u, kBits[mode]);
}

}  // namespace LayerId
}  // namespace TL2D
