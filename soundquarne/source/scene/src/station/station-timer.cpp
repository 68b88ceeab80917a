// The station screens' countdown handle and the small layer and sound
// helpers they share.
#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-cabinet.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"
#include "tlsound-ctrl.h"
#include "ui-menu-frame.h"

namespace station {

// Small helpers that let the station's screens drive layers, sounds and the countdown without
// testing for null themselves. PrepareStationCountdown sets the menu frame's timer up once, and
// each StationMenuTimer then starts and pauses that same timer through its frame pointer. In event
// operation mode the timer is hidden and the handle's calls to set, start or pause it do nothing.
void PlayStationSound(int32_t voice) { TLSoundLib2017::CtrlSound::Get().PlayVoice(kSystemBank, voice, false); }
void StopStationSound(int32_t voice) { TLSoundLib2017::CtrlSound::Get().StopVoice(kSystemBank, voice); }

void ShowLayerFrom(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr) return;
  layer->SetVisible(true);
  layer->SetFrameLabel(label, true, true);
}

void RestartStationLayer(TL2D::CLayer *layer) {
  if (layer == nullptr) return;
  layer->SetVisible(true);
  GraphicUtility::RestartLayer(layer);
}

// Frames count from 0, so a layer of 60 frames is at its end from frame 59. A null layer counts as
// finished, so that a caller waiting on it moves on.
bool IsLayerAtEnd(const TL2D::CLayer *layer) {
  return layer == nullptr || layer->GetCurrentFrame() >= layer->GetFrameCount() - 1;
}

bool IsLayerPast(const TL2D::CLayer *layer, const char *label) {
  return layer == nullptr || GraphicUtility::IsLayerPastLabel(layer, label, 0);
}

void PrepareStationCountdown(MenuFrame *frame) {
  constexpr int32_t kStationSeconds = 30, kEventSeconds = 99;
  if (frame == nullptr) return;
  if (IsEventOperationMode()) {
    frame->InitTimer(kEventSeconds, false, false);
    frame->SetTimerVisible(false);
    return;
  }
  frame->InitTimer(kStationSeconds, true, true);
  // The 30 seconds stand still until a StationMenuTimer is started.
  frame->FreezeTimer();
}

void StationMenuTimer::SetTime(int32_t seconds) {
  if (frame == nullptr || IsEventOperationMode()) return;
  frame->SetTimer(seconds, false);
}

void StationMenuTimer::Start(int32_t seconds) {
  if (frame == nullptr || IsEventOperationMode()) return;
  // -1 keeps the time that is left. A new time is applied even while the timer runs, but the
  // frame's timer is started only once per pause.
  if (seconds != -1) SetTime(seconds);
  if (running) return;
  frame->StartTimer();
  running = true;
}

void StationMenuTimer::Pause() {
  if (frame == nullptr || IsEventOperationMode() || !running) return;
  frame->FreezeTimer();
  running = false;
}

// Never true in event operation mode, so no screen there ends by time.
bool StationMenuTimer::IsTimeUp() const {
  return frame != nullptr && !IsEventOperationMode() && frame->IsTimeUp();
}

int32_t StationMenuTimer::GetRemaining() const { return frame != nullptr ? frame->GetRemaining() : 0; }

void StationMenuTimer::SetGuide(bool start, bool skip, bool left, bool right) {
  if (frame != nullptr) frame->SetGuide(start, skip, left, right, false, false);
  if (CJRMADevice *io = GetJRMADevice()) io->UpdateButtonLamps(1, start || skip ? 1u : 0u);
}

}  // namespace station
