// The music's plate: a plain music's title, artist and level; a generated
// music's source parts, each with its jacket, title, artist, level and
// track number. A music the database lacks shows empty texts and level 0.
#include <algorithm>
#include <cstdio>
#include <string>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "result-layout-names.h"
#include "result-popup-parts.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "ui-kazari-font.h"

namespace {

constexpr int32_t kMusicTextPackage = 41, kLevelPackage = 178, kMusicTextPriority = 66, kMixJacketKind = 0;
const char kMusicTextStyle[] = "[ds:1][dsc:33333333:CC333333][sz:22][c:ffffff]";

// Null comes back when there is no music database, when the id is 0, or when the lookup itself
// gives null. Callers test for it before each read.
const MusicInfoData *FindResultMusic(int32_t music) {
  CMusicInfoGameData *musics = GetMusicInfo();
  return musics && music != 0 ? musics->FindMusic(music) : nullptr;
}

// The level plate at `path`: the difficulty kind and the level's two
// digits; a difficulty outside the four or a negative level hides it.
void SetResultLevel(TL2D::CLayer *layer, const std::string &path, const MusicInfoData *music, int32_t difficulty,
                    bool half) {
  // A music that was not found gets level 0, which passes the check below, so its plate stays
  // visible and reads 00 instead of being hidden.
  int32_t level = music ? music->GetLevelNumber(difficulty) : 0;
  if (difficulty < 0 || difficulty > 4 || level < 0) {
    GraphicUtility::SetMovieClipVisible(layer, path.c_str(), false);
    return;
  }
  // Attached before the textures are set, because the three clips they go to are addressed beneath
  // this path.
  GraphicUtility::AttachPackageMovieToClip(layer, path.c_str(), kLevelPackage, half ? "level_half" : "level_big");
  // Without a music entry the difficulty index itself stands in as the kind, so the plate still
  // gets a matching texture.
  int32_t kind = music ? music->GetDifficultyKind(difficulty) : difficulty;
  GraphicUtility::SetMovieClipTexture(layer, (path + "/level_usr").c_str(), ResultLevelPlate(kind, half));
  // The cap keeps the tens figure to one digit: 100 would give 10 and a texture name of another
  // form. Level 7 splits into 0 and 7, level 12 into 1 and 2.
  level = std::min(level, 99);
  char digit[32];
  const char *format = half ? "level_no_0%d_i_eab" : "ms_diff_num_%d_i_eab";
  std::snprintf(digit, sizeof digit, format, level / 10);
  GraphicUtility::SetMovieClipTexture(layer, (path + "/level_00_usr").c_str(), digit);
  std::snprintf(digit, sizeof digit, format, level % 10);
  GraphicUtility::SetMovieClipTexture(layer, (path + "/level_0_usr").c_str(), digit);
}

}  // namespace

// Fills either the plain places or the mix places, never both. The texts go into musicTexts_,
// which owns them until ReleaseMusicTexts; slots are overwritten without a delete, so release
// before filling them again.
void CResultScene::SetMusicTexts(const StageResultData &stage) {
  if (generated_) {
    SetMixParts(stage);
    return;
  }
  TL2D::CLayer *main = layers_.GetLayer(0);
  GraphicUtility::AttachPackageMovieToClip(main, "artist_usr", kMusicTextPackage, "artist");
  const MusicInfoData *music = FindResultMusic(musicId_);
  int32_t difficulty = stage.player.difficulty;
  musicTexts_[0] = CreatePopupText(main, kMusicTextPriority, "artist_usr/music_name_usr", kMusicTextStyle,
                                   music ? music->GetTitleName(difficulty) : "");
  musicTexts_[1] = CreatePopupText(main, kMusicTextPriority, "artist_usr/artist_name_usr", kMusicTextStyle,
                                   music ? music->GetArtistName(difficulty) : "");
  SetResultLevel(main, "level_usr", music, difficulty, false);
}

void CResultScene::SetMixParts(const StageResultData &stage) {
  TL2D::CLayer *main = layers_.GetLayer(0);
  // The clamp bounds the reads from the report's sources and the writes to the text slots; a
  // negative count becomes 0 and hides every part.
  int32_t parts = std::clamp(stage.report.source_count, 0, (int32_t)kResultMixParts);
  GraphicUtility::SetMovieClipVisible(main, "mix_id_window_usr", false);
  // Runs over all the places, not just the used ones, so that those past the count are hidden.
  for (int32_t n = 0; n < kResultMixParts; ++n) {
    std::string path = "artist_0" + std::to_string(n + 1) + "_usr";
    if (n >= parts) {
      GraphicUtility::SetMovieClipVisible(main, path.c_str(), false);
      continue;
    }
    GraphicUtility::AttachPackageMovieToClip(main, path.c_str(), kMusicTextPackage, "artist_mix");
    int32_t difficulty = stage.report.sources[n].difficulty;
    const MusicInfoData *music = FindResultMusic(stage.report.sources[n].music_id);
    // Each part takes two neighbouring slots, title then artist: part index 2 fills 4 and 5.
    musicTexts_[2 * n] = CreatePopupText(main, kMusicTextPriority, (path + "/music_name_usr").c_str(), kMusicTextStyle,
                                         music ? music->GetTitleName(difficulty) : "");
    musicTexts_[2 * n + 1] = CreatePopupText(main, kMusicTextPriority, (path + "/artist_name_usr").c_str(),
                                             kMusicTextStyle, music ? music->GetArtistName(difficulty) : "");
    SetResultLevel(main, path + "/level_usr", music, difficulty, true);
    // Track numbers start at 1, so index 0 shows track_no_1.
    GraphicUtility::SetMovieClipTexture(main, (path + "/list_no_usr").c_str(),
                                        ("track_no_" + std::to_string(n + 1)).c_str());
  }
}

// The parts' small jackets on the mix layer; the loader keeps nothing of
// the plain jackets from before.
void CResultScene::SetMixJackets(const StageResultData &stage) {
  TL2D::CLayer *mix = layers_.GetLayer(1);
  GetIndividualJacketLoader().ReleaseAll();
  int32_t parts = std::clamp(stage.report.source_count, 0, (int32_t)kResultMixParts);
  for (int32_t n = 0; n < parts; ++n) {
    // The handle is kept even if nothing can be drawn with it; ReleaseMusicTexts drops it.
    mixJackets_[n] = GetIndividualJacketLoader().Acquire(stage.report.sources[n].music_id,
                                                         stage.report.sources[n].difficulty, kMixJacketKind);
    // Without the layer, a jacket or a texture id, the clip is left as it was and the loop goes on
    // to the next part.
    if (!mix || !mixJackets_[n] || mixJackets_[n]->GetTextureId() == 0) continue;
    TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(mixJackets_[n]->GetInfo(), "jacket");
    mix->SetChildBitmapInfo(("jacket_mix_" + std::to_string(n + 1) + "_usr").c_str(), &info);
  }
}

void CResultScene::ReleaseMusicTexts() {
  // Taken by reference so that the null lands in the array itself; a second call then deletes only
  // nulls, which does nothing.
  for (CULKazariFont *&text : musicTexts_) {
    delete text;
    text = nullptr;
  }
  for (JacketHandle &jacket : mixJackets_) jacket.reset();
}
