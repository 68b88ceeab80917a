// The story radar stepped a frame at a time: the slots of a long stage,
// the windows each reward kind opens, the skill-ticket limit, START during
// the stamp's wait, the next mission's announcement, and the stages it
// cannot show.
#include <algorithm>
#include <string>

#include "gamedata-manager.h"
#include "gamehelper-appeal.h"
#include "gamehelper-player.h"
#include "scene-appeal-card-window.h"
#include "scene-crew-get-window.h"
#include "scene-story.h"
#include "scene-story-scripts.h"
#include "ui-fontset.h"
#include "story-radar-run/story-radar-fixture.h"

namespace story_radar_test {
namespace {

bool Played(const std::vector<int32_t> &voices, int32_t voice) {
  // The search covers the whole list, so a voice counts wherever it was started, however often and
  // among whatever other voices.
  return std::find(voices.begin(), voices.end(), voice) != voices.end();
}

TEST_F(StoryRadarTest, TheSlotsFollowTheMissionIndex) {
  // With seven steps at index 6 the sheet starts at step 2, so slot 4 carries step 6 and uses the
  // goal clip. With three steps at index 0 the current slot is 0. A null hidden clip leaves out
  // the check for a step still to come.
  struct Row {
    const char *definition;
    int32_t index, first, current_slot;
    const char *current, *hidden;
  } rows[] = {
      {"1:B:1 2:B:2 3:B:3 4:B:4 5:B:5 6:B:6 7:B:7", 6, 2, 4, "stamp_goal_usr", nullptr},
      {"1:B:1 2:B:2 3:B:3", 0, 1, 0, "stamp_01_usr", "stamp_02_usr"},
      {"1:B:1 2:B:2 3:B:3", 1, 1, 1, "stamp_02_usr", "stamp_goal_usr"},
  };
  for (const Row &r : rows) {
    Start(r.definition, r.index);
    ASSERT_NE(radar_->GetSheetLayer(), nullptr) << r.definition;
    EXPECT_EQ(radar_->GetSheet().first, r.first);
    EXPECT_EQ(radar_->GetCurrentSlot(), r.current_slot);
    // StepUntil counts frames from 1 and answers -1 at its limit, so a result above zero means the
    // state was reached. The clips are read only after that.
    ASSERT_GT(StepUntil(&CStoryRadarComponent::StateFuncWait), 0) << r.definition;
    EXPECT_TRUE(StampVisible(r.current)) << r.current;
    if (r.hidden) {
      EXPECT_FALSE(StampVisible(r.hidden)) << "a step not yet reached: " << r.hidden;
    }
    EXPECT_TRUE(Played(Voices(), 147));
    // The radar goes before the next Start, because Start replaces the unlock window whose pointer
    // this radar was made with.
    radar_.reset();
  }
}

TEST_F(StoryRadarTest, TheRewardPanelShowsTheRewardsKind) {
  // The label depends on the combination as well as the kind: B with P gives b04 but B alone b00,
  // A with P gives b02 but A alone b03, and K with L gives b08 but K alone b07.
  struct Row {
    const char *definition, *label, *text;
  } rows[] = {
      {"1:B:300 1:P:20", "b04", ""},  {"1:B:300", "b00", ""},     {"1:A:5 1:P:3", "b02", ""},
      {"1:A:5", "b03", ""},           {"1:K:1 1:L:2", "b08", ""}, {"1:K:1", "b07", ""},
      {"1:C:4", "b07", ""},           {"1:T:1", "b05", "[ol:3][olc:fff][c:4CF]SKILL TICKET"},
      {"1:X:'Well done'", "b05", "Well done"},
  };
  for (const Row &r : rows) {
    Start(r.definition, 0);
    ASSERT_GT(StepUntil(&CStoryRadarComponent::StateFuncWait), 0) << r.definition;
    TL2D::CMovieClip bonus;
    // Each definition here has a single step, so its only slot is also the last one and is drawn
    // on the goal clip.
    ASSERT_TRUE(bonus.Init(radar_->GetSheetLayer()->GetLayerId(), "stamp_goal_usr/bonus_usr"));
    EXPECT_TRUE(bonus.IsAtFrameLabel(r.label)) << r.definition;
    // T and X share the label b05, so only the slot's text tells them apart. The other kinds must
    // leave that text empty.
    EXPECT_STREQ(radar_->GetSlotText(0).GetText(), r.text) << r.definition;
    radar_.reset();
  }
}

TEST_F(StoryRadarTest, EachRewardOpensItsWindows) {
  // The tickets column counts window openings, while tickets_before and tickets_after are the
  // player's count. From 5 one handout gives 6 and one opening; from 99 it gives 99 and none.
  struct Row {
    const char *definition;
    int32_t tickets_before;
    int cards, tickets, crews;
    int32_t tickets_after;
  } rows[] = {
      {"1:A:2567 1:A:2566", 5, 2, 0, 0, 5},  // two cards: the window twice
      {"1:B:300 1:P:20", 5, 0, 0, 0, 5},
      {"1:T:1", 5, 0, 1, 0, 6},
      {"1:T:1", 99, 0, 0, 0, 99},  // a full count shows nothing and stays
      {"1:C:4", 5, 0, 0, 1, 5},
  };
  for (const Row &r : rows) {
    LoadAnswer(Answer(""));
    // The count is written after the answer is loaded, so the row's own number is in place when
    // the radar starts.
    SetPlayerMainParam(2, r.tickets_before);
    Start(r.definition, 0);
    // RunToEnd counts a window when it goes from closed to open between two frames. A window that
    // stays up counts once, and two cards give 2 only because the card window is done on some
    // frame in between.
    const Opened opened = RunToEnd();
    ASSERT_GT(opened.frames, 0) << r.definition << ": the radar ends";
    EXPECT_EQ(opened.cards, r.cards) << r.definition;
    EXPECT_EQ(opened.tickets, r.tickets) << r.definition;
    EXPECT_EQ(opened.unlocks, 0) << r.definition;
    // RunToEnd does not watch the crew window, so its own open count is read. The radar still
    // exists after it has ended, which keeps that count readable until the reset below.
    EXPECT_EQ(radar_->GetCrewWindow().GetOpenCount(), r.crews) << r.definition;
    EXPECT_EQ(GetPlayerMainParam(2), r.tickets_after) << r.definition;
    EXPECT_FALSE(radar_->IsVisible());
    EXPECT_TRUE(Played(Voices(), 148)) << "the sheet goes out";
    radar_.reset();
  }
}

// A crew handout tells what the player held of the crew: a new crew, or
// its level-up; a crew already past level 9 opens no window.
TEST_F(StoryRadarTest, TheCrewWindowTellsTheCrewsNewLevelOrNothingPastLevelNine) {
  // One handout is worth one level: a crew at the threshold of level 3 is announced as going to
  // level 4. A null text marks the row whose window must not open, so there is no message to
  // compare.
  struct Row {
    int32_t experience;  // of crew 4 before the handout
    int crews;
    const char *text;
  } rows[] = {
      {0, 1, "新しいクルーを獲得しました。"},
      {GetExperienceForLevel(3), 1, "Lv.3 → Lv.4"},
      {GetExperienceForLevel(10), 0, nullptr},
  };
  for (const Row &r : rows) {
    BattleMember *crew = GetBattleMemberGameData()->GetCrewMember(4);
    ASSERT_NE(crew, nullptr);
    // The state is set before Start because the window's message depends on what the player held
    // before the handout.
    crew->SetExperience(r.experience);
    // The row for a new crew needs a member at level 0, so the level is written directly here and
    // not left to SetExperience.
    if (r.experience == 0) crew->level = 0;
    Start("1:C:4", 0);
    ASSERT_GT(RunToEnd().frames, 0) << r.experience;
    EXPECT_EQ(radar_->GetCrewWindow().GetOpenCount(), r.crews) << r.experience;
    if (r.text) {
      EXPECT_NE(std::string(radar_->GetCrewWindow().GetText()).find(r.text), std::string::npos)
          << radar_->GetCrewWindow().GetText();
    }
    radar_.reset();
    // The member belongs to the game data, so resetting the radar does not undo the experience
    // given to it.
    crew->SetExperience(0);
  }
}

// The rows' experience climbs level by level: each call up to the next
// level's threshold answers a level-up; past the crew's cap the rest goes
// to the supporting members alone.
TEST(CrewExperienceStepTest, TheAmountClimbsLevelByLevelAndThePastCapGoesToTheSupport) {
  // From 0 with 100 to give, the next threshold is 34: both members gain 34, 66 stays in the
  // amount and the call answers true. Landing exactly on 34 also counts as a level-up. From 4200
  // the cap of 4250 leaves the leader 50, while the support still gets the full 100 and nothing
  // remains.
  struct Row {
    int32_t shown, amount;
    bool levelUp;
    int32_t shownAfter, amountAfter, leaderGain, supportGain;
  } rows[] = {
      {0, 20, false, 20, 0, 20, 20},
      {0, 34, true, 34, 0, 34, 34},
      {0, 100, true, 34, 66, 34, 34},
      {30, 10, true, 34, 6, 4, 4},
      {4200, 100, true, 4250, 0, 50, 100},
      {4250, 100, false, 4250, 0, 0, 100},
  };
  for (const Row &r : rows) {
    // The members start value-initialised, so their experience after the call is the gain itself.
    BattleMember leader{}, support{}, crew{};
    crew.type = kBattleTypeOpponent;  // a cap of level 20
    leader.type = support.type = kBattleTypeOpponent;
    // The leader is in slot 0 and the support in slot 1. The empty slots are null, and the step
    // has to pass over them.
    BattleMember *members[kBattlePartySlots] = {&leader, &support, nullptr, nullptr, nullptr};
    CrewExperienceRow row;
    row.crew = &crew;
    row.shown = r.shown;
    // The step writes the remainder back through the pointer, so it works on a copy and the row
    // keeps the original amount for the messages.
    int32_t amount = r.amount;
    EXPECT_EQ(StepCrewExperience(&row, &amount, members), r.levelUp) << r.shown << "+" << r.amount;
    EXPECT_EQ(row.shown, r.shownAfter) << r.shown << "+" << r.amount;
    EXPECT_EQ(amount, r.amountAfter) << r.shown << "+" << r.amount;
    EXPECT_EQ(leader.experience, r.leaderGain) << r.shown << "+" << r.amount;
    EXPECT_EQ(support.experience, r.supportGain) << r.shown << "+" << r.amount;
  }
}

TEST_F(StoryRadarTest, BothCardsAreCounted) {
  const int32_t first = GetAppealCardIdByIndex(0), second = GetAppealCardIdByIndex(1);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  // Both cards must be new at the start; otherwise the checks at the end would pass without any
  // handout.
  ASSERT_TRUE(IsAppealCardNew(first));
  ASSERT_TRUE(IsAppealCardNew(second));
  const std::string definition = "1:A:" + std::to_string(first) + " 1:A:" + std::to_string(second);
  Start(definition.c_str(), 0);
  ASSERT_GT(RunToEnd().frames, 0);
  EXPECT_FALSE(IsAppealCardNew(first));
  EXPECT_FALSE(IsAppealCardNew(second));
}

TEST_F(StoryRadarTest, CurrenciesAreTakenOnce) {
  Start("1:B:300 1:P:20", 0);
  ASSERT_GT(RunToEnd().frames, 0);
  // The only addition was 300 blocks, so taking the last addition also empties the total and the
  // next call answers 0. Packets are kept apart, so the 20 are still there.
  EXPECT_EQ(radar_->TakeBlocks(false), 300);
  EXPECT_EQ(radar_->TakeBlocks(true), 0);
  EXPECT_EQ(radar_->TakePackets(true), 20);
}

// The stamp waits 60 frames and then holds 120; START (on board frame 20,
// after the intro) stamps at once and the hold is skipped.
TEST_F(StoryRadarTest, StartDuringTheWaitStampsAtOnceAndSkipsTheHold) {
  struct Row {
    const char *what, *board;
    bool pressed;
  } rows[] = {
      {"no input", "", false},
      {"START on frame 20", "20 button 3 down\n24 button 3 up\n", true},
  };
  for (const Row &r : rows) {
    Start("1:B:1 2:B:2", 0, r.board);
    const int wait = StepUntil(&CStoryRadarComponent::StateFuncWait);
    ASSERT_GT(wait, 0);
    ASSERT_LT(wait, 20) << "the intro ends before the press";
    const int in_wait = StepUntil(&CStoryRadarComponent::StateFuncReward);
    ASSERT_GT(in_wait, 0) << r.what;
    if (r.pressed) {
      // Both counts start at 1, so their sum is the number of frames since Open. A press on frame
      // 20 must reach the reward by frame 24, which leaves no room for the 120 frames of the hold.
      EXPECT_LE(wait + in_wait, 20 + 4) << r.what;
    } else {
      // Without input the wait and the hold add up to 180 frames, with up to three more allowed
      // for the changes of state.
      EXPECT_GE(in_wait, 60 + 120) << r.what;
      EXPECT_LE(in_wait, 60 + 120 + 3) << r.what;
    }
    EXPECT_TRUE(Played(Voices(), 149)) << r.what;
    radar_.reset();
  }
}

TEST_F(StoryRadarTest, AReachedStepAnnouncesTheNextMission) {
  Start("1:B:1 1:S:'First' 2:B:2 2:S:'Second' 3:B:3", 0);
  // On entering this state the radar still shows the finished step: the old explanation stands and
  // the second stamp is hidden. The switch to index 1 must be complete by the close.
  ASSERT_GT(StepUntil(&CStoryRadarComponent::StateFuncNextStep), 0);
  EXPECT_FALSE(StampVisible("stamp_02_usr"));
  EXPECT_STREQ(radar_->GetExplanation().GetText(), "[sz:18]First");
  ASSERT_GT(StepUntil(&CStoryRadarComponent::StateFuncClose), 0);
  EXPECT_EQ(radar_->GetMissionIndex(), 1);
  EXPECT_EQ(radar_->GetCurrentSlot(), 1);
  EXPECT_TRUE(StampVisible("stamp_02_usr")) << "the next step's stamp comes in";
  EXPECT_STREQ(radar_->GetExplanation().GetText(), "[sz:18]Second") << "the next step's explanation";
  EXPECT_TRUE(Played(Voices(), 150));
  ASSERT_GT(RunToEnd().frames, 0);
}

// The chat the story data holds due plays first; the rewards follow it.
TEST_F(StoryRadarTest, APendingChatPlaysBeforeTheRewards) {
  // Start is not used here, because the pending chat has to be set before Refresh and the font set
  // is checked between Refresh and Open.
  ScriptButtons("");
  // Chat 1 waits 90 frames.
  const std::vector<std::string> kept = GetStoryScriptTable()->chats;
  // The empty entry 0 only moves the waiting script to number 1, the value given to pending_chat
  // below.
  GetStoryScriptTable()->chats = {"", "system\twait\tframe\t\"90\"\n"};
  ASSERT_TRUE(LoadRadarPackages());
  unlock_ = std::make_unique<CTotalResultUnlockWindow>();
  radar_ = std::make_unique<CStoryRadarComponent>(unlock_.get());
  ASSERT_TRUE(radar_->Create(50));
  StoryRadarProgress progress;
  progress.stage = 1;
  progress.pending_chat = 1;
  std::snprintf(progress.definition, sizeof progress.definition, "1:B:300");
  ASSERT_TRUE(radar_->Refresh(progress));
  FontSetHandle *fonts = radar_->GetSlotText(0).GetFontSet();
  ASSERT_NE(fonts, nullptr);
  EXPECT_GT(GetFontSetChipUsage(fonts), 0) << "the symbol characters are in the set before any text";
  radar_->Open();
  ASSERT_GT(StepUntil(&CStoryRadarComponent::StateFuncReward), 0);
  // The reward state has only just been entered, so one more frame is stepped before the chat is
  // expected to be playing.
  Step();
  EXPECT_FALSE(radar_->GetDrama()->IsIdleAndSettled()) << "the chat plays";
  EXPECT_EQ(radar_->TakeBlocks(true), 0) << "no reward before the chat ends";
  ASSERT_GT(StepUntil(&CStoryRadarComponent::StateFuncCurrency, 3000), 0);
  EXPECT_TRUE(radar_->GetDrama()->IsIdleAndSettled());
  EXPECT_EQ(radar_->TakeBlocks(true), 300);
  GetStoryScriptTable()->chats = kept;
}

TEST_F(StoryRadarTest, StagesItCannotShow) {
  ScriptButtons("");
  // Declared before the radars, the window is destroyed after them, so the pointer they receive
  // stays valid for their whole life.
  CTotalResultUnlockWindow unlock;
  {
    CStoryRadarComponent radar(&unlock);
    EXPECT_FALSE(radar.Create(50)) << "no package 107";
  }
  ASSERT_TRUE(LoadRadarPackages());
  CStoryRadarComponent radar(&unlock);
  ASSERT_TRUE(radar.Create(50));
  StoryRadarProgress none;
  EXPECT_FALSE(radar.Refresh(none)) << "stage 0";
  EXPECT_FALSE(radar.Refresh()) << "no story is current";
  StoryRadarProgress empty;
  empty.stage = 3;
  // A missing definition is not a failure: Refresh accepts the stage with an empty sheet, and the
  // radar can still be opened.
  EXPECT_TRUE(radar.Refresh(empty));
  EXPECT_EQ(radar.GetSheet().step_count, 0) << "a stage without a definition builds nothing";
  EXPECT_EQ(radar.GetSheetLayer(), nullptr);
  radar.Open();
  for (int frame = 0; frame < 2; ++frame) {
    radar.Update();
    radar.Draw();
    Frame();
  }
  EXPECT_FALSE(radar.IsActive()) << "nothing to show ends at once";
}

}  // namespace
}  // namespace story_radar_test
