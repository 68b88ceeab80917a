// The loader's keyed table. An entry holds one reference on its texture
// and every Acquire hands out another, so a texture lives until the last
// scene lets go of it, whatever the table does meanwhile.
#include "gamehelper-jacket.h"
#include "kzm-log.h"
#include "tl2d-jacket-files.h"
#include "tl2d-texture-managers.h"

namespace {

JacketHandle LoadJacketEntry(int32_t musicId, int32_t difficulty, int32_t kind) {
  std::string path = BuildJacketPath(musicId, difficulty, kind);
  JacketHandle handle = LoadTextureFile(path.c_str());
  // A wrapper without a texture reports no size.
  if (handle->GetLevelDesc().Width != 0) return handle;
  return LoadTextureFile(ThreadedTextureLoader::GetJacketDummyPath(kind));
}

}  // namespace

JacketHandle CIndividualJacketLoader::Acquire(int32_t musicId, int32_t difficulty, int32_t kind) {
  Key key{musicId < 0 ? 0 : musicId, difficulty, kind};
  auto found = entries_.find(key);
  if (found == entries_.end())
    found = entries_.emplace(key, LoadJacketEntry(std::get<0>(key), difficulty, kind)).first;
  return found->second;
}

bool CIndividualJacketLoader::IsLoaded(int32_t musicId, int32_t difficulty, int32_t kind) const {
  return entries_.count(Key{musicId < 0 ? 0 : musicId, difficulty, kind}) != 0;
}

void CIndividualJacketLoader::Release(int32_t musicId, int32_t difficulty, int32_t kind) {
  entries_.erase(Key{musicId, difficulty, kind});
}

void CIndividualJacketLoader::ReleaseAll() {
  log_misc("CIndividualJacketLoader", "Releasing all jackets. count=%d", GetCount());
  entries_.clear();
}

CIndividualJacketLoader &GetIndividualJacketLoader() {
  static CIndividualJacketLoader loader;
  return loader;
}

TL2D::IxaTextureEx *AcquireJacketTextureKind2(int32_t musicId, int32_t difficulty) {
  return GetIndividualJacketLoader().Acquire(musicId, difficulty, ThreadedTextureLoader::kJacketNormal).get();
}
