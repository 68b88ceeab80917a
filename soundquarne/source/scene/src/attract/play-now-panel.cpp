// The jacket keeps the place the package gives its clip: the demo
// package's "jk_usr" stands where the jacket goes, so nothing moves it.
#include "attract/play-now-panel.h"

#include "gamehelper-music-font.h"
#include "tl2d-graphic-utility.h"

namespace {

constexpr int32_t kPlayNowPriority = 36;
// In front of the panel's own pictures.
constexpr int32_t kPlayNowTextPriority = kPlayNowPriority - 1;
constexpr int32_t kPlayNowJacketDifficulty = 0;
constexpr int32_t kPlayNowJacketKind = 2;  // normal size
const char *const kPlayNowTextPaths[2] = {"title_usr", "artist_usr"};

}  // namespace

// The layer comes first: without it the call fails before any jacket is requested or text made.
bool PlayNowPanel::Create(int32_t musicId, const char *title, const char *artist) {
  if (!layers_.Allocate(1)) return false;
  TL2D::CLayer *layer = layers_.CreateLayerAt(0, kPlayNowPackage, "play_now", kPlayNowPriority, 1, false);
  if (!layer) return false;
  layer->SetEffectKind((int32_t)0x80000001u);
  jacket_ = GetIndividualJacketLoader().Acquire(musicId, kPlayNowJacketDifficulty, kPlayNowJacketKind);
  // Done before the texts are set, as they use the music font set.
  MusicFontUtility::PreloadAllCharacters();
  static const float white[4] = {1, 1, 1, 1};
  const char *const lines[2] = {title, artist};
  for (int32_t n = 0; n < 2; ++n) {
    texts_[n] = std::make_unique<CULKazariFont>();
    texts_[n]->SetupWithFontSet(GetMusicFontSet(), kPlayNowTextPriority, "", 0, 0, white, false, 0, 0, 0, 0);
    texts_[n]->SetLayer(layer);
    texts_[n]->SetPlaceholderPath(kPlayNowTextPaths[n]);
    // A null title or artist becomes an empty text behind the style markup.
    texts_[n]->SetText("%s%s", kPlayNowTextStyle, lines[n] ? lines[n] : "");
  }
  return true;
}

// The texts were given the layer, so they go before it. The emptied pointers make Step and Draw
// skip them afterwards.
void PlayNowPanel::Release() {
  for (std::unique_ptr<CULKazariFont> &text : texts_) text.reset();
  jacket_.reset();
  layers_.Release();
}

void PlayNowPanel::Step() {
  TL2D::CLayer *layer = GetLayer();
  if (!layer) return;
  if (layer->IsVisible()) {
    // Tested at every step because the texture may arrive late; while the id is 0 the clip is left
    // as it is. The step that first shows the panel takes the other branch, so the jacket is set
    // from the following step at the earliest.
    if (jacket_ && jacket_->GetTextureId() != 0) {
      TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket_->GetInfo(), "jacket");
      layer->SetChildBitmapInfo("jk_usr", &info);
    }
  } else {
    layer->SetPlaySpeed(1.0f);
    layer->Play(true);
    layer->SetVisible(true);
  }
  // Refreshed after the layer has been started or given its jacket.
  for (std::unique_ptr<CULKazariFont> &text : texts_)
    if (text) text->Refresh();
}

void PlayNowPanel::Draw() {
  for (std::unique_ptr<CULKazariFont> &text : texts_)
    if (text) text->Draw();
}
