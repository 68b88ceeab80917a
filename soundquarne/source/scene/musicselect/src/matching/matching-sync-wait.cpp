// The matched cabinets' wait before browsing, over the network system's
// frame-count synchronisation with no limit: it ends when every member is
// aligned, or when the links are gone.
#include "musicselect-matching-sync.h"

#include "kzm-log.h"
#include "model/guide-texts.h"
#include "musicselect-peer-selection.h"
#include "network-system.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tlsound-ctrl.h"
#include "ui-default-font-set.h"

namespace MusicSelectComponent {
namespace {

// Runs the wait as a chain of phases: the window plays in, the sync runs, the window plays out,
// and the wait is done. Setup lends the layer, Start begins a run, and Step is then called until
// it returns true. A missing window or network skips only the waiting that depends on it, so the
// chain still reaches its end.
const char kSyncModule[] = "MusicSelect";
constexpr int32_t kSystemBank = 3, kWindowVoice = 89, kAligningVoice = 97, kAlignedVoice = 93;
constexpr int32_t kSyncGuideText = 31, kTextPriority = 56, kNoSyncLimit = -1;
const float kWhite[4] = {1, 1, 1, 1};

TLSoundLib2017::CtrlSound &SyncSound() { return TLSoundLib2017::CtrlSound::Get(); }

}  // namespace

void CMatchingSyncWait::Setup(TL2D::CLayer *window) {
  window_ = window;
  phase_ = kDone;
  if (!window_) return;
  text_.SetupWithFontSet(GetDefaultFontSet(), kTextPriority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
  text_.SetAlignment(kKazariAlignCentre);
  text_.SetLayer(window_);
  text_.SetPlaceholderPath("text2_usr");
}

// The text lets go of the layer before the pointer to it is dropped. Window and network are
// borrowed, so nothing is destroyed here.
void CMatchingSyncWait::Release() {
  text_.SetLayer(nullptr);
  window_ = nullptr;
  network_ = nullptr;
  phase_ = kDone;
}

void CMatchingSyncWait::Start(CNetworkSystem *network) {
  network_ = network;
  SetPhase(kWindowIn);
}

// Arms the entry work of the new phase, which runs in the following Step and not in the one that
// changed the phase.
void CMatchingSyncWait::SetPhase(Phase phase) {
  phase_ = phase;
  firstFrame_ = true;
}

bool CMatchingSyncWait::Step() {
  bool first = firstFrame_;
  // Cleared before the switch, because SetPhase inside a case sets it again. Clearing it
  // afterwards would lose the entry of the next phase, and WindowOut would not run.
  firstFrame_ = false;
  switch (phase_) {
    case kWindowIn:
      if (first) WindowIn();
      if (window_ && !GraphicUtility::IsLayerPastLabel(window_, "loop", 0)) break;
      if (network_) {
        // Emptied ahead of the sync, so that a selection taken later arrived after this point.
        network_->Store().ClearList(kMusicSelectItemType);
        network_->StartSync(kNoSyncLimit);
      }
      log_info(kSyncModule, "waiting for the matching partners");
      // WindowOut stops this voice by the same bank and number, so the two places must change
      // together.
      SyncSound().PlayVoice(kSystemBank, kAligningVoice, true);
      SetPhase(kAligning);
      break;
    case kAligning:
      if (network_ && !network_->IsSyncDone()) break;
      SetPhase(kWindowOut);
      break;
    case kWindowOut:
      if (first) WindowOut();
      if (window_ && !window_->IsAtLastFrame()) break;
      if (window_) window_->SetVisible(false);
      log_info(kSyncModule, "the matching partners are aligned");
      SetPhase(kDone);
      break;
    case kDone:
      break;
  }
  return phase_ == kDone;
}

void CMatchingSyncWait::WindowIn() {
  SyncSound().PlayVoice(kSystemBank, kWindowVoice, false);
  if (!window_) return;
  window_->SetFrameToStart(false, true);
  window_->Play(true);
  const char *text = CurrentGuideText(kSyncGuideText);
  // Passed as an argument of "%s", so a percent sign in the guide text is not read as a format. A
  // null text becomes an empty one.
  text_.SetText("%s", text ? text : "");
}

void CMatchingSyncWait::WindowOut() {
  SyncSound().StopVoice(kSystemBank, kAligningVoice);
  SyncSound().PlayVoice(kSystemBank, kAlignedVoice, false);
  if (window_) window_->SetFrameLabel("out", false, true);
}

void CMatchingSyncWait::Draw() {
  if (!window_ || phase_ == kDone) return;
  text_.Refresh();
  text_.Draw();
}

}  // namespace MusicSelectComponent
