// The information panel's record windows (the best scores and the rivals'
// scores on layers of their own, with the open and close voices) and the
// event folder's barrier mode on the scene layer. A window without its
// layer opens and closes at once.
#include "gamedata-manager.h"
#include "gamedata-rivals.h"
#include "musicselect-music-info.h"
#include "widgets/panel-sounds.h"
#include "tl2d-graphic-utility.h"
#include "tlsound-ctrl.h"

namespace MusicSelectComponent {
namespace {

using TLSoundLib2017::CtrlSound;

constexpr int32_t kOpenVoice = 90, kCloseVoice = 94;
constexpr int32_t kModeBank = 8;
constexpr int32_t kBarrierLoop = 7, kSortLoop = 1;
// The system's voice level divided by this gives the gain: 127 becomes 1.0, 64 about 0.5.
constexpr float kVoiceLevels = 127.0f;
const char *const kSortClips[] = {"ms_sel_usr/sel_sort_usr", "ms_sel_usr/sel_sort_base_usr"};

bool has_rivals() {
  const CRivalGameData *rivals = GetRivalGameData();
  return rivals && rivals->GetRivalCount() > 0;
}

// A window's voice at full gain, and the system's level for it afterwards.
void play_voice(int32_t voice) {
  CtrlSound::Get().SetVoiceGain(kSystemVoiceBank, voice, 1.0f);
  CtrlSound::Get().PlayVoice(kSystemVoiceBank, voice, false);
}

void restore_gain(int32_t voice) {
  // The cast comes before the division; in whole numbers, any level below 127 would give 0.
  CtrlSound::Get().SetVoiceGain(kSystemVoiceBank, voice, (float)CtrlSound::Get().GetSystemVoiceLevel(voice) / kVoiceLevels);
}

// One frame before the label, or no layer to wait for.
bool passed(const TL2D::CLayer *layer, const char *label) {
  // With the label on frame 30 this holds from frame 29 on. Comparing with >= rather than == keeps
  // it true if that frame is skipped.
  return !layer || layer->GetCurrentFrame() >= layer->GetLabelFrame(label) - 1;
}

bool ended(const TL2D::CLayer *layer) { return !layer || layer->IsAtLastFrame(); }

// Stops all other sound first, so the loop plays alone, and sets the volume before the voice
// starts.
void play_mode_loop(int32_t voice, float volume) {
  CtrlSound::Get().StopAll();
  CtrlSound::Get().SetVoiceVolume(kModeBank, voice, volume);
  CtrlSound::Get().PlayVoice(kModeBank, voice, true);
}

}  // namespace

// Only picks the first state; each state then hands on to the next. With rivals, opening runs
// rival window, best window, steady, and closing runs best window, rival window, steady. Without
// rivals the rival states are left out.
void CMusicInfo::ShowRecordWindows(bool show) {
  if (!show) return state_.SetNextState(&CMusicInfo::StateFuncBestOut);
  state_.SetNextState(has_rivals() ? &CMusicInfo::StateFuncRivalIn : &CMusicInfo::StateFuncBestIn);
}

// The layer is rewound and started before it is made visible, so its old last frame does not flash
// up. The flag is set before Refresh, which therefore runs with the window already counted as
// open.
void CMusicInfo::OpenWindow(TL2D::CLayer *layer, bool *shown) {
  if (layer) {
    layer->SetFrame(0, false, true);
    layer->Play(true);
    layer->SetVisible(true);
  }
  *shown = true;
  play_voice(kOpenVoice);
  Refresh();
}

// Starts the closing movie but does not refresh the panel; StateFuncBestOut does that itself after
// this call.
void CMusicInfo::CloseWindow(TL2D::CLayer *layer, const char *label, bool *shown) {
  if (layer) layer->SetFrameLabel(label, false, true);
  *shown = false;
  play_voice(kCloseVoice);
}

void CMusicInfo::StateFuncBestIn() {
  if (state_.IsFirstFrame()) return OpenWindow(bestLayer_, &bestShown_);
  // The digits wait until the window's opening movie is about to reach its loop, then the voice
  // goes back to the system's level.
  if (!passed(bestLayer_, "score_top_loop")) return;
  ShowBestScores(true);
  restore_gain(kOpenVoice);
  state_.SetNextState(&CMusicInfo::StateFuncSteady);
}

void CMusicInfo::StateFuncBestOut() {
  if (state_.IsFirstFrame()) {
    CloseWindow(bestLayer_, "score_top_out", &bestShown_);
    Refresh();
    // The digits are hidden after Refresh because ApplyRecords sets their visibility from mode_
    // and could show them again.
    return ShowBestScores(false);
  }
  if (!ended(bestLayer_)) return;
  restore_gain(kCloseVoice);
  state_.SetNextState(has_rivals() ? &CMusicInfo::StateFuncRivalOut : &CMusicInfo::StateFuncSteady);
}

void CMusicInfo::StateFuncRivalIn() {
  if (state_.IsFirstFrame()) return OpenWindow(rivalLayer_, &rivalShown_);
  if (!passed(rivalLayer_, "loop")) return;
  ShowRivalScores(true);
  restore_gain(kOpenVoice);
  // The best window opens only after the rival window is in place, with its own open voice.
  state_.SetNextState(&CMusicInfo::StateFuncBestIn);
}

void CMusicInfo::StateFuncRivalOut() {
  if (state_.IsFirstFrame()) {
    CloseWindow(rivalLayer_, "out", &rivalShown_);
    return ShowRivalScores(false);
  }
  if (!ended(rivalLayer_)) return;
  restore_gain(kCloseVoice);
  state_.SetNextState(&CMusicInfo::StateFuncSteady);
}

// A value other than 0 opens the barrier mode, hides the sort clips and restarts its loop on each
// call with sound. With 0 the sort clips return, and the sort loop starts only when a folder was
// open before.
void CMusicInfo::SetEventFolder(int32_t value, bool with_sound) {
  if (value != 0) {
    UpdateBarrierLabel();
    for (const char *clip : kSortClips) GraphicUtility::SetMovieClipVisible(sceneLayer_, clip, false);
    if (with_sound) play_mode_loop(kBarrierLoop, 1.0f);
  } else {
    for (const char *clip : kSortClips) GraphicUtility::SetMovieClipVisible(sceneLayer_, clip, true);
    // Started at volume 0, so the loop runs unheard at first. The comparison needs the old
    // eventValue_, which is why the member is written last.
    if (with_sound && value != eventValue_) play_mode_loop(kSortLoop, 0.0f);
  }
  eventValue_ = value;
}

void CMusicInfo::PlayLocalIn() {
  if (sceneLayer_) sceneLayer_->SetFrameLabel("local_in", false, true);
}

}  // namespace MusicSelectComponent
