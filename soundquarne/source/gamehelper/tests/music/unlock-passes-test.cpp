// The unlock passes over catalog entries built here: which rule raises an
// entry, silent and announced changes, ownership and the standard unlock.
#include "gamehelper-unlocks.h"
#include "music/music-query-fixture.h"

namespace gamedata_test {
namespace {

const TestMusic kOpenMusic = {0, {4, 9, 14, 15, 17}, {3, 3, 3, 3, 3}};

class UnlockTest : public MusicQueryTest {
 protected:
  // Every id gets the open music's charts.
  void OpenMusics(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
      TestMusic m = kOpenMusic;
      m.id = id;
      Musics({m});
    }
  }
  // An acknowledged entry holding the listed charts of its music.
  static CatalogEntry *Entry(int32_t kind, int32_t id, int32_t state, int32_t music,
                             std::initializer_list<int32_t> difficulties) {
    CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(kind);
    entry->kind = kind;
    entry->id = id;
    entry->SetState(state, true);
    for (int32_t d : difficulties) EXPECT_TRUE(entry->AddItem(music, d, 100, 0));
    return entry;
  }
  static void Clear(int32_t music, int32_t d, int32_t clear_mark, int32_t grade) {
    Record(music, d)->clear_mark = clear_mark;
    Record(music, d)->grade = grade;
  }
  static std::vector<CatalogChangeNotice> Changes() {
    std::vector<CatalogChangeNotice> notices;
    EXPECT_TRUE(CollectChangedCatalogEntries(&notices));
    return notices;
  }
};

TEST_F(UnlockTest, Entry123ByReachOrByPlays) {
  OpenMusics({122, 123});
  struct {
    int32_t difficulty, clear_mark, grade, plays;
    bool raised;
  } cases[] = {
      {2, 2, 4, 0, true},   // exhaust cleared with grade A
      {4, 3, 9, 0, true},   // or higher
      {1, 5, 10, 0, false},
      {2, 1, 9, 0, false},
      {2, 2, 3, 0, false},
      {2, 0, 0, 10, true},  // ten plays of the exhaust
      {2, 0, 0, 9, false},
      {4, 0, 0, 10, false},  // plays of another difficulty
  };
  for (const auto &c : cases) {
    GetMusicRecordGameData()->Reset();
    GetCatalogInfoGameData()->Reset();
    CatalogEntry *entry = Entry(0, 123, 2, 123, {2, 4});
    Clear(122, c.difficulty, c.clear_mark, c.grade);
    Record(122, c.difficulty)->play_count = c.plays;
    EXPECT_TRUE(ApplyUnlockRules(true));
    EXPECT_EQ(entry->state, c.raised ? 3 : 2) << c.difficulty << " " << c.plays;
  }
}

TEST_F(UnlockTest, OnlyLockedEntriesRise) {
  OpenMusics({122, 123});
  Clear(122, 2, 5, 10);
  for (int32_t state : {0, 2, 3, 4, 5}) {
    GetCatalogInfoGameData()->Reset();
    CatalogEntry *entry = Entry(0, 123, state, 123, {2});
    ApplyUnlockRules(false);
    EXPECT_EQ(entry->state, state == 2 ? 3 : state) << state;
  }
}

TEST_F(UnlockTest, SilentChangesAreNotAnnounced) {
  OpenMusics({122, 123});
  Clear(122, 2, 2, 4);
  CatalogEntry *entry = Entry(0, 123, 2, 123, {2, 3});
  ApplyUnlockRules(true);
  EXPECT_EQ(entry->state, 3);
  EXPECT_TRUE(Changes().empty());

  entry->SetState(2, true);
  ApplyUnlockRules(false);
  std::vector<CatalogChangeNotice> notices = Changes();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].valid);
  EXPECT_EQ(notices[0].music_id, 123);
  EXPECT_EQ(notices[0].state, 3);
  const bool expected[kDifficultyCount] = {false, false, true, true, false};
  for (int32_t d = 0; d < kDifficultyCount; ++d) EXPECT_EQ(notices[0].difficulties[d], expected[d]);
  EXPECT_TRUE(Changes().empty());  // acknowledged
}

TEST_F(UnlockTest, ReachRuleWithoutOwnMusicNeedsEveryRequirement) {
  // 0:635: musics 632, 633 and 634 each cleared from the exhaust with grade
  // AA or better, or played 50 times there.
  OpenMusics({632, 633, 634, 635});
  CatalogEntry *entry = Entry(0, 635, 2, 635, {2});
  Clear(632, 2, 2, 6);
  Clear(633, 4, 4, 8);
  ApplyUnlockRules(true);
  EXPECT_EQ(entry->state, 2);
  Clear(634, 2, 2, 5);
  ApplyUnlockRules(true);
  EXPECT_EQ(entry->state, 2);
  Record(634, 3)->play_count = 50;
  ApplyUnlockRules(true);
  EXPECT_EQ(entry->state, 3);
}

TEST_F(UnlockTest, CountRuleOfFourthDifficulties) {
  // 0:658: twenty fourth-difficulty charts of level 16 or above (0-based
  // 15) cleared with grade A.
  for (int32_t id = 700; id < 720; ++id) OpenMusics({id});
  OpenMusics({658});
  CatalogEntry *entry = Entry(0, 658, 2, 658, {4});
  for (int32_t id = 700; id < 719; ++id) Clear(id, 3, 2, 4);
  Clear(719, 4, 5, 10);  // level 18, but not the fourth difficulty
  ApplyUnlockRules(true);
  EXPECT_EQ(entry->state, 2);
  Clear(719, 3, 2, 4);
  ApplyUnlockRules(true);
  EXPECT_EQ(entry->state, 3);
}

TEST_F(UnlockTest, OwnershipPass) {
  OpenMusics({30, 31});
  GetMusicRecordGameData()->UpdateAllStatusWords();
  CatalogEntry *empty = Entry(0, 900, 2, 30, {});
  CatalogEntry *owned = Entry(2, 901, 3, 30, {0, 1});
  CatalogEntry *partly = Entry(3, 902, 2, 31, {0, 1});
  CatalogEntry *generator = Entry(1, 903, 2, 30, {});
  GetMusicRecordGameData()->SetChartOpenState(30, 0, 2);
  GetMusicRecordGameData()->SetChartOpenState(30, 1, 2);
  GetMusicRecordGameData()->SetChartOpenState(31, 0, 2);
  EXPECT_TRUE(ApplyCatalogOwnership(false));
  EXPECT_EQ(empty->state, 5);
  EXPECT_EQ(owned->state, 5);
  EXPECT_EQ(partly->state, 2);
  EXPECT_EQ(partly->items[0].ownership, 2);
  EXPECT_EQ(partly->items[1].ownership, 1);  // open, not owned
  EXPECT_EQ(generator->state, 2);  // not a chart kind
  EXPECT_TRUE(Changes().empty());  // state 5 is not announced
}

TEST_F(UnlockTest, StandardUnlockInPlayStyleOneWithTheEvent) {
  Musics({{40, {4, 9, 14, 15, 17}, {2, 2, 2, 2, 2}}});  // playable, not yet open
  CatalogEntry *met = Entry(0, 910, 3, 40, {2, 4});
  Entry(0, 911, 2, 40, {1});
  EXPECT_EQ(ApplyStandardUnlocks(), 0);  // no event
  Events({"STANDARD_UNLOCK_ENABLE"});
  EXPECT_EQ(ApplyStandardUnlocks(), 0);  // play style 0
  EXPECT_EQ(Record(40, 2)->open_state, 0);
  SetPlayStyle(1);
  EXPECT_EQ(ApplyStandardUnlocks(), 1);
  EXPECT_EQ(met->state, 3);
  EXPECT_EQ(Record(40, 2)->open_state, 1);
  EXPECT_EQ(Record(40, 4)->open_state, 1);
  EXPECT_EQ(Record(40, 1)->open_state, 0);
}

}  // namespace
}  // namespace gamedata_test
