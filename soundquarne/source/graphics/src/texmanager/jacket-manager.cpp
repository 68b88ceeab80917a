// The jacket manager: the path rule of jacket files, thumbnails of the
// small size only, and the atlas of every small jacket (the small dummy
// first). A music's label becomes a folder name, so a label that is not
// one plain name shows the dummy jacket.
#include <cstdio>

#include "kzm-log.h"
#include "texmanager/texture-managers.h"
#include "tl2d-common.h"
#include "tl2d-jacket-files.h"

namespace ThreadedTextureLoader {
namespace {

// Chooses the file behind each jacket key and fills the atlas with small pictures. GetPath decodes
// a key, tries the candidate files through FormatJacketPath and JacketFileExists, and settles on
// the dummy of the same kind when none fits. BuildAtlasMap sends the small keys of the listed
// musics through GetPath into the atlas and records their cells, and GetThumbnailInfo later turns
// a request of another size into such a small key. The three size getters leave key and scale to
// GetJacketInfo.
constexpr int32_t kThumbnailSide = 108;
constexpr int32_t kDifficultyTopBit = 0x80;

// The file of the difficulty, else of the nearest lower one that exists,
// through the file-existence cache the game's jacket loader shares.
std::string FindJacketFile(const JacketMusicInfo &music, const JacketKey &key) {
  // File numbers count from one: difficulty index 2 tries files 3, 2 and 1 in that order.
  for (int32_t n = key.difficulty; n >= 0; n--) {
    char path[kManagedPathBytes];
    if (FormatJacketPath(path, key.musicId, music.ascii, n + 1, key.kind) &&
        JacketFileExists(path))
      return path;
  }
  return std::string();
}

TextureKey SmallDummyKey() { return EncodeJacketKey(0, 0, kJacketSmall); }

void AddThumbnail(TL2D::CIxaTextureAtlas *atlas, CJacketTextureManagerImpl *manager, TextureKey key,
                  int32_t number, int32_t count, CJacketTextureManagerImpl::ThumbnailMap *map) {
  std::string path = manager->GetPath(key);
  log_misc("AtlasGen", "Loading %d/%d %s...", number, count, path.c_str());
  int32_t cell = TL2D::AddImageFileToAtlas(atlas, path.c_str(), kThumbnailSide, kThumbnailSide);
  // A result of 0 is not recorded, so the key stays out of the map.
  if (cell != 0) (*map)[key] = cell;
}

}  // namespace

bool FormatJacketPath(char (&path)[kManagedPathBytes], int32_t musicId, const char *label,
                      int32_t fileNumber, int32_t kind) {
  if (!TL2D::IsPlainFileName(label)) return false;
  // Music 12 with label abc, file number 3 and kind 1 gives /data/music/0012_abc/jk_0012_3_s.png.
  int length = std::snprintf(path, sizeof path, "%s/%04d_%s/jk_%04d_%d%s.png", "/data/music",
                             musicId, label, musicId, fileNumber, GetJacketSuffix(kind));
  // snprintf returns the length the whole path needs without its terminator, so a length equal to
  // the buffer size already means a cut path and is refused.
  return length > 0 && static_cast<size_t>(length) < sizeof path;
}

CJacketTextureManagerImpl::CJacketTextureManagerImpl()
    : CDynamicTextureLoaderWithTextureAtlasThumbnails(kStartDelay) {}

std::string CJacketTextureManagerImpl::GetPath(TextureKey key) {
  JacketKey jacket = DecodeJacketKey(key);
  const char *dummy = GetJacketDummyPath(jacket.kind);
  // A negative difficulty sets the top bit of its byte: -1 is encoded as 0xFF. Without this test
  // the search would start at index 255 and work down through every number.
  if (jacket.musicId == 0 || (jacket.difficulty & kDifficultyTopBit) != 0) return dummy;
  const JacketMusicInfo *music = FindJacketMusic(jacket.musicId);
  if (music == nullptr) return dummy;
  if (!TL2D::IsPlainFileName(music->ascii)) {
    log_warning("CIndividualJacketLoader", "Jacket label of mid=%d refused.", jacket.musicId);
    return dummy;
  }
  std::string path = FindJacketFile(*music, jacket);
  return path.empty() ? dummy : path;
}

TL2D::TextureRegion CJacketTextureManagerImpl::GetThumbnailInfo(TextureKey key) {
  JacketKey jacket = DecodeJacketKey(key);
  // The key is built afresh with MakeJacketKey, so a thumbnail follows the same rules for unknown
  // musics and masked regions as the larger pictures.
  TextureKey small = jacket.musicId < 1 ? SmallDummyKey()
                                        : MakeJacketKey(jacket.musicId, jacket.difficulty,
                                                        kJacketSmall, SmallDummyKey());
  TL2D::TextureRegion info =
      CDynamicTextureLoaderWithTextureAtlasThumbnails::GetThumbnailInfo(small);
  // The placeholder's id in the answer means that this jacket has no picture to show yet, so the
  // small dummy stands in. The music id test avoids asking for the dummy twice when it was the one
  // requested.
  if (info.textureId == GetPlaceholder()->GetTextureId() && DecodeJacketKey(small).musicId != 0)
    info = CDynamicTextureLoaderWithTextureAtlasThumbnails::GetThumbnailInfo(SmallDummyKey());
  return info;
}

CJacketTextureManagerImpl::ThumbnailMap CJacketTextureManagerImpl::BuildAtlasMap(
    TL2D::CIxaTextureAtlas *atlas) {
  ThumbnailMap map;
  AddThumbnail(atlas, this, SmallDummyKey(), 1, 1, &map);
  int32_t count = GetJacketMusicCount();
  for (int32_t j = 0; j < count; j++) {
    const JacketMusicInfo *music = GetJacketMusicByIndex(j);
    if (music == nullptr) continue;
    // Bit i of difficulties says whether index i gets a thumbnail: 0b101 adds 0 and 2 and skips 1.
    for (int32_t i = 0; i < kJacketDifficultyCount; i++)
      if ((music->difficulties >> i & 1) != 0)
        AddThumbnail(atlas, this, EncodeJacketKey(music->musicId, i, kJacketSmall), j, count, &map);
  }
  return map;
}

TL2D::TextureRegion CJacketTextureManagerImpl::GetBigJacket(int32_t musicId, int32_t difficulty) {
  return GetJacketInfo(*this, musicId, difficulty, kJacketBig);
}

TL2D::TextureRegion CJacketTextureManagerImpl::GetJacket(int32_t musicId, int32_t difficulty) {
  return GetJacketInfo(*this, musicId, difficulty, kJacketNormal);
}

TL2D::TextureRegion CJacketTextureManagerImpl::GetSmallJacket(int32_t musicId, int32_t difficulty) {
  return GetJacketInfo(*this, musicId, difficulty, kJacketSmall);
}

}  // namespace ThreadedTextureLoader
