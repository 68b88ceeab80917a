// The intro's hi-speed panel. Its digits set only texture and colour, so
// the layout decides which of them show; the speed shown is capped at
// what its four digits hold.
#include <cmath>

#include "device-input.h"
#include "gamedata-music-info.h"
#include "play-layer-controllers.h"
#include "play-work.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-number-clips.h"

const char *const kPlayPanelDigits[10] = {"hi_bpm_00", "hi_bpm_01", "hi_bpm_02", "hi_bpm_03", "hi_bpm_04",
                                          "hi_bpm_05", "hi_bpm_06", "hi_bpm_07", "hi_bpm_08", "hi_bpm_09"};

namespace {

constexpr const char *kHiSpeedBpmMin[3] = {"bpm000_usr", "bpm00_usr", "bpm0_usr"};
constexpr const char *kHiSpeedBpmMax[3] = {"bpm_b000_usr", "bpm_b00_usr", "bpm_b0_usr"};
constexpr const char *kHiSpeedPlain[2] = {"hp0_usr", "hp00_usr"};
constexpr const char *kHiSpeedBpm[3] = {"his_3_usr", "his_4_usr", "his_5_usr"};
constexpr const char *kHiSpeedColoured[2] = {"his_1_usr", "his_2_usr"};
constexpr const char *kHiSpeedProduct[4] = {"his_6_usr", "his_7_usr", "his_8_usr", "his_9_usr"};
enum { kTutorialMusic = 9001, kNumberDx = 16, kNumberDy = 20 };

TL2D::CLayer *HiSpeedLayer(TL2D::CLayerBase *layer) { return dynamic_cast<TL2D::CLayer *>(layer); }

// The helper takes two colours; giving it the same one twice draws the whole number alike.
void ColourDigits(int32_t value, int32_t digits, const TL2D::CLayer *layer, const char *const *paths,
                  const TL2D::Color &colour) {
  GraphicUtility::SetDigitMovieClipsTwoColours(value, digits, layer, paths, kPlayPanelDigits, colour, colour);
}

// The colour's fourth component of a clip; 0 when the clip is missing.
float ClipAlpha(const TL2D::CLayer *layer, const char *path) {
  TL2D::CMovieClip *clip = layer ? TL2D::CreateMovieClip(layer, path) : nullptr;
  TL2D::Color colour;
  return clip && clip->GetColorRecord(&colour) >= 0 ? colour.alpha : 0.0f;
}

}  // namespace

void cLcHiSpeed::Init(int32_t index, TL2D::CLayerBase *layer) {
  CLayerControler::Init(index, layer);
  cGameSceneWork *work = GetGameSceneWork();
  TL2D::CLayer *bound = HiSpeedLayer(layer);
  if (bound && (work->demoMode || work->musicId == kTutorialMusic)) bound->SetVisible(false);
  // Without a music record both BPM values stay as they were, and the digits below are still set
  // from them.
  if (const MusicInfoData *music = work->musicRecord) {
    bpmMin_ = music->GetBpmMin();
    bpmMax_ = music->GetBpmMax();
  }
  GraphicUtility::SetDigitMovieClips(bpmMin_, 3, bound, kHiSpeedBpmMin, kPlayPanelDigits, true);
  // A music with a single BPM needs no range, so the second number and the clips that go with it
  // are hidden.
  if (bpmMin_ != bpmMax_) {
    GraphicUtility::SetDigitMovieClips(bpmMax_, 3, bound, kHiSpeedBpmMax, kPlayPanelDigits, true);
  } else {
    for (const char *clip : {"bpm_b000_usr", "bpm_b00_usr", "bpm_b0_usr", "bpm_hyphen_usr", "kakeru 2"})
      GraphicUtility::SetMovieClipVisible(bound, clip, false);
  }
  // The number sits one priority below the panel and stays hidden until Update finds the clip it
  // is placed by.
  number_.CreateAdjust(GraphicUtility::GetLayerCreationPriority(layer) - 1);
  number_.Show(0, 0, 0, 100);
  number_.SetVisible(false);
  number_.SetOffsetsOpen(true);
}

void cLcHiSpeed::Update() {
  if (TL2D::CLayer *bound = HiSpeedLayer(layer_)) {
    // The coloured digits get their colour set outright, so they take over the alpha of a plain
    // digit to fade along with the layout.
    float alpha = ClipAlpha(bound, "hp0_usr");
    double hi = GetGameSceneWork()->hiSpeed;
    // The hi-speed is shown in tenths and cut, not rounded: 2.5 gives 25, and 2.58 gives 25 too.
    int32_t tenths = (int32_t)(hi * 10.0);
    GraphicUtility::SetDigitMovieClips(tenths, 2, bound, kHiSpeedPlain, kPlayPanelDigits, true);
    GraphicUtility::SetDigitMovieClips((int32_t)bpm_, 3, bound, kHiSpeedBpm, kPlayPanelDigits, true);
    // Holding start turns one number green: the product in speed mode, otherwise the hi-speed. The
    // other stays white.
    bool start = IsStartHeld(), mode = hud_ && hud_->speedMode;
    const TL2D::Color white{1, 1, 1, alpha}, green{0, 1, 0, alpha};
    ColourDigits(tenths, 2, bound, kHiSpeedColoured, start && !mode ? green : white);
    double product = bpm_ * hi;
    // The cap is tested on the double, before the cast, so a huge product cannot overflow the
    // integer. BPM 150 at 2.5 shows 375.
    ColourDigits(product > (double)kMaxSpeed ? (int32_t)kMaxSpeed : (int32_t)product, 4, bound, kHiSpeedProduct,
                 start && mode ? green : white);
    // A positive countdown falls by one a frame, and reaching 0 jumps just past "mat_loop_end".
    // The -1 then marks the loop as left, so the jump is not made again.
    if (loop_ > 0 && --loop_ == 0) {
      bound->SetFrame(bound->GetLabelFrame("mat_loop_end") + 1, false, true);
      loop_ = -1;
    }
    if (TL2D::CMovieClip *anchor = TL2D::CreateMovieClip(bound, "his_7_usr")) {
      float x = 0, y = 0;
      anchor->GetPosition(&x, &y);
      int32_t target = hud_ ? hud_->GetSpeedTarget() : 0;
      number_.SetVisible(true);
      // The number follows the clip each frame, rounded to the pixel for positions from 0 up: x
      // 99.6 becomes 100, plus 16 is 116. It takes the clip's alpha as well.
      number_.Show(target, (int32_t)(x + 0.5f) + kNumberDx, (int32_t)(y + 0.5f) + kNumberDy,
                   anchor->GetAlphaPercent());
      // A target of 0 means there is nothing to show, so the number just placed is hidden again.
      if (target == 0) number_.SetVisible(false);
    }
  }
  // The offsets are handed over before number_.Update, so that it runs with this frame's values.
  if (hud_) {
    number_.SetOffset(0, hud_->Adjust().Offset(0));
    number_.SetOffset(1, hud_->Adjust().Offset(1));
  }
  number_.Update();
}
