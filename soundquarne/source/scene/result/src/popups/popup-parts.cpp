// The pop-ups' shared parts.
#include "result-popup-parts.h"

#include "gamedata-boot-check.h"
#include "gamehelper-music-font.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "ui-kazari-font.h"
#include "ui-window-sound.h"

namespace {

constexpr int32_t kPopupTextAlignment = 4;

}  // namespace

JacketHandle AcquirePopupJacket(int32_t musicId, int32_t difficulty) {
  JacketHandle jacket = GetIndividualJacketLoader().Acquire(musicId, difficulty, kPopupJacketKind);
  // The error does not stop the caller: the handle is returned as it is, and SetPopupJacket tests
  // it again.
  if (!jacket || jacket->GetTextureId() == 0) ShowHddDataError();
  return jacket;
}

void SetPopupJacket(TL2D::CLayer *layer, const char *clip, const JacketHandle &jacket) {
  if (!layer || !jacket || jacket->GetTextureId() == 0) return;
  // A copy, so that shrinking it leaves the jacket's own region as it was.
  TL2D::TextureRegion region = jacket->GetInfo();
  // The product comes before the division: 200 becomes 400 / 3 = 133, while 2 / 3 taken first
  // would be 0.
  region.displayWidth = region.displayWidth * 2 / 3;
  region.displayHeight = region.displayHeight * 2 / 3;
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(region, "jacket");
  layer->SetChildBitmapInfo(clip, &info);
}

CULKazariFont *CreatePopupText(TL2D::CLayer *layer, int32_t priority, const char *placeholder, const char *style,
                               const char *text) {
  static const float kWhite[4] = {1, 1, 1, 1};
  // The caller owns the text and must delete it, as the pop-up's Release does.
  CULKazariFont *font = new CULKazariFont();
  font->SetupWithFontSet(GetMusicFontSet(), priority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
  font->SetLayer(layer);
  font->SetPlaceholderPath(placeholder);
  font->SetFitToWidth(true);
  font->SetAlignment(kPopupTextAlignment);
  // The text goes in as an argument, so a percent sign in a title is not read as a format.
  font->SetText("%s%s", style, text ? text : "");
  return font;
}

void PopupCuePlayer::Play(TL2D::CLayer *layer, const PopupSoundCue *cues, int32_t count) {
  if (!layer || !layer->IsVisible()) return;
  int32_t frame = layer->GetCurrentFrame();
  // A frame seen twice in a row, as on a stopped layer, sounds its cues once.
  if (frame == lastFrame_) return;
  lastFrame_ = frame;
  for (int32_t i = 0; i < count; ++i) {
    int32_t at = layer->GetLabelFrame(cues[i].label);
    // A cue needs the exact frame: a label at 40 with offset 2 sounds at 42, and a jump from 41 to
    // 43 passes it silently. A negative label frame is skipped.
    if (at >= 0 && frame == at + cues[i].offset) PlayWindowVoice(cues[i].voice, false);
  }
}
