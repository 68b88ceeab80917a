// The music font set: faces 0 (Shift-JIS) and 8 (GB2312), the engine's
// symbol images as face 0's image glyphs, then the title, artist,
// illustrator and effected-by texts of each difficulty of each music, in
// list order, parsed once per size prefix.
#include <iterator>
#include <string>

#include "gamedata-manager.h"
#include "gamehelper-music-font.h"
#include "kzm-log.h"

namespace {

constexpr int32_t kSetCapacity = 16384;
constexpr int32_t kTextureSide = 2048;
constexpr uint32_t kShiftJisCharset = 128;
constexpr uint32_t kGb2312Charset = 134;
constexpr const char *kSizePrefixes[] = {
    "[c:FF545754][dsc:33666666:88666666][ds:2][sz:36]",
    "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]",
    "[c:FF545754][dsc:33666666:88666666][ds:2][sz:16]",
};

bool g_preloaded = false;
// Where a preload in steps stands: the set made, then the next size and
// music to parse.
struct PreloadPlace {
  bool setMade = false;
  size_t prefix = 0;
  int32_t music = 0;
};
PreloadPlace g_place;

std::string MusicTexts(const char *prefix, const MusicInfoData &music) {
  std::string text = prefix;
  for (int32_t d = 0; d < kDifficultyCount; d++) {
    if (!music.HasDifficulty(d)) continue;
    text += music.GetTitleName(d);
    text += music.GetArtistName(d);
    text += music.GetIllustrator(d);
    text += music.GetEffectedBy(d);
  }
  return text;
}

void MakeSet(FontSetHandle *set) {
  ReleaseFontSet(set);
  CreateFontSet(set, kSetCapacity, kTextureSide, kTextureSide);
  SetFontFace(set, 0, "DFPMaruGothic-SB", kShiftJisCharset);
  SetFontFace(set, 8, "DFPYuanW9-GB", kGb2312Charset);
  RegisterExChipTable(set, 0);
}

// The next music's texts at the place's size; false when none is left.
bool ParseNextMusic(FontSetHandle *set) {
  CMusicInfoGameData *musics = GetMusicInfo();
  if (musics == nullptr) return false;
  for (; g_place.prefix < std::size(kSizePrefixes); g_place.prefix++, g_place.music = 0) {
    while (g_place.music < musics->GetMusicCount()) {
      const MusicInfoData *music = musics->GetMusicByIndex(g_place.music++);
      if (music == nullptr) continue;
      RECT box;
      ParseFontSetText(set, MusicTexts(kSizePrefixes[g_place.prefix], *music).c_str(), &box, nullptr);
      return true;
    }
  }
  return false;
}

}  // namespace

FontSetHandle *GetMusicFontSet() {
  static FontSetHandle *set = new FontSetHandle();
  return set;
}

bool MusicFontUtility::PreloadCharactersStep() {
  if (g_preloaded) return true;
  FontSetHandle *set = GetMusicFontSet();
  if (!g_place.setMade) {
    MakeSet(set);
    g_place.setMade = true;
    return false;
  }
  if (ParseNextMusic(set)) return false;
  log_info("MusicFontUtility::PreloadAllCharacters",
           "TextureUsage = %2.2f%%, CharacterMemoryUsage = %2.2f%%",
           GetFontSetTextureUsage(set) / 100.0, GetFontSetChipUsage(set) / 100.0);
  g_preloaded = true;
  g_place = {};
  return true;
}

void MusicFontUtility::PreloadAllCharacters() {
  while (!PreloadCharactersStep()) {
  }
}

void ReleaseMusicFontSet() {
  g_preloaded = false;
  g_place = {};
  ReleaseFontSet(GetMusicFontSet());
}
