// The live station over the festival's catalog and the player's items,
// parameters and live energy: the rows it lays out (groups, sold-out
// groups, prices), the cursor over them, and in the test loop with a
// card-entry work object, the content's packages and the board's script,
// what a purchase takes and grants, the shortage, the leave and the
// countdown on the yes/no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata-festival.h"
#include "gamedata-player-params.h"
#include "gamehelper-crews.h"
#include "scene-livestation.h"
#include "support/myroom-activity-fixture.h"
#include "words/sjis.h"

namespace {

// Checks the shop on two levels that share the global game data. The row tests call the layout,
// cursor, price and purchase functions directly on lists built from a small catalog. The component
// tests write a timed input script with Board, hand it over in Start, and then run frames to
// chosen points to read the station's state, texts and rows. Catalog, ownership, counters and
// energy go into the game data before the rows are laid out or the station starts, because the
// layout is derived from them. Expected layouts are compared as the short strings of Describe, and
// row indices in the tests count the words of such a string from 0.
constexpr int32_t kCrewItems = 11, kDiscItems = 15;
// These three values address one counter in the player's parameters. SlotEntry offers it,
// SetSlotCounter writes it and the purchase test reads it back, so all three must use the same
// address.
constexpr int32_t kSlotParamType = 2, kSlotParamId = 7, kSlotIndex = 3;

// Catalog type 1 sells a player item: the fourth and fifth values name the item's type and id. A
// row shows the catalog id, not the item id, so CrewEntry(3, 103, 200) appears as "I2:3".
FestivalCatalogEntry CrewEntry(int32_t id, int32_t crew, int32_t price) {
  return {id, 1, price, kCrewItems, crew, 1, 1};
}
// The kind picks the category: 1 lands in category 3 and 2 in category 4, while a kind such as 9
// gives no row.
FestivalCatalogEntry DiscEntry(int32_t id, int32_t music, int32_t price, int32_t kind = 1) {
  return {id, 1, price, kDiscItems, music, kind, 1};
}
// Catalog type 2 raises a parameter instead of granting an item. The catalog price stays 0 because
// the price comes from the counter, and `most` is the counter value at which the offer is sold
// out.
FestivalCatalogEntry SlotEntry(int32_t id, int32_t most) {
  return {id, 2, 0, kSlotParamType, kSlotParamId, kSlotIndex, most};
}

// Replaces the whole catalog, so entries of an earlier call do not linger.
void SetCatalog(const std::vector<FestivalCatalogEntry> &entries) {
  CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  festival->is_shop = true;
  festival->catalog = entries;
}

// Call it before the rows are built: both the price and the sold-out state of a slot offer follow
// from this counter.
void SetSlotCounter(int32_t value) {
  GetPlayerParamGameData()->GetList(kSlotParamType, kSlotParamId)->SetValue(kSlotIndex, value);
}

// The found record is used directly, so ask only for ids that have an item record.
bool IsHeld(int32_t type, int32_t id) { return GetPlayerItemGameData()->FindItem(type, id)->IsHeld(false); }

// A row as "H2" (header of category 2), "F3" (footer), "I2:id" (item with
// its catalog id, "x" when sold out) or "B" (back row).
std::string Describe(const std::vector<LiveStationItem> &rows) {
  std::string out;
  for (const LiveStationItem &row : rows) {
    if (!out.empty()) out += ' ';
    // Headers and footers are recognised by their kind before the category is looked at. The back
    // row is of neither kind and is known by its category alone.
    if (row.kind == kStationHeaderRow) out += "H" + std::to_string(row.group);
    else if (row.kind == kStationFooterRow) out += "F" + std::to_string(row.group);
    else if (row.category == kStationBack) out += "B";
    else out += "I" + std::to_string(row.category) + ":" + std::to_string(row.catalog_id) + (row.available ? "" : "x");
  }
  return out;
}

// ---- the rows ----

class LiveStationRowsTest : public myroom_test::ActivityTest {
 protected:
  // Runs the whole path from game data to rows, and keeps the loaded catalog so that a test can
  // lay it out again after a purchase.
  std::vector<LiveStationItem> Rows(const std::vector<FestivalCatalogEntry> &entries) {
    SetCatalog(entries);
    catalog_ = LoadLiveStationCatalog(GetQrnFesInfoGameData());
    return BuildLiveStationRows(&catalog_);
  }
  std::vector<LiveStationItem> catalog_;
};

// Groups follow the category number, not the catalog order: disc 4 comes first in the catalog but
// ends in the last group, since its item is already owned.
TEST_F(LiveStationRowsTest, SoldOutItemsFormTheirOwnGroupsAfterTheAvailableOnes) {
  OwnCrew(95);
  GetPlayerItemGameData()->MarkItemObtained(kDiscItems, 300);
  const std::vector<LiveStationItem> rows =
      Rows({DiscEntry(4, 300, 50), CrewEntry(3, 103, 200), CrewEntry(1, 95, 100), DiscEntry(2, 301, 60)});
  EXPECT_EQ(Describe(rows), "B H2 I2:3 F2 H3 I3:2 F3 H2 I2:1x F2 H3 I3:4x F3");
  // Row 8 is crew 95 in the second H2 group. Its catalog price of 100 is dropped, while crew 103
  // in row 2 keeps its 200.
  EXPECT_EQ(rows[8].price, 0) << "a sold-out item costs nothing";
  EXPECT_EQ(rows[2].price, 200);
}

// The two ways of being refused differ: unknown types and kinds give no row at all, while disc 4,
// whose item has no record, still gets a row but as sold out.
TEST_F(LiveStationRowsTest, EntriesOfOtherKindsAndItemsWithoutARecordAreNotForSale) {
  const std::vector<LiveStationItem> rows = Rows({{1, 1, 10, 3, 5, 0, 1},  // another item type
                                                  {2, 3, 10, 0, 0, 0, 1},  // another catalog type
                                                  DiscEntry(3, 301, 10, 9),  // neither MIX nor SP
                                                  DiscEntry(4, 40000, 10),   // no such player item
                                                  DiscEntry(5, 302, 10, 2)});
  EXPECT_EQ(Describe(rows), "B H4 I4:5 F4 H3 I3:4x F3");
  EXPECT_TRUE(HasBuyableLiveStationItem(&catalog_)) << "the SP disc";
  // Without festival data the catalog is empty rather than an error, and the layout still offers
  // the way out.
  std::vector<LiveStationItem> none = LoadLiveStationCatalog(nullptr);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(Describe(BuildLiveStationRows(&none)), "B") << "the back row alone";
}

// The price is 1000 plus 100 for each slot above five, with lower counters raised to five first. A
// counter of 7 gives 1000 + 2 * 100 = 1200; a counter of 3 with a most of 5 is already sold out,
// as 5 of 5.
TEST_F(LiveStationRowsTest, AMixSlotCounterCountsAsFiveForSoldOutAndPricesFromWhatWasBought) {
  struct SlotCase {
    int32_t counter, most;
    bool available;
    int32_t price;
  };
  for (const SlotCase &c : {SlotCase{3, 6, true, 1000}, SlotCase{3, 5, false, 0}, SlotCase{0, 6, true, 1000},
                            SlotCase{5, 6, true, 1000}, SlotCase{6, 8, true, 1100}, SlotCase{7, 8, true, 1200},
                            SlotCase{8, 8, false, 0}}) {
    SetSlotCounter(c.counter);
    const std::vector<LiveStationItem> rows = Rows({SlotEntry(1, c.most)});
    // One offer gives back row, header, item and footer, which puts the slot at index 2 below.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].available, c.available) << c.counter << " of " << c.most;
    // A sold-out case skips the price check, so the 0 in its table line is not compared.
    if (c.available) {
      EXPECT_EQ(rows[2].price, c.price) << c.counter;
    }
  }
}

// A step counts selectable rows, not list rows: from 2, one step down passes footer 3 and header 4
// and lands on 5. Sold-out rows are selectable too, which makes row 11 the last stop and not
// footer 12.
TEST_F(LiveStationRowsTest, TheCursorSkipsFramesStopsAtTheEndsAndJumpsByCategory) {
  OwnCrew(95);
  const std::vector<LiveStationItem> rows =
      Rows({CrewEntry(1, 95, 100), CrewEntry(2, 103, 100), DiscEntry(3, 301, 60), SlotEntry(4, 9)});
  ASSERT_EQ(Describe(rows), "B H2 I2:2 F2 H3 I3:3 F3 H5 I5:4 F5 H2 I2:1x F2");
  const int32_t last = 11;
  struct MoveCase {
    const char *name;
    int32_t from, delta, to;
    bool ranOut;  // silent
  };
  for (const MoveCase &c : {MoveCase{"down past the header", 0, 1, 2, false},
                            MoveCase{"down over a footer and header", 2, 1, 5, false},
                            MoveCase{"two at once", 2, 2, 8, false}, MoveCase{"up to the back row", 2, -1, 0, false},
                            MoveCase{"not past the top", 0, -1, 0, true},
                            MoveCase{"not past the last row", last, 1, last, true},
                            MoveCase{"a long way stops at the last", 8, 5, last, true}}) {
    // Reset for each case, so a value left by the case before cannot pass for this one's result.
    bool ranOut = false;
    EXPECT_EQ(MoveLiveStationCursor(rows, c.from, c.delta, &ranOut), c.to) << c.name;
    EXPECT_EQ(ranOut, c.ranOut) << c.name;
  }
  // A jump goes to a category's item, passing its header: down from the back row gives 2, then 5,
  // and up from 8 gives 5.
  EXPECT_EQ(JumpLiveStationCategory(rows, 0, 1), 2) << "from the back row to the first item";
  EXPECT_EQ(JumpLiveStationCategory(rows, 2, 1), 5);
  EXPECT_EQ(JumpLiveStationCategory(rows, 8, -1), 5);
  EXPECT_EQ(JumpLiveStationCategory(rows, last, 1), last) << "no further category";
  EXPECT_EQ(PlaceLiveStationCursor(rows, 3), 5) << "a footer gives the next item";
  // Index 99 is first limited to 12, the last footer. No item follows it, so the search starts
  // over and ends on the back row.
  EXPECT_EQ(PlaceLiveStationCursor(rows, 99), 0) << "clamped onto the last footer, then from the top";
}

TEST_F(LiveStationRowsTest, APurchaseTakesTheLiveEnergyFirstAndGrantsOnlyThen) {
  SetSlotCounter(5);
  std::vector<LiveStationItem> rows = Rows({CrewEntry(1, 95, 100), DiscEntry(2, 301, 60), SlotEntry(3, 9)});
  ASSERT_EQ(Describe(rows), "B H2 I2:1 F2 H3 I3:2 F3 H5 I5:3 F5");
  rows[2].marked = rows[5].marked = rows[8].marked = true;
  // With the last argument true the marked rows are summed and the cursor, here on the back row,
  // does not matter. With false only the given row counts, so row 5 costs 60 even though others
  // are marked.
  EXPECT_EQ(GetLiveStationTotalPrice(rows, 0, true), 100 + 60 + 1000);
  EXPECT_EQ(GetLiveStationTotalPrice(rows, 5, false), 60);
  // One less than the total of 1160. The checks below show that a refused purchase is refused as a
  // whole: the crew alone would have been affordable, yet neither items nor counter change.
  GetPlayerInfoRecord()->live_energy = 1159;
  EXPECT_FALSE(BuyLiveStationRows(rows, 0, true));
  EXPECT_EQ(GetPlayerLiveEnergy(), 1159) << "nothing taken";
  EXPECT_FALSE(IsHeld(kCrewItems, 95));
  EXPECT_FALSE(IsHeld(kDiscItems, 301));
  EXPECT_EQ(GetPlayerParamGameData()->FindList(kSlotParamType, kSlotParamId)->GetValue(kSlotIndex), 5);
  GetPlayerInfoRecord()->live_energy = 1160;
  EXPECT_TRUE(BuyLiveStationRows(rows, 0, true)) << "a balance equal to the total suffices";
  EXPECT_EQ(GetPlayerLiveEnergy(), 0);
  EXPECT_TRUE(IsHeld(kCrewItems, 95));
  EXPECT_TRUE(IsCrewValuePositive(95)) << "the bought crew's base form is owned";
  EXPECT_TRUE(IsHeld(kDiscItems, 301));
  EXPECT_EQ(GetPlayerItemGameData()->FindItem(kDiscItems, 301)->param, 1);
  EXPECT_EQ(GetPlayerParamGameData()->FindList(kSlotParamType, kSlotParamId)->GetValue(kSlotIndex), 6);
  // Laying out the same catalog again picks up the new ownership without a reload. The slot offer
  // stays available at 6 of 9, so its group now comes first.
  EXPECT_EQ(Describe(BuildLiveStationRows(&catalog_)), "B H5 I5:3 F5 H2 I2:1x F2 H3 I3:2x F3");
}

// A price below 0 from outside would give energy: no purchase.
TEST_F(LiveStationRowsTest, ANegativePriceBuysNothing) {
  const std::vector<LiveStationItem> rows = Rows({CrewEntry(1, 103, -50)});
  GetPlayerInfoRecord()->live_energy = 10;
  EXPECT_FALSE(BuyLiveStationRows(rows, 2, false));
  EXPECT_EQ(GetPlayerLiveEnergy(), 10);
  EXPECT_FALSE(IsHeld(kCrewItems, 103));
}

// ---- the component ----

// The board's script of a visit: knob turns keep their position.
class Board {
 public:
  // Down raises the knob position and Up lowers it, each by 20, which the station takes as one
  // cursor step.
  Board &Down(int frame) { return Knob(frame, 20); }
  Board &Up(int frame) { return Knob(frame, -20); }
  // Button 3, the default, is START. The tests use 4, 5 and 6 to mark the row under the cursor.
  Board &Press(int frame, int button = 3) {
    lines_ += myroom_test::Press(frame, button);
    return *this;
  }
  // Yes on the yes/no window opened at `frame`, then the result windows.
  Board &Buy(int frame, int windows) {
    // For Buy(110, 2) this turns to yes at 130, confirms at 150 and closes the result windows at
    // 210 and 250. The gaps leave each window time to open before its press, and `windows` must
    // match the number of bought categories shown.
    Up(frame + 20).Press(frame + 40);
    for (int n = 0; n < windows; ++n) Press(frame + 100 + 40 * n);
    return *this;
  }
  const std::string &Text() const { return lines_; }

 private:
  Board &Knob(int frame, int by) {
    position_ += by;
    // The script holds absolute positions, so steps have to add up: two Downs from 512 write 532
    // and 552. Writing the same value twice would be no movement.
    lines_ += std::to_string(frame) + " knob 0 " + std::to_string(position_) + "\n";
    return *this;
  }
  int position_ = 512;
  std::string lines_;
};

class LiveStationTest : public myroom_test::ActivityTest {
 protected:
  void TearDown() override {
    // The component was created on work_ and runs within the fixture, so it is released before the
    // base class takes its part down.
    station_.reset();
    ActivityTest::TearDown();
  }
  // The script is passed on as finished text, so steps added to the board afterwards have no
  // effect. The catalog and the player's data must be set before this call.
  void Start(const Board &board) {
    Boot(board.Text());
    station_ = CLiveStationComponent::Create(&work_);
    ASSERT_NE(station_, nullptr);
    station_->Start();
  }
  void Frames(int count) {
    for (int n = 0; n < count; ++n) {
      station_->Update();
      work_.Update();
      station_->Draw();
      work_.Draw();
      Frame();
    }
  }
  // Takes a frame number of the script, not a count. Frames called directly does not advance
  // frame_, so tests that do so use no RunTo afterwards.
  void RunTo(int frame) {
    Frames(frame - frame_);
    frame_ = frame;
  }
  // Valid only while the shop is open, since the rows are emptied when it closes.
  int32_t CursorCatalogId() const { return station_->GetRows()[station_->GetCursor()].catalog_id; }

  std::unique_ptr<CLiveStationComponent> station_;
  int frame_ = 0;
};

TEST_F(LiveStationTest, OneCrewAndTwoMarkedDiscsShowTheCrewWindowThenTheDiscWindowOfTwo) {
  SetCatalog({CrewEntry(1, 95, 100), DiscEntry(2, 301, 60), DiscEntry(3, 302, 70)});
  GetPlayerInfoRecord()->live_energy = 1000;
  // Rows: B H2 I2:1 F2 H3 I3:2 I3:3 F3. Mark the crew and both discs.
  Board board;
  // The cursor goes from 0 to rows 2, 5 and 6, with a mark on each, and START follows at 110. One
  // crew and two discs make two result windows, hence Buy(110, 2).
  board.Down(40).Press(50, 4).Down(60).Press(70, 5).Down(80).Press(90, 6).Press(110).Buy(110, 2);
  Start(board);
  RunTo(100);
  ASSERT_TRUE(station_->IsSelecting());
  // Text 1 is the sum of the marks, 100 + 60 + 70 = 230, and text 2 the balance that would remain,
  // 1000 - 230 = 770. Nothing has been taken yet.
  EXPECT_STREQ(station_->GetText(1), "[f:9][sz:28][c:ffffff]230");
  EXPECT_STREQ(station_->GetText(2), "[f:9][sz:28][c:ffffff]770");
  // The station's own Japanese texts reach the fonts in code page 932.
  const struct {
    // Rows 1 and 4 are the headers of categories 2 and 3, whose text 1 tells the use of the goods.
    // Text 0 of item row 2 is the name.
    int32_t row, text;
    const char *utf8;
  } kRowTexts[] = {{1, 1, "[f:0][sz:20][c:000000]Tarsylクルーとして使用できます"},
                   {2, 0, "[f:0][sz:20][c:000000]ラミナ・ソラ"},
                   {4, 1, "[f:0][sz:20][c:000000]VAVODOVEVO ZIZERUZUの対象楽曲として使用することができます"}};
  for (const auto &c : kRowTexts)
    EXPECT_EQ(station_->GetRowText(c.row, c.text), ui_test::Sjis(c.utf8)) << c.row << " " << c.text;
  RunTo(140);
  ASSERT_TRUE(station_->IsConfirming());
  EXPECT_EQ(station_->GetText(3), ui_test::Sjis("[f:0][sz:32][c:ffffff]230LEを消費して獲得します"));
  RunTo(400);
  EXPECT_TRUE(station_->IsSelecting());
  EXPECT_EQ(station_->GetShownResults(),
            (std::vector<std::pair<int32_t, int32_t>>{{kStationCrew, 1}, {kStationDisc, 2}}));
  EXPECT_EQ(station_->GetText(5), ui_test::Sjis("[f:0][sz:24][c:000000]2枚のMIX DISCをゲットしました。"));
  EXPECT_EQ(GetPlayerLiveEnergy(), 770);
  for (int32_t disc : {301, 302}) EXPECT_TRUE(IsHeld(kDiscItems, disc)) << disc;
  EXPECT_TRUE(IsHeld(kCrewItems, 95));
  EXPECT_EQ(Describe(station_->GetRows()), "B H2 I2:1x F2 H3 I3:2x I3:3x F3");
}

TEST_F(LiveStationTest, TheBoughtRowMovesToTheSoldOutPartAndTheCursorKeepsItsIndex) {
  SetCatalog({CrewEntry(1, 95, 100), CrewEntry(2, 103, 100), DiscEntry(3, 301, 60)});
  GetPlayerInfoRecord()->live_energy = 100;
  GetPlayerInfoRecord()->entered = 1;
  Board board;
  // No row is marked here, so START buys the row under the cursor. The press at 300 comes after
  // the result window was closed at 160.
  board.Down(40).Press(60).Buy(60, 1).Press(300);
  Start(board);
  RunTo(290);
  ASSERT_TRUE(station_->IsSelecting());
  EXPECT_EQ(Describe(station_->GetRows()), "B H2 I2:2 F2 H3 I3:3 F3 H2 I2:1x F2");
  EXPECT_EQ(station_->GetCursor(), 2) << "the same row index";
  // Crew 103 has moved up into the index that crew 95 left, so the cursor now stands on another
  // offer without having moved.
  EXPECT_EQ(CursorCatalogId(), 2);
  EXPECT_EQ(GetPlayerLiveEnergy(), 0);
  // START on crew 103 now costs more than the balance: the shortage
  // message, and nothing changes.
  RunTo(310);
  EXPECT_TRUE(station_->IsShowingShortage());
  EXPECT_EQ(station_->GetText(4), ui_test::Sjis("[f:0][sz:32][c:000000]LEが不足しています"));
  // The script has no press after 300: the shortage message closes by itself.
  RunTo(500);
  EXPECT_TRUE(station_->IsSelecting());
  EXPECT_EQ(GetPlayerLiveEnergy(), 0);
  EXPECT_FALSE(IsHeld(kCrewItems, 103));
  // The trace a booted run's input follows.
  EXPECT_EQ(myroom_test::TracedLines("LS."), (std::vector<std::string>{"LS.Open", "LS.Select", "LS.Confirm",
                                                                        "LS.Purchase", "LS.Select", "LS.Shortage",
                                                                        "LS.Select"}));
  // The regular save carries the bought crew and the energy spent, once,
  // and nothing of the refused purchase.
  const std::string saved = myroom_test::SaveDocument();
  ASSERT_FALSE(saved.empty());
  EXPECT_NE(saved.find(myroom_test::SavedItem(kCrewItems, 95, 1)), std::string::npos) << saved;
  EXPECT_EQ(saved.find(myroom_test::SavedItem(kCrewItems, 103, 1)), std::string::npos);
  // The save holds the energy as a change, not as the balance, so 100 spent is written as -100.
  EXPECT_NE(saved.find("<earned_live_energy __type=\"s32\">-100</earned_live_energy>"), std::string::npos) << saved;
}

TEST_F(LiveStationTest, StartOnASoldOutRowDoesNothingUnlessRowsAreMarked) {
  SetCatalog({CrewEntry(1, 95, 100), DiscEntry(2, 301, 60)});
  OwnCrew(95);
  GetPlayerInfoRecord()->live_energy = 500;
  // Rows: B H3 I3:2 F3 H2 I2:1x F2. START on the sold-out crew, then mark
  // the disc and START on the sold-out crew again.
  Board board;
  // The cursor goes to disc row 2, then to sold-out row 5 for the first START at 60. It returns to
  // row 2 to mark the disc, and is on row 5 again for the START at 120.
  board.Down(40).Down(45).Press(60).Up(80).Press(90, 4).Down(100).Press(120).Buy(120, 1);
  Start(board);
  RunTo(70);
  EXPECT_TRUE(station_->IsSelecting()) << "a sold-out row alone buys nothing";
  EXPECT_EQ(CursorCatalogId(), 1);
  RunTo(400);
  EXPECT_TRUE(station_->IsSelecting());
  EXPECT_TRUE(IsHeld(kDiscItems, 301)) << "the marked row was bought";
  EXPECT_EQ(GetPlayerLiveEnergy(), 440);
}

TEST_F(LiveStationTest, StartOnTheBackRowLeavesAlsoWithMarks) {
  SetCatalog({DiscEntry(2, 301, 60)});
  GetPlayerInfoRecord()->live_energy = 500;
  Board board;
  // The disc is marked at 50 and the cursor is back on row 0 before START at 80, so leaving wins
  // over buying the mark.
  board.Down(40).Press(50, 4).Up(60).Press(80);
  Start(board);
  RunTo(75);
  ASSERT_TRUE(station_->IsSelecting());
  EXPECT_TRUE(station_->GetRows()[2].marked);
  int frames = 0;
  // Runs frame by frame because the closing takes a while, with 200 frames as the limit so that a
  // shop that never closes fails instead of hanging.
  for (; frames < 200 && !station_->IsIdle(); ++frames) Frames(1);
  EXPECT_TRUE(station_->IsIdle()) << "the shop closed";
  EXPECT_EQ(GetPlayerLiveEnergy(), 500);
  EXPECT_TRUE(station_->GetRows().empty()) << "the rows go with the shop";
}

TEST_F(LiveStationTest, TheCountdownOnTheYesNoWindowDecidesNo) {
  SetCatalog({DiscEntry(2, 301, 60)});
  GetPlayerInfoRecord()->live_energy = 500;
  Board board;
  // The turn at 80 is the one Buy uses to reach yes, but no press follows. The timeout therefore
  // has to give no even with yes under the cursor.
  board.Down(40).Press(60).Up(80);
  Start(board);
  RunTo(90);
  ASSERT_TRUE(station_->IsConfirming());
  work_.frame.StartTimer(1);
  bool selectedAgain = false;
  for (int frame = 0; frame < 400 && !selectedAgain; ++frame) {
    Frames(1);
    // Either end is accepted, back in the list or shop closed, as long as nothing was bought.
    selectedAgain = station_->IsSelecting() || station_->IsIdle();
  }
  EXPECT_TRUE(selectedAgain);
  EXPECT_FALSE(station_->IsShowingResult());
  EXPECT_EQ(GetPlayerLiveEnergy(), 500);
  EXPECT_FALSE(IsHeld(kDiscItems, 301));
}

TEST_F(LiveStationTest, AKnobMoveAtTheLastRowIsSilent) {
  SetCatalog({DiscEntry(2, 301, 60)});
  Board board;
  board.Down(40).Down(60);
  Start(board);
  RunTo(80);
  ASSERT_TRUE(station_->IsSelecting());
  EXPECT_EQ(station_->GetCursor(), 2) << "the one item, not the footer";
  const std::vector<int32_t> voices = Voices();
  // Two turns were made, but the second finds no further row, so sound 19 is played once.
  EXPECT_EQ(std::count(voices.begin(), voices.end(), 19), 1) << "the move onto the item only";
}

TEST_F(LiveStationTest, ADiscWithoutAMusicRecordShowsOnlyItsPrice) {
  SetCatalog({DiscEntry(2, 301, 60), CrewEntry(1, 95, 100)});
  Start(Board());
  RunTo(30);
  ASSERT_EQ(Describe(station_->GetRows()), "B H2 I2:1 F2 H3 I3:2 F3");
  // Row 5 is the disc. Texts 0 to 2 come out fully empty, without even the font and colour prefix,
  // while text 3, the price, does not depend on the music record.
  for (int32_t text = 0; text < 3; ++text) EXPECT_STREQ(station_->GetRowText(5, text), "") << text;
  EXPECT_STREQ(station_->GetRowText(5, 3), "[f:9][sz:28][c:000000]60");
  // A crew without a name would leave the bare prefix, which is what this rules out.
  EXPECT_NE(std::string(station_->GetRowText(2, 0)), "[f:0][sz:20][c:000000]") << "crew 95 has a name";
  EXPECT_EQ(CLiveStationComponent::Create(nullptr), nullptr);
}

}  // namespace
