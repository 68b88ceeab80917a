// The blaster targets over the player's items and music records: lookups,
// the gate-chart cursor, points and the repair pass.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Runs blaster targets against a full set of game data, with the game-rule hooks answering from
// g_playable and logging into g_opened. The hook lambdas capture nothing, so both containers live
// at namespace scope and SetUp refills or empties them for each test. Most targets are local
// objects built by Target, but their state lies elsewhere: the points in the player's type 3 item
// of the same id, the open state in the music record. SetPoints and SetTargetOpen prepare those
// two places before a target is asked.
std::set<std::pair<int32_t, int32_t>> g_playable;
std::vector<std::pair<int32_t, int32_t>> g_opened;

class BlasterInfoTest : public PlayerTest {
 protected:
  // The hooks go in before the game data is created. They are static because SetGameRuleHooks is
  // handed a pointer, which has to stay valid after SetUp returns.
  void SetUp() override {
    PlayerTest::SetUp();
    g_playable = {{500, 3}, {11, 0}, {12, 1}, {13, 2}};
    g_opened.clear();
    static GameRuleHooks hooks{};
    hooks.chart_playable = [](int32_t m, int32_t d) { return g_playable.count({m, d}) != 0; };
    hooks.set_music_item_flag = [](int32_t m, int32_t d) {
      g_opened.push_back({m, d});
      return (int32_t)1;
    };
    SetGameRuleHooks(&hooks);
    CreateAllGameData();
  }
  // Undoes SetUp backwards: the data goes first, while the hooks are still in place, then the
  // hooks, then the base fixture.
  void TearDown() override {
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    PlayerTest::TearDown();
  }
  // A target of music 500 (difficulty 3) needing 1500 points, with three
  // gate charts of which only the second can be played.
  static BlasterInfo Target(int32_t id) {
    // A gate holds its music, its difficulty and the value GetCurrentSourceValue returns. Of (14,
    // 0), (12, 1) and (15, 2), g_playable has just the second.
    return BlasterInfo(id, 500, 3, 1500, 20140320, {{14, 0, 1}, {12, 1, 2}, {15, 2, 3}}, {});
  }
  // The item is used without a null check, so the id must lie inside the type 3 array, as 7 and 8
  // do.
  static void SetPoints(int32_t id, int32_t points) {
    GetPlayerItemGameData()->FindItem(3, id)->param = points;
  }
  // Writes the record's fields directly, so no flag call is logged in g_opened.
  static void SetTargetOpen(int32_t state) {
    MusicRecordData *record = GetMusicRecordGameData()->GetRecord(500, 3);
    record->music_id = 500;
    record->open_state = state;
  }
};

TEST_F(BlasterInfoTest, LookupsStopAtTheIdLimit) {
  CBlasterInfoGameData *blaster = GetBlasterInfoGameData();
  ASSERT_GT(blaster->GetCount(), 0);
  int32_t first_id = blaster->GetByIndex(0)->targetId;
  EXPECT_EQ(blaster->Find(first_id), blaster->GetByIndex(0));
  // The target really is in the list, so the null below comes from the id limit and not from a
  // missing entry.
  blaster->Targets().push_back(Target(1017));
  EXPECT_EQ(blaster->Find(1017), nullptr);
  EXPECT_EQ(blaster->Find(-1), nullptr);
  EXPECT_EQ(blaster->GetByIndex(blaster->GetCount()), nullptr);
}

TEST_F(BlasterInfoTest, CursorStepsOverUnplayableCharts) {
  BlasterInfo target = Target(7);
  EXPECT_TRUE(target.StepSource(-1));  // 0 -> 2 (unplayable) -> 1
  EXPECT_EQ(target.progressIndex, 1);
  EXPECT_EQ(target.GetCurrentSourceValue(), 2);
  // Goes 1 -> 2 -> 0 -> 1 without meeting another playable chart. Ending where it began counts as
  // no step.
  EXPECT_FALSE(target.StepSource(1));  // around and back to 1
  EXPECT_FALSE(target.StepSource(0));
  target.progressIndex = 9;
  EXPECT_EQ(target.GetCurrentSourceMusic(), 15);  // clamped to the last
  EXPECT_TRUE(target.HasSeveralSources());
  EXPECT_EQ(target.CountPlayableSources(), 1);
}

TEST_F(BlasterInfoTest, PointsOpenTheTargetAtTheRequiredAmount) {
  BlasterInfo target = Target(7);
  // 1450 + 100 would be 1550, but the points stop at the required 1500. Getting there opens the
  // chart with one flag call and makes it the player's last music.
  SetPoints(7, 1450);
  EXPECT_TRUE(target.AddPoints(100));
  EXPECT_EQ(target.GetPoints(), 1500);
  EXPECT_EQ(g_opened, (std::vector<std::pair<int32_t, int32_t>>{{500, 3}}));
  EXPECT_EQ(GetPlayerSettingGameData()->GetPlayerSettingRecord()->last_music_id, 500);
  EXPECT_EQ(GetPlayerSettingGameData()->GetPlayerSettingRecord()->last_music_type, 3);
  EXPECT_TRUE(GetPlayerItemGameData()->FindItem(3, 7)->changed);

  SetPoints(8, 100);
  BlasterInfo other = Target(8);
  EXPECT_FALSE(other.AddPoints(-50));
  EXPECT_EQ(other.GetPoints(), 100);  // a negative amount adds nothing

  // Item 7 still holds 1500 points; the target reports 0 because its own chart is no longer
  // playable.
  g_playable.erase({500, 3});  // the target chart cannot be played
  EXPECT_FALSE(target.IsValid());
  EXPECT_EQ(target.GetPoints(), 0);
  EXPECT_FALSE(target.AddPoints(100));
  EXPECT_FALSE(Target(2000).AddPoints(1));  // no item of that id either
}

TEST_F(BlasterInfoTest, RepairOpensATargetWithAllItsPoints) {
  // Repair acts on two mismatches: exactly 1500 points with the chart not open, and an open chart
  // (state 2) with too few points, which are raised from 900 to 1500. Each makes two flag calls.
  // 1600 points are not the exact amount, so that row stays as it is.
  struct {
    int32_t points;
    int32_t open_state;
    size_t opened;  // flag calls made
    int32_t points_after;
  } rows[] = {{1500, 1, 2, 1500}, {1600, 1, 0, 1600}, {1500, 2, 0, 1500}, {900, 0, 0, 900},
              {900, 2, 2, 1500}};
  for (const auto &row : rows) {
    // The log would otherwise carry the calls of earlier rows into this row's count.
    g_opened.clear();
    SetPoints(7, row.points);
    SetTargetOpen(row.open_state);
    BlasterInfo target = Target(7);
    EXPECT_EQ(target.IsTargetOpen(), row.open_state == 2);
    target.Repair();
    EXPECT_EQ(g_opened.size(), row.opened) << row.points << " " << row.open_state;
    EXPECT_EQ(target.GetPoints(), row.points_after) << row.points << " " << row.open_state;
  }
}

TEST_F(BlasterInfoTest, ConditionsAskOnlyMusicsTheDatabaseHolds) {
  BlasterInfo target = Target(7);
  target.prerequisites = {{77, 2}};
  EXPECT_TRUE(target.AreConditionsMet());  // music 77 is not in the (empty) database
}

}  // namespace
}  // namespace gamedata_test
