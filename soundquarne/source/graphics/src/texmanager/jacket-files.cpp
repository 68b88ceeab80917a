// The jacket file names, the shared caches of jacket paths and file
// existence, and the musics already warned of. The file status call runs
// outside the lock, so two threads may ask for the same path at once;
// both get the same answer and the first insertion stays.
#include <map>
#include <mutex>
#include <set>

#include "kzm-log.h"
#include "kzm-vfs.h"
#include "tl2d-jacket-files.h"

namespace ThreadedTextureLoader {
namespace {

// Resolves a size kind to its file suffix and dummy path, and keeps three process-wide stores for
// jacket lookups, each behind its own mutex. JacketFileExists normalises a path and asks the file
// system only when the existence cache has no answer. Resolved paths are stored and found again
// under a key from MakeJacketPathKey. Nothing here removes an entry, so an answer, even that of a
// missing file, holds until the process ends.
struct JacketKindFiles {
  const char *suffix;
  const char *dummy;
};

const JacketKindFiles &FilesOfKind(int32_t kind) {
  static const JacketKindFiles kKinds[] = {
      {"_b", "/data/graphics/jk_dummy_b.png"},
      {"_s", "/data/graphics/jk_dummy_s.png"},
      {"", "/data/graphics/jk_dummy.png"},
  };
  // A kind other than 0 or 1 takes the last row, so 2 and a stray 7 both give jk_dummy.png.
  return kind == 0 || kind == 1 ? kKinds[kind] : kKinds[2];
}

struct ExistenceCache {
  std::mutex mutex;
  std::map<std::string, bool> exists;
};

struct PathCache {
  std::mutex mutex;
  std::map<uint32_t, std::string> paths;
};

struct WarnedMusics {
  std::mutex mutex;
  std::set<int32_t> ids;
};

ExistenceCache &GetExistenceCache() {
  static ExistenceCache cache;
  return cache;
}

PathCache &GetPathCache() {
  static PathCache cache;
  return cache;
}

bool HasNonEmptyFile(const char *normalised) {
  kzm_stat status;
  // A file of zero bytes counts as absent.
  return kzm_fs_lstat(normalised, &status) == 1 && static_cast<uint64_t>(status.st_size) > 0;
}

}  // namespace

const char *GetJacketSuffix(int32_t kind) { return FilesOfKind(kind).suffix; }

const char *GetJacketDummyPath(int32_t kind) { return FilesOfKind(kind).dummy; }

// The normalised form is the cache key, so spellings that normalise alike share one entry. A null
// path or a failed normalisation gives false and is not cached.
bool JacketFileExists(const char *path) {
  char normalised[kJacketPathBytes];
  if (path == nullptr ||
      kzm_fs_normalize_path(path, normalised, static_cast<int32_t>(sizeof normalised), 0) <= 0)
    return false;
  ExistenceCache &cache = GetExistenceCache();
  {
    std::lock_guard<std::mutex> hold(cache.mutex);
    auto found = cache.exists.find(normalised);
    if (found != cache.exists.end()) return found->second;
  }
  bool exists = HasNonEmptyFile(normalised);
  std::lock_guard<std::mutex> hold(cache.mutex);
  return cache.exists.emplace(normalised, exists).first->second;
}

// Music 12, difficulty 3, kind 1 gives 0xC00 | 0x30 | 1 = 0xC31. Difficulty and kind have four
// bits each and are not masked, so both must stay within 0 to 15 for keys to be distinct.
uint32_t MakeJacketPathKey(int32_t musicId, int32_t difficulty, int32_t kind) {
  return static_cast<uint32_t>(musicId) << 8 | static_cast<uint32_t>(difficulty) << 4 |
         static_cast<uint32_t>(kind);
}

bool FindCachedJacketPath(uint32_t key, std::string *path) {
  PathCache &cache = GetPathCache();
  std::lock_guard<std::mutex> hold(cache.mutex);
  auto found = cache.paths.find(key);
  if (found == cache.paths.end()) return false;
  *path = found->second;
  return true;
}

void StoreCachedJacketPath(uint32_t key, const std::string &path) {
  PathCache &cache = GetPathCache();
  std::lock_guard<std::mutex> hold(cache.mutex);
  // emplace keeps the path already stored for a key; a second store changes nothing.
  cache.paths.emplace(key, path);
}

void WarnUnknownJacketMusic(int32_t musicId) {
  static WarnedMusics warned;
  {
    std::lock_guard<std::mutex> lock(warned.mutex);
    // insert reports false for an id already present, so each music is logged once.
    if (!warned.ids.insert(musicId).second) return;
  }
  log_warning("CIndividualJacketLoader", "Failed to get music info mid=%d.", musicId);
}

}  // namespace ThreadedTextureLoader
