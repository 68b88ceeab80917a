// The crew select in the test loop with a card-entry work object, the
// content's packages and the board's script: the lists it builds from the
// player's crews, the wheel and its delayed crew change, the styles, the
// sub-crew panel's slots and grid, and what a finished selection writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata-battle.h"
#include "gamehelper-crews.h"
#include "scene-crew-select.h"
#include "support/myroom-activity-fixture.h"

namespace {

using myroom_test::Press;
using myroom_test::Turn;

// In player items of this kind the id is the crew and the param its style.
constexpr int32_t kStyleItem = 9;

int32_t StyleOf(int32_t crew) { return GetPlayerItemGameData()->FindItem(kStyleItem, crew)->param; }

// Battle records of these crews, the party's members built from them.
void GiveBattleRecords(const std::vector<int32_t> &crews) {
  // The records must be allocated and filled before ReadAnswer builds the members from them. A
  // failed ASSERT leaves only this helper, not the calling test.
  CBattleMemberGameData *battle = GetBattleMemberGameData();
  ASSERT_TRUE(battle->AllocateCharacters(static_cast<int32_t>(crews.size())));
  for (size_t i = 0; i < crews.size(); ++i)
    battle->GetCharacter(static_cast<int32_t>(i))->Init(crews[i], kBattleTypeCrew, 0, 100, 10, 10, 0, nullptr);
  ASSERT_TRUE(battle->ReadAnswer(nullptr));
}

// The crew whose record the party slot is bound to; -1 for none.
int32_t PartyCrew(int32_t slot) {
  const BattleMember *member = GetBattleMemberGameData()->GetMember(0, slot);
  return member != nullptr ? member->id : -1;
}

// ---- the lists ----

class CrewListTest : public myroom_test::ActivityTest {};

TEST_F(CrewListTest, TheWheelListsOwnedMainCrewsFromTheHighestDownWithCrewZeroLast) {
  struct ListCase {
    const char *name;
    std::vector<int32_t> owned;
    std::vector<int32_t> listed;
  };
  // Crews 1..10 are main crews, 11..16 sub crews.
  for (const ListCase &c : {ListCase{"no crew", {}, {0}}, ListCase{"two main crews", {5, 1}, {5, 1, 0}},
                            ListCase{"a sub crew is not listed", {3, 12}, {3, 0}}}) {
    GetPlayerItemGameData()->Reset();
    for (int32_t crew : c.owned) OwnCrew(crew);
    EXPECT_EQ(BuildSelectableCrewList(), c.listed) << c.name;
  }
}

// Crew 0 takes one cell and the sub crews stand in rows of five with at least one filler after
// them. 17 candidates are 1 + 16 and fit the four rows of 21 cells; 21 are 1 + 20, which leaves no
// filler, so another row makes 26.
TEST_F(CrewListTest, TheSubCrewGridHoldsWholeRowsAndAtLeastTwentyOneCells) {
  EXPECT_EQ(BuildSubCrewCandidates(), std::vector<int32_t>{0}) << "no sub crew: crew 0 alone";
  struct CellCase {
    int32_t candidates, cells;
  };
  for (const CellCase &c : {CellCase{1, 21}, CellCase{15, 21}, CellCase{16, 21}, CellCase{17, 21}, CellCase{21, 26},
                            CellCase{16 + 5, 26}})
    EXPECT_EQ(GetSubCrewCellCount(c.candidates), c.cells) << c.candidates;
  // 5k sub crews (k >= 3) and crew 0: a whole row of fillers ends the grid.
  for (int32_t k : {3, 4, 6}) {
    const int32_t candidates = 5 * k + 1;
    EXPECT_EQ(GetSubCrewCellCount(candidates) - candidates, 5) << k;
  }
}

// The order in which the crews were gained does not matter: crew 0 comes first, then the higher
// rarity, then the lower id.
TEST_F(CrewListTest, SubCrewsAreOrderedByRarityAndTheCursorPassesOverOtherSlotsCrews) {
  // Rarity 2: crews 11 and 18; rarity 1: crews 15 and 16.
  for (int32_t crew : {15, 16, 18, 11}) OwnCrew(crew);
  const std::vector<int32_t> candidates = BuildSubCrewCandidates();
  ASSERT_EQ(candidates, (std::vector<int32_t>{0, 11, 18, 15, 16}));
  const int32_t count = static_cast<int32_t>(candidates.size());
  struct StepCase {
    const char *name;
    int32_t crews[kSubCrewSlots];
    int32_t edited, from, step, to;
  };
  // A step skips an index whose crew another slot holds: editing slot 2 from 0 passes crew 11 at
  // index 1 and lands on 2. Crew 0 is exempt. A start at the count, 5, acts like index 0, so a
  // step of 1 gives 1; FindSubCrewCandidate returns that place for a crew not owned.
  for (const StepCase &c : {
           StepCase{"crew 0 may stand in several slots", {0, 0, 0, 0}, 1, count - 1, 1, 0},
           StepCase{"another slot's crew is passed over", {0, candidates[1], 0, 0}, 2, 0, 1, 2},
           StepCase{"backwards too", {candidates[3], 0, 0, 0}, 1, 4, -1, 2},
           StepCase{"the slot's own crew is not another's", {0, candidates[1], 0, 0}, 1, 0, 1, 1},
           StepCase{"from past the end it wraps", {0, 0, 0, 0}, 0, count, 1, 1},
       })
    EXPECT_EQ(StepSubCrewCandidate(candidates, c.crews, c.edited, c.from, c.step), c.to) << c.name;
  EXPECT_EQ(FindSubCrewCandidate(candidates, 13), count) << "a crew not owned stands past the end";
  EXPECT_EQ(FindSubCrewCandidate(candidates, 500), 0) << "an id outside the crews counts as crew 0";
}

// Crew 1 has records at levels 0 and 2.
TEST_F(CrewListTest, AStoredStyleOfFourOrOneNotOwnedShowsAsTheBaseStyle) {
  OwnCrew(1, 0b101);
  struct StyleCase {
    int32_t stored, shown;
  };
  for (const StyleCase &c : {StyleCase{4, 0}, StyleCase{1, 0}, StyleCase{2, 2}, StyleCase{0, 0}}) {
    GetPlayerItemGameData()->SetItemParam(kStyleItem, 1, c.stored, false);
    CCharacterSelect::CCrewStyleTable table;
    table.Build({1, 0});
    EXPECT_EQ(table.Count(1), 2);
    EXPECT_EQ(table.Current(1), c.shown) << c.stored;
  }
  // The loop ended with style 0 stored, so Next starts there, passes style 1, which crew 1 lacks,
  // and reaches 2.
  CCharacterSelect::CCrewStyleTable table;
  table.Build({1, 0});
  table.Next(1);
  table.Save();
  EXPECT_EQ(StyleOf(1), 2);
  EXPECT_EQ(StyleOf(0), 0);
  // Only crew 0 is in the table now, yet saving it replaces the 7 stored for crew 1. Above, with
  // both listed, crew 1's own 2 stood.
  GetPlayerItemGameData()->SetItemParam(kStyleItem, 1, 7, false);
  table.Build({0});
  table.Save();
  EXPECT_EQ(StyleOf(1), 0) << "crew 0's style is also item 1's";
}

// ---- the component ----

class CrewSelectTest : public myroom_test::ActivityTest {
 protected:
  void TearDown() override {
    // The component was created over work_, so it goes first, while the fixture is still whole.
    component_.reset();
    ActivityTest::TearDown();
  }
  void Start(const std::string &board) {
    Boot(board);
    component_ = CCharacterSelectComponent::Create(&work_);
    ASSERT_NE(component_, nullptr);
    component_->Start();
  }
  void Frames(int count) {
    // One pass is one frame for the component, work_ and the loop together, so the counts here
    // line up with the frame numbers in the board script.
    for (int n = 0; n < count; ++n) {
      component_->Update();
      work_.Update();
      component_->Draw();
      work_.Draw();
      Frame();
    }
  }
  // Frames until the selection is done; -1 at the limit.
  int RunToDone(int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frames(1);
      if (component_->IsDone()) return frame;
    }
    return -1;
  }
  // Null once the selection is done, so the tests ask for it again after running frames instead of
  // holding the pointer.
  CCharacterSelect *View() const { return component_->GetView(); }

  std::unique_ptr<CCharacterSelectComponent> component_;
};

// With one listed crew the decision leaves the player's crew id alone, so 77 must survive, but it
// still sets the party's lead. For crew 0 that lead is the record of crew 1.
TEST_F(CrewSelectTest, APlayerWithoutCrewsGetsCrewZeroOnlyAndDecidingWritesNoCrewId) {
  SetPlayerCrewId(77);
  GiveBattleRecords({0, 1, 2});
  // Slot 3 is bound beforehand, so the crew 0 found there at the end must come from the start.
  ASSERT_TRUE(GetBattleMemberGameData()->SetPartySlot(0, 3, 2, 0));
  Start(Turn(30, 1, 532) + Press(120));
  Frames(2);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetCrewList(), std::vector<int32_t>{0});
  for (int32_t slot = 0; slot < kCrewWheelSlots; ++slot) EXPECT_EQ(View()->GetSlotCrew(slot), 0) << slot;
  Frames(40);
  EXPECT_EQ(View()->GetCursor(), 0) << "the wheel of one crew keeps its cursor";
  ASSERT_GT(RunToDone(200), 0);
  EXPECT_EQ(GetPlayerCrewId(), 77) << "one listed crew writes no crew id";
  EXPECT_EQ(PartyCrew(0), 1) << "crew 0 leads the party with the player's own record";
  EXPECT_EQ(PartyCrew(3), 0) << "the start put crew 0 in the other slots";
  EXPECT_EQ(component_->GetView(), nullptr) << "the view goes with the selection";
}

TEST_F(CrewSelectTest, AFinishedSelectionWritesTheCrewItsStylesTheSubCrewsAndTheBattleMember) {
  for (int32_t crew : {1, 2, 5}) OwnCrew(crew);
  OwnCrew(1, 0b101);
  OwnCrew(12);
  SetPlayerCrewId(1);
  GiveBattleRecords({0, 1, 2, 5});
  GetPlayerInfoRecord()->entered = 1;
  GetPlayerItemGameData()->SetItemParam(kStyleItem, 5, 3, false);
  // The wheel turns right once (to crew 0), the left knob is turned while
  // crew 0 has one style, BT-A opens slot 1, the knob puts crew 12 there,
  // BT-A closes it, and START decides once the change has settled.
  std::string board = Turn(20, 1, 532) + Turn(100, 1, 512) + Turn(190, 1, 492) + Press(260, 4) + Turn(280, 0, 532) +
                      Press(300, 4) + Press(400);
  // The last argument of Turn is a knob position, not a stride: 532, 512, 492 is one step right
  // and two left. In the list 5, 2, 1, 0 the cursor goes from 2 to 3, 2 and 1, which is crew 2.
  Start(board);
  Frames(2);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetCrewList(), (std::vector<int32_t>{5, 2, 1, 0}));
  EXPECT_EQ(View()->GetCursor(), 2) << "the player's crew";
  EXPECT_EQ(View()->GetSlotCrew(kCrewWheelCentre), 1);
  EXPECT_EQ(View()->GetSlotCrew(kCrewWheelCentre - 1), 0) << "the crews after the cursor stand left";
  // This reaches frame 252, after the last turn has settled and before BT-A at 260. The 60 frames
  // run below reach 312, after the panel's closing press at 300 and before START at 400.
  Frames(250);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetSelectedCrew(), 2) << "right, left, left";
  EXPECT_EQ(work_.changedCrew, 2);
  Frames(60);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetPanel()->GetSubCrew(0), 12);
  ASSERT_GT(RunToDone(300), 0);
  EXPECT_EQ(GetPlayerCrewId(), 2);
  EXPECT_EQ(PartyCrew(0), 2) << "the chosen crew leads the party";
  EXPECT_EQ(GetSubCrew(0), 12);
  for (int32_t slot = 1; slot < kSubCrewSlots; ++slot) EXPECT_EQ(GetSubCrew(slot), 0) << slot;
  EXPECT_EQ(StyleOf(5), 0) << "a style crew 5 does not own is stored as its base";
  EXPECT_EQ(StyleOf(1), 0);
  // The regular save carries the styles and the main parameters with the
  // crew (index 24) and the sub crews (25 to 28).
  const std::string saved = myroom_test::SaveDocument();
  ASSERT_FALSE(saved.empty());
  EXPECT_NE(saved.find(myroom_test::SavedItem(kStyleItem, 5, 0)), std::string::npos) << saved;
  // The match points into saved, so saved must be a named string that outlives it. A failed search
  // gives a size of 0, a successful one 2: the whole match and the list.
  const std::smatch params = [&saved] {
    std::smatch match;
    std::regex_search(saved, match,
                      std::regex("<type __type=\"s32\">2</type><id __type=\"s32\">1</id><param __type=\"s32\" "
                                 "__count=\"\\d+\">([^<]*)</param>"));
    return match;
  }();
  ASSERT_EQ(params.size(), 2u) << saved;
  std::vector<int32_t> values;
  std::istringstream numbers(params[1].str());
  for (int32_t value; numbers >> value;) values.push_back(value);
  // The padding keeps begin() + 29 within the list; the sub crews 12, 0, 0, 0 leave indices 26 to
  // 28 at zero, so the saved list may stop before them.
  values.resize(std::max<size_t>(values.size(), 29));  // the save ends the list at its last non-zero value
  EXPECT_EQ((std::vector<int32_t>(values.begin() + 24, values.begin() + 29)), (std::vector<int32_t>{2, 12, 0, 0, 0}));
  // The trace a booted run's input follows.
  EXPECT_EQ(myroom_test::TracedLines("CS."),
            (std::vector<std::string>{"CS.Start", "CS.Select", "CS.SubPanelOpen 0", "CS.SubPanelClose", "CS.Decide",
                                      "CS.Decided 2"}));
}

TEST_F(CrewSelectTest, QuickTurnsRestartTheDelayAndOnlyTheLastCrewReplacesTheNavigator) {
  for (int32_t crew : {1, 2, 3, 4}) OwnCrew(crew);
  Start(Turn(20, 1, 532) + Turn(35, 1, 552) + Turn(50, 1, 572));
  // Frame 70 is 50 after the first turn but only 20 after the last, and the check at 90 shows that
  // 40 are enough. A delay kept from the first turn would have run out by now.
  Frames(70);
  ASSERT_NE(View(), nullptr);
  EXPECT_GT(View()->GetChangeDelay(), 0) << "the delay started again at the last turn";
  EXPECT_EQ(work_.changedCrew, -1) << "no crew changed in between";
  Frames(20);
  EXPECT_EQ(work_.changedCrew, View()->GetSelectedCrew());
  EXPECT_EQ(View()->GetCoolDown() >= 0, true);
}

// START in the slide, the change delay or the cool-down is ignored; the
// countdown still decides.
TEST_F(CrewSelectTest, StartIsIgnoredWhileAChangeIsPendingButTheCountdownDecides) {
  for (int32_t crew : {1, 2}) OwnCrew(crew);
  // The presses come 4, 20 and 45 frames after the turn to meet the waits one after another, and
  // the check at frame 80 follows them all.
  const int turn = 20;
  Start(Turn(turn, 1, 532) + Press(turn + 4) + Press(turn + 20) + Press(turn + 45));
  Frames(turn + 60);
  EXPECT_FALSE(component_->IsDone()) << "every START fell in a slide, a delay or a cool-down";
  // The script holds no further START, so only the countdown can end the selection.
  work_.frame.StartTimer(1);
  ASSERT_GT(RunToDone(400), 0) << "the countdown decides";
}

TEST_F(CrewSelectTest, ACountdownWithTheSubCrewPanelOpenClosesItAndDecidesLater) {
  Start(Press(20, 4));
  Frames(30);
  ASSERT_NE(View(), nullptr);
  ASSERT_TRUE(View()->IsSubPanelOpen());
  work_.frame.StartTimer(1);
  bool closed = false;
  int frames = 0;
  // Frames run one at a time to catch the panel shut before the decision. The view is null once
  // the selection is done, so this has to be noted while it still runs.
  for (; frames < 400 && !component_->IsDone(); ++frames) {
    Frames(1);
    if (!component_->IsDone() && View() != nullptr && !View()->IsSubPanelOpen()) closed = true;
  }
  EXPECT_TRUE(closed) << "the panel closed before the decision";
  EXPECT_TRUE(component_->IsDone());
}

TEST_F(CrewSelectTest, TheEditedSlotsButtonClosesThePanelAndAnotherSlotsSwitchesIt) {
  OwnCrew(11);
  SetSubCrew(2, 13);  // a sub crew the player does not own
  // Button 4 opens slot 0, 5 switches to slot 1 and 5 again closes the panel; each check comes ten
  // frames after its press. START at 100 then decides.
  Start(Press(20, 4) + Press(40, 5) + Press(60, 5) + Press(100));
  struct Expect {
    int at;
    bool open;
    int32_t edited;
  };
  int frame = 0;
  for (const Expect &e : {Expect{30, true, 0}, Expect{50, true, 1}, Expect{70, false, -1}}) {
    Frames(e.at - frame);
    frame = e.at;
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->IsSubPanelOpen(), e.open) << e.at;
    EXPECT_EQ(View()->GetPanel()->GetEditedSlot(), e.edited) << e.at;
  }
  EXPECT_EQ(View()->GetPanel()->GetIcons().size(), 21u);
  ASSERT_GT(RunToDone(300), 0);
  EXPECT_EQ(GetSubCrew(2), 13) << "an unowned sub crew keeps its slot until edited";
}

TEST_F(CrewSelectTest, DrawBeforeTheStartAndAfterTheSelectionHasNoView) {
  // The fixture's Start is not used, as it would also start the component. An unstarted component
  // counts as done, so IsDone alone does not tell that a selection has run.
  Boot(Press(40));
  component_ = CCharacterSelectComponent::Create(&work_);
  ASSERT_NE(component_, nullptr);
  component_->Draw();
  EXPECT_TRUE(component_->IsDone());
  EXPECT_EQ(component_->GetView(), nullptr);
  EXPECT_EQ(CCharacterSelectComponent::Create(nullptr), nullptr);
}

}  // namespace
