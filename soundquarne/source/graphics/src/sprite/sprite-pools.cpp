// The persistent and the per-frame sprite pools. Per-frame sprites are
// handed out in index order and keep their layers across frames, so a
// frame that draws no more sprites than an earlier one creates nothing.
#include <algorithm>
#include <cstdint>

#include "kzm-log.h"
#include "layer/package-access.h"
#include "tl2d-sprite.h"

namespace TL2D {
namespace {

constexpr const char *kSpriteModule = "TL2D";

SpritePools g_spritePools;

// Nothing marks the sprite as taken here. It counts as free until the caller's create call makes
// it valid, so a failed creation leaves it available to the next one.
CSprite *TakePersistent(SpritePools *pools) {
  int32_t index = FindFreeSprite(pools->persistent);
  if (index < 0) {
    log_info(kSpriteModule, "CreateSprite() スプライト最大数を超えています %d\n", kSpritePoolSize);
    return nullptr;
  }
  return &pools->persistent[index];
}

// The next per-frame sprite, and whether it was handed out before.
CSprite *TakePerFrame(SpritePools *pools) {
  // Compared as unsigned, a negative count turns into a huge value and is refused as well: -1
  // becomes 4294967295.
  if (static_cast<uint32_t>(pools->perFrameCount) >= static_cast<uint32_t>(kSpritePoolSize)) {
    log_info(kSpriteModule, "DrawSprite() スプライト最大数を超えています %d\n", kSpritePoolSize);
    return nullptr;
  }
  CSprite *sprite = &pools->perFrame[pools->perFrameCount++];
  // The highest count reached, kept when the count restarts. After a frame of 5 sprites and one of
  // 3 it is still 5, which tells ResetDrawSprites how far to go.
  pools->perFrameTaken = std::max(pools->perFrameTaken, pools->perFrameCount);
  return sprite;
}

// A sprite without a layer stays empty and silent.
CSprite *Show(CSprite *sprite, int32_t x, int32_t y, float alpha, int32_t blendMode) {
  if (!sprite->IsValid()) return sprite;
  // A reused sprite still carries what an earlier frame set on it, so these properties are put
  // back to their starting values before the caller changes any.
  sprite->SetEffectParam(0);
  sprite->SetVisible(true);
  sprite->SetRotation(0);
  sprite->SetPosition(x, y);
  sprite->SetMultiplyColor(alpha, 1, 1, 1);
  sprite->SetAddColor(0, 0, 0, 0);
  sprite->SetOrigin(0, 0);
  sprite->SetScale(1, 1);
  sprite->SetBlendMode(blendMode);
  return sprite;
}

}  // namespace

SpritePools *GetSpritePools() { return &g_spritePools; }

// Validity is the only sign of use, so the lowest sprite without a layer is chosen, including one
// unloaded since.
int32_t FindFreeSprite(const CSprite *pool) {
  for (int32_t i = 0; i < kSpritePoolSize; i++)
    if (!pool[i].IsValid()) return i;
  return -1;
}

CSprite *CreateSprite(SpritePools *pools, const char *bitmapName, int32_t priority) {
  CSprite *sprite = TakePersistent(pools);
  if (sprite == nullptr) return nullptr;
  sprite->Create(bitmapName, priority);
  // An invalid sprite is not returned; it stays in the pool and the next creation can take it.
  if (sprite->IsValid()) return sprite;
  log_info(kSpriteModule, "CreateSprite() 指定したスプライトは存在しません %s\n", bitmapName != nullptr ? bitmapName : "");
  return nullptr;
}

CSprite *CreateSpriteFromPackage(SpritePools *pools, PackageSlot *slot, const char *bitmapName) {
  CSprite *sprite = TakePersistent(pools);
  if (sprite == nullptr) return nullptr;
  sprite->CreateFromPackage(slot, bitmapName, kPackageSpritePriority);
  if (sprite->IsValid()) return sprite;
  log_info(kSpriteModule, "CreateSprite() 指定したスプライトは存在しません %s\n", bitmapName != nullptr ? bitmapName : "");
  return nullptr;
}

CSprite *CreateSpriteFromBitmapInfo(SpritePools *pools, const BitmapInfo *info, int32_t priority) {
  CSprite *sprite = TakePersistent(pools);
  if (sprite == nullptr) return nullptr;
  sprite->CreateFromBitmapInfo(info, priority);
  if (sprite->IsValid()) return sprite;
  // Only the low 32 bits of the pointer are logged, to match the %x format.
  log_info(kSpriteModule, "CreateSprite() 指定したBitmapInfoは存在しません %x\n",
           static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info)));
  return nullptr;
}

CSprite *DrawSprite(SpritePools *pools, const char *bitmapName, int32_t x, int32_t y, float alpha, int32_t priority,
                    int32_t blendMode) {
  CSprite *sprite = TakePerFrame(pools);
  if (sprite == nullptr) return nullptr;
  // A sprite kept from an earlier frame only changes its bitmap and priority; one without a layer
  // has to be created in full.
  if (sprite->IsValid()) {
    sprite->SetBitmap(bitmapName);
    sprite->SetPriority(priority);
  } else {
    sprite->Create(bitmapName, priority);
  }
  // The result is null only when the pool is used up. A bitmap that gives no layer still uses up
  // an index and returns a sprite that is not valid.
  return Show(sprite, x, y, alpha, blendMode);
}

CSprite *DrawSpriteFromPackage(SpritePools *pools, PackageSlot *slot, const char *bitmapName, int32_t x, int32_t y,
                               float alpha, int32_t priority, int32_t blendMode) {
  CSprite *sprite = TakePerFrame(pools);
  if (sprite == nullptr) return nullptr;
  if (sprite->IsValid()) {
    sprite->SetBitmapFromPackage(slot, bitmapName);
    sprite->SetPriority(priority);
  } else {
    sprite->CreateFromPackage(slot, bitmapName, priority);
  }
  return Show(sprite, x, y, alpha, blendMode);
}

CSprite *DrawSpriteFromBitmapInfo(SpritePools *pools, const BitmapInfo *info, int32_t x, int32_t y, float alpha,
                                  int32_t priority) {
  CSprite *sprite = TakePerFrame(pools);
  if (sprite == nullptr) return nullptr;
  // A null info takes the create path even when the sprite has a layer, so SetBitmapInfo is never
  // given null.
  if (sprite->IsValid() && info != nullptr) {
    sprite->SetBitmapInfo(info);
    sprite->SetPriority(priority);
  } else {
    sprite->CreateFromBitmapInfo(info, priority);
  }
  return Show(sprite, x, y, alpha, kBlendModeNormal);
}

CSprite *DrawSpritePercent(SpritePools *pools, const char *bitmapName, int32_t x, int32_t y, int32_t alphaPercent,
                           int32_t priority, int32_t blendMode) {
  // 50 percent becomes 0.5. The value is not clamped here, so 150 passes on 1.5.
  return DrawSprite(pools, bitmapName, x, y, static_cast<float>(alphaPercent) / 100.0f, priority, blendMode);
}

void ResetDrawSprites(SpritePools *pools) {
  // Handing out starts again at index 0, so a sprite pointer from the frame before may soon stand
  // for another drawing.
  pools->perFrameCount = 0;
  for (int32_t i = 0; i < pools->perFrameTaken; i++) {
    CSprite &sprite = pools->perFrame[i];
    if (!sprite.IsValid()) continue;
    // Sprites the next frame does not reach stay hidden but keep their layers; Show makes the
    // reused ones visible again.
    sprite.SetVisible(false);
    sprite.SetOrigin(0, 0);
    // Show does not touch this bit or the sub-priority, so without these two resets a caller's
    // setting would carry over to whichever drawing gets the sprite next.
    sprite.SetLayerBit11(false);
    sprite.SetSubPriority(0);
  }
}

// Walks the whole pool and returns how many sprites had a layer to unload. The counts stay as they
// are, so handing out goes on from the same index, and the sprites are created anew when next
// drawn.
int32_t UnloadDrawSprites(SpritePools *pools) {
  int32_t n = 0;
  for (CSprite &sprite : pools->perFrame) {
    if (!sprite.IsValid()) continue;
    sprite.Unload();
    ++n;
  }
  return n;
}

void ResetSpritePools(SpritePools *pools) {
  // Both pools are unloaded completely and the counts cleared before the first sprite is released.
  for (CSprite &sprite : pools->persistent) sprite.Unload();
  for (CSprite &sprite : pools->perFrame) sprite.Unload();
  pools->persistentCount = 0;
  pools->perFrameCount = 0;
  pools->perFrameTaken = 0;
  for (CSprite &sprite : pools->persistent) sprite.Release();
  for (CSprite &sprite : pools->perFrame) sprite.Release();
}

}  // namespace TL2D
