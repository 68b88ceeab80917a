// The radar-map select's states: the entry decision, the first-time
// sequences with their page turns, reveals and dramas, the selection with
// its page turns, and the end that stores the chosen episode. The rules
// they act on are in map-select-rules.cpp.
#include <string>

#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-work.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "gamehelper-story.h"
#include "kzm-log.h"
#include "scene-map-select-rules.h"
#include "scene-map-select.h"
#include "scene-radar-map.h"
#include "scene-story.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"

namespace {

using TLSoundLib2017::CtrlSound;

// Drives the map select from entry to return, one state function a frame. Setup creates the map,
// waits for its intro and picks a sequence; the sequences end in BackToSelect. Select and PageTurn
// alternate until a decision leads to End, which stores the story and returns. Within a sequence,
// state_'s step is the position in the script: NextValue moves it on, and ValueBegins guards what
// must happen once per step. map_ lives through all of these states, story_ only while a drama
// plays.
constexpr int32_t kSelectSeconds = 30;
constexpr int32_t kSelectSoundBank = 3, kSelectMenuBank = 8;
enum SequenceVoice {
  kVoiceReveal = 150,
  kVoiceWarning = 162,
  kVoiceWarningLong = 163,
  kVoiceReveal13 = 54,
  kVoiceEmergencyLoop = 164,
};
// Progress through the introductions: 0 before the first drama, 1 after it has begun, 2 after the
// first emergency, 3 after the second.
constexpr int32_t kSelectIntroItem = 2;
enum { kChatFirstStory = 22, kChatEmergency = 70, kChatRevealGroup = 166, kChatReveal31 = 175 };

// The drama packages each story loads besides "ver03/drama.ifs" and
// "ver03/drama_chara01.ifs"; its owner releases them after it.
struct StoryPackages {
  int32_t chat;
  const char *names[4];
};
// A chat without a row, such as kChatReveal31, has only the two shared packages released.
const StoryPackages kStoryPackages[] = {
    {kChatFirstStory, {"bg_01", "bg_02", "chara11", nullptr}},
    {kChatEmergency, {"bg_03", "bg_04", "chara12", "chara13"}},
    {kChatRevealGroup, {"bg_14wa", "chara20", nullptr, nullptr}},
};

void release_story_packages(int32_t chat) {
  GraphicUtility::ReleasePackageFile("ver03/drama.ifs", false);
  GraphicUtility::ReleasePackageFile("ver03/drama_chara01.ifs", false);
  for (const StoryPackages &row : kStoryPackages) {
    if (row.chat != chat) continue;
    for (const char *name : row.names)
      if (name != nullptr) GraphicUtility::ReleasePackageFile(("ver03/drama_" + std::string(name) + ".ifs").c_str(), false);
  }
}

void select_voice(int32_t index) { CtrlSound::Get().PlayVoice(kSelectSoundBank, index, false); }

}  // namespace

void CMapSelectScene::StateFuncSetup() {
  if (state_.IsFirstFrame()) {
    // Return sets returned_ while map_ is still null. MoveAlways tests that flag right after the
    // step, so this state does not run again and reach the map.
    if (EnterMapSelect() == kMapSelectReturn) {
      log_info("CMapSelectScene", "returns at once with story %d", GetCurrentStoryId());
      return Return();
    }
    map_ = std::make_unique<CRadarMap>();
    map_->Setup(GetWHoleDataMan());
    map_->SetMode(-1);
    // Started and stopped at once, so the full selection time is set but does not run during the
    // intro and the sequences.
    work_->frame.StartTimer(kSelectSeconds);
    work_->frame.StopTimer();
  }
  if (map_->PageCount() > 1) map_->ShowExplain();
  if (state_.IsFirstFrame() || !map_->IsIntroLooping()) return;
  // The sequence value is used directly as an index, so this order must match MapSelectSequence.
  const State sequences[] = {
      &CMapSelectScene::StateFuncSelect,      &CMapSelectScene::StateFuncStoryIntro,
      &CMapSelectScene::StateFuncEmergency1,  &CMapSelectScene::StateFuncEmergency2,
      &CMapSelectScene::StateFuncRevealGroup, &CMapSelectScene::StateFuncReveal31,
      &CMapSelectScene::StateFuncReveal32,    &CMapSelectScene::StateFuncReveal33,
  };
  const MapSelectSequence sequence = ChooseMapSelectSequence(GetWHoleDataMan());
  log_info("CMapSelectScene", "sequence %d", (int)sequence);
  // The other sequences resume the timer in BackToSelect, so their dramas and reveals take nothing
  // from the selection time.
  if (sequence == kSequenceSelect) work_->frame.ResumeTimer();
  state_.SetNextState(sequences[sequence]);
}

void CMapSelectScene::StateFuncSelect() {
  // This also runs after each page turn, as PageTurn comes back here as a new state, and it sets
  // the map's mode again.
  if (state_.IsFirstFrame()) {
    work_->frame.SetGuide(true, false, false, true, map_->PageCount() > 1, false);
    map_->SetMode(kRadarMapSelect);
  }
  // SelectFrame works on a copy of the flag. It is written back to the map, so a decision made in
  // one frame still holds in the next.
  bool decided = map_->IsDecided();
  const MapSelectInput input = {IsStartPressed(), work_->frame.IsTimerLooping(), GetKnobDelta(0, 0, false),
                                GetKnobDelta(1, 0, false)};
  const MapSelectNext next = SelectFrame(&map_->Navigator(), &decided, input);
  if (decided) map_->SetDecided();
  if (next == kSelectEnd) {
    log_info("CMapSelectScene", "decided on story %d, page %d", map_->CurrentEpisode(), map_->CurrentPage());
    state_.SetNextState(&CMapSelectScene::StateFuncEnd);
  } else if (next == kSelectPageTurn) {
    state_.SetNextState(&CMapSelectScene::StateFuncPageTurn);
  }
  if (CJRMADevice *board = GetJRMADevice()) board->UpdateButtonLamps(1, 1);
}

void CMapSelectScene::StateFuncPageTurn() {
  if (state_.IsFirstFrame()) map_->SetBusy(true);
  // The knob is read throughout the turn, so further turns can be added before the page settles.
  if (!PageTurnFrame(&map_->Navigator(), GetKnobDelta(0, 0, false))) return;
  map_->SetBusy(false);
  state_.SetNextState(&CMapSelectScene::StateFuncSelect);
}

void CMapSelectScene::StateFuncEnd() {
  if (state_.IsFirstFrame()) {
    if (CJRMADevice *board = GetJRMADevice()) board->UpdateButtonLamps(1, 0);
    work_->frame.SetGuide(false, false, false, false, false, false);
    work_->frame.StartTimer(0);
    work_->frame.StopTimer();
    map_->SetMode(-1);
    // The end of the out animation is asked only from the next frame on, after SetMode(-1) has
    // been given.
    return;
  }
  if (!map_->IsOutFinished()) return;
  // A position with no episode on it is stored as story 0.
  const int32_t chosen = map_->CurrentEpisode() == kNoWormholeId ? 0 : map_->CurrentEpisode();
  SetCurrentStory(chosen);
  log_info("CMapSelectScene", "returns with story %d", chosen);
  Return();
}

// ---- the sequences' steps ----

bool CMapSelectScene::PageStep(int32_t page) {
  // Sequences call this on every frame, but the turn is given only on the state's first one, as it
  // is relative: from page 1 to page 4 it is +3. Testing the step instead would turn again with
  // each new step.
  if (state_.IsFirstFrame()) {
    map_->SetBusy(true);
    map_->TurnPage(page - map_->CurrentPage());
  }
  if (!map_->IsPageSettled()) return false;
  map_->SetBusy(false);
  return true;
}

bool CMapSelectScene::RevealStep(int32_t episode, int32_t sound) {
  if (ValueBegins()) {
    // A marker that cannot be revealed counts as done, so the sequence goes on without voice or
    // wait.
    if (!map_->RevealMarker(episode)) return true;
    log_info("CMapSelectScene", "reveals episode %d", episode);
    select_voice(sound);
    return false;
  }
  // Reaching the marker's loop means that its appearing animation is over.
  return map_->IsMarkerLooping(episode);
}

bool CMapSelectScene::StoryStep(int32_t chat) {
  if (ValueBegins()) {
    story_ = std::make_unique<CStoryComponent>();
    story_->Reset();
    log_info("CMapSelectScene", "plays chat %d", chat);
    story_->PlayChat(chat);
    return false;
  }
  // Being idle is not enough; the drama must also have settled before it is taken down.
  if (!story_ || !story_->IsIdleAndSettled()) return false;
  // The component goes before its packages, so that nothing still draws from them when they are
  // released.
  story_.reset();
  release_story_packages(chat);
  return true;
}

void CMapSelectScene::BackToSelect() {
  work_->frame.ResumeTimer();
  state_.SetNextState(&CMapSelectScene::StateFuncSelect);
}

// ---- the sequences ----

void CMapSelectScene::StateFuncStoryIntro() {
  // Stored as the drama begins, not when it ends, so ChooseMapSelectSequence does not pick this
  // intro again even if the drama is cut short.
  if (state_.IsFirstFrame()) SetPlayerItemType5Value(kSelectIntroItem, 1);
  if (StoryStep(kChatFirstStory)) BackToSelect();
}

void CMapSelectScene::StateFuncEmergency1() {
  // The result is not used: the warning starts while the page is still turning.
  PageStep(1);
  const int32_t value = state_.GetStep();
  if (value == 0) {
    if (ValueBegins()) {
      select_voice(kVoiceWarning);
      map_->PlayEmergency();
      // The menu's sound is silenced for the whole emergency and faded in again in the last step.
      CtrlSound::Get().FadeOutVoice(kSelectMenuBank, 0);
    }
    if (map_->IsEmergencyFinished()) NextValue(1);
  } else if (value == 1) {
    // StoryStep asks ValueBegins again in this same frame, so asking must not use the answer up;
    // otherwise the drama would not start.
    if (ValueBegins()) {
      CtrlSound &sound = CtrlSound::Get();
      sound.SetVoiceVolume(kSelectSoundBank, kVoiceEmergencyLoop, 1.0f);
      sound.PlayVoice(kSelectSoundBank, kVoiceEmergencyLoop, true);
      sound.FadeInVoice(kSelectSoundBank, kVoiceEmergencyLoop);
    }
    if (StoryStep(kChatEmergency)) NextValue(2);
  } else if (value >= 2 && value <= 5) {
    // The markers appear in this order, one per step: step 2 reveals 12, step 3 reveals 10, step 5
    // reveals 9.
    const int32_t episodes[] = {12, 10, 11, 9};
    if (RevealStep(episodes[value - 2], kVoiceReveal)) NextValue(value + 1);
  } else {
    // Written only after all four reveals, so leaving earlier brings the whole emergency back next
    // time.
    SetPlayerItemType5Value(kSelectIntroItem, 2);
    CtrlSound::Get().FadeOutVoice(kSelectSoundBank, kVoiceEmergencyLoop);
    CtrlSound::Get().FadeInVoice(kSelectMenuBank, 0);
    BackToSelect();
  }
}

void CMapSelectScene::StateFuncEmergency2() {
  PageStep(1);
  const int32_t value = state_.GetStep();
  if (value == 0) {
    if (ValueBegins()) {
      select_voice(kVoiceWarning);
      map_->PlayEmergency();
      CtrlSound::Get().FadeOutVoice(kSelectMenuBank, 0);
    }
    if (map_->IsEmergencyFinished()) NextValue(1);
  } else if (value == 1) {
    // The voice is tested from the frame after it was started, so the step ends when it falls
    // silent.
    if (ValueBegins()) select_voice(kVoiceWarningLong);
    else if (!CtrlSound::Get().IsVoicePlaying(kSelectSoundBank, kVoiceWarningLong)) NextValue(2);
  } else if (value == 2) {
    if (RevealStep(13, kVoiceReveal13)) NextValue(3);
  } else {
    SetPlayerItemType5Value(kSelectIntroItem, 3);
    CtrlSound::Get().FadeOutVoice(kSelectSoundBank, kVoiceEmergencyLoop);
    CtrlSound::Get().FadeInVoice(kSelectMenuBank, 0);
    BackToSelect();
  }
}

void CMapSelectScene::StateFuncRevealGroup() {
  const bool settled = PageStep(4);
  const int32_t value = state_.GetStep();
  if (value == 0) {
    // Here the page must settle first. The drama plays only while no reveal has been finished; a
    // later visit goes straight to the episodes.
    if (settled) NextValue(RevealGroupPlaysStory() ? 1 : 2);
  } else if (value == 1) {
    if (StoryStep(kChatRevealGroup)) NextValue(2);
  } else if (value >= 2 && value <= 5) {
    // Asked on every frame, so the item must not change until the reveal is over. With item 10 at
    // 2, steps 2 and 3 yield 0 and are skipped, and step 4 reveals 29.
    const int32_t episode = RevealGroupEpisode(GetWHoleDataMan(), value);
    if (episode == 0) {
      NextValue(value + 1);
    } else if (RevealStep(episode, kVoiceReveal)) {
      // Must come before the next step: storing 1 after 27 is what lets step 3 find 28 due. If 28
      // has no record, the item stays at 1 and the remaining steps are skipped too.
      FinishReveal(episode);
      NextValue(value + 1);
    }
  } else {
    BackToSelect();
  }
}

void CMapSelectScene::StateFuncReveal31() {
  const bool settled = PageStep(5);
  const int32_t value = state_.GetStep();
  if (value == 0) {
    if (settled) NextValue(1);
  } else if (value == 1) {
    if (StoryStep(kChatReveal31)) NextValue(2);
  } else if (value == 2) {
    if (RevealStep(31, kVoiceReveal)) {
      // Leaves 5 in item 10, which makes 32 due. That one waits for the next entry, as this
      // sequence ends in the selection.
      FinishReveal(31);
      NextValue(3);
    }
  } else {
    BackToSelect();
  }
}

void CMapSelectScene::StateFuncReveal32() { StepPageReveal(32); }

void CMapSelectScene::StateFuncReveal33() { StepPageReveal(33); }

// A reveal told by no drama of its own: the page settles, the episode shows.
void CMapSelectScene::StepPageReveal(int32_t episode) {
  const bool settled = PageStep(5);
  const int32_t value = state_.GetStep();
  if (value == 0) {
    if (settled) NextValue(1);
  } else if (value == 1) {
    if (RevealStep(episode, kVoiceReveal)) {
      // Finishing 32 stores 6 and finishing 33 stores 7, a value that matches no episode up to 33,
      // so the reveals end there.
      FinishReveal(episode);
      NextValue(2);
    }
  } else {
    BackToSelect();
  }
}
