// The generated-music tracks and records of the service's answers, and the
// best values a generated-music play raises.
#include <gtest/gtest.h>

#include "gamedata-automation.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Feeds hand-written answer documents to the track and record stores and checks what lookups
// return afterwards. Mix builds one track element, so the same id can be sent again under another
// name, while the record test spells out its positional number lists by hand. Both store tests
// call Initialize before the first ReadAnswer. The last test needs no store and raises values on a
// bare record.
class AutomationTest : public PlayerTest {};

// The code and the name go into the XML unescaped, so they must not hold markup characters. The
// jacket is fixed at 3, which the track test reads back.
std::string Mix(int id, const char *code, const char *name) {
  return "<automation><mix_id __type=\"s32\">" + std::to_string(id) + "</mix_id><mix_code __type=\"str\">" +
         code + "</mix_code><mix_name __type=\"str\">" + name + "</mix_name>"
         "<jacket_id __type=\"s32\">3</jacket_id></automation>";
}

TEST_F(AutomationTest, TracksAreReplacedByIdAndFoundByCode) {
  CAutomationTrackGameData tracks;
  tracks.Initialize();
  AnswerDocument first("<player>" + Mix(5, "AB12", "First") + Mix(9, "CD34", "Other") +
                       "<automation><mix_code __type=\"str\">NOID</mix_code></automation></player>");
  ASSERT_TRUE(tracks.ReadAnswer(first.Top()));
  EXPECT_EQ(tracks.GetTrackCount(), 3);
  EXPECT_TRUE(tracks.HasTrack(MixId{0}));  // a mix without an id reads as id 0
  EXPECT_EQ(tracks.FindTrackByCode("NOID")->mix_id, MixId{0});
  // Held across the second read on purpose: replacing has to put a new object in the store, since
  // overwriting this one would change its name too.
  std::shared_ptr<AutomaMusicData> kept = tracks.FindTrack(5);
  // Carries id 5 alone, yet id 9 is still found below: an answer merges into the tracks and does
  // not clear them.
  AnswerDocument second("<player>" + Mix(5, "AB12", "Replaced") + "</player>");
  ASSERT_TRUE(tracks.ReadAnswer(second.Top()));
  EXPECT_EQ(tracks.FindTrack(5)->mix_name, "Replaced");
  EXPECT_EQ(kept->mix_name, "First");  // a screen's copy stays whole
  EXPECT_EQ(tracks.FindTrack(9)->jacket_id, 3);
  EXPECT_TRUE(tracks.HasTrackWithCode("CD34"));
  // A prefix, a longer code and an empty one all miss, so the whole code has to match.
  for (const char *code : {"CD3", "CD345", ""}) EXPECT_FALSE(tracks.HasTrackWithCode(code)) << code;
  EXPECT_EQ(tracks.FindTrack(7), nullptr);
}

TEST_F(AutomationTest, RecordsFromTheAnswerAndNewOnes) {
  CAutomationRecordGameData records;
  records.Initialize();
  // The values count by position: id 5 first, score 9000000 third, play count 4 sixth, time
  // seventh. The second record stops after two values and is still taken.
  AnswerDocument answer(
      "<player><automation><record><param __type=\"u32\" __count=\"7\">5 1 9000000 2 8 4 1766000000</param>"
      "</record><record><param __type=\"u32\" __count=\"2\">6 3</param></record></automation></player>");
  ASSERT_TRUE(records.ReadAnswer(answer.Top()));
  std::shared_ptr<AutomaRecordData> five = records.GetOrCreateRecord(5);
  EXPECT_EQ(five->best_score, 9000000u);
  EXPECT_EQ(five->play_count, 4);
  EXPECT_EQ(five->last_play_time, 1766000000);
  EXPECT_EQ(records.GetOrCreateRecord(6)->value1, 3);

  AnswerDocument none("<player><other/></player>");
  ASSERT_TRUE(records.ReadAnswer(none.Top()));
  EXPECT_TRUE(records.HasRecord(5));  // no "automation": the map stays

  // Has to be asked before GetOrCreateRecord, which inserts the record it does not find.
  EXPECT_FALSE(records.HasRecord(42));
  std::shared_ptr<AutomaRecordData> created = records.GetOrCreateRecord(42);
  EXPECT_TRUE(records.HasRecord(42));
  EXPECT_EQ(created->mix_id, MixId{42});
  EXPECT_EQ(created->best_score, 0u);
  EXPECT_EQ(created->play_count, 0);
  EXPECT_EQ(records.GetOrCreateRecord(42), created);
}

TEST(AutomaRecordTest, BestValuesOnlyRise) {
  AutomaRecordData record;
  record.best_score = 5;
  // 2147483648 is 2^31; compared as a signed 32-bit number it would be negative and lose to 5.
  record.RaiseBestScore(2147483648u);
  EXPECT_EQ(record.best_score, 2147483648u);  // unsigned comparison
  record.RaiseBestScore(7);
  EXPECT_EQ(record.best_score, 2147483648u);
  record.RaiseBestClearType(-1);
  EXPECT_EQ(record.best_clear_type, 0);
  record.RaiseBestClearType(3);
  record.RaiseBestScoreGrade(9);
  record.RaiseBestScoreGrade(4);
  EXPECT_EQ(record.best_clear_type, 3);
  EXPECT_EQ(record.best_score_grade, 9);
}

}  // namespace
}  // namespace gamedata_test
