// The extended event's window: open (the record's text, a window that
// closes only when asked), after 10 frames the hold with its sound, the
// close at the record's display time with the closing sound, then the
// next record or idle.
#include <cstring>

#include "gamedata-manager.h"
#include "kzm-log.h"
#include "result-extend-event.h"
#include "tlsound-ctrl.h"

namespace {

// Shows the extended event's text in a window and takes it through open, wait and close. Create
// must come first, as it fills the record and creates the window; Open then starts the run, and
// Update moves the states and the window once per call. The component's active flag ties this
// together: Open does nothing while it is set, and Update does nothing while it is not.
constexpr int32_t kExtendEventType = 14;
constexpr int32_t kExtendEventBank = 3, kShownVoice = 59, kClosingVoice = 93;
const char kExtendEventModule[] = "CTotalResultExtendEventComponent";

TLSoundLib2017::CtrlSound &ExtendEventSound() { return TLSoundLib2017::CtrlSound::Get(); }

}  // namespace

using Component = CTotalResultExtendEventComponent;

CTotalResultExtendEventComponent::CTotalResultExtendEventComponent() {
  SetActive(false);
  SetVisible(false);
  states_.Init(this, &Component::StateIdle);
}

CTotalResultExtendEventComponent::~CTotalResultExtendEventComponent() { Release(); }

bool CTotalResultExtendEventComponent::Create(int32_t priority) {
  SetPriority(priority);
  CExtendGameData *extend = GetExtendGameData();
  int32_t count = extend ? extend->GetCount(kExtendEventType) : 0;
  for (int32_t i = 0; i < count && i < kExtendEventRecords; ++i) FillExtendEventLine(&record_, i);
  window_.Create(priority);
  return true;
}

void CTotalResultExtendEventComponent::Release() { window_.Release(); }

void CTotalResultExtendEventComponent::Open() {
  // A second call during a run is ignored, so it cannot restart the text or the sounds.
  if (IsActive()) return;
  SetVisible(true);
  SetActive(true);
  states_.SetNextState(&Component::StateOpen);
}

// There is a single record, so the count is either 0 or 1.
int32_t CTotalResultExtendEventComponent::CountReady() const { return IsExtendEventLineReady(&record_) ? 1 : 0; }

bool CTotalResultExtendEventComponent::Update() {
  if (!IsActive()) return false;
  // States run before the window, so an open or close requested by a state reaches the window in
  // the same call.
  states_.Step();
  window_.Update();
  return true;
}

void CTotalResultExtendEventComponent::Draw() {
  if (IsVisible()) window_.Draw();
}

void Component::StateOpen() {
  if (states_.IsFirstFrame()) {
    timeUp_ = false;
    window_.SetText(record_.text);
    window_.Open(false);
  }
  // The shown sound waits until the opening time has passed, and the display time is counted from
  // the next state on.
  if (states_.GetFramesInState() <= kExtendEventOpenFrames) return;
  ExtendEventSound().PlayVoice(kExtendEventBank, kShownVoice, false);
  states_.SetNextState(&Component::StateWait);
}

void Component::StateWait() {
  if (states_.GetFramesInState() >= record_.durationSeconds) timeUp_ = true;
  if (!timeUp_) return;
  ExtendEventSound().PlayVoice(kExtendEventBank, kClosingVoice, false);
  log_info(kExtendEventModule, "event %d closes", record_.eventNumber);
  // The window was opened so that it stays until asked, and this request is what ends it.
  window_.RequestClose();
  states_.SetNextState(&Component::StateClose);
}

void Component::StateClose() {
  // Waits for the window to finish closing, so the next record's text does not replace one that is
  // still on screen.
  if (!window_.IsIdle()) return;
  if (++current_ < kExtendEventRecords) {
    states_.SetNextState(&Component::StateOpen);
    return;
  }
  SetActive(false);
  SetVisible(false);
  states_.SetNextState(&Component::StateIdle);
  // Update stops stepping once the component is inactive, so the change to idle has to be carried
  // out here. Otherwise the machine would stay in this state until the next Open.
  states_.Step();
}
