// The intro's matching steps: the waiting panel comes in with the lane
// frame, waits until the matching reports every member ready, and the
// monitors move onto the play's frames once the intro has gone out. A
// layer the layout lacks has nothing left to play, so each step also runs
// without it.
#include <algorithm>

#include "gamehelper-crews.h"
#include "hud/hud-layout.h"
#include "play-hud.h"
#include "play-layer-controllers.h"
#include "play-matching.h"
#include "play-work.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"

namespace {

enum { kMonitorsInFrames = 50, kWaitingMessage = 3 };
// The crew's picture frame at which it greets the waiting room.
enum { kCrewGreetingFrame = 211 };

bool LayerPast(const TL2D::CLayer *layer, const char *label) { return !layer || layer->IsPastLabel(label); }

}  // namespace

int32_t cPlayHud::WaitingMusic() const {
  return work_ && work_->musicFlag ? kHudWaitingMusicOther : kHudWaitingMusic;
}

bool cPlayHud::IsMatching() const { return matchedPlayers_ > 1 || IsPlayMatchingActive(); }

// The waiting room counts the members as they come; the intro takes the
// count each frame, so the wait decides on the group that was matched. The
// own position is known only once the group is formed, after the monitors
// were laid out, so a guest's monitors follow it then.
void cPlayHud::ReadMatchedPlayers() {
  if (!IsPlayMatchingActive()) return;
  matchedPlayers_ = std::max(1, GetMatchMemberCount());
  int32_t own = GetOwnMemberIndex();
  if (own != kMatchNoPosition && monitorMap_.MonitorPosition(kOwnMatchMonitor) != own) SetOwnMatchingPosition(own);
}

// The matched play's clock counts from the game-in, when the players start
// together.
void cPlayHud::SetMatchingTimers() {
  if (IsMatching()) SetSyncClockSeconds(0);
}

void cPlayHud::UpdateMatchingIn() {
  if (!IsMatching()) {
    AdvanceIntroPhase();
    return;
  }
  TL2D::CLayer *message = RowLayer(kHudRowMatchingMessage);
  if ((!message || message->IsVisible()) && LayerPast(intro_, "mat_loop")) {
    PlayHudVoice(kHudMusicBank, WaitingMusic(), true);
    PlayCrewSpecialVoice(0, -1);
    // The headphone indicator comes in with the waiting room.
    if (headphone_) headphone_->Activate();
    AdvanceIntroPhase();
    return;
  }
  if (LayerPast(intro_, "mat_in") && message && !message->IsVisible()) {
    if (io_) io_->Play(true);
    message->Play(true);
  }
}

void cPlayHud::UpdateMatchingWait() {
  // The wait display is up: the player may skip the rest of the wait.
  AllowMatchSkip();
  MatchingMonitor &own = monitors_[kOwnMatchMonitor];
  if (own.State() < 2) own.SetState(2);
  if (matchedPlayers_ > 1 && upperPanel_) upperPanel_->SetMessage(kWaitingMessage);
  TL2D::CLayer *crew = RowLayer(kHudRowCrew);
  if (crew && UsesCrewPicture() && crew->GetCurrentFrame() == kCrewGreetingFrame) PlayCrewSpecialVoice(3, -1);
  if (!CanStartPlay()) return;
  if (matchedPlayers_ > 1) {
    state = 2;
  } else {
    CompleteMatching(MatchingMonitor::kSideLeaving);
    state = 3;
  }
  phaseFrames_ = 0;
}

// The player's place on the HUD is the track cursor's from the game-in.
void cPlayHud::StepMonitorsIn() {
  if (hud_) GraphicUtility::SetMovieClipVisible(hud_, "your_psition_usr", false);
  if (monitorsIn_) return;
  if (!intro_ || intro_->GetCurrentFrame() >= intro_->GetLabelFrame("mat_out") + kMonitorsInFrames)
    ShowMonitorsGameIn();
}
