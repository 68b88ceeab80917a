// The music get pop-up: filling from the music database, and its open,
// wait and close.
#include <cstdio>

#include "device-input.h"
#include "gamedata-music-info.h"
#include "gamehelper-charts.h"
#include "gamehelper-music-font.h"
#include "result-unlock-popup.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "total/total-common.h"

namespace {

// Fills a pop-up with one song's title, artist, jacket and a plate for each difficulty obtained,
// then opens, holds and closes it. Create builds the popup and plate layers and ties each plate to
// a clip of the popup through a composition, and SetMusic replaces the contents. The runner goes
// from Open through Wait and Close to Idle. The buttons held as the opening or the closing begins
// decide whether it plays at double speed.
constexpr int32_t kMusicGetWaitFrom = 30, kMusicGetWaitFrames = 240, kMusicGetJacketSize = 2;
constexpr int32_t kMusicGetOpenSound = 59, kMusicGetCloseSound = 93;
const char kMusicGetTitleStyle[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]";
const char kMusicGetArtistStyle[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:16]";
const char kMusicGetWhite[] = "[c:ffffff]";
const float kMusicGetTextColour[4] = {1, 1, 1, 1};
const char *const kMusicGetMonitorClips[kMusicGetMonitors] = {
    "popup_moto_usr/moni0_usr", "popup_moto_usr/moni1_usr", "popup_moto_usr/moni2_usr", "popup_moto_usr/moni3_usr"};
// Row 0 is the popup and the rest are plates, so plate m is layer m + 1 wherever layers are
// fetched.
const GraphicUtility::LayerDefinition kMusicGetLayers[1 + kMusicGetMonitors] = {
    {kMusicGetPopupPackage, "popup", 1, 1, false}, {kMusicGetPopupPackage, "moni", 0, 1, false},
    {kMusicGetPopupPackage, "moni", 0, 1, false},  {kMusicGetPopupPackage, "moni", 0, 1, false},
    {kMusicGetPopupPackage, "moni", 0, 1, false}};

// Other kinds give null, and SetMusic then leaves the text clip's texture as it was.
const char *MusicGetTextTexture(int32_t kind) {
  switch (kind) {
    case 2: return "text_joken";
    case 3: return "text_canget";
    case 4: return "text_input";
    default: return nullptr;
  }
}

bool IsMusicGetFast() { return IsBothFxHeld() || IsStartHeld(); }

}  // namespace

const char *MusicGetMonitorTexture(int32_t displayKind) {
  // The table is needed because the texture names do not follow the index: entry 6 is moni_04_max.
  static const char *const kTextures[8] = {"moni_01_nov", "moni_02_adv", "moni_03_exh", "moni_04_ex1",
                                           "moni_05_ex2", "moni_06_ex3", "moni_04_max", "moni_08_ex5"};
  return kTextures[displayKind >= 0 && displayKind < 8 ? displayKind : 0];
}

bool CTotalResultUnlockWindow::Create(int32_t priority) {
  // Clearing first lets Create be called again without losing the two fonts allocated below.
  Release();
  CMenuComponentBase::Create(priority);
  MusicFontUtility::PreloadAllCharacters();
  // The runner gets its idle state before the layers are built, so it is set even when Create
  // returns false.
  runner_.Init(this, &CTotalResultUnlockWindow::StateFuncIdle);
  if (!layers_.Create(kMusicGetLayers, 1 + kMusicGetMonitors, priority)) return false;
  layers_.StopAll();
  GetLayer()->SetEffectKind(0);
  for (int32_t m = 0; m < kMusicGetMonitors; ++m) {
    compositions_[m].Attach(GetLayer(), kMusicGetMonitorClips[m], layers_.GetLayer(m + 1), 0);
    compositions_[m].SetVisible(false, false);
  }
  for (CULKazariFont **text : {&title_, &artist_}) {
    *text = new CULKazariFont();
    (*text)->SetupWithFontSet(GetMusicFontSet(), 0, "", 0, 0, kMusicGetTextColour, false, 0, 0, 0, 0);
    (*text)->SetLayer(GetLayer());
  }
  title_->SetPlaceholderPath("popup_moto_usr/title_usr");
  artist_->SetPlaceholderPath("popup_moto_usr/artist_usr");
  return true;
}

void CTotalResultUnlockWindow::Release() {
  // The compositions and fonts were given the layers in Create, so they go before the layers do.
  for (CULComposition &composition : compositions_) composition.Release();
  delete title_;
  delete artist_;
  // With the pointers null, a second Release deletes nothing twice, and Update and Draw skip the
  // texts.
  title_ = artist_ = nullptr;
  jacket_.reset();
  layers_.Release();
}

bool CTotalResultUnlockWindow::Update() {
  runner_.Step();
  for (CULKazariFont *text : {title_, artist_})
    if (text) text->Refresh();
  return true;
}

void CTotalResultUnlockWindow::Draw() {
  for (CULComposition &composition : compositions_) composition.Draw();
  for (CULKazariFont *text : {title_, artist_})
    if (text) text->Draw();
}

// Rewinds and hides the layers only; the runner's state and the song's contents are kept.
void CTotalResultUnlockWindow::Reset() {
  for (int32_t i = 0; i < layers_.GetCount(); ++i) {
    TL2D::CLayer *layer = layers_.GetLayer(i);
    if (!layer) continue;
    layer->SetFrame(0, true, true);
    layer->SetVisible(false);
  }
}

void CTotalResultUnlockWindow::FillMonitor(int32_t m, const MusicInfoData &music, int32_t difficulty) {
  int32_t kind = music.GetDifficultyKind(difficulty);
  // A kind outside 0 to 7 is stored as 0, so the stored kind can always be used as a texture
  // index.
  monitors_[m] = {true, kind >= 0 && kind < 8 ? kind : 0, music.GetLevelNumber(difficulty)};
  TL2D::CLayer *layer = layers_.GetLayer(m + 1);
  char texture[32];
  // The level is split into two digits: 17 uses score_mb01 and score_mb07, and 9 uses score_mb00
  // and score_mb09. The remainder keeps a level of 100 or more to one digit here.
  std::snprintf(texture, sizeof texture, "score_mb0%d", monitors_[m].level / 10 % 10);
  GraphicUtility::SetMovieClipTexture(layer, "level01_usr", texture);
  std::snprintf(texture, sizeof texture, "score_mb0%d", monitors_[m].level % 10);
  GraphicUtility::SetMovieClipTexture(layer, "level00_usr", texture);
  GraphicUtility::SetMovieClipTexture(layer, "moni_usr", MusicGetMonitorTexture(monitors_[m].kind));
  compositions_[m].SetVisible(true, true);
}

void CTotalResultUnlockWindow::SetMusic(const MusicGetEntry &entry) {
  TL2D::CLayer *popup = GetLayer();
  // The last song's jacket, texts and plates are cleared before the lookup, so an unknown music id
  // leaves them empty and not showing the song before.
  jacket_.reset();
  for (CULKazariFont *text : {title_, artist_})
    if (text) text->SetText("%s", "");
  for (int32_t m = 0; m < kMusicGetMonitors; ++m) {
    monitors_[m] = MusicGetMonitor();
    compositions_[m].SetVisible(false, false);
  }
  const MusicInfoData *music = FindMusicInfo(entry.musicId);
  if (!music || !popup) return;
  int32_t shown = -1, filled = 0;
  // Plates are filled without gaps: if difficulties 1 and 3 were obtained, they take plates 0 and
  // 1. The first one found, here 1, also picks the title, artist and jacket.
  for (int32_t d = 0; d < kDifficultyCount && filled < kMusicGetMonitors; ++d) {
    if (!entry.difficulties[d] || !music->HasDifficulty(d)) continue;
    if (shown < 0) shown = d;
    FillMonitor(filled++, *music, d);
  }
  // With no matching difficulty the plates stay hidden, but the song is still named from
  // difficulty 0.
  if (shown < 0) shown = 0;
  if (title_) title_->SetText("%s%s%s", kMusicGetTitleStyle, kMusicGetWhite, music->GetTitleName(shown));
  if (artist_) artist_->SetText("%s%s%s", kMusicGetArtistStyle, kMusicGetWhite, music->GetArtistName(shown));
  jacket_ = GetIndividualJacketLoader().Acquire(entry.musicId, shown, kMusicGetJacketSize);
  // Without a texture the jacket clip is left as it is.
  if (jacket_ && jacket_->GetTextureId() != 0) {
    TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket_->GetInfo(), "jacket");
    popup->SetChildBitmapInfo("popup_moto_usr/jacket_usr", &info);
  }
  if (const char *texture = MusicGetTextTexture(entry.textKind))
    GraphicUtility::SetMovieClipTexture(popup, "popup_moto_usr/text_usr", texture);
}

void CTotalResultUnlockWindow::SetPlayRateByButtons(TL2D::CLayer *layer) const {
  if (layer) layer->SetPlaySpeed(IsMusicGetFast() ? 2.0f : 1.0f);
}

void CTotalResultUnlockWindow::StateFuncOpen() {
  TL2D::CLayer *layer = GetLayer();
  if (runner_.IsFirstFrame()) {
    GraphicUtility::RestartLayer(layer);
    if (layer) layer->SetVisible(true);
    total::Sound().PlayVoice(total::kSystemBank, kMusicGetOpenSound, false);
    // The speed is chosen on the first frame only, so a button pressed or let go later in the
    // opening has no effect.
    SetPlayRateByButtons(layer);
  }
  if (layer && !GraphicUtility::IsLayerPastLabel(layer, "loop", 0)) return;
  if (layer) layer->SetPlaySpeed(1.0f);
  runner_.SetNextState(&CTotalResultUnlockWindow::StateFuncWait);
}

void CTotalResultUnlockWindow::StateFuncWait() {
  int32_t t = runner_.GetFramesInState();
  // Presses in the first 30 frames are not looked at. After that START or a BT button closes the
  // pop-up, and at frame 240 it closes by itself.
  if (t < kMusicGetWaitFrom) return;
  if (t >= kMusicGetWaitFrames || IsStartPressed() || IsAnyBtPressed())
    runner_.SetNextState(&CTotalResultUnlockWindow::StateFuncClose);
}

void CTotalResultUnlockWindow::StateFuncClose() {
  TL2D::CLayer *layer = GetLayer();
  if (runner_.IsFirstFrame()) {
    if (layer) layer->SetFrameLabel("out", false, true);
    total::Sound().PlayVoice(total::kSystemBank, kMusicGetCloseSound, false);
    SetPlayRateByButtons(layer);
  }
  if (layer && !layer->IsAtLastFrame()) return;
  if (layer) {
    // The popup is stopped on its last frame but not hidden here; Reset does that. The speed goes
    // back to 1 so that a fast close does not carry over.
    layer->Stop(false);
    layer->SetPlaySpeed(1.0f);
  }
  runner_.SetNextState(&CTotalResultUnlockWindow::StateFuncIdle);
}
