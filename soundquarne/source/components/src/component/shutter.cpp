// The scene-change shutter: one instance, five clips, states 0 none,
// 1 open, 2 closing, 3 closed and 4 opening. A clip that is missing
// reaches every label at once, so a cabinet without the shutter package
// still changes scenes.
#include "app-shutter.h"

#include <cstdio>

#include "tlsound-ctrl.h"

namespace {

// Closing plays the chosen clip from "in" to "loop", and opening plays it from "out" to "out_end";
// Update watches for those end labels and moves the state on. Immediate calls jump straight to the
// end label and set the final state themselves. The clips are made at the first Close or Open, and
// Open works on the kind that the last Close chose.
CShutter *g_shutter = nullptr;

// A kind out of range falls back to 0, so kind_ is always a valid index.
int32_t ClampKind(int32_t kind) { return kind < 0 || kind >= kShutterKinds ? 0 : kind; }

}  // namespace

// Creates the instance on first use; IsActive and UpdateShutter test the pointer instead, so
// asking them does not create one.
CShutter *CShutter::GetInstance() {
  if (g_shutter == nullptr) g_shutter = new CShutter;
  return g_shutter;
}

void CShutter::Destroy() {
  delete g_shutter;
  g_shutter = nullptr;
}

bool CShutter::IsActive() { return g_shutter != nullptr && g_shutter->state_ != kShutterNone; }

void CShutter::MakeClips() {
  if (made_) return;
  // Set before the attempt, so a missing package is not looked up again at each Close and Open.
  made_ = true;
  // The shutter outlives the scenes that close and open it.
  TL2D::PackageSlot *slot = FindComponentPackage(kShutterPackage, kComponentSharedStage);
  for (int32_t kind = 0; kind < kShutterKinds; kind++) {
    char movie[16];
    std::snprintf(movie, sizeof movie, "shutter_%d", static_cast<int>(kind));
    // A clip that fails stays empty, and later calls on it do nothing.
    if (clips_[kind].Create(slot, movie, priority_, true)) clips_[kind].Stop();
  }
}

CLayerComponent *CShutter::GetClip(int32_t kind) {
  return kind < 0 || kind >= kShutterKinds ? nullptr : &clips_[kind];
}

void CShutter::PlaySound(bool playSound) {
  if (playSound) TLSoundLib2017::CtrlSound::Get().PlayVoice(kShutterVoiceBank, kShutterVoice, false);
}

void CShutter::Close(bool playSound, bool immediate, int32_t kind) {
  MakeClips();
  // The previous kind may differ from the new one, so all clips are stopped before one is started.
  for (CLayerComponent &clip : clips_) clip.Stop();
  kind_ = ClampKind(kind);
  CLayerComponent &shown = clips_[kind_];
  shown.Show();
  // Needed after the stop above, or the clip would not play on from its label.
  shown.Resume();
  shown.GotoRootLabel(immediate ? "loop" : "in", true);
  PlaySound(playSound);
  state_ = immediate ? kShutterClosed : kShutterClosing;
}

void CShutter::Open(bool playSound, bool immediate) {
  MakeClips();
  CLayerComponent &shown = clips_[kind_];
  shown.Resume();
  PlaySound(playSound);
  if (immediate) {
    shown.GotoRootLabel("out_end", true);
    shown.Stop();
    state_ = kShutterOpen;
    return;
  }
  shown.GotoRootLabel("out", true);
  state_ = kShutterOpening;
}

// Ends at open at once without playing "out", and cuts the shutter's voice as well.
void CShutter::Hide() {
  for (CLayerComponent &clip : clips_) clip.Stop();
  TLSoundLib2017::CtrlSound::Get().StopVoice(kShutterVoiceBank, kShutterVoice);
  state_ = kShutterOpen;
}

void CShutter::SetClosed() {
  // Before the first Close or Open there are no clips to set.
  if (state_ == kShutterNone) return;
  clips_[kind_].GotoRootLabel("loop", true);
  state_ = kShutterClosed;
}

void CShutter::SetPriority(int32_t priority) {
  // Kept for clips not made yet; those that exist are changed below.
  priority_ = priority;
  for (CLayerComponent &clip : clips_)
    if (clip.GetLayer() != nullptr) clip.GetLayer()->SetPriority(priority);
}

// A missing clip counts as past its label, so closing and opening then finish at the next update.
void CShutter::Update() {
  CLayerComponent &shown = clips_[kind_];
  if (state_ == kShutterClosing && shown.IsClipPastLabel("/", "loop", 0)) state_ = kShutterClosed;
  if (state_ == kShutterOpening && shown.IsClipPastLabel("/", "out_end", 0)) {
    shown.Stop();
    state_ = kShutterOpen;
  }
}

void UpdateShutter() {
  if (g_shutter != nullptr) g_shutter->Update();
}
