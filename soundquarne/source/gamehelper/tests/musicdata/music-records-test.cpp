// The player's music records: the answer, the reset and its wait for the
// common data, the status words and the event folder.
#include <string>

#include "gamedata-catalog.h"
#include "musicdata/music-fixture.h"

namespace gamedata_test {
namespace {

// Fills the player's records from answers or by hand and reads back scores, open states and status
// words. The records lie over the music database, so musics are added first and Reset() then
// derives each open state from the stored rule. A status word is a stored result of rule, open
// state, player entry, level caps and catalog, so it must be updated after one of the outer
// conditions changes. The event folder tests use the same open states to decide which songs are
// unlocked.
class MusicRecordsTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    // Music 5 covers the four stored rules: 3 open, 1 waiting for an unlock, 2 needing an entered
    // player and 0 closed. Music 6 is open throughout, with levels on both sides of the caps.
    Musics({{5, {19, 8, 12, -1, -1}, {3, 1, 2, 0, 0}},
            {6, {4, 9, 14, 16, 18}, {3, 3, 3, 3, 3}},
            {840, {19, 19, 19, -1, -1}, {3, 3, 3, 0, 0}}});
  }
  // Reads a music-record answer as its handler does: reset, then the answer.
  static void Answer(const std::string &infos) {
    std::string xml = "<game><music>" + infos + "</music></game>";
    // 16384 words of 8 bytes give the document 128 KiB of aligned memory. The document lives in
    // this buffer and is destroyed before the vector goes.
    std::vector<uint64_t> memory(1 << 14);
    property doc = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                     PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                     memory.data(), (uint32_t)(memory.size() * 8));
    ASSERT_NE(doc, nullptr);
    CMusicRecordGameData *records = GetMusicRecordGameData();
    // An answer names just some charts, so without the reset the others would keep values from an
    // earlier answer.
    records->Reset();
    records->ReadResponse(property_search(doc, nullptr, "/game"));
    property_destroy(doc);
  }
  // The count must match the number of values in the text, since it is what declares the array's
  // length.
  static std::string Param(const std::string &values, int count) {
    return "<info><param __type=\"u32\" __count=\"" + std::to_string(count) + "\">" + values +
           "</param></info>";
  }
};

// The values run: music, difficulty, score, clear mark, grade, param5, play count and three
// details. The zemtra value is an integer quotient whose last factor is the score divided by
// 10000: 10 * 50 * 80 * 700 / 5000000 is 5.6 and gives 5, and 15 * 105 * 102 * 980 / 5000000 gives
// 31.
TEST_F(MusicRecordsTest, AnswerValues) {
  // Difficulty 9 and music 1536 have no record to go to; they check that such entries are passed
  // over.
  Answer(Param("6 2 9800000 4 9 55 12 1200 3 7", 10) + Param("6 1 7000000 7 11", 5) +
         Param("6 9 1 1 1 1 1 1 1 1", 10) + Param("1536 0 1 1 1 1 1 1 1 1", 10));
  const MusicRecordData *full = Record(6, 2);
  EXPECT_EQ(full->score, 9800000u);
  EXPECT_EQ(full->clear_mark, 4);
  EXPECT_EQ(full->grade, 9);
  EXPECT_EQ(full->param5, 55u);
  EXPECT_EQ(full->play_count, 12);
  int32_t details[3] = {};
  EXPECT_EQ(full->GetScore(0, &details[0], &details[1], &details[2]), 9800000u);
  EXPECT_EQ(details[2], 7);
  // Kind 1 reads the current play, which is empty here. The detail still holds 1200 from the call
  // above, so the 0 shows that it was overwritten.
  EXPECT_EQ(full->GetScore(1, &details[0]), 0u);
  EXPECT_EQ(details[0], 0);
  // Five values: the rest read 0; clear mark 7 and grade 11 are invalid.
  const MusicRecordData *short_one = Record(6, 1);
  EXPECT_EQ(short_one->param5, 0u);
  EXPECT_EQ(short_one->play_count, 0);
  EXPECT_EQ(short_one->score_detail[0], 0);
  EXPECT_EQ(short_one->clear_mark, -1);
  EXPECT_EQ(short_one->grade, -1);
  // Level 10 (9 + 1), clear factor index 0 (50), grade factor index 0 (80).
  EXPECT_EQ(short_one->zemtra_value, (int32_t)(10u * 50u * 80u * 700u / 5000000u));
  // Level 15, clear 105, grade 102.
  EXPECT_EQ(full->zemtra_value, (int32_t)(15u * 105u * 102u * 980u / 5000000u));
  // The level is 0-based and comes from chart 2. Chart 1 has the invalid mark -1 and does not
  // count.
  EXPECT_EQ(GetMusicRecordGameData()->GetHighestClearedLevel(), 14);
  EXPECT_TRUE(GetMusicRecordGameData()->HasAnyClearMark(6));
  EXPECT_FALSE(GetMusicRecordGameData()->HasAnyClearMark(5));
  // An empty answer leaves the effect of the reset alone: scores gone, open state back to what
  // rule 3 gives.
  Answer("");
  EXPECT_EQ(Record(6, 2)->score, 0u);
  EXPECT_EQ(Record(6, 2)->GetOpenState(), 1);
}

// Kind 0 reads the stored values, 1 the current play, 2 both together and 3 the third source as
// well. Scores, marks and grades take the best, while play counts add up: 2 + 1 is 3 for kind 2,
// and 4 more make 7 for kind 3. An unknown kind gives 0 for score and plays and -1 for mark and
// grade.
TEST_F(MusicRecordsTest, ValueKinds) {
  MusicRecordData r;
  InitMusicRecordData(&r, 0);
  r.score = 100;
  r.play_score = 200;
  r.third_score = 300;
  r.clear_mark = 3;
  r.play_clear_mark = 2;
  r.third_clear_mark = 5;
  r.grade = 4;
  r.play_grade = 6;
  r.play_count = 2;
  r.play_play_count = 1;
  r.third_play_count = 4;
  struct {
    int32_t kind;
    uint32_t score;
    int32_t clear, grade, plays;
  } cases[] = {{0, 100, 3, 4, 2}, {1, 200, 2, 6, 1}, {2, 200, 3, 6, 3},
               {3, 300, 5, 6, 7}, {4, 0, -1, -1, 0}, {-1, 0, -1, -1, 0}};
  for (auto c : cases) {
    EXPECT_EQ(r.GetScore(c.kind), c.score) << c.kind;
    EXPECT_EQ(r.GetClearMark(c.kind), c.clear) << c.kind;
    EXPECT_EQ(r.GetGrade(c.kind), c.grade) << c.kind;
    EXPECT_EQ(r.GetPlayCount(c.kind), c.plays) << c.kind;
  }
  const int32_t details[3] = {1, 2, 3};
  // The details belong to the score: 50 does not beat 100, whereas 150 does and brings its details
  // along.
  r.MergeBestScore(50, details);
  EXPECT_EQ(r.score, 100u);
  r.MergeBestScore(150, details);
  EXPECT_EQ(r.score_detail[2], 3);
  r.MergeClearMark(1);
  r.MergeGrade(9);
  // The value must be compared unsigned; as a signed number it would be -16 and lose to a smaller
  // one.
  r.MergeParam5(0xfffffff0u);
  EXPECT_EQ(r.clear_mark, 3);
  EXPECT_EQ(r.grade, 9);
  EXPECT_EQ(r.param5, 0xfffffff0u);
  r.CountPlay();
  EXPECT_EQ(r.play_count, 3);
}

TEST_F(MusicRecordsTest, ResetOpensRulesAndStatusWords) {
  // Rule 3: open, status 0 without level caps.
  EXPECT_EQ(Record(6, 0)->GetOpenState(), 1);
  EXPECT_EQ(Record(6, 0)->GetStatusWord(), 0u);
  // Rule 1 without a catalog entry: closed.
  EXPECT_EQ(Record(5, 1)->GetOpenState(), 0);
  EXPECT_EQ(Record(5, 1)->GetStatusWord(), kChartClosed);
  // Rule 2 without an entered player, rule 0, a missing difficulty.
  EXPECT_EQ(Record(5, 2)->GetStatusWord(), kChartNeedsEntry);
  Enter(true);
  // Enter() just sets the player's flag, so the stored words have to be worked out again before
  // rule 2 reads as open.
  GetMusicRecordGameData()->UpdateAllStatusWords();
  EXPECT_EQ(Record(5, 2)->GetStatusWord(), 0u);
  EXPECT_EQ(Record(5, 3)->GetStatusWord(), kChartClosed);
  // A music that is not in the database still yields a record, one with music id -1 and a closed
  // status, so callers get no null here.
  EXPECT_EQ(Record(7, 0)->GetMusicId(), -1);
  EXPECT_EQ(Record(7, 0)->GetStatusWord(), kChartClosed);
  // An open chart of rule 1 counts as open.
  Record(5, 1)->SetOpenState(1, false);
  EXPECT_EQ(Record(5, 1)->GetPreviousOpenState(), 0);
  EXPECT_EQ(Record(5, 1)->GetStatusWord(), 0u);
  // 3 is outside the valid open states, so the chart stays at 1.
  Record(5, 1)->SetOpenState(3, false);
  EXPECT_EQ(Record(5, 1)->GetOpenState(), 1);
}

TEST_F(MusicRecordsTest, LevelCapsOfRankZero) {
  // Rank 0 caps a guest at 11, 15 and 19 on stages 0, 1 and 2. A chart is marked with the first
  // later stage whose cap reaches its level: 14 is above 11 but within 15, so stage 1; 16 is above
  // 15, so stage 2.
  GetMusicRecordGameData()->SetLevelCapRank(0);
  GetMusicRecordGameData()->UpdateAllStatusWords();
  // Level 19 on stage 0: above stage 1's cap (15 for a guest), within 2's.
  EXPECT_EQ(Record(5, 0)->GetStatusWord(), kChartCappedStage2);
  EXPECT_EQ(Record(6, 3)->GetStatusWord(), kChartCappedStage2);  // level 16
  EXPECT_EQ(Record(6, 2)->GetStatusWord(), kChartCappedStage1);  // level 14
  EXPECT_EQ(Record(6, 0)->GetStatusWord(), 0u);
  EXPECT_EQ(Record(840, 0)->GetStatusWord(), 0u);  // never capped
  // With the free first play, stage 2 caps at 11 too: level 19 is closed.
  SetFreeFirstPlayCredit(true);
  GetMusicRecordGameData()->UpdateAllStatusWords();
  EXPECT_EQ(Record(5, 0)->GetStatusWord(), kChartClosed);
}

TEST_F(MusicRecordsTest, CatalogEntriesHoldClosedCharts) {
  CCatalogInfoGameData *catalog = GetCatalogInfoGameData();
  // The entry is appended by hand, without a build. Its item names chart 1 of music 5, whose rule
  // 1 makes the status depend on the catalog.
  CatalogEntry *entry = catalog->AppendEntry(2);
  entry->id = 5;
  entry->items.push_back({5, 1, 100, 0});
  struct {
    int32_t state;
    uint32_t status;
  } cases[] = {{2, kChartCatalogState2}, {3, kChartCatalogState3}, {4, 0}, {5, 0}, {0, kChartClosed}};
  for (auto c : cases) {
    entry->SetState(c.state, true);
    // The record does not follow the entry by itself; each new entry state needs this update.
    Record(5, 1)->UpdateStatusWord();
    EXPECT_EQ(Record(5, 1)->GetStatusWord(), c.status) << c.state;
  }
  // State 2 held the chart in the first case, so the 0 below comes from the ownership alone.
  entry->SetState(2, true);
  entry->items[0].ownership = 2;  // owned items hold nothing
  Record(5, 1)->UpdateStatusWord();
  EXPECT_EQ(Record(5, 1)->GetStatusWord(), 0u);
}

TEST_F(MusicRecordsTest, ResetWaitsOutASilentCommonRequest) {
  static uint64_t now;
  static int sleeps, updates;
  now = 1000;
  sleeps = updates = 0;
  // Sleeping moves the fake clock forward, so the full wait passes without real time. The hooks
  // are plain functions kept by pointer, which is why they and their counters are static.
  static const CommonWaitHooks clock = {[] { return now; },
                                        [](uint32_t ms) {
                                          now += ms;
                                          ++sleeps;
                                        },
                                        [] { ++updates; }};
  static const CommonRequestHooks silent = {[] { return true; }, [] { return kRequestRunning; }};
  SetCommonWaitHooks(&clock);
  SetCommonRequestHooks(&silent);
  CCommonGameData *common = GetCommonGameData();
  // Reset() waits just while a load is in progress, so one is started first and confirmed below.
  common->RestartLoad();
  common->UpdateLoad();
  ASSERT_TRUE(common->IsLoadInProgress());
  GetMusicRecordGameData()->Reset();
  EXPECT_EQ(now - 1000, 30000u);  // 1875 passes of 16 ms
  EXPECT_EQ(sleeps, 1875);
  EXPECT_EQ(updates, 1875);
  EXPECT_EQ(Record(6, 0)->GetOpenState(), 1);  // and it went on
  // A request that the machine's first step answers ends the wait on its
  // first pass.
  static bool answered;
  // The comma expression clears the answer and returns true, so each started request begins
  // unanswered.
  static const CommonRequestHooks request = {[] { return answered = false, true; },
                                             [] { return answered ? kRequestDone : kRequestRunning; }};
  static const CommonWaitHooks machine = {[] { return now; }, [](uint32_t ms) { now += ms; },
                                          [] { answered = true; }};
  SetCommonRequestHooks(&request);
  SetCommonWaitHooks(&machine);
  // The first load was given up after the time limit; a new one is needed for the second wait.
  common->RestartLoad();
  common->UpdateLoad();
  uint64_t before = now;
  GetMusicRecordGameData()->Reset();
  // 48 ms leaves room for three passes of 16 ms, far from the limit of 30000.
  EXPECT_LE(now - before, 48u);
  EXPECT_TRUE(common->IsLoadValid());
  SetCommonWaitHooks(nullptr);
  SetCommonRequestHooks(nullptr);
}

TEST_F(MusicRecordsTest, CountsOfThisCredit) {
  Record(6, 2)->play_clear_mark = 2;
  Record(6, 3)->play_clear_mark = 3;
  Record(5, 3)->play_clear_mark = 2;  // no such difficulty: its rule is 0
  // Music 6 counts once although two of its charts were played, and the closed chart of music 5
  // adds nothing.
  EXPECT_EQ(GetMusicRecordGameData()->CountMusicsPlayedThisCredit(), 1);
  // A chart with rule 0 ignores the new state.
  GetMusicRecordGameData()->SetChartOpenState(5, 3, 2);
  EXPECT_EQ(Record(5, 3)->GetOpenState(), 0);
  GetMusicRecordGameData()->SetChartOpenState(6, 4, 2);
  EXPECT_TRUE(Record(6, 4)->IsOpenedByItem());
  // The previous state is set along with the current one, so this opening does not show as a
  // change.
  EXPECT_EQ(Record(6, 4)->GetPreviousOpenState(), 2);
}

class EventFolderTest : public MusicTest {
 protected:
  // Every event song, its novice chart of the given rule.
  void EventSongs(int32_t (*rule_of)(int32_t music_id)) {
    for (int32_t id = 0; id < kMusicIdCount; ++id) {
      if (!FindEventFolderEntryByMusic(id)) continue;
      MusicInfoData r;
      InitMusicInfoData(&r);
      r.music_id = id;
      r.version = 4;
      r.level[0] = 3;
      r.limited[0] = rule_of(id);
      GetMusicInfo()->AddMusic(r);
    }
    // The reset comes after the last AddMusic(), because it is what turns the rules into open
    // states.
    GetMusicRecordGameData()->Reset();
  }
};

TEST_F(EventFolderTest, TableAndPhases) {
  const EventFolderEntry *nine = FindEventFolderEntryByMusic(1100);
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(nine->tier, 1);
  EXPECT_EQ(nine->phase, 1);
  EXPECT_EQ(nine->clear_image, nullptr);
  EXPECT_EQ(FindEventFolderEntryByMusic(1273)->required_phase, 5);
  EXPECT_EQ(FindEventFolderEntryByMusic(1536), nullptr);
  EXPECT_EQ(FindEventFolderEntryByMusic(5), nullptr);
  // The table knows entry 9, but this lookup also wants its music in the database, which is empty
  // here.
  EXPECT_EQ(GetEventFolderEntry(9), nullptr);  // no such music yet
  EXPECT_EQ(GetEventFolderEntry(0), nullptr);
  // The folder id is 94 plus the phase, for phases 1 to 8: phase 1 gives 95 and phase 8 gives 102.
  // The loops below check the way back and the ids 94 and 103 just outside.
  EXPECT_EQ(GetEventFolderPhaseId(1), 95);
  EXPECT_EQ(GetEventFolderPhaseId(8), 102);
  EXPECT_EQ(GetEventFolderPhaseId(9), -1);
  for (int32_t phase = 1; phase <= 8; ++phase)
    EXPECT_EQ(GetEventFolderGroup(GetEventFolderPhaseId(phase)), phase);
  for (int32_t folder : {-1, 0, 94, 103, 108}) EXPECT_EQ(GetEventFolderGroup(folder), 0) << folder;
  int32_t groups[10] = {0, 1, 1, 2, 2, 2, 2, 3, 3, 0};
  for (int32_t phase = 0; phase < 10; ++phase) EXPECT_EQ(GetEventFolderPhaseGroup(phase), groups[phase]);
  // The first eight codes are consecutive in ASCII and stand for phases 1 to 8; '^' and 'g' are
  // the neighbours on either side and give 0.
  const char codes[] = "_`abcdef^g";
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(EventFolderPhaseFromCode(codes[i]), i < 8 ? i + 1 : 0);
  EXPECT_EQ(GetCurrentEventFolderPhase(), 0);
}

TEST_F(EventFolderTest, HigherTiersAndPhaseSixWaitForTheirSongs) {
  // Every song open but a tier-0 song of phase 1 (1102) and a song of
  // phase 5 (1274), both waiting for an unlock, and entry 10 (1099) closed.
  EventSongs([](int32_t id) { return id == 1102 || id == 1274 ? 1 : id == 1099 ? 0 : 3; });
  // Entries 9 and 46 are held back by songs other than their own: 9 by song 1102 and 46 by song
  // 1274.
  EXPECT_FALSE(IsEventFolderEntryUnlocked(9));
  EXPECT_FALSE(IsEventFolderEntryUnlocked(46));
  EXPECT_TRUE(IsEventFolderEntryUnlocked(1));
  EXPECT_TRUE(IsEventFolderEntryUnlocked(8));   // playable, tier 0
  EXPECT_TRUE(IsEventFolderEntryUnlocked(19));
  EXPECT_FALSE(IsEventFolderEntryUnlocked(10));  // its own novice is closed
  EXPECT_FALSE(IsEventFolderEntryUnlocked(65));
  EXPECT_EQ(GetEventFolderEntry(10), nullptr);
  EXPECT_TRUE(IsEventFolderEntryOutsidePhase(9));
  EXPECT_FALSE(IsEventFolderEntryOutsidePhase(0));
  // Open state 1 is enough, and the unlock is worked out at the call, so no reset is needed in
  // between.
  GetMusicRecordGameData()->SetChartOpenState(1102, 0, 1);
  GetMusicRecordGameData()->SetChartOpenState(1274, 0, 1);
  EXPECT_TRUE(IsEventFolderEntryUnlocked(9));
  EXPECT_TRUE(IsEventFolderEntryUnlocked(46));
}

}  // namespace
}  // namespace gamedata_test
