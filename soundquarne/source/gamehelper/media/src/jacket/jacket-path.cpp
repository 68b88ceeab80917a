// Which file shows a jacket. Ids below 1, id 9001, a difficulty outside
// 0..4, a kind outside 0..2 and a difficulty the music hides in this
// region show the dummy without a word; an unknown music (once), a folder
// label that is not one plain file name and a jacket without any file are
// logged. A difficulty without its own file shows the nearest lower
// difficulty's. The answer, file or dummy, is kept per key.
#include <string>

#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-jacket.h"
#include "kzm-log.h"
#include "tl2d-common.h"
#include "tl2d-jacket-files.h"

namespace {

using ThreadedTextureLoader::GetJacketDummyPath;

constexpr const char *kJacketModule = "CIndividualJacketLoader";
constexpr int32_t kJacketKindCount = 3;
constexpr int32_t kRegionBits = 32;

bool IsHiddenInRegion(const MusicInfoData &music, int32_t difficulty) {
  int32_t region = GetSoftRegion();
  return region >= 0 && region < kRegionBits &&
         (static_cast<uint32_t>(music.jacket_mask[difficulty]) >> region & 1u) != 0;
}

std::string SearchJacketFile(const MusicInfoData &music, int32_t difficulty, int32_t kind) {
  if (!TL2D::IsPlainFileName(music.ascii)) {
    log_warning(kJacketModule, "Jacket label of mid=%d refused.", music.music_id);
    return GetJacketDummyPath(kind);
  }
  for (int32_t n = difficulty + 1; n >= 1; n--) {
    char path[ThreadedTextureLoader::kJacketPathBytes];
    if (ThreadedTextureLoader::FormatJacketPath(path, music.music_id, music.ascii, n, kind) &&
        ThreadedTextureLoader::JacketFileExists(path))
      return path;
  }
  log_warning(kJacketModule, "Jacket file not found for mid=%d ng=%d type=%d", music.music_id,
              difficulty, kind);
  return GetJacketDummyPath(kind);
}

}  // namespace

std::string BuildJacketPath(int32_t musicId, int32_t difficulty, int32_t kind) {
  if (musicId < 1 || musicId == kMusicIdExempt) return GetJacketDummyPath(kind);
  if (difficulty < 0 || difficulty >= kDifficultyCount || kind < 0 || kind >= kJacketKindCount)
    return GetJacketDummyPath(kind);
  CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *music = musics != nullptr ? musics->FindMusic(musicId) : nullptr;
  if (music == nullptr) {
    ThreadedTextureLoader::WarnUnknownJacketMusic(musicId);
    return GetJacketDummyPath(kind);
  }
  if (IsHiddenInRegion(*music, difficulty)) return GetJacketDummyPath(kind);
  uint32_t key = ThreadedTextureLoader::MakeJacketPathKey(musicId, difficulty, kind);
  std::string path;
  if (ThreadedTextureLoader::FindCachedJacketPath(key, &path)) return path;
  path = SearchJacketFile(*music, difficulty, kind);
  ThreadedTextureLoader::StoreCachedJacketPath(key, path);
  return path;
}
