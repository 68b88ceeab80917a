// Sprites: player layers that show one bitmap of a loaded graphics
// package. CreateSprite hands out persistent sprites; DrawSprite hands out
// sprites for the current frame only, rewound by the period step, which
// keeps their player layers so the next frame only re-binds the bitmap.
#ifndef TL2D_SPRITE_H
#define TL2D_SPRITE_H

#include <cstdint>

#include "tl2d-layer.h"

namespace TL2D {

constexpr int32_t kSpritePoolSize = 4096;
// CreateSpriteFromPackage's priority (player priority 200).
constexpr int32_t kPackageSpritePriority = 10;

class CSprite : public CLayerBase {
 public:
  CSprite() = default;
  ~CSprite() override;

  // The pixel size of the sprite's bitmap.
  void GetSize(int32_t *width, int32_t *height) const override;

  // These make a layer only when the sprite has none; the priority is set
  // in every case.
  void Create(const char *bitmapName, int32_t priority);
  void CreateFromPackage(PackageSlot *slot, const char *bitmapName, int32_t priority);
  void CreateFromBitmapInfo(const BitmapInfo *info, int32_t priority);
  // Re-binds the bitmap of the sprite's layer.
  void SetBitmap(const char *bitmapName);
  void SetBitmapFromPackage(PackageSlot *slot, const char *bitmapName);
  void SetBitmapInfo(const BitmapInfo *info);

 private:
  void CreateFromInfo(const BitmapInfo &info);
};

struct SpritePools {
  CSprite persistent[kSpritePoolSize];
  int32_t persistentCount = 0;
  CSprite perFrame[kSpritePoolSize];
  int32_t perFrameCount = 0;
  // The most per-frame sprites a frame has taken since the pools were
  // reset: the ones past it were never handed out, so have nothing to reset.
  int32_t perFrameTaken = 0;
};

SpritePools *GetSpritePools();
// -1 when every sprite of the pool is in use.
int32_t FindFreeSprite(const CSprite *pool);
// Null (after the message) when the pool is full or no package holds the
// bitmap.
CSprite *CreateSprite(SpritePools *pools, const char *bitmapName, int32_t priority);
CSprite *CreateSpriteFromPackage(SpritePools *pools, PackageSlot *slot, const char *bitmapName);
CSprite *CreateSpriteFromBitmapInfo(SpritePools *pools, const BitmapInfo *info, int32_t priority);

// A sprite shown this frame at (x, y); null only when the frame's 4096 are
// used. A bitmap no package holds gives an empty sprite that shows nothing.
CSprite *DrawSprite(SpritePools *pools, const char *bitmapName, int32_t x, int32_t y, float alpha,
                    int32_t priority, int32_t blendMode);
CSprite *DrawSpriteFromPackage(SpritePools *pools, PackageSlot *slot, const char *bitmapName, int32_t x,
                               int32_t y, float alpha, int32_t priority, int32_t blendMode);
CSprite *DrawSpriteFromBitmapInfo(SpritePools *pools, const BitmapInfo *info, int32_t x, int32_t y, float alpha,
                                  int32_t priority);
CSprite *DrawSpritePercent(SpritePools *pools, const char *bitmapName, int32_t x, int32_t y, int32_t alphaPercent,
                           int32_t priority, int32_t blendMode);
// Rewinds the per-frame pool and hides what it handed out.
void ResetDrawSprites(SpritePools *pools);
// Frees the per-frame sprites' layers; how many there were.
int32_t UnloadDrawSprites(SpritePools *pools);
void ResetSpritePools(SpritePools *pools);

// The pixel size of a bitmap, in the given package or the first loaded one
// holding it; false (outputs unchanged) when none does.
bool GetBitmapSize(const char *bitmapName, PackageSlot *slot, int32_t *width, int32_t *height);
// False, with the record cleared, when no package holds the bitmap.
bool GetBitmapInfo(const char *bitmapName, PackageSlot *slot, BitmapInfo *info);
bool GetBitmapInfo(const char *bitmapName, BitmapInfo *info);
int32_t GetBitmapInfoFromPackage(BitmapInfo *info, PackageSlot *slot, const char *bitmapName);

}  // namespace TL2D

#endif
