// The payment plates and the mode panels on the 2D engine's recording
// device over the content's manifests, the credit library configured in a
// folder of the test: where the cursors go, what a decision or a cancel
// hands back, and which panels a player can reach.
#include <string>

#include "entry-coin-consume.h"
#include "entry-mode-select.h"
#include "gamehelper-pcb-events.h"
#include "network-entry.h"
#include "tl2d-guide-text.h"
#include "support/entry-credit.h"
#include "support/entry-fixture.h"
#include "wbq.h"

namespace {

using CoinConsumeComponents::CPaymentSelectComponent;
constexpr int32_t kPriority = 35;
constexpr int32_t kModePackage = 54;

// The plates open over a panel layer that belongs to host_, so a test needs both. Three coins are
// put in beforehand, which is enough for the plates the tests decide on.
class PaymentSelectTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ASSERT_TRUE(LoadEntryPackages());
    entry_test::StartEntryCredit("wbq-select", {}, 3);
    const GraphicUtility::LayerDefinition panel = {kModePackage, "panel1", 4, 1, true};
    ASSERT_TRUE(host_.Create(&panel, 1, kPriority));
    ASSERT_TRUE(select_.Create(kPriority));
  }
  void TearDown() override {
    // Released before the host, whose layer the plates were opened over.
    select_.Release();
    host_.Release();
    wbq_term();
    EntryTest::TearDown();
  }
  TL2D::CLayer *Host() const { return host_.GetLayer(0); }
  // Opens over the panel in its decide loop, and runs until selecting.
  void OpenSelecting(const PaymentAvailability &offered) {
    // The plates wait for the panel to reach this loop, so it is started by hand; otherwise the
    // run below would not get to selecting.
    CardEntryComponent::PlayRootFrom(Host(), "decide_loop");
    select_.Open(Host(), 0, offered);
    ASSERT_GT(RunUntil(&select_, [&] { return select_.IsSelecting(); }), 0);
  }
  // One frame with the input, then until the cursor rests.
  void Step(int32_t direction, bool start = false, bool fxPair = false, bool timeUp = false) {
    select_.SetInput(direction, start, fxPair, timeUp);
    Run(&select_, 1);
    // A glide has to end within 20 frames. Waiting for it matters because START is ignored while
    // the cursor moves.
    ASSERT_GT(RunUntil(&select_, [&] { return !select_.IsGliding(); }, 20), 0);
  }
  int32_t Decide() {
    // Takes whatever the cursor stands on. The result is the kind of the plate, or 0 for the back
    // position.
    select_.SetInput(0, true, false, false);
    Run(&select_, 1);
    EXPECT_GT(RunUntil(&select_, [&] { return select_.IsClosed(); }), 0);
    return select_.GetChosenKind();
  }

  GraphicUtility::CLayerSet host_;
  CPaymentSelectComponent select_;
};

TEST_F(PaymentSelectTest, OneTypeGetsTheCursorOnceThePanelReachedItsDecideLoop) {
  CardEntryComponent::PlayRootFrom(Host(), "in");
  // A zero in the list offers no plate, so this opens with a single one, of kind 1.
  select_.Open(Host(), 0, {{1, 0, 0, 0}});
  // The panel is still playing its "in", so the cursor has not been placed and reads -1.
  Run(&select_, 5);
  EXPECT_FALSE(select_.IsSelecting());
  EXPECT_EQ(select_.GetCursor(), -1);
  CardEntryComponent::PlayRootFrom(Host(), "decide_loop");
  ASSERT_GT(RunUntil(&select_, [&] { return select_.IsSelecting(); }), 0);
  EXPECT_EQ(select_.GetCursor(), 0);
  EXPECT_EQ(select_.GetPlateCount(), 1);
  // With one plate the ring has two places, the plate and the back position, so two turns come
  // round to the start.
  Step(+1);
  EXPECT_EQ(select_.GetCursor(), CoinConsumeComponents::kPaymentBackPosition);
  Step(+1);
  EXPECT_EQ(select_.GetCursor(), 0);
}

TEST_F(PaymentSelectTest, ThreeTypesRingThroughTheBackPosition) {
  OpenSelecting({{1, 4, 8, 0}});
  // With several plates none is chosen beforehand, unlike the case of a single type above.
  EXPECT_EQ(select_.GetCursor(), -1);
  Step(-1);
  EXPECT_EQ(select_.GetCursor(), 0) << "a knob before any cursor puts it on the first plate";
  // Position 4 is the way back. The fourth type is not offered, so the cursor goes from 2 to 4
  // without stopping at 3, and from 4 round to 0.
  const struct {
    int32_t direction, cursor;
  } steps[] = {{+1, 1}, {+1, 2}, {+1, 4}, {+1, 0}, {-1, 4}, {-1, 2}};
  for (const auto &step : steps) {
    Step(step.direction);
    EXPECT_EQ(select_.GetCursor(), step.cursor) << step.direction;
  }
}

TEST_F(PaymentSelectTest, StartWhileTheCursorGlidesIsIgnored) {
  OpenSelecting({{1, 4, 0, 0}});
  // The first turn just places the cursor on plate 0; the one after it starts the glide to plate 1
  // that the test needs.
  Step(+1);
  select_.SetInput(+1, false, false, false);
  Run(&select_, 1);
  ASSERT_TRUE(select_.IsGliding());
  select_.SetInput(0, true, false, false);
  Run(&select_, 1);
  // The START was dropped and not kept for later: the selection is still open and the cursor stays
  // on its target, plate 1.
  EXPECT_TRUE(select_.IsSelecting());
  EXPECT_EQ(select_.GetCursor(), 1);
}

TEST_F(PaymentSelectTest, TheBackPositionAndEveryCancelHandBackNothing) {
  OpenSelecting({{1, 4, 0, 0}});
  // The first turn lands on plate 0 whatever its direction, and the second goes back from there
  // round the ring.
  Step(-1);
  Step(-1);
  ASSERT_EQ(select_.GetCursor(), CoinConsumeComponents::kPaymentBackPosition);
  // The way back costs nothing, so it counts as payable and START on it is not met with the
  // buzzer.
  EXPECT_TRUE(select_.IsChoicePayable());
  EXPECT_EQ(Decide(), 0);

  // Leaves a chosen kind of 1 behind, so the zeros checked in the loop show that a cancel clears
  // the earlier choice.
  OpenSelecting({{1, 0, 0, 0}});
  EXPECT_EQ(Decide(), 1);
  // A cancel after that decision: time-up and the FX pair.
  for (bool timeUp : {true, false}) {
    OpenSelecting({{1, 0, 0, 0}});
    // One of the two cancels is sent in each round: time-up first, then the FX pair.
    select_.SetInput(0, false, !timeUp, timeUp);
    Run(&select_, 1);
    ASSERT_GT(RunUntil(&select_, [&] { return select_.IsClosed(); }), 0);
    EXPECT_EQ(select_.GetChosenKind(), 0) << timeUp;
  }
}

// The screens after the payment do not show its plates: a chosen plate
// and a cancel alike hide them once their "out" has played, and the next
// opening shows them again.
TEST_F(PaymentSelectTest, ThePlatesAndTheirCursorAreHiddenOnceTheirOutHasPlayed) {
  for (bool decided : {true, false}) {
    OpenSelecting({{1, 0, 0, 0}});
    ASSERT_TRUE(select_.GetPlatesLayer()->IsVisible());
    // START in the first round and the FX pair in the second, so both ways of closing are checked.
    select_.SetInput(0, decided, !decided, false);
    Run(&select_, 1);
    // Closed comes before the plates are gone: the choice can be read while their "out" still
    // plays, and they are hidden within the 30 frames that follow.
    ASSERT_GT(RunUntil(&select_, [&] { return select_.IsClosed(); }), 0);
    EXPECT_TRUE(select_.GetPlatesLayer()->IsVisible()) << "their out has yet to play";
    EXPECT_GT(RunUntil(&select_, [&] { return !select_.GetPlatesLayer()->IsVisible(); }, 30), 0) << decided;
    EXPECT_FALSE(select_.GetCursorLayer()->IsVisible()) << decided;
  }
}

TEST_F(PaymentSelectTest, APlateTheCreditsDoNotCoverIsRefusedWithTheBuzzer) {
  int shortfall = 0;
  // Spends plays until the next one shows a shortfall, so the test holds whatever a play costs and
  // however many coins were put in.
  while (wbq_credit_confirm(kCreditKindPlay, 1, &shortfall) == 0 && shortfall == 0) {
    ASSERT_EQ(wbq_credit_consume(kCreditKindPlay, 0, 0), WBQ_OK);
  }
  OpenSelecting({{1, 0, 0, 0}});
  select_.SetInput(0, true, false, false);
  Run(&select_, 3);
  EXPECT_TRUE(select_.IsSelecting());
  EXPECT_EQ(Voices().back(), 3);
  // Lets the refusal pass before the cancel is sent.
  Run(&select_, 60);
  select_.SetInput(0, false, true, false);
  Run(&select_, 1);
  ASSERT_GT(RunUntil(&select_, [&] { return select_.IsClosed(); }), 0);
  EXPECT_EQ(select_.GetChosenKind(), 0);
}

TEST_F(PaymentSelectTest, ThePlatesShowTheirPrices) {
  OpenSelecting({{1, 0, 0, 0}});
  Run(&select_, 2);
  const std::string price = select_.GetPriceText(0).GetText();
  // Looks for the amount of 1 together with the tags around it, and leaves the rest of the text
  // open.
  EXPECT_NE(price.find("[f:0][sz:65][c:ffffff]1[f:8]"), std::string::npos) << price;
  EXPECT_NE(std::string(select_.GetTitleText(0).GetText()).find("LIGHT START"), std::string::npos);
}

TEST(CommittedPlayTest, EachTypeReportsTheEventOfItsCreditTwin) {
  const struct {
    // Types come in pairs that share an event and a play kind, and the kind is (type - 1) / 2
    // without the remainder: types 5 and 6 both give 2.
    int32_t type;
    uint32_t event;
    int32_t playKind;
  } cases[] = {{1, kPcbEventLightGame, 0},    {2, kPcbEventLightGame, 0},    {3, kPcbEventStandardGame, 1},
               {4, kPcbEventStandardGame, 1}, {5, kPcbEventBlasterGame, 2},  {6, kPcbEventBlasterGame, 2},
               {7, kPcbEventParadiseGame, 3}, {8, kPcbEventParadiseGame, 3}};
  for (const auto &c : cases) {
    const CommittedPlayEvent committed = GetCommittedPlayEvent(c.type);
    EXPECT_EQ(committed.event, c.event) << c.type;
    EXPECT_EQ(committed.playKind, c.playKind) << c.type;
  }
}

// Adds the mode panels to the payment fixture, and with them its loaded packages and started
// credit library. They are created after the base is set up and released before it is torn down.
class ModePanelsTest : public PaymentSelectTest {
 protected:
  void SetUp() override {
    PaymentSelectTest::SetUp();
    ASSERT_TRUE(modes_.Create(kPriority));
  }
  void TearDown() override {
    modes_.Release();
    PaymentSelectTest::TearDown();
  }
  void OpenModes() {
    modes_.Open();
    ASSERT_GT(RunUntil(&modes_, [&] { return modes_.IsSelecting(); }), 0);
    // Selecting can begin while the cursor is still on its way, and START decides nothing then, so
    // the helper waits for both.
    ASSERT_GT(RunUntil(&modes_, [&] { return !modes_.IsCursorMoving(); }, 30), 0);
  }
  void Turn(int32_t direction) {
    // Sends the turn in a single frame and then waits for the cursor to rest, so that one call is
    // one move.
    modes_.SetInput(direction, false, false);
    Run(&modes_, 1);
    ASSERT_GT(RunUntil(&modes_, [&] { return !modes_.IsCursorMoving(); }, 30), 0);
  }

  CModeSelectComponent modes_;
};

TEST_F(ModePanelsTest, WithoutTheirFeaturesOnlyTheFirstTwoPanelsAreReached) {
  OpenModes();
  for (int32_t panel : {2, 3, 4}) EXPECT_EQ(modes_.GetAvailability(panel), kModeNotSelectable) << panel;
  EXPECT_EQ(modes_.GetNoteText(2).GetText(), std::string(GraphicUtility::GetGuideText(9, 0)));
  // Starting from panel 0, the turn after panel 1 goes round to 0 and passes over panels 2 to 4,
  // which cannot be chosen.
  const int32_t visits[] = {1, 0, 1, 0};
  for (int32_t cursor : visits) {
    Turn(+1);
    EXPECT_EQ(modes_.GetCursor(), cursor);
  }
  Turn(-1);
  EXPECT_EQ(modes_.GetCursor(), 1) << "from the first panel back to the last reachable";
}

// START while the cursor travels decides nothing; a knob while it travels
// moves it on, as the selecting rule says (no second move is refused).
TEST_F(ModePanelsTest, WhileTheCursorTravelsStartDecidesNothingAndAKnobMovesItOn) {
  OpenModes();
  modes_.SetInput(+1, false, false);
  Run(&modes_, 1);
  ASSERT_TRUE(modes_.IsCursorMoving());
  modes_.SetInput(0, true, false);
  Run(&modes_, 1);
  EXPECT_TRUE(modes_.IsSelecting()) << "no decision while travelling";
  // The cursor reads as its target from the moment it sets off, so it is already 1 while it still
  // travels.
  EXPECT_EQ(modes_.GetCursor(), 1);
  ASSERT_TRUE(modes_.IsCursorMoving());
  modes_.SetInput(+1, false, false);
  Run(&modes_, 1);
  EXPECT_TRUE(modes_.IsCursorMoving());
  EXPECT_EQ(modes_.GetCursor(), 0) << "the knob moved the travelling cursor on, round to the first panel";
  ASSERT_GT(RunUntil(&modes_, [&] { return !modes_.IsCursorMoving(); }, 30), 0);
  // The same START that was ignored on the way is taken once the cursor rests, and panel 0 gives
  // the free mode.
  modes_.SetInput(0, true, false);
  Run(&modes_, 1);
  ASSERT_GT(RunUntil(&modes_, [&] { return modes_.IsDone(); }), 0);
  EXPECT_EQ(modes_.GetChosenPlayMode(), kPlayModeFree);
}

TEST_F(ModePanelsTest, TimeUpHandsBackNoModeAndSendsTheCursorOut) {
  OpenModes();
  modes_.SetInput(0, false, true);
  Run(&modes_, 1);
  ASSERT_GT(RunUntil(&modes_, [&] { return modes_.IsDone(); }), 0);
  // The value 7 stands for no mode chosen.
  EXPECT_EQ(modes_.GetChosenPlayMode(), 7);
  // The cursor's "out" is still to play when the selection is done, so it gets a few more frames
  // before its label is checked.
  Run(&modes_, 12);
  EXPECT_TRUE(CardEntryComponent::IsRootPastLabel(modes_.GetCursorLayer(), "out"));
}

}  // namespace
