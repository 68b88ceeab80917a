// Drawing the direct-sprite batches from the set_priority render callback.
#ifndef TL2D_DIRECT_DIRECT_SPRITE_FLUSH_H
#define TL2D_DIRECT_DIRECT_SPRITE_FLUSH_H

#include <cstdint>

namespace TL2D {

// Draws and empties every batch whose priority becomes this player
// priority.
void FlushDirectSprites(int32_t playerPriority);

}  // namespace TL2D

#endif
