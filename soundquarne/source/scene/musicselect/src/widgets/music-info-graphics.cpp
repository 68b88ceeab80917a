// The information panel's pictures on the scene layer: the five plates
// (base by display kind, the shutter of an empty plate, the new, limit and
// lock marks, the level digits), the player's medal, grade and plus mark,
// the data title, the second record source's marks and the score in two
// groups of four digits, dimmed without one; the shop block with the
// purchase condition and the price, shown only for a locked or limited
// chart.
#include <string>

#include "musicselect-music-info.h"
#include "musicselect-music-panel.h"
#include "tl2d-graphic-utility.h"

namespace MusicSelectComponent {
namespace {

const char kPanelClip[] = "ms_sel_usr/";
const char kShutterTexture[] = "diff_shutter";
const char kLockTexture[] = "diff_lock";
const char kNewTexture[] = "diff_new_eff";
const char kLimitTexture[] = "diff_limit";
// Ones' place first, up to the thousands.
const char *const kPricePaths[] = {"ms_sel_usr/shop_usr/blc_need_0001", "ms_sel_usr/shop_usr/blc_need_0010",
                                   "ms_sel_usr/shop_usr/blc_need_0100", "ms_sel_usr/shop_usr/blc_need_1000"};
constexpr int32_t kPriceDigits = 4;
const char kPlusTexture[] = "usr_plus";
const char kCloudMark[] = "cloud_mark";
// Both groups run from their ones' place: a scoreHigh of 987 puts 7 on score_4_usr, 8 on
// score_3_usr and 9 on score_2_usr. The low group continues on places 5 to 8, with score_8_usr as
// the ones of the whole score.
const char *const kScoreHighPaths[] = {"ms_sel_usr/data_usr/score_4_usr", "ms_sel_usr/data_usr/score_3_usr",
                                       "ms_sel_usr/data_usr/score_2_usr", "ms_sel_usr/data_usr/score_1_usr"};
const char *const kScoreLowPaths[] = {"ms_sel_usr/data_usr/score_8_usr", "ms_sel_usr/data_usr/score_7_usr",
                                      "ms_sel_usr/data_usr/score_6_usr", "ms_sel_usr/data_usr/score_5_usr"};
constexpr int32_t kScoreDigits = 4, kLevelDigits = 2;
const char *const kCloudMarkPaths[3] = {"ms_sel_usr/data_usr/cloud_score", "ms_sel_usr/data_usr/cloud_grade",
                                        "ms_sel_usr/data_usr/cloud_medal"};

// Slots count from 0 but the clips from 1: slot 0 with "lock_usr" gives
// "ms_sel_usr/diff_1/lock_usr". The string is returned by value, so its c_str() lasts only for the
// call it is passed to unless the string is kept.
std::string plate_path(int32_t slot, const char *clip) {
  return std::string(kPanelClip) + "diff_" + std::to_string(slot + 1) + "/" + clip;
}

const char kGaugeBar[] = "ms_sel_usr/ib_gauge_usr/gaugebar_usr";

// Below full the bar stands on its percent; full, it plays on its own.
void show_gauge(TL2D::CLayer *layer, int32_t frame) {
  // The layer is used without a null test; ApplyContent returns early when there is none. A
  // negative frame is the sign for a full gauge.
  TL2D::CMovieClip *bar = layer->GetRootClip()->CreateChildMovieClip(kGaugeBar);
  if (!bar || !bar->IsValid()) return;
  if (frame < 0)
    bar->Play(false);
  else
    bar->SetFrame(frame, false, false);
}

// A null or empty name leaves the picture's last texture in place and changes only the visibility.
void show(CULTexture *picture, bool visible, const char *texture) {
  if (texture && *texture) picture->SetTexture(texture, kMusicSelectPackage);
  picture->SetVisible(visible);
}

}  // namespace

// Binds each picture to its clip on the scene layer; textures, values and visibility mostly follow
// in ApplyContent. levelFormat_ must hold a format by now, as the level digits are set up with it.
void CMusicInfo::CreateElements() {
  for (int32_t s = 0; s < kMusicInfoSlots; ++s) {
    plates_[s].SetupBasic(sceneLayer_, plate_path(s, "diff_base").c_str(), nullptr);
    shutters_[s].SetupBasic(sceneLayer_, plate_path(s, "shutter_usr").c_str(), nullptr);
    locks_[s].SetupBasic(sceneLayer_, plate_path(s, "lock_usr").c_str(), nullptr);
    newMarks_[s].SetupBasic(sceneLayer_, plate_path(s, "new_eff_usr").c_str(), nullptr);
    limitMarks_[s].SetupBasic(sceneLayer_, plate_path(s, "limit_usr").c_str(), nullptr);
    // The ones' place first, as every number's places run.
    std::string ones = plate_path(s, "diff_2_usr"), tens = plate_path(s, "diff_1_usr");
    // The array holds pointers into ones and tens, so both strings need names that outlive the
    // SetupBasic call.
    const char *paths[] = {ones.c_str(), tens.c_str()};
    levels_[s].SetupBasic(sceneLayer_, kLevelDigits, false, paths, levelFormat_, nullptr, nullptr);
    levels_[s].SetPackageId(kMusicSelectPackage);
  }
  medal_.SetupBasic(sceneLayer_, "ms_sel_usr/data_usr/medal_usr", nullptr);
  grade_.SetupBasic(sceneLayer_, "ms_sel_usr/data_usr/grade_usr", nullptr);
  gradePlus_.SetupBasic(sceneLayer_, "ms_sel_usr/data_usr/grade_plus_usr", nullptr);
  dataTitle_.SetupBasic(sceneLayer_, "ms_sel_usr/data_title_usr", nullptr);
  // These marks get their one texture here, so ApplyContent only switches them on and off.
  for (int32_t k = 0; k < 3; ++k) cloudMarks_[k].SetupBasic(sceneLayer_, kCloudMarkPaths[k], kCloudMark);
  CreateShopBlock();
  // Fills the gauge bar clip with its movie from the package; show_gauge later finds the bar by
  // the same path.
  GraphicUtility::AttachPackageMovieToClip(sceneLayer_, kGaugeBar, kMusicSelectPackage, "ib_gaugebar");
  scoreHigh_.SetupBasic(sceneLayer_, kScoreDigits, false, kScoreHighPaths, "score_num_s_%d", nullptr, nullptr);
  scoreLow_.SetupBasic(sceneLayer_, kScoreDigits, true, kScoreLowPaths, "score_num_s_%d", nullptr, nullptr);
  scoreHigh_.SetPackageId(kMusicSelectPackage);
  scoreLow_.SetPackageId(kMusicSelectPackage);
}

void CMusicInfo::ApplyContent() {
  // Needed for show_gauge, which goes straight to the layer's root clip.
  if (!sceneLayer_) return;
  const MusicInfoContent &c = content_;
  for (int32_t s = 0; s < kMusicInfoSlots; ++s) {
    const MusicInfoSlot &slot = c.slots[s];
    // Plate and shutter take opposite conditions, so each slot shows one of the two.
    show(&plates_[s], slot.exists, slot.plate);
    show(&shutters_[s], !slot.exists, kShutterTexture);
    show(&locks_[s], slot.locked, kLockTexture);
    show(&newMarks_[s], slot.isNew, kNewTexture);
    show(&limitMarks_[s], slot.limited, kLimitTexture);
    // An empty slot's digits are hidden, though its level is still set below. A chart that exists
    // but cannot be selected keeps its digits, at 50 instead of 100.
    levels_[s].SetDigitVisible(slot.exists);
    levels_[s].SetColor(slot.selectable ? 100 : 50, 1, 1, 1);
    levels_[s].SetValue(slot.level, 0);
  }
  show(&medal_, true, c.medalTexture);
  show(&grade_, true, c.gradeTexture);
  show(&gradePlus_, c.gradePlus, kPlusTexture);
  show(&dataTitle_, true, c.dataTitleTexture);
  // The order score, grade, medal must match kCloudMarkPaths, as the marks are matched by index.
  const bool cloud[3] = {c.cloudScore, c.cloudGrade, c.cloudMedal};
  for (int32_t k = 0; k < 3; ++k) cloudMarks_[k].SetVisible(cloud[k]);
  // Both halves take the same alpha so that the score dims as one number.
  for (CULNumberTexture *n : {&scoreHigh_, &scoreLow_}) n->SetColor(c.scoreAlpha, 1, 1, 1);
  scoreHigh_.SetValue(c.scoreHigh, 0);
  scoreLow_.SetValue(c.scoreLow, 0);
  show_gauge(sceneLayer_, c.gaugeFrame);
  // The purchase condition is shown only while the chart cannot be played.
  show(&condition_, !c.playable, c.conditionTexture);
  // A negative price is shown as 0, since the digits have no place for a sign.
  price_.SetValue(c.price < 0 ? 0 : c.price, 0);
  shopBlock_.SetLabel(c.shopLabel);
  shopBlock_.SetVisible(c.shopShown);
  dataBlock_.SetLabel(c.dataLabel);
}

// Part of CreateElements. The labels "no" and "data_loop" are only starting points; ApplyContent
// replaces both with the content's labels.
void CMusicInfo::CreateShopBlock() {
  condition_.SetupBasic(sceneLayer_, "ms_sel_usr/shop_usr/con_tx", nullptr);
  price_.SetupBasic(sceneLayer_, kPriceDigits, false, kPricePaths, "score_num_s_%d", nullptr, nullptr);
  price_.SetPackageId(kMusicSelectPackage);
  shopBlock_.Setup(sceneLayer_, "ms_sel_usr/shop_usr", "no", -1, false, true, false);
  dataBlock_.Setup(sceneLayer_, "ms_sel_usr/data_usr", "data_loop", -1, true, true, false);
}

void CMusicInfo::UpdateShopBlock() {
  price_.Update();
  shopBlock_.Apply();
  dataBlock_.Apply();
}

// Releases the same four elements that CreateShopBlock sets up; an element added there needs its
// release here.
void CMusicInfo::ReleaseShopBlock() {
  condition_.Release();
  price_.Release();
  shopBlock_.Release();
  dataBlock_.Release();
}

// Without a scene layer nothing is drawn, including the record windows and the fourth plate's
// cover, which are on other layers. DrawFrameElements comes last and sets titleShown_, so the
// calls before it still see the value from the previous frame.
void CMusicInfo::Draw() {
  if (!sceneLayer_) return;
  for (int32_t s = 0; s < kMusicInfoSlots; ++s) {
    plates_[s].Draw();
    shutters_[s].Draw();
    locks_[s].Draw();
    newMarks_[s].Draw();
    limitMarks_[s].Draw();
    levels_[s].Draw();
  }
  for (CULTexture *t : {&medal_, &grade_, &gradePlus_, &dataTitle_}) t->Draw();
  for (CULTexture &mark : cloudMarks_) mark.Draw();
  condition_.Draw();
  price_.Draw();
  scoreHigh_.Draw();
  scoreLow_.Draw();
  DrawMarks();
  DrawRecordElements();
  DrawTexts();
  DrawFrameElements();
}

}  // namespace MusicSelectComponent
