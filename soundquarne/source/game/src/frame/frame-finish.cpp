// The end of the play, by the HUD's finish state: while playing, a failed
// hard gauge (switched to the normal gauge when ARS allows it) or the end
// of the chart (its last object judged, or its end position passed) with
// its chain mark; then the clear mark; then the end
// display and the music's fade; finished once the HUD is done. The end of
// the play starts the matching's end phase, whose synchronisation the
// final record waits for.
#include <algorithm>

#include "device-jrma.h"
#include "device-table.h"
#include "play-button-lane.h"
#include "play-frame.h"
#include "play-gauge-history.h"
#include "play-hud.h"
#include "play-matching.h"
#include "play-note-data.h"
#include "play-pads.h"
#include "play-work.h"
#include "tlsound-ctrl.h"

namespace {

enum {
  kVoiceClear = 46,
  kVoiceCrash = 47,
  kVoicePerfect = 48,
  kVoiceUltimate = 49,
  kVoiceSaved = 50
};
enum {
  kEndMargin = 15,
  kIdleChecks = 2,
  kMusicVoices = 8,
  kClearLine = 7000,
  kHardEndDisplay = 100
};
enum { kBitFxBoth = 0x30 };

void PlaySystemVoice(int32_t voice) {
  TLSoundLib2017::CtrlSound::Get().PlayVoice(TLSoundLib2017::kSystemBank, voice, false);
}

bool IsLaneIdle(const cGameGeoTex *lane) {
  for (int32_t l = 0; l < kButtonLanes; ++l)
    if (lane->CountActiveButtonNotes(l) > 0) return false;
  return lane->CountActiveFxNotes() == 0;
}

}  // namespace

bool cSGame2::StepFinish() {
  work_->CountClockFrame();
  gaugeHistory_->Sample();
  WaitEndSync();
  switch (GetHud()->GetFinishState()) {
    case kHudFinishPlaying:
      StepPlaying();
      return false;
    case kHudFinishDeciding:
      StepDeciding();
      return false;
    case kHudFinishEndDisplay:
      StepEndDisplay();
      return false;
    case kHudFinishDone:
      if (AreIODevicesCreated() && GetJRMADevice()) GetJRMADevice()->SetAllButtonLamps(false);
      return true;
    default:
      return false;
  }
}

bool cSGame2::GetGaugeHistory(int8_t *out, int32_t gauge) const { return gaugeHistory_->Copy(out, gauge); }

void cSGame2::FadeOutMusic() {
  for (int32_t v = 0; v < kMusicVoices; ++v)
    TLSoundLib2017::CtrlSound::Get().FadeOutVoice(TLSoundLib2017::kMusicBank, v);
}

void cSGame2::Fail() {
  StartEndPhase();
  SendFinalStatus();
  PlaySystemVoice(kVoiceCrash);
  if (!AnyLocalMemberPlaying()) FadeOutMusic();
  GetHud()->ShowClearMark(kClearMarkCrash);
  // Frozen, the work books no further judgement of the lanes.
  work_->frozen = true;
  work_->finalTick = work_->playTick;
}

void cSGame2::StepPlaying() {
  bool hardEmpty = work_->activeGauge == kGaugeHard && work_->GetGauge(kGaugeHard) <= 0;
  if (hardEmpty || work_->forcedFailure) {
    // The switch happens once; a failure that persists after it fails.
    if (work_->arsAllowed && !work_->arsSwitched) {
      work_->SwitchToNormalGauge();
      work_->forcedFailure = false;
      GetHud()->SwitchToNormalGauge();
    } else {
      Fail();
    }
    return;
  }
  const cNoteData *nd = work_->noteData;
  if (!nd) return;
  // An object past the end position, or one before the start that is never
  // judged, must not keep the play running: the end position ends it.
  int64_t endTick = nd->endTick;
  int64_t from = std::min<int64_t>(nd->lastObjectTick, endTick) + kEndMargin;
  if (work_->playTick < from) return;
  if (work_->playTick >= endTick + kEndMargin || IsLaneIdle(buttonLane_)) ++idleCount_;
  if (idleCount_ < kIdleChecks) return;
  StartEndPhase();
  if (work_->score >= kScoreMax) {
    PlaySystemVoice(kVoicePerfect);
    GetHud()->ShowChainMark(kChainMarkPerfect);
  } else if (work_->errorCount == 0) {
    PlaySystemVoice(kVoiceUltimate);
    GetHud()->ShowChainMark(kChainMarkUltimate);
  } else {
    GetHud()->ShowChainMark(kChainMarkNone);
  }
  work_->finalTick = work_->playTick;
}

void cSGame2::StepDeciding() {
  const cNoteData *nd = work_->noteData;
  int32_t endTick = nd ? (int32_t)nd->endTick : 0;
  if (!GetHud()->IsChainMarkDone() || work_->playTick < endTick) return;
  SendFinalStatus();
  if (work_->playTick < endTick + kEndMargin || !WaitAllFinished()) return;
  if (work_->GetCurrentGauge() >= kClearLine || work_->activeGauge == kGaugeHard) {
    PlaySystemVoice(kVoiceClear);
    GetHud()->ShowClearMark(kClearMarkComplete);
  } else if (AnyMemberCleared()) {
    PlaySystemVoice(kVoiceSaved);
    GetHud()->ShowClearMark(kClearMarkSaved);
  } else {
    PlaySystemVoice(kVoiceCrash);
    GetHud()->ShowClearMark(kClearMarkCrash);
  }
}

void cSGame2::StepEndDisplay() {
  // A failed play's final record waits for the end synchronisation.
  SendFinalStatus();
  bool hardLow = work_->activeGauge == kGaugeHard &&
                 work_->GetGauge(kGaugeHard) < kHardEndDisplay && !AnyLocalMemberPlaying();
  bool bothFx = (buttons_->GetState() & kBitFxBoth) == kBitFxBoth;
  if (bothFx || GetMatchMemberCount() < 2 || hardLow) GetHud()->SkipFinishWait();
  if (!finished_ && WaitAllFinished()) {
    FadeOutMusic();
    finished_ = true;
  }
}
