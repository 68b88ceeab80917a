// The game-wide jacket loader: a music id, a difficulty and a size kind
// (0 big, 1 small, 2 normal) become a file under "/data/music", decoded
// into a texture of the application's device and kept, keyed, until the
// scene releases it. Missing, refused and undecodable jackets show the
// dummy of their size kind under "/data/graphics".
//
// The loader's map is main-thread only. The path and file-existence
// caches behind `BuildJacketPath` are the 2D engine's, shared with its
// threaded jacket manager (see tl2d-jacket-files.h).
#ifndef GAMEHELPER_JACKET_H
#define GAMEHELPER_JACKET_H

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "tl2d-ixa-texture.h"
#include "tl2d-texture.h"

using JacketHandle = TL2D::IxaTextureExPtr;

// The jacket file or the dummy file of the key; the search and its warning
// happen once per key for the life of the process.
std::string BuildJacketPath(int32_t musicId, int32_t difficulty, int32_t kind);
// The whole file decoded as an X8R8G8B8 texture of one level in the
// default pool; the handle exists even when nothing decoded (then it holds
// no texture).
JacketHandle LoadTextureFile(const char *path);

class CIndividualJacketLoader {
 public:
  // A new reference on the key's texture, loaded on first use. A negative
  // music id is stored as 0.
  JacketHandle Acquire(int32_t musicId, int32_t difficulty, int32_t kind);
  bool IsLoaded(int32_t musicId, int32_t difficulty, int32_t kind) const;
  // Drops the entry of exactly this key (a negative id finds nothing);
  // handles that scenes hold stay valid.
  void Release(int32_t musicId, int32_t difficulty, int32_t kind);
  void ReleaseAll();
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }

 private:
  using Key = std::tuple<int32_t, int32_t, int32_t>;
  std::map<Key, JacketHandle> entries_;
};

CIndividualJacketLoader &GetIndividualJacketLoader();

// The normal-size jacket of the key, kept by the game-wide loader: the
// texture lives until the loader releases the entry, so the caller holds
// no reference of its own.
TL2D::IxaTextureEx *AcquireJacketTextureKind2(int32_t musicId, int32_t difficulty);

// Thumbnails of the normal size from the 2D engine's threaded jacket
// manager, for the list widgets; Update runs once a frame.
class JacketThumbnailService {
 public:
  TL2D::TextureRegion Request(int32_t musicId, int32_t difficulty);
  void Update();
};

JacketThumbnailService &GetJacketThumbnailService();

#endif
