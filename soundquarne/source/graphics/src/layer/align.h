// Alignment modes of layers and clips: 1 start, 2 end, 3 centre; any
// other mode keeps the current offset.
#ifndef TL2D_LAYER_ALIGN_H
#define TL2D_LAYER_ALIGN_H

#include <cstdint>

namespace TL2D {

inline float AlignedOffset(int32_t mode, float size, float current) {
  switch (mode) {
    case 1: return 0;
    case 2: return size;
    case 3: return size * 0.5f;
    default: return current;
  }
}

}  // namespace TL2D

#endif
