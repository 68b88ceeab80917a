// The chart counts over the demo music database with random records,
// against a count taken directly from the base list.
#include <filesystem>
#include <random>
#include <set>
#include <vector>

#include "gamehelper-music.h"
#include "music-demo.h"
#include "music/music-query-fixture.h"

namespace gamedata_test {
namespace {

// Checks the chart counting queries by working out each result a second time, slowly, and
// comparing. SetUp loads the demo database and RandomRecords fills the record table; Count then
// passes one Bounds to CountCharts while Brute walks musics and difficulties itself with the same
// Bounds. Both read the same shared music and record data, so the records must be filled before
// either runs and stay unchanged between the two. In Bounds, 6 leaves a difficulty end open, -1
// leaves a level end or the edition open, and genre 0 takes every genre.
struct Bounds {
  int32_t lowest_difficulty, highest_difficulty, clear_mark, grade, lowest_level, highest_level,
      edition, genre, kind;
};

class ChartCountTest : public MusicQueryTest {
 protected:
  void SetUp() override {
    MusicQueryTest::SetUp();
    std::filesystem::create_directories(root_ + "/data/others");
    // The directory must exist before the file is written, and the file before LoadMusicDb reads
    // it.
    ASSERT_TRUE(PutFile("/data/others/music_db.xml", music_db_demo()));
    ASSERT_TRUE(GetMusicInfo()->LoadMusicDb());
    GetMusicRecordGameData()->Reset();
  }
  // Every chart record of every id gets random values of all three sets;
  // a few charts are forced open.
  static void RandomRecords(uint32_t seed) {
    // The seed fixes the engine's sequence, so the seed printed by a failed check brings the same
    // records back.
    std::mt19937 random(seed);
    auto pick = [&random](int lo, int hi) {
      return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    for (int32_t id = 0; id < kMusicIdCount; ++id) {
      for (int32_t d = 0; d < kDifficultyCount; ++d) {
        MusicRecordData *r = Record(id, d);
        r->clear_mark = pick(0, 5);
        r->play_clear_mark = pick(0, 5);
        r->third_clear_mark = pick(0, 5);
        r->grade = pick(0, 10);
        r->play_grade = pick(0, 10);
        r->third_grade = pick(0, 10);
        r->play_count = pick(0, 20);
        r->forced_open = pick(0, 7) == 0;
      }
    }
  }
  // Each music of the base list once (or the listed ids, as listed).
  static int32_t Brute(const Bounds &b, const std::vector<int32_t> &list) {
    std::vector<int32_t> ids = list;
    // A given list is walked as it stands, so a repeated id counts again. Without a list, seen
    // drops repeated ids of the base list, and 1259 and 1438 are left out.
    if (ids.empty()) {
      std::set<int32_t> seen;
      for (int32_t i = 0; i < GetMusicInfo()->GetMusicCount(); ++i) {
        int32_t id = GetMusicInfo()->GetMusicByIndex(i)->music_id;
        if (id != 1259 && id != 1438 && seen.insert(id).second) ids.push_back(id);
      }
    }
    int32_t n = 0;
    for (int32_t id : ids) {
      const MusicInfoData *m = FindMusicInfo(id);
      // The null test has to come first, because the genre check uses m. Genre -1 is no wildcard:
      // like other nonzero values it goes to IsGenre.
      if (!m || !IsAnyDifficultyPlayable(id) || (b.genre != 0 && !m->IsGenre(b.genre))) continue;
      for (int32_t d = 0; d < kDifficultyCount; ++d) {
        bool counts = (b.lowest_difficulty == 6 || d >= b.lowest_difficulty) &&
                      (b.highest_difficulty == 6 || d <= b.highest_difficulty) &&
                      IsMusicDifficultyPlayableById(id, d) &&
                      (b.edition == -1 || m->GetVersion(d) >= b.edition) &&
                      (b.lowest_level == -1 || m->GetLevel(d) >= b.lowest_level) &&
                      (b.highest_level == -1 || m->GetLevel(d) <= b.highest_level) &&
                      Record(id, d)->GetClearMark(b.kind) >= b.clear_mark &&
                      Record(id, d)->GetGrade(b.kind) >= b.grade;
        n += counts ? 1 : 0;
      }
    }
    return n;
  }
  static int32_t Count(const Bounds &b, const std::vector<int32_t> &list) {
    // CountCharts takes a plain pointer, so -1 marks the end of the ids. The copy lives until the
    // call returns; an empty list becomes null, which asks for the base list.
    std::vector<int32_t> terminated = list;
    terminated.push_back(-1);
    return CountCharts(b.lowest_difficulty, b.highest_difficulty, b.clear_mark, b.grade,
                       b.lowest_level, b.highest_level, b.edition, b.genre,
                       list.empty() ? nullptr : terminated.data(), b.kind);
  }
};

TEST_F(ChartCountTest, EveryBoundAgainstTheBaseList) {
  // For example, {2, 4, 2, 4, 12, -1, 3, 16, 2} takes difficulties 2 to 4 of genre 16 from level
  // 12 and edition 3 upwards, with clear mark 2 and grade 4 or better in record kind 2.
  const Bounds cases[] = {
      {6, 6, -1, -1, -1, -1, -1, 0, 0},  {2, 6, -1, -1, -1, -1, -1, 0, 0},
      {6, 2, -1, -1, -1, -1, -1, 0, 0},  {3, 3, -1, -1, -1, -1, -1, 0, 0},
      {6, 6, 2, -1, -1, -1, -1, 0, 0},   {6, 6, 5, -1, -1, -1, -1, 0, 1},
      {6, 6, -1, 8, -1, -1, -1, 0, 2},   {6, 6, 3, 6, -1, -1, -1, 0, 3},
      {6, 6, -1, -1, 10, 15, -1, 0, 0},  {6, 6, -1, -1, 15, -1, -1, 0, 2},
      {6, 6, -1, -1, -1, 8, -1, 0, 2},   {6, 6, -1, -1, -1, -1, 3, 0, 0},
      {6, 6, -1, -1, -1, -1, 4, 0, 2},   {6, 6, -1, -1, -1, -1, -1, 16, 0},
      {6, 6, -1, -1, -1, -1, -1, 6, 2},  {6, 6, -1, -1, -1, -1, -1, -1, 0},
      {2, 4, 2, 4, 12, -1, 3, 16, 2},    {6, 6, -1, -1, -1, -1, -1, 0, 7},
  };
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    RandomRecords(seed);
    // Without this floor the comparisons below could pass with zero on both sides.
    EXPECT_GT(Count(cases[0], {}), 60);  // most demo charts are open
    for (const Bounds &b : cases) {
      EXPECT_EQ(Count(b, {}), Brute(b, {})) << "seed " << seed << " kind " << b.kind;
      // Covers a repeated id (101 counts twice), a generated music (1259) and an unknown id (9999,
      // which adds nothing).
      std::vector<int32_t> list = {101, 12, 101, 1259, 9999, 47};
      EXPECT_EQ(Count(b, list), Brute(b, list)) << "seed " << seed;
    }
  }
}

TEST_F(ChartCountTest, GeneratedMusicCountsOnlyWhenListed) {
  for (int32_t d = 0; d < kDifficultyCount; ++d) {
    Record(1259, d)->forced_open = 1;
    Record(1259, d)->clear_mark = 5;
    Record(1259, d)->grade = 10;
  }
  const int32_t generated[] = {1259, -1};
  EXPECT_EQ(CountCharts(6, 6, 5, 10, -1, -1, -1, 0, generated, 0), 5);
  // Every other record is still reset and misses mark 5 and grade 10, so a nonzero count here
  // could only come from 1259.
  EXPECT_EQ(CountCharts(6, 6, 5, 10, -1, -1, -1, 0, nullptr, 0), 0);
  EXPECT_EQ(CountLoadedCharts(6, 6, 5, 10, -1, -1, -1, 0, nullptr), 0);
}

TEST_F(ChartCountTest, WrappersTagsAndPlayCounts) {
  RandomRecords(9);
  EXPECT_EQ(CountGenre4LoadedClears(), Brute({6, 6, 2, -1, -1, -1, -1, 4, 0}, {}));
  EXPECT_EQ(CountChartsWithGrade(7), Brute({6, 6, -1, 7, -1, -1, -1, 0, 2}, {}));
  // Clear mark first, then level: 14 is both the lowest and the highest level, so only that level
  // counts.
  EXPECT_EQ(CountChartsAtLevel(3, 14), Brute({6, 6, 3, -1, 14, 14, -1, 0, 2}, {}));
  EXPECT_EQ(CountChartsWithClear(4), Brute({6, 6, 4, -1, -1, -1, -1, 0, 2}, {}));

  int32_t plays = 0;
  for (int32_t d = 0; d < kDifficultyCount; ++d) plays += Record(101, d)->play_count;
  EXPECT_EQ(SumMusicPlayCount(101, 6), plays);
  EXPECT_EQ(SumMusicPlayCount(101, 2), Record(101, 2)->play_count);
  EXPECT_EQ(SumMusicPlayCount(9999, 6), 0);
  for (int32_t tag = 9; tag <= 16; ++tag) {
    // The set makes a music count once however many of its charts are cleared. Mark 2 is the
    // lowest that passes, and one chart must be both playable and cleared.
    std::set<int32_t> cleared;
    for (int32_t i = 0; i < GetMusicInfo()->GetMusicCount(); ++i) {
      const MusicInfoData *m = FindMusicInfo(GetMusicInfo()->GetMusicByIndex(i)->music_id);
      for (int32_t d = 0; d < kDifficultyCount; ++d)
        if (m->HasTag(tag) && IsMusicDifficultyPlayable(m, d) &&
            Record(m->music_id, d)->GetClearMark(2) > 1)
          cleared.insert(m->music_id);
    }
    EXPECT_EQ(CountTaggedMusicsCleared(tag), (int32_t)cleared.size()) << tag;
  }
}

}  // namespace
}  // namespace gamedata_test
