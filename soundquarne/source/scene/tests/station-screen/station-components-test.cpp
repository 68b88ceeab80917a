// The station's screens over the content's packages on the 2D engine's
// recording device and the board's script: the menu's two layouts and its
// cursor stepping over a policy break that is not offered, the gacha
// select without a generator, the confirmation window's questions and
// price, and the card machine's row and refusal of an unknown generator.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fstream>

#include "device-input.h"
#include "device-knob-steps.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-catalog.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-player.h"
#include "scene-station.h"
#include "station/station-local.h"
#include "support/entry-fixture.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "ui-menu-frame.h"

namespace {

using namespace station;

// A missing layer or clip counts as not shown, so a false result does not prove that the clip
// exists. Where that matters, a test has to look for the clip itself.
bool ClipShown(TL2D::CLayer *layer, const char *path) {
  const TL2D::CMovieClip *clip = layer != nullptr ? TL2D::CreateMovieClip(layer, path) : nullptr;
  return clip != nullptr && clip->IsVisible();
}

class StationScreenTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    CreateAllGameData();
    // Makes the scripted knob positions the source of the steps; without it the knob lines given
    // to ScriptButtons would not drive the screens through the board's movement.
    SetKnobStepReader([](int32_t knob, int32_t) { return GetKnobMovement(knob); });
    // The packages have to be written to the cache under root before LoadPackages below can find
    // them.
    app_component_test::WriteCachedPackages(root, "station", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"station.xml", "connect.xml"}, out);
    });
    const int32_t packages[] = {kShopPackage, 60, 75};
    ASSERT_TRUE(GraphicUtility::LoadPackages(packages, 3));
    // The catalog counts generators from 1 and the panels count kinds from 0, so id 2 belongs to
    // kind 1. The price of 100 a draw is what the packet and total figures in the tests below rest
    // on.
    CatalogEntry *price = GetCatalogInfoGameData()->AppendEntry(1);
    price->id = 2;  // the generator of panel kind 1
    price->SetPrice(100);
  }
  // Three cards of generator 2, the generator of panel kind 1, and the
  // packets the player holds.
  void GeneratorCards(uint32_t packets) {
    // The card list is read from a file under the test's root, so it has to be written before
    // ReadAppealCardFile is called.
    std::filesystem::create_directories(root + "/others");
    std::string x = "<appeal_card_data>";
    for (int32_t id : {4006, 4012, 4013})
      x += "<card id=\"" + std::to_string(id) +
           "\"><info><distribution_date __type=\"u32\">20190101</distribution_date><rarity __type=\"u8\">5"
           "</rarity><generator_no __type=\"u8\">2</generator_no></info></card>";
    std::ofstream(root + "/others/appeal_card.xml") << x << "</appeal_card_data>";
    ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
    GetPlayerItemGameData()->Initialize();
    SetPlayerPackets(packets);
    // The new card list reaches the pool through the counts' refresh.
    UpdateAppealDrawStats();
  }
  // The menu with the shared frame's countdown, each frame both updated;
  // whether the menu was done within the frames.
  bool RunMenuWithFrame(CStationMenu *menu, MenuFrame *frame, int frames) {
    // The menu is updated before the frame, so it sees the countdown as the previous pass left it.
    // The done check comes after drawing, so the last pass is a complete one.
    for (int i = 0; i < frames; ++i) {
      menu->Update();
      frame->Update();
      menu->Draw();
      frame->Draw();
      Frame();
      if (menu->IsDone()) return true;
    }
    return false;
  }
  // Frames of the component up to the board's frame `to` from `*at`.
  void RunTo(CMenuComponentBase *component, int *at, int to) {
    // The target is an absolute frame, as in the board's script, and the caller's counter carries
    // the position from call to call. Targets must therefore rise; a lower one would ask for a
    // negative number of frames.
    Run(component, to - *at);
    *at = to;
  }

  void TearDown() override {
    // The reader goes first, then the game data, and the base fixture last, the reverse of SetUp.
    SetKnobStepReader(nullptr);
    DestroyAllGameData();
    EntryTest::TearDown();
  }
};

// The clip \"pb_usr\" exists only in the layout with the policy break, so looking for it tells
// which of the two layouts was created.
TEST_F(StationScreenTest, TheMenuWithoutAPolicyBreakGoesFromCardToExitAndBack) {
  CStationMenu offered(true);
  ASSERT_TRUE(offered.Create(0));
  EXPECT_NE(TL2D::CreateMovieClip(offered.GetLayer(), "pb_usr"), nullptr) << "\"shop_menu_pb\"";
  offered.Release();

  // The knob is given by position, so the second turn goes on from 540 to 568 in the same
  // direction. The first step passes over the missing entry to exit, and the second wraps round to
  // card.
  ScriptButtons("0 knob 0 512\n150 knob 0 540\n200 knob 0 568\n");
  CStationMenu menu(false);
  ASSERT_TRUE(menu.Create(0));
  EXPECT_EQ(TL2D::CreateMovieClip(menu.GetLayer(), "pb_usr"), nullptr) << "\"shop_menu\"";
  menu.Start(nullptr, nullptr);
  ASSERT_GT(RunUntil(&menu, [&] { return menu.IsChoosing(); }), 0);
  EXPECT_EQ(menu.GetResult(), kStationCardEntry);
  ASSERT_NE(menu.GetBalance()->GetLayer(), nullptr);
  EXPECT_TRUE(menu.GetBalance()->GetLayer()->IsVisible()) << "the balance window";
  ASSERT_GT(RunUntil(&menu, [&] { return menu.GetResult() == kStationExitEntry; }), 0);
  ASSERT_GT(RunUntil(&menu, [&] { return menu.GetResult() == kStationCardEntry; }), 0);
  menu.Release();
}

TEST_F(StationScreenTest, TheTimeRunningOutInTheMenuMovesToExitAndLeaves) {
  ASSERT_TRUE(LoadEntryPackages());
  MenuFrame *frame = CreateMenuFrame(6, 31);
  ASSERT_NE(frame, nullptr);
  frame->Open();
  PrepareStationCountdown(frame);
  EXPECT_EQ(frame->GetRemaining(), 30);
  EXPECT_TRUE(frame->IsTimerFrozen()) << "until the menu starts it";
  // Cuts the countdown from 30 to 1 so that it runs out well within the 600 frames below.
  frame->SetTimer(1, false);
  CStationMenu menu(false);
  ASSERT_TRUE(menu.Create(0));
  menu.Start(frame, nullptr);
  EXPECT_TRUE(RunMenuWithFrame(&menu, frame, 600));
  // The menu was started but never touched, so it is the timeout itself that puts the cursor on
  // exit.
  EXPECT_EQ(menu.GetResult(), kStationExitEntry);
  EXPECT_EQ(frame->GetRemaining(), 0);
  menu.Release();
  // The frame is shared and outlives the menu, so the test has to destroy it, after the menu that
  // was started with it is released.
  DestroyMenuFrame();
}

TEST_F(StationScreenTest, InTheEventModeTheCountdownHolds99AndNeverRunsOut) {
  ASSERT_TRUE(LoadEntryPackages());
  // The mode has to be set before PrepareStationCountdown, which chooses between the 30 seconds of
  // the test above and the fixed 99.
  GetCabinetSettingGameData()->SetOperationMode(1);
  MenuFrame *frame = CreateMenuFrame(6, 31);
  ASSERT_NE(frame, nullptr);
  frame->Open();
  PrepareStationCountdown(frame);
  CStationMenu menu(false);
  ASSERT_TRUE(menu.Create(0));
  menu.Start(frame, nullptr);
  // False means that the menu was never done in 300 frames, and the 99 read afterwards shows that
  // nothing was counted down.
  EXPECT_FALSE(RunMenuWithFrame(&menu, frame, 300));
  EXPECT_EQ(frame->GetRemaining(), 99);
  EXPECT_TRUE(menu.IsChoosing());
  menu.Release();
  DestroyMenuFrame();
}

// No card list is written here, so no generator is offered and the list holds only -1, the cancel
// panel.
TEST_F(StationScreenTest, WithoutAGeneratorOnlyTheCancelPanelIsThereAndStartAsksToLeave) {
  ScriptButtons("0 knob 0 512\n60 button 3 down\n61 button 3 up\n");
  CStationGachaSelect select;
  ASSERT_TRUE(select.Setup(nullptr, 0));
  EXPECT_EQ(select.GetList(), std::vector<int32_t>{-1});
  EXPECT_EQ(select.GetCursor(), 0);
  select.Start(nullptr);
  ASSERT_GT(RunUntil(&select, [&] { return select.IsConfirming() && select.GetConfirm()->IsChoosing(); }), 0);
  // The window has two questions, each with its own clip: leaving, which has no price, and buying,
  // which has one. Exactly one of them may be visible.
  EXPECT_TRUE(ClipShown(select.GetConfirm()->GetLayer(), "apca_end_usr"));
  EXPECT_FALSE(ClipShown(select.GetConfirm()->GetLayer(), "shop_text_07_usr"));
  EXPECT_FALSE(select.GetConfirm()->GetPrice().IsDigitVisible());
  EXPECT_EQ(select.GetSelectedGenerator(), -1);
}

// A draw costs 100 and the player has 50. The generator stays on the list with a count of 0, and
// START has to lead to the notice and not to the confirmation, which would ask about a purchase of
// nothing.
TEST_F(StationScreenTest, PacketsShortOfOneDrawShowCountZeroAndStartShowsTheNotice) {
  GeneratorCards(50);
  ScriptButtons("0 knob 0 512\n60 button 3 down\n61 button 3 up\n");
  CStationGachaSelect select;
  ASSERT_TRUE(select.Setup(nullptr, 0));
  EXPECT_EQ(select.GetList(), (std::vector<int32_t>{1, -1}));
  EXPECT_EQ(select.GetCursor(), 0);
  EXPECT_EQ(select.GetDrawCount(), 0);
  select.Start(nullptr);
  ASSERT_GT(RunUntil(&select, [&] { return select.IsShowingNoPackets(); }), 0);
  EXPECT_FALSE(select.IsConfirming());
  // The notice closes by itself, since the script presses nothing after frame 61.
  ASSERT_GT(RunUntil(&select, [&] { return select.IsSelecting(); }), 0) << "the notice ends";
}

TEST_F(StationScreenTest, TheLeftKnobKeepsTheCountWithinWhatIsPaidAndTheFxPairJumpsToCancel) {
  GeneratorCards(350);
  // Down three steps (the last one at the bound), up three (the last one
  // at the limit), then FX-R goes down while FX-L is held.
  ScriptButtons("0 knob 0 512\n100 knob 0 492\n120 knob 0 472\n140 knob 0 452\n160 knob 0 472\n"
                "180 knob 0 492\n200 knob 0 512\n220 button 8 down\n225 button 9 down\n");
  CStationGachaSelect select;
  ASSERT_TRUE(select.Setup(nullptr, 0));
  // The count starts at the most the packets pay for, 350 / 100 cut to 3, and not at 1.
  EXPECT_EQ(select.GetDrawCount(), 3);
  select.Start(nullptr);
  int at = 0;
  // Each check falls ten frames after a turn of 20 units, which is one step. The third turn down,
  // at 140, leaves the count at 1, and the turn at 200 leaves it at 3.
  for (auto [frame, count] : {std::pair{110, 2}, {130, 1}, {150, 1}, {170, 2}, {190, 3}, {210, 3}}) {
    RunTo(&select, &at, frame);
    EXPECT_EQ(select.GetDrawCount(), count) << "at frame " << frame;
    EXPECT_EQ(select.GetCursor(), 0);
  }
  // By frame 235 both FX buttons are down. The cursor jumps from the generator to the cancel
  // panel, where there is nothing to draw, so the count reads 0.
  RunTo(&select, &at, 235);
  EXPECT_EQ(select.GetCursor(), 1) << "the cancel panel";
  EXPECT_EQ(select.GetDrawCount(), 0);
}

// One window serves all the cases in turn, so they also check that opening it again replaces the
// question and the price of the time before.
TEST_F(StationScreenTest, TheConfirmationAsksItsQuestionAndRollsThePriceUp) {
  CStationMenuGachaConfirmWindow window;
  ASSERT_TRUE(window.Create(0));
  struct Case {
    int32_t kind, count;
    bool question;
    // The totals come from the price of 100: three draws cost 300, while 200000 draws would cost
    // 20000000 and are held at the highest balance.
    int32_t total;
  } cases[] = {{-1, 0, false, 0}, {1, 3, true, 300}, {1, 200000, true, kStationBalanceMax}};
  for (const Case &c : cases) {
    // Read before Open, so that the check after five frames shows the price climbing past what the
    // last case left, 300 for the third one.
    const int32_t before = window.GetPrice().GetValue();
    window.Open(c.kind, c.count);
    EXPECT_EQ(ClipShown(window.GetLayer(), "shop_text_07_usr"), c.question) << c.kind;
    EXPECT_EQ(ClipShown(window.GetLayer(), "apca_end_usr"), !c.question) << c.kind;
    EXPECT_EQ(window.GetPrice().IsDigitVisible(), c.question) << c.kind;
    if (!c.question) continue;
    // The roll takes ten frames: after five the price lies strictly between the old value and the
    // total, and after five more it has arrived.
    Run(&window, 5);
    EXPECT_GT(window.GetPrice().GetValue(), before) << c.count;
    EXPECT_LT(window.GetPrice().GetValue(), c.total) << c.count;
    Run(&window, 5);
    // The highest total settles at the cap once its last step is rounded up.
    if (c.total == kStationBalanceMax) Run(&window, 1);
    EXPECT_EQ(window.GetPrice().GetValue(), c.total) << c.count;
  }
  // There are only two answers, 0 for yes and 1 for no. An index outside them is refused and
  // leaves the highlight on yes.
  EXPECT_FALSE(window.SetCursor(2));
  EXPECT_TRUE(window.IsYesHighlighted());
  EXPECT_TRUE(window.SetCursor(1));
  EXPECT_FALSE(window.IsYesHighlighted());
}

// The middle is counted from 0 and rounded down, so an even row selects the card left of its
// centre: index 0 of two, index 1 of four.
TEST_F(StationScreenTest, TheRowSelectsItsMiddleCardAndAGuestSeesNoCardText) {
  static const GraphicUtility::LayerDefinition kMachine = {60, "gacha_apcard", 65, 1, false};
  GraphicUtility::CLayerSet machine;
  ASSERT_TRUE(machine.Create(&kMachine, 1, 0));
  struct Case {
    int32_t cards, selected;
    bool player;
  } cases[] = {{1, 0, false}, {2, 0, false}, {3, 1, true}, {4, 1, true}};
  for (const Case &c : cases) {
    // The player's state is set before the row is created and filled, because the text image is
    // chosen from it: without an entered player it is \"text_nocard\".
    GetPlayerInfoRecord()->entered = c.player ? 1 : 0;
    CStationGachaUnlockItem row;
    ASSERT_TRUE(row.Create(0));
    row.Attach(machine.GetLayer(0));
    for (int32_t i = 0; i < c.cards; ++i) row.AddCard(4001 + i, i == 0);
    EXPECT_EQ(row.GetCount(), c.cards);
    EXPECT_EQ(row.GetSelectedIndex(), c.selected) << c.cards;
    EXPECT_EQ(row.GetTextImage() != nullptr && std::string(row.GetTextImage()) == "text_nocard", !c.player)
        << c.cards;
    row.Release();
  }
}

// Adds up param over the three cards of the fixture instead of counting items, so a card drawn
// twice adds two. A card that is not held adds nothing.
int32_t CountedCards() {
  int32_t counted = 0;
  for (int32_t id : {4006, 4012, 4013}) {
    const PlayerItemData *item = GetPlayerItemGameData()->FindItem(kItemTypeAppealCard, id);
    if (item != nullptr && item->IsAvailable(false)) counted += item->param;
  }
  return counted;
}

TEST_F(StationScreenTest, TheMachineSkipsToItsStartThenShowsTheRowAndCountsEveryCardOnce) {
  GeneratorCards(350);
  // The cards are drawn here, before the machine starts; the machine only presents them. Generator
  // 2 and the three cards have to agree with the kind 1 and the count of 3 set below.
  DrawAppealCardBatch(2, 3, true);
  // A knob turn starts the machine, START skips it; START leaves the row
  // once its first 30 frames have gone.
  ScriptButtons("0 knob 0 512\n100 knob 0 532\n130 button 3 down\n131 button 3 up\n" +
                std::string("600 button 3 down\n601 button 3 up\n700 button 3 down\n701 button 3 up\n"));
  CStationGacha gacha;
  ASSERT_TRUE(gacha.Create(0));
  gacha.SetGenerator(1);
  gacha.SetDrawCount(3);
  gacha.Start(nullptr);
  ASSERT_FALSE(gacha.IsFinished());
  EXPECT_TRUE(gacha.HasSeveralCards());
  int at = 0;
  RunTo(&gacha, &at, 125);
  ASSERT_TRUE(gacha.IsDrawing());
  const int32_t start = gacha.GetMachine()->GetLabelFrame("start");
  // At frame 125 the machine is still more than 60 frames short of \"start\". Ten frames later it
  // has reached it, which playing on could not do, so the jump must come from the START at 130.
  EXPECT_LT(gacha.GetMachine()->GetCurrentFrame(), start - 60);
  RunTo(&gacha, &at, 135);
  EXPECT_GE(gacha.GetMachine()->GetCurrentFrame(), start) << "skipped";
  // Skipping must not count the cards early; they are added only when the component finishes.
  EXPECT_EQ(CountedCards(), 0) << "nothing counted before the end";
  ASSERT_GT(RunUntil(&gacha, [&] { return gacha.IsBrowsing(); }), 0);
  EXPECT_TRUE(gacha.GetRow()->IsListShown());
  EXPECT_EQ(gacha.GetRow()->GetSelectedIndex(), 1);
  // The limit is raised to 800 frames because the script's later START presses come only at 600
  // and 700.
  ASSERT_GT(RunUntil(&gacha, [&] { return gacha.IsFinished(); }, 800), 0);
  EXPECT_EQ(CountedCards(), 3);
  gacha.Release();
}

TEST_F(StationScreenTest, AMachineOfNoGeneratorFinishesAtOnceWithNoCard) {
  // One kind below the range and two above it. Each has to finish within Start itself, since no
  // frame is run before the check.
  for (int32_t kind : {-1, 5, 31}) {
    CStationGacha gacha;
    ASSERT_TRUE(gacha.Create(0));
    gacha.SetGenerator(kind);
    gacha.SetDrawCount(3);
    gacha.Start(nullptr);
    EXPECT_TRUE(gacha.IsFinished()) << kind;
    EXPECT_EQ(gacha.GetRow()->GetCount(), 0) << kind;
    gacha.Release();
  }
}

}  // namespace
