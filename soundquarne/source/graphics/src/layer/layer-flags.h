// Player layer flags the engine sets.
#ifndef TL2D_LAYER_FLAGS_H
#define TL2D_LAYER_FLAGS_H

#include <cstdint>

namespace TL2D {

enum LayerFlag : uint32_t {
  kLayerVisible = 0x1,
  kLayerManualDraw = 0x10,
  kLayerModeA100 = 0x100,
  kLayerFlag200 = 0x200,
  kLayerBit11 = 0x800,
  kLayerModeA1000 = 0x1000,
  kLayerModeAMask = 0x1100,
  kLayerFlag2000 = 0x2000,
  kLayerModeB4000 = 0x4000,
  kLayerModeB8000 = 0x8000,
  kLayerModeBMask = 0xC000
};

inline uint32_t FlagIf(bool on, uint32_t flag) { return on ? flag : 0; }

}  // namespace TL2D

#endif
