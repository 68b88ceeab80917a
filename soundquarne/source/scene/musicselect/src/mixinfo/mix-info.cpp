// The MIX information panel's elements on its layer and its slides.
#include "musicselect-mix-info.h"

#include "mixinfo/mix-info-content.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-table.h"

namespace {

// Owns the panel's layer and the pictures, numbers and texts on it, and moves it in and out
// vertically. SetShown picks the slide, SetMusic stores what to show, and Move advances the slide
// before updating the elements. The contents are refreshed when a slide in begins, or at once if
// the music changes while the panel is shown.
constexpr int32_t kSlideInPriority = 61, kSlideOutPriority = 74;
// Sliding in from -500 by 25, the 15th frame reaches -125 and the 16th would reach -100, so it is
// set to -120 and the slide ends. Sliding out from -120, the 16th frame reaches -520, passes -500
// and hides the layer.
constexpr int32_t kRestY = -120, kStartY = -500, kSlideStep = 25, kPlacedY = -125;

struct PictureRow {
  const char *clip;
  bool jacket;
};
// The position in this table is the picture's id, which the refresh code uses directly. Entries 13
// to 17 must stay jackets because they are cast to the jacket class there; 18 to 21 are the parts'
// difficulty labels.
const PictureRow kPictures[kMixInfoPictures] = {
    {"best1_usr", false}, {"best2_usr", false}, {"scouter_icon", false}, {"new_track_usr", false},
    {"safe_usr", false}, {"data_usr/cloud_score", false}, {"data_usr/cloud_grade", false},
    {"data_usr/cloud_medal", false}, {"data_usr/medal_usr", false}, {"data_usr/grade_usr", false},
    {"data_usr/grade_plus_usr", false}, {"music_number_usr", false}, {"matching_usr", false},
    {"jacket_selected_usr", true}, {"mix_jk_01_usr/mix_jk_usr", true}, {"mix_jk_02_usr/mix_jk_usr", true},
    {"mix_jk_03_usr/mix_jk_usr", true}, {"mix_jk_04_usr/mix_jk_usr", true},
    {"mix_jk_01_usr/mix_diff_usr/level_usr", false}, {"mix_jk_02_usr/mix_diff_usr/level_usr", false},
    {"mix_jk_03_usr/mix_diff_usr/level_usr", false}, {"mix_jk_04_usr/mix_diff_usr/level_usr", false},
    {"bpm_4_usr", false}};

struct NumberRow {
  int32_t digits;
  const char *clips[4];
  const char *format;
};
// Also addressed by position: 0 and 1 show the tempo, 2 and 3 the upper and lower half of the
// score, 4 to 7 the levels of the parts. Clips beyond a row's digit count are null.
const NumberRow kNumbers[kMixInfoNumbers] = {
    {3, {"bpm_3_usr", "bpm_2_usr", "bpm_1_usr"}, "score_num_s_%d"},
    {3, {"bpm_7_usr", "bpm_6_usr", "bpm_5_usr"}, "score_num_s_%d"},
    {4, {"data_usr/score_4_usr", "data_usr/score_3_usr", "data_usr/score_2_usr", "data_usr/score_1_usr"},
     "score_num_%d"},
    {4, {"data_usr/score_8_usr", "data_usr/score_7_usr", "data_usr/score_6_usr", "data_usr/score_5_usr"},
     "score_num_s_%d"},
    {2, {"mix_jk_01_usr/mix_diff_usr/level_0_usr", "mix_jk_01_usr/mix_diff_usr/level_00_usr"},
     "level_no_%02d_i_eab"},
    {2, {"mix_jk_02_usr/mix_diff_usr/level_0_usr", "mix_jk_02_usr/mix_diff_usr/level_00_usr"},
     "level_no_%02d_i_eab"},
    {2, {"mix_jk_03_usr/mix_diff_usr/level_0_usr", "mix_jk_03_usr/mix_diff_usr/level_00_usr"},
     "level_no_%02d_i_eab"},
    {2, {"mix_jk_04_usr/mix_diff_usr/level_0_usr", "mix_jk_04_usr/mix_diff_usr/level_00_usr"}, "level_no_%02d_i_eab"}};

}  // namespace

CAutomationMusicInfo::CAutomationMusicInfo() {
  GraphicUtility::CreateLayerFromPackage(&layer_, FindLoadedGraphicPackage(kMixInfoPackage), "sel_frame_mix",
                                         kMixInfoPriority, GraphicUtility::kLayerModeFlag, false);
  if (layer_) {
    layer_->Stop(false);
    layer_->SetPosition(0, kPlacedY);
    for (int32_t part = 1; part <= 4; ++part) {
      std::string clip = "mix_jk_0" + std::to_string(part) + "_usr/mix_diff_usr";
      // Attached before the elements are built, because paths such as
      // mix_jk_01_usr/mix_diff_usr/level_usr reach below these clips.
      GraphicUtility::AttachPackageMovieToClip(layer_, clip.c_str(), kMixInfoPackage, "level_s");
    }
  }
  BuildPictures();
  BuildNumbers();
  state_.Init(this, &CAutomationMusicInfo::StateFuncIdle);
}

// Pictures, numbers and texts are let go before the layer they were set up on is destroyed.
CAutomationMusicInfo::~CAutomationMusicInfo() {
  for (std::unique_ptr<CULTexture> &picture : pictures_)
    if (picture) picture->Release();
  for (CULNumberTexture &number : numbers_) number.Release();
  texts_.clear();
  if (layer_) layer_->Destroy();
}

void CAutomationMusicInfo::BuildPictures() {
  for (int32_t id = 0; id < kMixInfoPictures; ++id) {
    std::unique_ptr<CULTexture> &picture = pictures_[id];
    // The object is created once; later calls only set it up again on its clip. After the
    // constructor no slot is null, which Move and Render rely on.
    if (!picture) {
      if (kPictures[id].jacket)
        picture = std::make_unique<CULMusicJacketTexture>();
      else
        picture = std::make_unique<CULTexture>();
    }
    picture->SetupBasic(layer_, kPictures[id].clip, nullptr);
  }
}

void CAutomationMusicInfo::BuildNumbers() {
  for (int32_t id = 0; id < kMixInfoNumbers; ++id)
    numbers_[id].SetupBasic(layer_, kNumbers[id].digits, false, kNumbers[id].clips, kNumbers[id].format, nullptr,
                            nullptr);
}

// Repeating the current state does nothing, so a running slide is not restarted. Values other than
// 0 and 1 are stored but start no slide.
void CAutomationMusicInfo::SetShown(int32_t state) {
  if (state == shown_) return;
  shown_ = state;
  if (state == 0) state_.SetNextState(&CAutomationMusicInfo::StateFuncSlideOut);
  if (state == 1) state_.SetNextState(&CAutomationMusicInfo::StateFuncSlideIn);
}

void CAutomationMusicInfo::SetMusic(const MusicSelection &music) {
  MusicSelection normalised = MakeSelection(music.music_id, music.difficulty, music.mix_id);
  // While hidden, the selection is only stored; the next slide in reads it from music_.
  if (IsShown()) Refresh(normalised);
  music_ = normalised;
}

void CAutomationMusicInfo::Refresh(const MusicSelection &music) {
  // Gathered once for the three calls, so that pictures, numbers and texts agree on the same MIX
  // and record.
  MixInfoContent content = MakeMixInfoContent(music.mix_id);
  RefreshPictures(content);
  RefreshNumbers(content);
  RefreshTexts(content);
}

void CAutomationMusicInfo::StateFuncSlideIn() {
  if (state_.IsFirstFrame()) {
    // Starts from the top even when a slide out was cut short, so the panel can jump; the slide
    // out likewise starts from the rest position.
    y_ = kStartY;
    if (layer_) {
      layer_->SetFrameLabel("loop", false, true);
      layer_->SetPriority(kSlideInPriority);
      layer_->SetPlaySpeed(1.0f);
      layer_->SetVisible(true);
    }
    // The elements are set up again first and refreshed after, since the setup passes no bitmap
    // and the refresh supplies pictures and values.
    BuildPictures();
    BuildNumbers();
    Refresh(music_);
  }
  y_ += kSlideStep;
  if (y_ > kRestY) {
    y_ = kRestY;
    state_.SetNextState(&CAutomationMusicInfo::StateFuncIdle);
  }
  if (layer_) layer_->SetPosition(0, y_);
}

void CAutomationMusicInfo::StateFuncSlideOut() {
  if (state_.IsFirstFrame()) {
    y_ = kRestY;
    if (layer_) {
      layer_->SetPriority(kSlideOutPriority);
      layer_->SetPlaySpeed(0.0f);
      layer_->SetVisible(true);
    }
  }
  y_ -= kSlideStep;
  if (layer_) layer_->SetPosition(0, y_);
  // The layer stays visible until it is past the start position, and only then is it hidden.
  if (y_ >= kStartY) return;
  if (layer_) layer_->SetVisible(false);
  state_.SetNextState(&CAutomationMusicInfo::StateFuncIdle);
}

void CAutomationMusicInfo::Move() {
  // Stepped first, so that contents refreshed by a starting slide are updated in the same frame.
  state_.Step();
  for (std::unique_ptr<CULTexture> &picture : pictures_) picture->Update();
  for (CULNumberTexture &number : numbers_) number.Update();
  for (CULKazariFont &text : texts_) text.Refresh();
}

void CAutomationMusicInfo::Render() {
  for (std::unique_ptr<CULTexture> &picture : pictures_) picture->Draw();
  for (CULNumberTexture &number : numbers_) number.Draw();
  for (CULKazariFont &text : texts_) text.Draw();
}
