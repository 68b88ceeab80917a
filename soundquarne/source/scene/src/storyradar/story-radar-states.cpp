// The story radar's states: the sheet comes in, the current step is
// stamped, its rewards are handed out one window at a time, the next
// mission is announced, and the sheet goes out.
#include <algorithm>

#include "device-input.h"
#include "gamehelper-appeal.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "gamehelper-story.h"
#include "result-unlock-popup.h"
#include "scene-appeal-card-window.h"
#include "scene-story-radar.h"
#include "scene-story.h"
#include "tl2d-graphic-utility.h"

namespace {

// Values for sound_; Update plays them from the radar's voice bank and clears the request.
enum RadarVoice { kRadarVoiceIn = 147, kRadarVoiceOut = 148, kRadarVoiceStamp = 149, kRadarVoiceNext = 150 };
// These waits are counted in frames, not in time.
constexpr int32_t kRadarStampWait = 60, kRadarStampHold = 120, kRadarCurrencyHold = 60;
constexpr int32_t kRadarCardDelay = 30, kRadarCrewDelay = 31;
constexpr int32_t kRadarTicketDelay = 30, kRadarNextHold = 100, kRadarCloseWait = 60, kRadarWindowPriorityDrop = 5;
constexpr int32_t kRadarLastMusicId = 1536;
constexpr char kRadarTicketMessage[] = "[pos:0,0] [pos:0,60][sz:26]You got a [ol:2][olc:fff][c:4CF]SKILL TICKET";

using RadarState = void (CStoryRadarComponent::*)();

// Both cards share one state, which looks at the current plan entry to tell them apart. A new
// hand-out without a case would pass as currency.
RadarState radar_handout_state(StoryRadarHandout handout) {
  switch (handout) {
    case kHandoutCard1:
    case kHandoutCard2:
      return &CStoryRadarComponent::StateFuncCard;
    case kHandoutMusic:
      return &CStoryRadarComponent::StateFuncMusic;
    case kHandoutCrew:
      return &CStoryRadarComponent::StateFuncCrew;
    case kHandoutTicket:
      return &CStoryRadarComponent::StateFuncTicket;
    default:
      return &CStoryRadarComponent::StateFuncCurrency;
  }
}

}  // namespace

void CStoryRadarComponent::StateFuncIntro() {
  if (GetSheetLayer() == nullptr) {
    // A stage without steps has no sheet to show.
    CMenuComponentBase::SetActive(false);
    state_.SetNextState(&CStoryRadarComponent::StateFuncIdle);
    return;
  }
  // The rewind and the stamps belong to the first frame alone; repeating them would hold the
  // animation at its start.
  if (state_.IsFirstFrame()) {
    if (TL2D::CLayer *sheet = GetSheetLayer()) {
      sheet->SetFrame(0, true, true);
      sheet->Play(true);
    }
    // Open has left the radar invisible, so this is where it appears.
    CMenuComponentBase::SetVisible(true);
    for (int32_t s = 0; s < sheet_.step_count; ++s) ShowStep(s);
    sound_ = kRadarVoiceIn;
  }
  // The sheet counts as in once its animation has passed "loop".
  if (GraphicUtility::IsLayerPastLabel(GetSheetLayer(), "loop", 0))
    state_.SetNextState(&CStoryRadarComponent::StateFuncWait);
}

// Step 0 waits up to 60 frames before the stamp comes down, and step 1 holds it for up to 120. The
// start button or the skip flag ends the first wait, the skip flag the second.
void CStoryRadarComponent::StateFuncWait() {
  const int32_t frames = state_.GetFramesInStep();
  if (state_.GetStep() == 0) {
    if (!IsStartPressed() && frames < kRadarStampWait && !skip_) return;
    if (TL2D::CLayer *sheet = GetSheetLayer(); sheet && StampClip(sheet_.current_slot))
      sheet->SetFrameLabelOfPath(StampClip(sheet_.current_slot), "on", false, true);
    sound_ = kRadarVoiceStamp;
    state_.SetStep(1);
  } else if (frames >= kRadarStampHold || skip_) {
    state_.SetNextState(&CStoryRadarComponent::StateFuncReward);
  }
}

// Plays the pending chat, if there is one, before the rewards, then plans the hand-outs and enters
// the first.
void CStoryRadarComponent::StateFuncReward() {
  if (state_.GetStep() == 0) {
    state_.SetStep(1);
    if (progress_.pending_chat > 0 && drama_) {
      drama_->PlayChat(progress_.pending_chat);
      // Leaves the frame here so that Update can run the drama once before it is asked whether it
      // has settled. Without a chat the rewards follow in the same call.
      return;
    }
  }
  if (drama_ && !drama_->IsIdleAndSettled()) return;
  // Reached once per step, because the state is left below; a second pass would add the reward to
  // the totals again.
  totals_.Add(Current());
  handout_count_ = PlanStoryRadarHandouts(Current(), handouts_);
  handout_ = 0;
  // The plan has at least one entry, so the first can be read without a check.
  state_.SetNextState(radar_handout_state(handouts_[0]));
}

// The next window of the step's plan, or the next step.
void CStoryRadarComponent::NextHandout() {
  // Advanced before the look-up, so handout_ names the window that is about to open. With two
  // entries, the second call finds 2 and goes on to the next step.
  ++handout_;
  state_.SetNextState(handout_ < handout_count_ ? radar_handout_state(handouts_[handout_])
                                                : &CStoryRadarComponent::StateFuncNextStep);
}

void CStoryRadarComponent::StateFuncCurrency() {
  // Currency has no window to wait for, so a hold of 60 frames stands for it.
  if (state_.GetFramesInState() >= kRadarCurrencyHold || skip_) NextHandout();
}

void CStoryRadarComponent::StateFuncCard() {
  // Read on every frame, so handout_ must stay put until NextHandout.
  const bool second = handouts_[handout_] == kHandoutCard2;
  const int32_t card = second ? Current().appeal_card2 : Current().appeal_card1;
  if (state_.GetStep() == 0) {
    // The second card follows the first at once.
    if (!second && state_.GetFramesInStep() < kRadarCardDelay) return;
    card_window_->SetCard(card);
    card_window_->Open();
    state_.SetStep(1);
    return;
  }
  if (!card_window_->IsDone()) return;
  // Counted after the window is done and just before leaving the state, so each card counts once.
  if (card >= 0) CountAppealCardItem(card);
  NextHandout();
}

void CStoryRadarComponent::OpenUnlock(int32_t music, const bool difficulties[5]) {
  MusicGetEntry entry{};
  entry.musicId = music;
  entry.textKind = 4;
  bool any = false;
  for (int32_t d = 0; d < 5; ++d) any = any || (entry.difficulties[d] = difficulties[d]);
  // An id outside 1 to 1535, or no difficulty at all, marks the entry as not shown. The window is
  // opened all the same, and StateFuncMusic waits for it to become idle as usual.
  entry.shown = music > 0 && music < kRadarLastMusicId && any;
  unlock_->SetMusic(entry);
  unlock_->Open();
}

// The reward packs the music id and its difficulties into one number: id times 100, plus one bit
// per difficulty. 123407 is music 1234 with bits 7, so difficulties 0, 1 and 2; bits 31 are all
// five.
void CStoryRadarComponent::StateFuncMusic() {
  const int32_t music = Current().music / 100, bits = Current().music % 100;
  bool set[5];
  for (int32_t d = 0; d < 5; ++d) set[d] = ((bits >> d) & 1) != 0;
  const bool all = std::all_of(set, set + 5, [](bool b) { return b; });
  if (state_.GetStep() == 0) {
    // Unlocked before the window opens, so the grant does not hang on the player closing it.
    for (int32_t d = 0; d < 5; ++d)
      if (set[d]) SetMusicItemFlag(music, d);
    SetLastMusicId(music);
    // All five do not fit the window's four monitors: the fifth comes second.
    const bool first[5] = {set[0], set[1], set[2], set[3], set[4] && !all};
    OpenUnlock(music, first);
    state_.SetStep(all ? 1 : 2);
  } else if (state_.GetStep() == 1) {
    // Both openings use the same window, so the first must be finished before the fifth difficulty
    // is set.
    if (!unlock_->IsIdle()) return;
    const bool fifth[5] = {false, false, false, false, true};
    OpenUnlock(music, fifth);
    state_.SetStep(2);
  } else if (unlock_->IsIdle()) {
    NextHandout();
  }
}

void CStoryRadarComponent::StateFuncCrew() {
  if (state_.GetStep() == 0) {
    if (state_.GetFramesInStep() < kRadarCrewDelay) return;
    // Done before Create, as it fixes both the text and whether there is anything to open: a crew
    // past the tellable level clears the ids and OpenIfAny does nothing.
    crew_window_.SetCrew(Current().crew, Current().first_clear_crew);
    crew_window_.Create(GetPriority() - kRadarWindowPriorityDrop);
    crew_window_.OpenIfAny();
    state_.SetStep(1);
  } else if (!crew_window_.IsActive()) {
    // Pairs with the Create above, so the next crew reward can create the window again.
    crew_window_.Release();
    NextHandout();
  }
}

void CStoryRadarComponent::StateFuncTicket() {
  switch (state_.GetStep()) {
    case 0:
      ticket_count_ = GetPlayerMainParam(2);
      // At the limit the window is skipped altogether, since no ticket would be added.
      if (ticket_count_ >= kSkillTicketLimit) return NextHandout();
      state_.SetStep(1);
      return;
    case 1:
      if (state_.GetFramesInStep() < kRadarTicketDelay) return;
      ticket_window_.Create(GetPriority() - kRadarWindowPriorityDrop);
      ticket_window_.SetText(kRadarTicketMessage);
      ticket_window_.Open(true);
      state_.SetStep(2);
      return;
    default:
      if (ticket_window_.IsActive()) return;
      ticket_window_.Release();
      // Granted when the window has closed, not when it opens. GrantSkillTicket checks the limit
      // again and writes the new count.
      GrantSkillTicket();
      NextHandout();
  }
}

// Announces the next mission in three steps: the text and stamp change under the animation, the
// new stamp fades in, and the result is held before closing.
void CStoryRadarComponent::StateFuncNextStep() {
  TL2D::CLayer *next = GetNextLayer();
  if (state_.IsFirstFrame()) {
    // Leaves when there is no next mission to show or no layer to show it with. The lines below
    // use next without a check and rely on this.
    if (mission_index_ >= sheet_.step_count - 1 || next == nullptr) {
      state_.SetNextState(&CStoryRadarComponent::StateFuncClose);
      return;
    }
    next->SetFrame(0, true, true);
    next->Play(true);
    sound_ = kRadarVoiceNext;
  }
  const int32_t frames = state_.GetFramesInStep();
  if (state_.GetStep() == 0) {
    // The mission text is swapped at the point the animation marks with "change", not at its
    // start.
    if (!GraphicUtility::IsLayerPastLabel(next, "change", 0)) return;
    mission_.SetText("[c:ffffff]%s", GetStoryNextMissionText());
    // Slot and mission move on together, before ShowStep, which compares the slot's step with
    // mission_index_.
    ++sheet_.current_slot;
    ++mission_index_;
    // The slot may now lie past the end of the arrays, so it is checked before ShowStep reads
    // them.
    if (sheet_.current_slot < kStoryRadarSlots) {
      ShowStep(sheet_.current_slot);
      // The new stamp starts clear, or it would flash at full strength before the fade.
      StampAlpha(0.0f);
    }
    state_.SetStep(1);
  } else if (state_.GetStep() == 1) {
    // Three percent per frame: 0.30 at frame 10, and full from frame 34 on.
    StampAlpha(std::min(3 * frames, 100) / 100.0f);
    if (GraphicUtility::IsLayerPastLabel(next, "end", 0)) state_.SetStep(2);
  } else if (frames >= kRadarNextHold) {
    state_.SetNextState(&CStoryRadarComponent::StateFuncClose);
  }
}

void CStoryRadarComponent::StateFuncClose() {
  TL2D::CLayer *sheet = GetSheetLayer();
  if (state_.GetStep() == 0) {
    // A latched skip cuts this wait too.
    if (state_.GetFramesInStep() < kRadarCloseWait && !skip_) return;
    if (sheet) sheet->SetFrameLabel("out", true, true);
    sound_ = kRadarVoiceOut;
    // A missing sheet passes straight through the next step instead of waiting for a label that
    // cannot come, so the radar still closes.
    state_.SetStep(1);
  } else if (sheet == nullptr || GraphicUtility::IsLayerPastLabel(sheet, "out_end", 0)) {
    // From here on Update returns false, which tells the caller that the radar is over.
    CMenuComponentBase::SetActive(false);
    CMenuComponentBase::SetVisible(false);
    state_.SetNextState(&CStoryRadarComponent::StateFuncIdle);
  }
}
