// The main panel's track slots: each played stage's grade, clear mark,
// difficulty monitor with its level, and score; a slot without a stage
// shows no track, a stage without a music record shows the dashes, no
// level and its score faded to half.
#include <algorithm>
#include <cstdio>

#include "gamedata-manager.h"
#include "gamedata-music-info.h"
#include "gamedata-stage-result.h"
#include "gamehelper-charts.h"
#include "result-layout-names.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-table.h"
#include "total/total-common.h"
#include "total-result-panel.h"

namespace {

// Fills the panel's track slots afresh whenever the visible panel draws, straight from the stage
// results. DrawTracks asks DescribeTotalTrack for a plain slot record, hides the slot's clip when
// there is no stage, and otherwise hands the record to DrawTrackFigures, which turns it into
// textures on clips of the frame layer. Grade and level are clamped while the record is built,
// because the drawing uses them as a table index and as digits without a check of its own.
enum { kTrackFrameLayer = 6, kTrackScorePackage = 43 };
constexpr float kTrackFadedScore = 0.5f;
const char16_t kTrackDashes[] = u"－－－－－－－－－－－－－－－－";
// Indexed by the clamped grade, 0 to 10, so the eleven names must stay in grade order.
const char *const kTrackGradeTextures[] = {"grade_non", "grade_d", "grade_c", "grade_b", "grade_a", "grade_a_plus",
                                           "grade_aa", "grade_aa_plus", "grade_aaa", "grade_aaa_plus", "usr_sps"};

// Digit clips "<base>0N_usr" of a slot, N from the units up.
void SetTrackDigits(TL2D::CLayer *frame, const char *slotClip, const char *base, int32_t count, uint32_t value,
                    float alpha) {
  // Takes the units off first and draws leading zeros: 9876 over five clips gives 6, 7, 8, 9, 0
  // for N = 1 to 5. Digits beyond count are dropped.
  for (int32_t n = 1; n <= count; ++n, value /= 10) {
    char clip[96], texture[16];
    std::snprintf(clip, sizeof clip, "%s/%s%02d_usr", slotClip, base, n);
    std::snprintf(texture, sizeof texture, "score_%u", value % 10);
    TL2D::CMovieClip *digit = TL2D::CreateMovieClip(frame, clip);
    // A missing clip loses just its own digit, since the loop header still divides the value.
    if (!digit) continue;
    digit->SetTexture(texture);
    digit->SetColor(alpha, 1, 1, 1);
  }
}

}  // namespace

TotalTrackSlot DescribeTotalTrack(int32_t index) {
  // These defaults are what the early returns leave in place: the dashes as title and the
  // "moni_non" monitor.
  TotalTrackSlot slot = {false, false, GraphicUtility::JapaneseText(kTrackDashes), "moni_non", 0, 0, 0, false, -1, 0};
  const CStageResultGameData *stages = GetStageResultGameData();
  const StageResultData *stage = stages && index < stages->GetStageCount() ? stages->GetStage(index) : nullptr;
  if (!stage) return slot;
  slot.present = true;
  // Score, grade and clear mark are set before the music lookup, so a stage whose music is unknown
  // still shows them.
  slot.score = stage->player.score;
  slot.grade = total::Clamp(stage->player.score_grade, 0, 10);
  slot.clearMark = total::Clamp(stage->player.clear_mark, 0, 5);
  slot.saved = CanRescueStage(*stage);
  const MusicInfoData *music = FindMusicInfo((int32_t)stage->music_id);
  if (!music) return slot;
  int32_t difficulty = total::Clamp(stage->player.difficulty, 0, 5);
  slot.hasMusic = true;
  slot.monitor = "level";
  slot.title = music->GetTitleName(difficulty);
  slot.difficultyKind = music->GetDifficultyKind(difficulty);
  // The level has two digit clips, hence the cap at 99.
  slot.level = std::clamp(music->GetLevelNumber(difficulty), 0, 99);
  return slot;
}

const char *TotalClearMarkIcon(int32_t clearMark, bool saved) {
  static const char *const kIcons[] = {nullptr, "usr_clush", "usr_comp", "usr_comp_super", "usr_uc", "usr_p"};
  // The saved icon replaces mark 1 alone; a higher mark keeps its own icon even when saved is set.
  if (clearMark == 1 && saved) return "usr_s";
  return clearMark >= 0 && clearMark <= 5 ? kIcons[clearMark] : nullptr;
}

void CTotalResultComponent::DrawTracks() {
  TL2D::CLayer *frame = layers_.GetLayer(kTrackFrameLayer);
  if (!frame) return;
  for (int32_t i = 0; i < kTotalPanelTracks; ++i) {
    char slotClip[64];
    // Clip names count from one: index 0 is "fuda01_usr".
    std::snprintf(slotClip, sizeof slotClip, "fuda%02d_usr/track_usr", i + 1);
    TotalTrackSlot slot = DescribeTotalTrack(i);
    GraphicUtility::SetMovieClipVisible(frame, slotClip, slot.present);
    if (slot.present) DrawTrackFigures(frame, slotClip, slot);
  }
}

void CTotalResultComponent::DrawTrackFigures(TL2D::CLayer *frame, const char *slotClip, const TotalTrackSlot &slot) {
  char clip[96];
  std::snprintf(clip, sizeof clip, "%s/grade_usr", slotClip);
  GraphicUtility::SetMovieClipTexture(frame, clip, kTrackGradeTextures[slot.grade]);
  std::snprintf(clip, sizeof clip, "%s/moni_usr/moni_usr", slotClip);
  GraphicUtility::SetMovieClipTexture(frame, clip, slot.monitor);
  std::snprintf(clip, sizeof clip, "%s/moni_usr/level_usr", slotClip);
  GraphicUtility::SetMovieClipTextureOrHide(frame, clip, slot.hasMusic ? ResultMonitorLevelPlate(slot.difficultyKind)
                                                                       : nullptr);
  // Level 7 gives the digits 0 and 7, so the tens clip shows a zero and is not left blank.
  const int32_t levelDigits[2] = {slot.level / 10, slot.level % 10};
  const char *const levelClips[2] = {"moni_usr/level_00_usr", "moni_usr/level_0_usr"};
  for (int32_t d = 0; d < 2; ++d) {
    char texture[24];
    std::snprintf(clip, sizeof clip, "%s/%s", slotClip, levelClips[d]);
    std::snprintf(texture, sizeof texture, "level_no_%02d_i_eab", levelDigits[d]);
    GraphicUtility::SetMovieClipTextureOrHide(frame, clip, slot.hasMusic ? texture : nullptr);
  }
  float alpha = slot.hasMusic ? 1.0f : kTrackFadedScore;
  // The eight digits are split over two clip groups: 9876543 draws 09876 in "score_b" and 543 in
  // "score_s".
  SetTrackDigits(frame, slotClip, "score_b", 5, slot.score / 1000, alpha);
  SetTrackDigits(frame, slotClip, "score_s", 3, slot.score % 1000, alpha);
  // The better marks are drawn from the panel's own package.
  std::snprintf(clip, sizeof clip, "%s/icon_usr", slotClip);
  const char *icon = TotalClearMarkIcon(slot.clearMark, slot.saved);
  TL2D::CMovieClip *mark = TL2D::CreateMovieClip(frame, clip);
  if (!mark) return;
  // Set both ways on each draw, so a mark hidden earlier comes back when there is an icon.
  mark->SetVisible(icon != nullptr);
  if (!icon) return;
  // Marks 3 to 5 look in the panel's package; if it is not loaded, the icon is set by name alone,
  // as for the lower marks.
  TL2D::PackageSlot *own = slot.clearMark > 2 ? FindLoadedGraphicPackage(kTrackScorePackage) : nullptr;
  if (own) mark->SetTextureFromPackage(own, icon);
  else mark->SetTexture(icon);
}
