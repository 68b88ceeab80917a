// Direct sprites: package images drawn straight to the screen as
// pre-transformed quads, without a layer or a movie clip. Two batches of
// up to 512 sprites; each batch draws at one priority with the texture of
// its first sprite, in one call, when the player's draw reaches that
// priority. A batch without a priority (-1) is never drawn.
#ifndef TL2D_DIRECT_SPRITE_H
#define TL2D_DIRECT_SPRITE_H

#include <cstdint>

#include "ixa-utils.h"
#include "tl2d-package.h"

namespace TL2D {

constexpr int32_t kDirectSpriteBatchCount = 2;
constexpr int32_t kDirectSpritesPerBatch = 512;
constexpr int32_t kNoDirectSpritePriority = -1;

// 28 bytes: screen position, rhw, colour (ARGB), texture coordinates.
struct DirectSpriteVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(DirectSpriteVertex) == 28, "a direct-sprite vertex is 28 bytes");

struct DirectSpriteBatch {
  int32_t count;
  int32_t priority;  // a TL2D priority, or -1
  int32_t scissorX, scissorY, scissorWidth, scissorHeight;
  ixau_image_info image;  // the first sprite's: the batch's texture
  DirectSpriteVertex vertices[kDirectSpritesPerBatch * 6];
};

// Index 0 or 1; null otherwise.
DirectSpriteBatch *GetDirectSpriteBatch(int32_t index);

// Appends the image (looked up in the slot's package, or in every package
// without one) at (x, y); an image not found appends nothing.
void DrawDirectSprite(DirectSpriteBatch *batch, const char *imageName, int32_t x, int32_t y,
                      PackageSlot *slot);
// Empties the batch and takes its priority and scissor away.
void ResetDirectSpriteBatch(DirectSpriteBatch *batch);
void ResetDirectSpriteBatches();

}  // namespace TL2D

#endif
