// The printed-card slots: queueing with and without a free slot, mask
// numbers and forced finishes, the print order, failures and their
// reports, release rules and the play-scene hold.
#include "gamedata-manager.h"
#include "print/print-fixture.h"

namespace gamedata_test {
namespace {

// These tests queue cards into the slots, ask for prints by kind and step the game frame by frame,
// playing the printer and the server themselves. A slot's state moves on in a frame, not in the
// request, so most checks follow a call to Frames. The card list is set up first because queueing
// refers to cards by their id; 754, 755 and 757 are those with a forced finish.
class CardSlotsTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    Cards({{0, 0}, {1, 0}, {2, 0}, {5, 0}, {754, 0}, {755, 0}, {757, 0}});
  }
};

TEST_F(CardSlotsTest, A33rdCardTakesOnlyASlotWhoseCardIsDone) {
  PrintOptions options{};
  options.option_int[0] = 77;
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i)
    ASSERT_TRUE(AddRealGeneratorCard(1, 0, 40, 3, &options, 9, 1, 0, 0.75f));
  EXPECT_FALSE(AddRealGeneratorCard(2, 1, 40, 3, &options, 9, 1, 0, 0.75f));
  // With every slot queued the extra card is refused; marking slot 7 as printed is what makes it
  // available again.
  SetRealGeneratorSlotState(Slot(7), kSlotPrinted);
  ASSERT_TRUE(AddRealGeneratorCard(2, 1, 40, 3, &options, 9, 1, 0, 0.75f));
  RealGeneratorSlot *taken = Slot(7);
  EXPECT_EQ(taken->card->id, 2);
  EXPECT_EQ(taken->state, kSlotQueued);
  // Nothing of the old card may remain in a slot taken over. The new card is of kind 1, for which
  // the power, parent and options passed in are dropped; slot 6 of kind 0 was given the same ones
  // and keeps them.
  EXPECT_EQ(taken->generator_power, 0);
  EXPECT_EQ(taken->reprint_parent_id, 0);
  EXPECT_EQ(taken->options.option_int[0], 0);
  EXPECT_EQ(taken->release_rule, 1);
  EXPECT_EQ(Slot(6)->options.option_int[0], 77);  // a reprint keeps its options
  EXPECT_EQ(CountRealGeneratorCardsOfKinds(kRealGeneratorAnyState), 32);
  EXPECT_EQ(CountRealGeneratorCardsOfKinds(kSlotQueued), 32);
  EXPECT_EQ(CountRealGeneratorCardsAnyKind(1), 1);
}

// The mask follows the type asked for, not the one printed: card 755 with type 9 prints as 6 and
// takes mask 2, while card 754 with type 2 also prints as 6 but gets -1, meaning no mask. Card 755
// with type 0 keeps 0, so the forced finish needs an overcoat to replace.
TEST_F(CardSlotsTest, OvercoatsTakeTheSmallestFreeMaskAndSomeCardsForceTheirFinish) {
  struct {
    int32_t card, type;
    int32_t printed_type, mask;
  } rows[] = {
      {1, 9, 9, 0}, {1, 9, 9, 1}, {1, 3, 3, -1}, {755, 9, 6, 2}, {755, 0, 0, -1}, {757, 12, 1, 3}, {754, 2, 6, -1},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    ASSERT_TRUE(AddRealGeneratorCard(rows[i].card, 0, 0, 0, nullptr, 0, 0, rows[i].type, 0.5f));
    EXPECT_EQ(Slot((int32_t)i)->print_image.overcoat_type, rows[i].printed_type) << i;
    EXPECT_EQ(Slot((int32_t)i)->print_image.mask_number, rows[i].mask) << i;
  }
  // A freed mask number is taken again first.
  SetRealGeneratorSlotState(Slot(0), kSlotAbandoned);
  ASSERT_TRUE(AddRealGeneratorCard(1, 0, 0, 0, nullptr, 0, 0, 10, 0.5f));
  // Masks 0 to 3 were in use and abandoning slot 0 gave up number 0. The new card goes to the
  // unused slot 7, yet still takes that lowest number and not 4.
  EXPECT_EQ(Slot(7)->print_image.mask_number, 0);
}

TEST_F(CardSlotsTest, PrintsOneCardAtATimeChangeCardsFirst) {
  ASSERT_TRUE(AddRealGeneratorCard(1, 2, 0, 0, nullptr, 0, 0, 0, 0.75f));
  ASSERT_TRUE(AddRealGeneratorTestCard(2, nullptr, 0, 0, 0.75f));
  ASSERT_TRUE(AddRealGeneratorChangeCard());
  EXPECT_FALSE(AddRealGeneratorChangeCard());
  // Requests go by kind: 2 is the player card, 3 the test card and 4 the change card. The change
  // card was queued and requested last but prints first; the others follow in slot order, each
  // once the one before has finished.
  RequestRealGeneratorPrint(2);
  RequestRealGeneratorPrint(3);
  RequestRealGeneratorPrint(4);
  Frames(1);
  EXPECT_EQ(Slot(2)->state, kSlotPrinting);
  EXPECT_EQ(Slot(0)->state, kSlotQueued);
  EXPECT_EQ(Events(kPcbEventPrintChange), 1);
  OnRealGeneratorPrintFinished(Slot(2)->printer_job_id, false, 0);
  Frames(1);
  EXPECT_EQ(Slot(0)->state, kSlotPrinting);
  EXPECT_EQ(Slot(1)->state, kSlotQueued);
  EXPECT_EQ(Events(kPcbEventPrint), 1);
  // The printer's result stays with the slot, and a result other than 0 does not hold up the next
  // card.
  OnRealGeneratorPrintFinished(Slot(0)->printer_job_id, false, 104);
  EXPECT_EQ(Slot(0)->printer_result, 104);
  Frames(1);
  EXPECT_EQ(Slot(1)->state, kSlotPrinting);
  EXPECT_EQ(Events(kPcbEventPrintTest), 1);
  // Change and test cards count in the history too, and the third is counted while it is still
  // printing.
  EXPECT_EQ(Data()->GetCabinetHistory()->total_count, 3);
  OnRealGeneratorPrintFinished(999, true, 1);  // no such job: nothing
  EXPECT_EQ(Slot(1)->state, kSlotPrinting);
}

// The scenes queue their cards, render the faces of the kind and ask for
// its print; other kinds wait for their own request.
TEST_F(CardSlotsTest, ScenesRenderAndRequestTheirKindOnly) {
  ASSERT_TRUE(AddRealGeneratorCard(1, 5, 0, 0, nullptr, 0, 0, 0, 0.75f));
  ASSERT_TRUE(AddRealGeneratorCard(2, 0, 0, 0, nullptr, 0, 0, 0, 0.75f));
  // Preparing kind 5 moves only its own slot off render stage 1. Marking the kind as seen
  // afterwards is what asks for the print.
  ResetRealGeneratorSlotsOf(5);
  EXPECT_NE(Slot(0)->render_stage, 1);
  EXPECT_EQ(Slot(1)->render_stage, 1);
  MarkRealGeneratorSeen(5);
  Frames(1);
  EXPECT_EQ(Slot(0)->state, kSlotPrinting);
  EXPECT_EQ(Slot(1)->state, kSlotQueued);
  // Kinds outside 0..5 ask for the nearest one.
  OnRealGeneratorPrintFinished(Slot(0)->printer_job_id, false, 0);
  MarkRealGeneratorSeen(-3);
  Frames(1);
  EXPECT_EQ(Slot(1)->state, kSlotPrinting);
}

TEST_F(CardSlotsTest, AFailedChangeCardIsPrintedAgainWithANewJob) {
  ASSERT_TRUE(AddRealGeneratorChangeCard());
  RequestRealGeneratorPrint(4);
  Frames(1);
  int32_t first_job = Slot(0)->printer_job_id;
  ASSERT_EQ(Slot(0)->state, kSlotPrinting);
  // The time goes past the limit for a job in one jump, and the frame that follows adds none of
  // its own.
  now_ += 60001;
  Frames(1, 0);
  EXPECT_EQ(Slot(0)->state, kSlotQueued);
  EXPECT_EQ(Slot(0)->shown_state, kSlotFailed);
  EXPECT_EQ(Events(kPcbEventPrintError), 1);
  // It waits for the next change request, not failing again on its own.
  Frames(4000, 16);
  // 4000 frames of 16 ms are 64000 ms, longer than the wait that made the job fail above, so a
  // limit still running would have reported a second error.
  EXPECT_EQ(Slot(0)->state, kSlotQueued);
  EXPECT_EQ(Events(kPcbEventPrintError), 1);
  // A finish is matched by its job number. The slot is waiting for a new job by now, so the old
  // number must not mark it as printed.
  OnRealGeneratorPrintFinished(first_job, false, 0);  // the old job ends late
  EXPECT_EQ(Slot(0)->state, kSlotQueued);
  RequestRealGeneratorPrint(4);
  Frames(1);
  EXPECT_EQ(Slot(0)->state, kSlotPrinting);
  EXPECT_NE(Slot(0)->printer_job_id, first_job);
}

TEST_F(CardSlotsTest, AFailedPlayerCardOfKind5WaitsForTheRequeue) {
  ASSERT_TRUE(AddRealGeneratorCard(1, 5, 0, 0, nullptr, 0, 0, 0, 0.75f));
  EXPECT_EQ(Slot(0)->release_rule, 0);
  RequestRealGeneratorPrint(5);
  // The refused job fails the card in the same frame, without any time limit. Unlike a change card
  // it stays failed, even after the printer takes jobs again, until the requeue call, which also
  // renews the print request.
  refuse_jobs_ = true;
  Frames(1);
  EXPECT_EQ(Slot(0)->state, kSlotFailed);
  refuse_jobs_ = false;
  Frames(400);
  EXPECT_EQ(Slot(0)->state, kSlotFailed);
  EXPECT_EQ(Events(kPcbEventPrintError), 1);
  RequeueFailedRealGeneratorPrints();
  Frames(1);
  EXPECT_EQ(Slot(0)->state, kSlotPrinting);
}

TEST_F(CardSlotsTest, WithoutARendererTheCardFailsAndIsNeverPrinted) {
  // The table has a print hook but no hook for the faces. The empty mask list at the end shows
  // that the card failed before the print hook was called.
  static const RealGeneratorHooks no_face = {Print, nullptr, nullptr, RecordEvent,
                                             [] { return now_; }};
  SetRealGeneratorHooks(&no_face);
  ASSERT_TRUE(AddRealGeneratorCard(1, 0, 0, 0, nullptr, 0, 0, 0, 0.75f));
  RequestRealGeneratorPrint(0);
  Frames(1);
  EXPECT_EQ(Slot(0)->state, kSlotFailed);
  EXPECT_TRUE(printed_masks_.empty());
}

TEST_F(CardSlotsTest, ReleaseRulesFreeDoneSlotsOnceTheirStateIsShown) {
  ASSERT_TRUE(AddRealGeneratorCard(1, 0, 0, 0, nullptr, 0, 0, 0, 0.75f));  // rule 1
  ASSERT_TRUE(AddRealGeneratorCard(1, 5, 0, 0, nullptr, 0, 0, 0, 0.75f));  // rule 0
  SetRealGeneratorSlotState(Slot(0), kSlotPrinted);
  SetRealGeneratorSlotState(Slot(1), kSlotPrinted);
  // A printed card under rule 1 is kept for about five seconds: still there after 4900 ms, gone
  // after 5100. Kind -1 marks the slot as free. Rule 0 has no such limit and keeps its card
  // through the 100 seconds that follow.
  Frames(1, 4900);
  EXPECT_EQ(Slot(0)->kind, 0);
  Frames(1, 200);
  EXPECT_EQ(Slot(0)->kind, -1);
  EXPECT_EQ(Slot(1)->kind, 5);
  Frames(10, 10000);
  EXPECT_EQ(Slot(1)->kind, 5);
  // A reset gives player cards rule 2, under which a printed card goes.
  Data()->Reset();
  EXPECT_EQ(Slot(1)->release_rule, 2);
  // No time is added here. The card has waited long enough already, so the change of rule alone
  // lets it go.
  Frames(1, 0);
  EXPECT_EQ(Slot(1)->kind, -1);
}

TEST_F(CardSlotsTest, TheStageHoldDelaysPrintsAndFailureReports) {
  ASSERT_TRUE(AddRealGeneratorCard(1, 0, 0, 0, nullptr, 0, 0, 0, 0.75f));
  ASSERT_TRUE(AddRealGeneratorCard(2, 0, 0, 0, nullptr, 0, 0, 0, 0.75f));
  SetRealGeneratorSlotState(Slot(1), kSlotFailed);
  RequestRealGeneratorPrint(0);
  // Stage 9001 sets no hold, while stage 12 holds for 10800 frames. Both the waiting print and the
  // report of the failed card come in the frame after those.
  HoldRealGeneratorPrintsForStage(9001);
  EXPECT_EQ(*Data()->DelayFrames(), 0);
  HoldRealGeneratorPrintsForStage(12);
  Frames(10800);
  EXPECT_EQ(Slot(0)->state, kSlotQueued);
  EXPECT_EQ(Events(kPcbEventPrintError), 0);
  Frames(1);
  EXPECT_EQ(Slot(0)->state, kSlotPrinting);
  EXPECT_EQ(Events(kPcbEventPrintError), 1);
  ReleaseRealGeneratorPrintHold();
  EXPECT_EQ(*Data()->DelayFrames(), 0);
}

TEST_F(CardSlotsTest, StateChangesAreReportedAndTheAnswerGivesPrintIds) {
  PrintOptions options{};
  std::snprintf(options.option_str[0], sizeof options.option_str[0], "NAME");
  ASSERT_TRUE(AddRealGeneratorCard(5, 0, 12, 0, &options, 3, 1, 9, 2.5f));
  // Queueing the card starts a report to the server at once, and one request runs at a time.
  EXPECT_EQ(print_state_, kRequestRunning);
  // A change while the request runs is not sent again, but counts as
  // reported; the body goes out with the slot as it then is.
  SetRealGeneratorSlotState(Slot(0), kSlotPrinting);
  EXPECT_EQ(Slot(0)->last_reported_state, kSlotPrinting);
  AnswerPrint("<genesis_card_print><genesis_card><index __type=\"s32\">0</index>"
              "<print_id __type=\"s32\">4711</print_id></genesis_card>"
              "<genesis_card><index __type=\"s32\">31</index><print_id __type=\"s32\">9</print_id>"
              "</genesis_card></genesis_card_print>");
  const std::string &body = print_body_;
  EXPECT_NE(body.find("<card_id __type=\"s32\">5</card_id>"), std::string::npos) << body;
  // The status is 2, the printing state set after the request began, so the body is built when it
  // is sent. The overcoat parameter 2.5 goes out as the whole number 2.
  EXPECT_NE(body.find("<status __type=\"s32\">2</status>"), std::string::npos);
  EXPECT_NE(body.find("<option_str_0 __type=\"str\">NAME</option_str_0>"), std::string::npos);
  EXPECT_NE(body.find("<oc_type __type=\"s32\">9</oc_type>"), std::string::npos);
  EXPECT_NE(body.find("<oc_param __type=\"s32\">2</oc_param>"), std::string::npos);
  EXPECT_NE(body.find("<generator_power __type=\"s32\">12</generator_power>"), std::string::npos);
  // The answer names slots by index, and its print id is stored only in a slot that is in use.
  EXPECT_EQ(Slot(0)->print_id, 4711);
  EXPECT_EQ(Slot(0)->shown_state, kSlotPrinting);
  EXPECT_EQ(Slot(31)->print_id, 0);  // a slot in state 0 is not named
}

// What the faces share is made when the first slot is and goes with the
// last: a second set of slots beside the game data's changes nothing.
TEST_F(CardSlotsTest, TheSlotLifeHooksRunOnTheFirstAndTheLastSlot) {
  static int32_t created = 0, destroyed = 0;
  // The counters are static so that the capture-free hooks can reach them, and are cleared here
  // because they would keep their values if the test ran again in the same process.
  created = destroyed = 0;
  static const RealGeneratorSlotLifeHooks hooks = {[] { ++created; }, [] { ++destroyed; }};
  SetRealGeneratorSlotLifeHooks(&hooks);
  { CRealGeneratorGameData beside; }
  // The extra set of slots was made and destroyed while the game data's own still existed, so it
  // was neither first nor last.
  EXPECT_EQ(created + destroyed, 0);
  DestroyAllGameData();
  EXPECT_EQ(destroyed, 1);
  // The game data is made again for the fixture's TearDown, and the hooks are removed afterwards
  // so that its final cleanup does not count.
  CreateAllGameData();
  EXPECT_EQ(created, 1);
  SetRealGeneratorSlotLifeHooks(nullptr);
}

}  // namespace
}  // namespace gamedata_test
