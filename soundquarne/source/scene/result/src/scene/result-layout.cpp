// The result screen's layout: the layer set of the play, the clear mark,
// the grade panel and its shine, the gauge with its stars, the rate bars,
// the jacket, the track number and the figures of both pages.
#include <cstdio>
#include <string>

#include "gamedata-boot-check.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "result-popup-parts.h"
#include "gamehelper-play-mode.h"
#include "result-layout-names.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"

namespace {

constexpr int32_t kMainPackage = 41, kTopFramePackage = 161, kBackgroundPackage = 226, kRatingChangePackage = 190,
                  kPicturePackage = 169;
constexpr int32_t kRateBarPriority = 65, kResultJacketKind = 1;
// The simple and the detail page have clips of the same names, so what both show is set once per
// page.
const char *const kPages[] = {"kantan_usr", "syousai_usr"};

struct ResultLayerRow {
  int32_t index, package, priority;
  uint32_t flags;
};

void SetDigitTexture(TL2D::CLayer *layer, const char *clip, const char *prefix, int32_t digit) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d", prefix, digit);
  GraphicUtility::SetMovieClipTexture(layer, clip, name);
}

// Four digit clips "<base>1".."<base>4" (thousands first) of a page.
void SetFourDigits(TL2D::CLayer *layer, const std::string &page, const char *base, int32_t first,
                   const int32_t digits[4], const char *prefix) {
  // first shifts the clip numbers, not the digits: base "score_n_" with first 5 fills
  // score_n_5_usr to score_n_8_usr from digits[0] to digits[3].
  for (int32_t i = 0; i < 4; ++i) {
    std::string clip = page + "/" + base + std::to_string(first + i) + "_usr";
    SetDigitTexture(layer, clip.c_str(), prefix, digits[i]);
  }
}

}  // namespace

void CResultScene::BuildLayout() {
  // Needs a finished stage in the game data, as the pointer is used without a test.
  const StageResultData &stage = *GetStageResultGameData()->GetLastStage();
  bool saved = CanRescueStage(stage);
  bool newGrade = IsResultNewTopGrade(figures_) || IsResultNewPlusGrade(figures_);
  // Indexed by layer slot. Slots not named below stay null, among them 9 to 11, which
  // BuildRateBars fills.
  const char *movies[kResultLayers] = {};
  movies[0] = ResultMainMovie(generated_);
  movies[1] = ResultMixJacketMovie(generated_, stage.report.source_count);
  movies[2] = stage.partner_count > 0 ? "top_frame_result" : "top_frame_result_s";
  movies[3] = "result_bg_stage";
  // Slots 4 and 5 hold the same movie as two separate layers, and so do 6 and 7.
  movies[4] = movies[5] = ResultClearMarkMovie(saved, figures_.clear_mark);
  movies[6] = movies[7] = ResultGradeBackMovie(IsResultGradeUp(figures_), generated_);
  movies[8] = ResultGradeEffectMovie(figures_.grade, generated_, newGrade);
  movies[20] = "orv_u_pic_0";
  movies[21] = "orv_u_pic_9";
  movies[22] = "orv_u_pic_0and9";
  movies[23] = "orv_u_pic_0hozon";
  movies[24] = ResultForceChangeMovie(forceChange_);
  // Slot, package, priority and flags. A layer needs both a row here and a name in movies; with
  // one of them missing it is not created.
  static const ResultLayerRow kRows[] = {{0, kMainPackage, 67, 1}, {1, kMainPackage, 68, 1},
                                         {2, kTopFramePackage, 66, 1}, {3, kBackgroundPackage, 71, 0},
                                         {4, kMainPackage, 60, 0}, {5, kMainPackage, 60, 0},
                                         {6, kMainPackage, 61, 1}, {7, kMainPackage, 61, 1},
                                         {8, kMainPackage, 39, 1}, {20, kPicturePackage, 65, 1},
                                         {21, kPicturePackage, 65, 1}, {22, kPicturePackage, 65, 1},
                                         {23, kPicturePackage, 0, 1}, {24, kRatingChangePackage, 35, 1}};
  // The slots must exist before any CreateLayerAt, both the ones in this loop and the later ones
  // in BuildRateBars.
  layers_.Allocate(kResultLayers);
  // A movie the packages lack leaves its slot empty; the rest still shows.
  for (const ResultLayerRow &row : kRows)
    if (movies[row.index]) layers_.CreateLayerAt(row.index, row.package, movies[row.index], row.priority, row.flags, false);
  TL2D::CLayer *main = layers_.GetLayer(0);
  // Everything below hangs on the main layer. SetJacket and the EX gauge's text use it without a
  // test of their own and count on this return.
  if (!main) return;
  const char *gauge = ResultGaugeMovie(stage.player.settings.gauge_option);
  const char *stars[5];
  ResultGaugeStars(GetBlastiveGaugeLevel(stage.player.settings.gauge_option), stars);
  for (const char *page : kPages) {
    char clip[96];
    std::snprintf(clip, sizeof clip, "%s/gauge_usr", page);
    // The gauge goes in before its stars, because the star paths lead through gauge_usr.
    GraphicUtility::AttachPackageMovieToClip(main, clip, kMainPackage, gauge);
    for (int32_t i = 0; i < 5; ++i) {
      std::snprintf(clip, sizeof clip, "%s/gauge_usr/ib_star0%d_usr", page, i + 1);
      // A null star name hides its clip, so a gauge with fewer stars leaves no placeholder
      // showing.
      GraphicUtility::SetMovieClipTextureOrHide(main, clip, stars[i]);
    }
  }
  // The best grade so far is named only when this play raised it on a plain music. Otherwise the
  // panels get null.
  BuildMarkPanels(IsResultGradeUp(figures_) && !generated_ ? ResultGradeName(figures_.best_grade) : nullptr);
  BuildRateBars(stage);
  SetShopRanking(stage);
  BuildMonitorPlates(stage);
  BuildExGauge(stage);
  if (const char *track = ResultTrackNoName(stageState_))
    GraphicUtility::SetMovieClipTexture(main, "track_no_usr", track);
  SetJacket(stage);
  SetMusicTexts(stage);
  BuildRatingDisplay();
  BuildCrew();
  // The true only permits the new record mark. SetScoreFigures still shows it just for a score
  // above the best.
  SetScoreFigures(figures_.score, figures_.best_score, figures_.gauge_percent, true);
}

void CResultScene::SetScoreFigures(uint32_t score, uint32_t best, int32_t gauge_percent, bool new_record) {
  TL2D::CLayer *main = layers_.GetLayer(0);
  if (!main) return;
  // The values are unsigned, so the smaller is taken from the larger to avoid a wrap. Score
  // 9500000 against best 9620000 gives 120000, and the sign is shown by its own clip.
  uint32_t difference = score > best ? score - best : best - score;
  int32_t upper[4], lower[4];
  for (const char *page : kPages) {
    char clip[96];
    std::snprintf(clip, sizeof clip, "%s/score_usr/hi_score_usr", page);
    // The mark needs a strictly higher score. An equal one shows no mark, and a difference of 0
    // with the plus sign.
    GraphicUtility::SetMovieClipVisible(main, clip, new_record && best < score);
    std::snprintf(clip, sizeof clip, "%s/score_usr/num_pm_usr", page);
    GraphicUtility::SetMovieClipTexture(main, clip, score < best ? "num_minus" : "num_plus");
    std::string figures = std::string(page) + "/score_usr";
    // The upper half goes to clips 1 to 4 and the lower half to 5 to 8, with different digit
    // textures. The two arrays are reused for the next figure, so each split must be shown before
    // the next one.
    SplitFigure(score, upper, lower);
    SetFourDigits(main, figures, "score_n_", 1, upper, "score_n_");
    SetFourDigits(main, figures, "score_n_", 5, lower, "score_ns_");
    SplitFigure(best, upper, lower);
    SetFourDigits(main, figures, "num_", 1, upper, "num_");
    SetFourDigits(main, figures, "num_", 5, lower, "num_s_");
    SplitFigure(difference, upper, lower);
    SetFourDigits(main, figures, "hisco_", 1, upper, "num_");
    SetFourDigits(main, figures, "hisco_", 5, lower, "num_s_");
  }
  int32_t percent[4];
  // Thousands come first, so 87 gives 0, 0, 8, 7: rate_3_usr shows 7, rate_2_usr 8 and rate_1_usr
  // 0. The thousands are not shown.
  FourDigits(gauge_percent, percent);
  SetDigitTexture(main, "rate_3_usr", "score_n_", percent[3]);
  SetDigitTexture(main, "rate_2_usr", "score_n_", percent[2]);
  SetDigitTexture(main, "rate_1_usr", "score_n_", percent[1]);
}

void CResultScene::SetDetailCounts() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  const ResultFigures &f = figures_;
  // A negative value in one of these four counts leaves the whole block as the layout has it, not
  // half filled.
  if (!main || f.max_chain < 0 || f.critical < 0 || f.near < 0 || f.error < 0) return;
  // The base for late and early has no underscore, so their clips are near_l1_usr and near_e1_usr
  // and do not clash with near_1_usr of the total.
  const struct {
    const char *base;
    int32_t value;
    const char *prefix;
  } kCounts[] = {{"chain_", f.max_chain, "num_s_"}, {"critical_", f.critical, "num_s_"},
                 {"near_", f.near, "num_s_"},       {"error_", f.error, "num_s_"},
                 {"near_l", f.late, "near_le_"},    {"near_e", f.early, "near_le_"}};
  for (const auto &count : kCounts) {
    int32_t digits[4];
    FourDigits(count.value, digits);
    SetFourDigits(main, "syousai_usr/chain_usr", count.base, 1, digits, count.prefix);
  }
}

// The bars stand still at their rates, cut to their places on the detail
// page; the grade reveal shows them.
void CResultScene::BuildRateBars(const StageResultData &stage) {
  static const struct {
    int32_t index;
    const char *movie, *clip;
  } kBars[kResultRateBars] = {{9, "btn", "syousai_usr/rate_usr/btn_usr"},
                              {10, "long", "syousai_usr/rate_usr/long_usr"},
                              {11, "vol", "syousai_usr/rate_usr/vol_usr"}};
  // In the same order as kBars, as one index picks the bar and its rate.
  const uint32_t rates[kResultRateBars] = {stage.report.btn_rate, stage.report.long_rate, stage.report.vol_rate};
  TL2D::CLayer *main = layers_.GetLayer(0);
  for (int32_t i = 0; i < kResultRateBars; ++i) {
    TL2D::CLayer *bar = layers_.CreateLayerAt(kBars[i].index, kMainPackage, kBars[i].movie, kRateBarPriority, 1, false);
    // A missing bar leaves its mask without a layer, and ShowRateBars passes over such a mask.
    if (!bar) continue;
    // The rate is turned into a frame of the bar's own length, and the bar is left stopped there.
    bar->SetFrame(ResultRateBarFrame(bar->GetFrameCount(), rates[i]), true, false);
    rateBars_[i].Attach(main, kBars[i].clip, bar, 0);
    rateBars_[i].SetVisible(false, false);
  }
}

void CResultScene::ShowRateBars() {
  for (CULCompositionMask &bar : rateBars_)
    if (bar.GetLayer()) bar.SetVisible(true, false);
}

// The small jacket of the chart played; a missing one shows the data
// error and leaves its place empty. A generated music shows its parts'.
void CResultScene::SetJacket(const StageResultData &stage) {
  // A generated music leaves here, so jacket_ is not acquired for it.
  if (generated_) {
    SetMixJackets(stage);
    return;
  }
  TL2D::CLayer *main = layers_.GetLayer(0);
  jacket_ = GetIndividualJacketLoader().Acquire(musicId_, stage.player.difficulty, kResultJacketKind);
  if (!jacket_ || jacket_->GetTextureId() == 0) {
    ShowHddDataError();
    return;
  }
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket_->GetInfo(), "jacket");
  main->SetChildBitmapInfo("jacket_top_usr/jacket_usr", &info);
}

// The plates slide into the detail page's bonus box, whose placeholders
// only mark the places.
void CResultScene::ShowBonusList() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  // A call while the plates are not idle is ignored, so a repeated call does not start the slide
  // again.
  if (!main || !bonusDisplay_.IsIdle()) return;
  for (const char *clip : {"syousai_usr/bonus_usr/bonus_usr", "syousai_usr/bonus_usr/bonus_scroll_usr", "bonus_2_usr"})
    GraphicUtility::SetMovieClipVisible(main, clip, false);
  bonusDisplay_.SetVisible(true);
  // The literals and the main layer outlast this call, as the display needs, since it reads the
  // boxes again each frame.
  bonusDisplay_.StartSlideIn(main, "syousai_usr/bonus_usr/bonus_usr", "syousai_usr/bonus_usr/bonus_scroll_usr");
}
