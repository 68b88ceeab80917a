// The track loading screen: one layer with the jacket, title, artist and
// level placeholders, filled from the music lookups.
#include "app-stage-loading.h"

#include <string>

#include "component/music-lookup.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"

namespace {

// Holds the one loading screen and takes it from creation through reset and setup to display.
// Create builds the layer and binds the three texts to it, Setup looks up the chart, fills texts
// and jacket and starts the "in" animation, and Finish hides the screen but keeps its content.
// Texts are shown, hidden, updated and drawn apart from the layer, so showing and hiding have to
// handle both. After Release, Create has to run again before Setup has any effect.
CStageLoading *g_stageLoading = nullptr;

constexpr char kStageMovie[] = "stage_loading";
constexpr char kStageJacketClip[] = "jacket_usr";
// In the order of kTitle, kArtist and kLevel, as Make pairs them by index.
const char *const kStagePlaceholders[] = {"title_usr", "artist_usr", "level_usr"};
const float kStageTextColor[4] = {1, 1, 1, 1};

}  // namespace

CStageLoading *GetStageLoading() { return g_stageLoading; }

CStageLoading *CStageLoading::Create(int32_t priority) {
  if (g_stageLoading == nullptr) g_stageLoading = new CStageLoading;
  // The priority counts only when the screen is made; on one that already exists it is ignored. A
  // failed Make deletes the instance, so null is returned and the next call tries again.
  if (g_stageLoading->state_ == kStageLoadingNone && !g_stageLoading->Make(priority)) Destroy();
  return g_stageLoading;
}

void CStageLoading::Destroy() {
  delete g_stageLoading;
  g_stageLoading = nullptr;
}

bool CStageLoading::Make(int32_t priority) {
  // The screen stands between the scene that chose the chart and the play.
  TL2D::PackageSlot *slot = FindComponentPackage(kStageLoadingPackage, kComponentSharedStage);
  // The layer comes first because each text takes its pointer when created.
  if (!layer_.Create(slot, kStageMovie, priority, true)) return false;
  for (int32_t i = 0; i < kFontCount; i++) {
    fonts_[i] = std::make_unique<CFontComponent>();
    fonts_[i]->Create(priority, &layer_, kStagePlaceholders[i], kStageTextColor, true, kFontAlignDefault);
  }
  Reset();
  return true;
}

CFontComponent *CStageLoading::GetFont(int32_t index) {
  return index < 0 || index >= kFontCount ? nullptr : fonts_[index].get();
}

// The jacket handle is kept here; the next Setup or Release replaces it.
void CStageLoading::Reset() {
  if (layer_.GetLayer() == nullptr) return;
  layer_.Stop();
  SetTextsVisible(false);
  musicId_ = kStageNoMusic;
  difficulty_ = kStageNoDifficulty;
  state_ = kStageLoadingReset;
}

void CStageLoading::Setup(int32_t musicId, int32_t difficulty, int32_t mode) {
  // In this state the texts do not exist, and the calls below would go through null pointers.
  if (state_ == kStageLoadingNone) return;
  musicId_ = musicId;
  difficulty_ = difficulty;
  StageMusicTexts texts;
  bool known = mode == kStageModeMix ? LookUpStageMixParts(musicId, &texts)
                                     : LookUpStageMusic(musicId, difficulty, &texts);
  // Passed through "%s" so that a percent sign in a title is not read as a format. An unknown
  // chart clears the texts, so the previous chart's do not stay.
  fonts_[kTitle]->SetText("%s", known ? texts.title.c_str() : "");
  fonts_[kArtist]->SetText("%s", known ? texts.artist.c_str() : "");
  if (known)
    fonts_[kLevel]->SetText("%d", static_cast<int>(texts.level));
  else
    fonts_[kLevel]->SetText("%s", "");
  // IsReady is true from here on, before the jacket is set.
  state_ = kStageLoadingFilling;
  // The jacket is looked up by the chart itself in both modes, so a MIX whose id is not in the
  // database shows the placeholder's picture.
  ShowJacket(LookUpStageJacket(musicId, difficulty));
  Show();
  state_ = kStageLoadingReady;
}

// Without a jacket the placeholder shows its own picture again, not the
// previous chart's.
void CStageLoading::ShowJacket(JacketHandle jacket) {
  // Stored before its bitmap is used, so the picture stays held while the clip shows it.
  jacket_ = std::move(jacket);
  TL2D::CLayer *layer = layer_.GetLayer();
  if (!layer) return;
  if (!jacket_) {
    layer->SetChildBitmapInfo(kStageJacketClip, nullptr);
    return;
  }
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket_->GetInfo(), "jacket");
  layer->SetChildBitmapInfo(kStageJacketClip, &info);
}

void CStageLoading::Show() {
  if (layer_.GetLayer() == nullptr) return;
  // Reset stopped it.
  layer_.Resume();
  layer_.Show();
  // Starts the entry animation from its beginning, also when the screen is set up a second time.
  layer_.GotoRootLabel("in", true);
  SetTextsVisible(true);
}

// State and ids stay as they are, so Show can bring the same chart back without another lookup.
void CStageLoading::Finish() {
  TL2D::CLayer *layer = layer_.GetLayer();
  if (layer == nullptr) return;
  layer_.Stop();
  layer->SetVisible(false);
  SetTextsVisible(false);
}

void CStageLoading::SetTextsVisible(bool visible) {
  for (auto &font : fonts_)
    if (font) font->SetVisible(visible);
}

bool CStageLoading::IsShown() const { return layer_.GetLayer() != nullptr && layer_.GetLayer()->IsVisible(); }

void CStageLoading::SetPriority(int32_t priority) {
  if (layer_.GetLayer()) layer_.GetLayer()->SetPriority(priority);
}

void CStageLoading::Update() {
  for (auto &font : fonts_)
    if (font) font->Update();
}

void CStageLoading::Draw() {
  for (auto &font : fonts_)
    if (font) font->Draw();
}

void CStageLoading::Release() {
  // The texts point at the layer, so they are freed before it.
  for (auto &font : fonts_) font.reset();
  layer_.Release();
  jacket_ = nullptr;
  state_ = kStageLoadingNone;
  musicId_ = kStageNoMusic;
  difficulty_ = kStageNoDifficulty;
}
