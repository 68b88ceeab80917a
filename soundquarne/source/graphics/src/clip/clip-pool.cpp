// Handle pools. The global pool is emptied once a frame by the period
// step; the count stays at the limit once reached, so every further
// creation of that frame fails alike.
#include <algorithm>

#include "kzm-std.h"
#include "tl2d-layer.h"
#include "tl2d-log.h"
#include "tl2d-movie-clip.h"

namespace TL2D {
namespace {

ClipPool g_clipPool;

}  // namespace

// Returns the handle at count without counting it: until Commit is called, another Next gives out
// the same one.
CMovieClip *ClipPool::Next() {
  if (count >= kClipPoolSize) {
    OutputErrorLog("TL2D", "ムービークリップの最大数を超えています %d\n", kClipPoolSize);
    return nullptr;
  }
  // Raised even if the creation fails later. With count at 3, Next makes taken at least 4, so
  // ResetClipPool also clears a handle that was never committed.
  taken = std::max(taken, count + 1);
  return &clips[count];
}

void ClipPool::Commit() {
  ++count;
  // The peak outlives ResetClipPool, which sets only count back to 0.
  if (count > highWater) highWater = count;
}

ClipPool *GetClipPool() { return &g_clipPool; }

void ResetClipPool(ClipPool *pool) {
  pool->count = 0;
  // Runs to taken, not count, to reach every handle ever given out. Pointers kept from before the
  // reset now refer to unbound handles, which later creations will fill again.
  for (int32_t i = 0; i < pool->taken; i++) pool->clips[i].Reset();
}

int32_t GetClipPoolCount(const ClipPool *pool) { return pool->count; }
int32_t GetClipPoolHighWater(const ClipPool *pool) { return pool->highWater; }
void ResetClipPoolHighWater(ClipPool *pool) { pool->highWater = 0; }

CMovieClip *CreateMovieClipInPool(ClipPool *pool, int32_t layerId, const char *path) {
  CMovieClip *clip = pool->Next();
  // Commit comes only after a successful Init, so a wrong path does not use up the pool.
  if (clip == nullptr || !clip->Init(layerId, path)) return nullptr;
  pool->Commit();
  return clip;
}

CMovieClip *CreateMovieClip(const CLayerBase *layer, const char *path) {
  return CreateMovieClipInPool(GetClipPool(), layer->GetLayerId(), path);
}

CMovieClip *CreateChildMovieClipInPool(ClipPool *pool, ixa_mc_id parentId, const char *childPath) {
  CMovieClip *clip = pool->Next();
  if (clip == nullptr || !clip->InitFromChild(parentId, childPath)) return nullptr;
  // InitFromChild leaves this field alone, so it is cleared here before the handle is given out.
  clip->texturePackage_ = nullptr;
  pool->Commit();
  return clip;
}

CMovieClip *CreateNextInstanceInPool(ClipPool *pool, const CMovieClip *handle) {
  CMovieClip *clip = pool->Next();
  if (clip == nullptr || !clip->InitNextInstance(*handle)) return nullptr;
  pool->Commit();
  return clip;
}

CMovieClip *CreateNextInstance(const CMovieClip *handle) {
  return CreateNextInstanceInPool(GetClipPool(), handle);
}

}  // namespace TL2D
