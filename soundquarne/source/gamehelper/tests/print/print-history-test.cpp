// The print histories: adding entries, the cabinet's file through a
// restart of the nvram store, the data tool's 15-entry file, the player's
// history from the print-history answer and the print answer.
#include <cstring>

#include "gamedata-manager.h"
#include "print/print-fixture.h"

namespace gamedata_test {
namespace {

// Covers a history from its first entry to the file and back, and the two server answers that fill
// histories or slots. Tests of adding and trimming work on history_, which starts each test empty
// with a capacity of 10. Tests of saving mostly use the cabinet's history, which Data() holds, and
// then load into a fresh object, so what they read comes from the store and not from memory. The
// dirty flag links the steps: adding sets it, saving and loading clear it, and a save without it
// writes nothing.
class PrintHistoryTest : public PrintTest {
 protected:
  PrintHistory history_{};
  void SetUp() override {
    PrintTest::SetUp();
    SetPrintHistoryCapacity(&history_, 10);
  }
  // The id also goes into option_int[31], so a test can tell that an entry's options moved along
  // with its id. Success is asserted even for an id already held, so a duplicate must return true
  // as well.
  void Add(int32_t print_id) {
    PrintOptions options{};
    options.option_int[31] = print_id;
    ASSERT_TRUE(AddPrintHistory(&history_, print_id + 1, print_id, &options, 0, 0));
  }
};

TEST_F(PrintHistoryTest, EntriesGoInFrontAndTheOldestPastTheCapacityIsLost) {
  for (int32_t id = 1; id <= 10; ++id) Add(id);
  EXPECT_EQ(history_.count, 10);
  // The eleventh entry pushes out id 1: index 0 is now 11 and index 9 is 2.
  Add(11);
  EXPECT_EQ(history_.count, 10);
  EXPECT_EQ(GetPrintHistoryEntry(&history_, 0)->print_id, 11);
  EXPECT_EQ(GetPrintHistoryEntry(&history_, 0)->option_int[31], 11);
  EXPECT_EQ(GetPrintHistoryEntry(&history_, 9)->print_id, 2);
  EXPECT_EQ(GetPrintHistoryEntry(&history_, 10), nullptr);
  EXPECT_EQ(GetPrintHistoryEntry(&history_, -1), nullptr);
  // A print id already held changes nothing but the dirty flag.
  history_.dirty = 0;
  Add(5);
  EXPECT_EQ(history_.dirty, 1);
  EXPECT_EQ(history_.count, 10);
  EXPECT_EQ(GetPrintHistoryEntry(&history_, 0)->print_id, 11);
  // The capacity is held within 0 to 30, so 99 becomes 30 and -3 becomes 0.
  SetPrintHistoryCapacity(&history_, 99);
  EXPECT_EQ(history_.capacity, 30);
  SetPrintHistoryCapacity(&history_, -3);
  EXPECT_EQ(history_.capacity, 0);
}

TEST_F(PrintHistoryTest, APrintedCardIsSavedWithItsOvercoatAndRestoredAfterARestart) {
  Cards({{0, 0}, {6, 0}});
  PrintOptions options{};
  std::strcpy(options.option_str[2], "third");
  options.option_int[5] = -7;
  ASSERT_TRUE(AddRealGeneratorCard(6, 1, 0, 0, &options, 44, 2, 11, 3.9f));
  RealGeneratorSlot *slot = GetRealGeneratorSlot(0);
  slot->print_id = 321;
  // The clock has to be set before the slot turns to printed, because that change makes the entry
  // and stamps it with this time.
  Data()->GetCabinetHistory()->now = 1765432100;
  SetRealGeneratorSlotState(slot, kSlotPrinted);
  PrintHistory *cabinet = Data()->GetCabinetHistory();
  ASSERT_EQ(cabinet->count, 1);
  cabinet->test_count = 3;
  cabinet->total_count = 12;
  ASSERT_TRUE(SavePrintHistory(cabinet));
  EXPECT_EQ(cabinet->dirty, 0);
  // Keeps a copy from before the restart to compare with what the file gives back.
  PrintHistory saved = *cabinet;

  RemountStore();
  PrintHistory loaded{};
  SetPrintHistoryCapacity(&loaded, 10);
  ASSERT_TRUE(LoadPrintHistory(&loaded));
  ASSERT_EQ(loaded.count, 1);
  EXPECT_EQ(loaded.test_count, 3);
  EXPECT_EQ(loaded.total_count, 12);
  const PrintHistoryEntry *entry = GetPrintHistoryEntry(&loaded, 0);
  // Compares the whole entry byte by byte, so fields not named below must survive the file too.
  EXPECT_EQ(std::memcmp(entry, &saved.entries[0], sizeof *entry), 0);
  EXPECT_EQ(entry->card_id, 6);
  EXPECT_EQ(entry->print_id, 321);
  EXPECT_EQ(entry->print_time, 1765432100u);
  EXPECT_EQ(entry->oc_type, 11);
  // The 3.9 given with the card is held as a whole number, cut to 3 and not rounded to 4.
  EXPECT_EQ(entry->oc_param, 3);
  EXPECT_STREQ(entry->option_str[2], "third");
  EXPECT_EQ(entry->option_int[5], -7);
}

TEST_F(PrintHistoryTest, AnUnchangedHistoryIsNotWrittenAgain) {
  PrintHistory *cabinet = Data()->GetCabinetHistory();
  EXPECT_FALSE(SavePrintHistory(cabinet));  // loaded from nothing: clean
  Add(1);
  history_.capacity = 10;
  *cabinet = history_;
  ASSERT_TRUE(SavePrintHistory(cabinet));
  // Puts a marker into the file behind the history's back: if the save after the reset wrote
  // anything, the 77 would be gone.
  ASSERT_TRUE(PutFile(kPrintHistoryPath, "<genesis_card><test_count __type=\"s32\">77</test_count></genesis_card>"));
  Data()->Reset();
  EXPECT_FALSE(SavePrintHistory(cabinet));
  PrintHistory loaded{};
  LoadPrintHistory(&loaded);
  EXPECT_EQ(loaded.test_count, 77);  // the file was left alone
  EXPECT_EQ(loaded.count, 0);
}

TEST_F(PrintHistoryTest, AFileOf15EntriesShowsTheCapacityAndSavesWhatIsThenHeld) {
  ASSERT_TRUE(PutFile(kPrintHistoryPath, Demo("rc_history.xml")));
  ASSERT_TRUE(LoadPrintHistory(&history_));
  // Loading keeps all 15 entries although the capacity is 10; only reading by index stops at the
  // capacity, so index 9 is found and index 10 is not.
  EXPECT_EQ(history_.count, 15);
  EXPECT_EQ(history_.dirty, 0);
  EXPECT_EQ(history_.test_count, 4);
  EXPECT_EQ(history_.total_count, 40);
  ASSERT_NE(GetPrintHistoryEntry(&history_, 9), nullptr);
  EXPECT_EQ(GetPrintHistoryEntry(&history_, 10), nullptr);
  const PrintHistoryEntry *fourth = GetPrintHistoryEntry(&history_, 4);
  EXPECT_EQ(fourth->print_id, 2011);
  EXPECT_EQ(fourth->option_int[6], 4006);
  EXPECT_EQ(fourth->option_int[7], 0);  // a text where a number belongs
  EXPECT_EQ(fourth->oc_type, 11);
  EXPECT_STREQ(fourth->option_str[0], "player4");
  Add(3000);
  // Adding trims to the capacity. The entry that was at index 8 is now the last at index 9, which
  // is id 2007 in the file read below.
  EXPECT_EQ(history_.count, 10);
  ASSERT_TRUE(SavePrintHistory(&history_));
  PrintHistory loaded{};
  // Room for 30, so a count of 10 can only come from what was saved.
  SetPrintHistoryCapacity(&loaded, 30);
  LoadPrintHistory(&loaded);
  EXPECT_EQ(loaded.count, 10);
  EXPECT_EQ(loaded.entries[0].print_id, 3000);
  EXPECT_EQ(loaded.entries[9].print_id, 2007);
}

TEST_F(PrintHistoryTest, AMissingFileLeavesTheHistoryEmptyWithAWarning) {
  // Leftover values, so the test sees the load clear them. A missing file still counts as a
  // successful load.
  history_.count = 4;
  history_.dirty = 1;
  log_.Clear();
  ASSERT_TRUE(LoadPrintHistory(&history_));
  EXPECT_EQ(history_.count, 0);
  EXPECT_EQ(history_.dirty, 0);
  EXPECT_EQ(log_.Count("cannot open '/dev/nvram/rc_history.xml'"), 1);
}

TEST_F(PrintHistoryTest, ThePrintHistoryAnswerFillsThePlayersHistoryUpTo30) {
  network_testing::AnswerDocument answer(Demo("print_history.xml"));
  ASSERT_TRUE(OvmServ::OnPrintHistoryAnswer(answer.top));
  PrintHistory *player = Data()->GetPlayerHistory();
  EXPECT_EQ(player->count, 30);
  EXPECT_EQ(player->capacity, 30);
  EXPECT_EQ(player->dirty, 0);
  const PrintHistoryEntry *last = GetPrintHistoryEntry(player, 29);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->print_id, 5029);
  EXPECT_EQ(last->card_id, 229);
  EXPECT_EQ(last->print_time, 1765000029u);
  EXPECT_EQ(last->option_int[31], 60);
  EXPECT_EQ(last->oc_param, 50);
  // The literal is split before 29 because a hex escape takes in every hex digit that follows, and
  // the two digits would become part of it.
  EXPECT_STREQ(last->option_str[0], "\x83\x4a\x81\x5b\x83\x68" "29");  // code page 932
}

TEST_F(PrintHistoryTest, ThePrintAnswerNamesSlotsInUseAndSetsTicketsAndPowers) {
  Cards({{0, 0}, {1, 0}});
  ASSERT_TRUE(AddRealGeneratorCard(1, 0, 0, 0, nullptr, 0, 0, 0, 0.75f));
  // Adding the card has itself started the print request through the fixture's hooks; the answer
  // below finishes it.
  EXPECT_EQ(print_state_, kRequestRunning);
  AnswerPrint(Demo("print.xml"));
  EXPECT_EQ(print_state_, kRequestDone);
  EXPECT_EQ(GetRealGeneratorSlot(0)->print_id, 7001);
  EXPECT_EQ(GetRealGeneratorSlot(1)->print_id, 0);  // empty: not named
}

}  // namespace
}  // namespace gamedata_test
