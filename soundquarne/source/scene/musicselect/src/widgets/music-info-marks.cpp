// The information panel's marks on the scene layer: the genre's large
// picture from the select icons, the matching mark of a chart a partner
// in the shop is on, the new-track mark (kept hidden), the safe mark of a
// chart whose stage would be saved, the blocks the player holds in the
// shop block; and the fourth plate's cover and texts on the level layer.
// The matching targets and the safe rule change while the same chart is
// shown, so both are asked again each frame.
#include <algorithm>
#include <cstring>

#include "gamehelper-music.h"
#include "musicselect-music-info.h"
#include "musicselect-music-panel.h"

namespace MusicSelectComponent {
namespace {

constexpr int32_t kSelectIconPackage = 33;
constexpr int32_t kBlocksHeldDigits = 8;
constexpr uint32_t kMostBlocksShown = 99999999u;
const char *const kBlocksHeldPaths[kBlocksHeldDigits] = {
    "ms_sel_usr/shop_usr/blc_have_00000001", "ms_sel_usr/shop_usr/blc_have_00000010",
    "ms_sel_usr/shop_usr/blc_have_00000100", "ms_sel_usr/shop_usr/blc_have_00001000",
    "ms_sel_usr/shop_usr/blc_have_00010000", "ms_sel_usr/shop_usr/blc_have_00100000",
    "ms_sel_usr/shop_usr/blc_have_01000000", "ms_sel_usr/shop_usr/blc_have_10000000"};
const char kSafeTexture[] = "safe_01";

}  // namespace

void CMusicInfo::CreateMarks() {
  if (sceneLayer_) CreateSceneMarks();
  if (!levelLayer_) return;
  fourthCover_.SetupBasic(levelLayer_, "cover4", nullptr);
  fourthTexts_[0].SetupBasic(levelLayer_, "tx4_1", nullptr);
  fourthTexts_[1].SetupBasic(levelLayer_, "tx4_2", nullptr);
}

void CMusicInfo::CreateSceneMarks() {
  genre_.SetupBasic(sceneLayer_, "ms_sel_usr/genre_usr", nullptr);
  matching_.SetupBasic(sceneLayer_, "ms_sel_usr/matching_usr", nullptr);
  matching_.SetVisible(true);
  newTrack_.SetupBasic(sceneLayer_, "ms_sel_usr/new_track_usr", nullptr);
  newTrack_.SetVisible(false);
  safe_.SetupBasic(sceneLayer_, "ms_sel_usr/safe_usr", nullptr);
  safe_.SetTexture(kSafeTexture, kMusicSelectPackage);
  safe_.SetVisible(false);
  blocksHeld_.SetupBasic(sceneLayer_, kBlocksHeldDigits, false, kBlocksHeldPaths, "score_num_s_%d", nullptr, nullptr);
  blocksHeld_.SetPackageId(kMusicSelectPackage);
}

void CMusicInfo::ApplyMarks() {
  const MusicInfoContent &c = content_;
  if (sceneLayer_) {
    genre_.SetVisible(*c.genreTexture != 0);
    if (*c.genreTexture) genre_.SetTexture(c.genreTexture, kSelectIconPackage);
    blocksHeld_.SetValue((int32_t)std::min(c.blocks, kMostBlocksShown), 0);
  }
  if (!levelLayer_) return;
  fourthCover_.SetTexture(c.fourthCover, kAnyGraphicPackage);
  for (CULTexture &text : fourthTexts_) text.SetTexture(c.fourthText, kAnyGraphicPackage);
}

void CMusicInfo::UpdateMarks() {
  bool target = selection_.HasMusic() && IsMatchingTargetMusic(selection_.music_id);
  const char *mark = target ? "usr_mat_on" : "usr_mat_off";
  const char *shown = matching_.GetTextureName();
  if (sceneLayer_ && std::strcmp(shown, mark) != 0) matching_.SetTexture(mark, kMusicSelectPackage);
  content_.matchingTexture = mark;
  bool safe = content_.playable && IsSelectionSafe(selection_, mode_.fixedChart);
  if (safe != safe_.IsVisible()) safe_.SetVisible(safe);
  content_.safe = safe;
  blocksHeld_.Update();
}

void CMusicInfo::DrawMarks() {
  for (CULTexture *t : {&genre_, &matching_, &newTrack_, &safe_}) t->Draw();
  blocksHeld_.Draw();
  if (!levelLayer_) return;
  fourthCover_.Draw();
  for (CULTexture &text : fourthTexts_) text.Draw();
}

void CMusicInfo::ReleaseMarks() {
  for (CULTexture *t : {&genre_, &matching_, &newTrack_, &safe_, &fourthCover_}) t->Release();
  for (CULTexture &text : fourthTexts_) text.Release();
  blocksHeld_.Release();
}

}  // namespace MusicSelectComponent
