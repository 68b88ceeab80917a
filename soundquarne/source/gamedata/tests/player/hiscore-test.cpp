// The area and local best scores: the high-score answer, the queries and
// the update after a play.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gamedata-manager.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Checks the area and local bests in the shared high-score store, which is created and destroyed
// around each test. One test fills the store from an answer document, the other sets a record by
// hand and then reports plays. Both look at the result through the free functions that take a
// record and a kind, where 0 is the area best and 1 the local best.
class HiscoreTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    CreateAllGameData();
  }
  void TearDown() override {
    DestroyAllGameData();
    PlayerTest::TearDown();
  }
  static PlayerInfoData *Player() { return GetPlayerInfoGameData()->GetPlayerInfoRecord(); }
};

// Id and type are passed as text, and extra is pasted in as ready-made elements, so a row can
// leave out whichever scores it likes.
std::string Row(const std::string &id, const std::string &type, const char *extra) {
  return "<d><id __type=\"u32\">" + id + "</id><ty __type=\"u32\">" + type + "</ty>" + extra + "</d>";
}

TEST_F(HiscoreTest, AnswerRowsOutsideTheChartsChangeNothing) {
  CMusicHiscoreGameData *hiscores = GetMusicHiscoreGameData();
  // The first row is a real chart. The other two have a difficulty past 4 and a music id past
  // 1535; they are skipped without failing the whole answer.
  AnswerDocument answer(
      "<qn5_hiscore><sc>" +
      Row("101", "2",
          "<a_sq __type=\"str\">AREA-0000-000001</a_sq><a_nm __type=\"str\">AREA</a_nm>"
          "<a_sc __type=\"u32\">9900000</a_sc><l_sc __type=\"u32\">9500000</l_sc>"
          "<cr __type=\"s32\">70000</cr><avg_sc __type=\"u32\">8000000</avg_sc>") +
      Row("101", "5", "<a_sc __type=\"u32\">1</a_sc>") + Row("1536", "0", "<a_sc __type=\"u32\">1</a_sc>") +
      "</sc></qn5_hiscore>");
  ASSERT_TRUE(hiscores->ReadHiscoreAnswer(answer.Top()));
  const MusicHiscoreData *r = GetMusicHiscoreRecord(101, 2);
  EXPECT_EQ(GetMusicHiscoreScore(r, 0), 9900000u);
  EXPECT_EQ(GetMusicHiscoreScore(r, 1), 9500000u);
  EXPECT_EQ(GetMusicHiscoreScore(r, 2), 0u);
  EXPECT_STREQ(r->area_code, "AREA-0000-000001");  // sixteen characters, whole
  EXPECT_STREQ(GetMusicHiscoreName(r, 0), "AREA");
  EXPECT_STREQ(GetMusicHiscoreName(r, 2), "");
  // 70000 - 65536 = 4464 is what remains.
  EXPECT_EQ(GetMusicHiscoreCr(r), (int16_t)70000);  // the low 16 bits
  EXPECT_EQ(r->average_score, 8000000u);
  // These are the places a bad row could spill into if its numbers were clamped or fell back to 0.
  EXPECT_EQ(GetMusicHiscoreRecord(101, 4)->area_score, 0u);
  EXPECT_EQ(GetMusicHiscoreRecord(1536, 0), nullptr);
  EXPECT_EQ(GetMusicHiscoreRecord(0, 0)->area_score, 0u);

  hiscores->Reset();
  // Clearing must leave each record knowing its own chart, so the first and last records are
  // checked as well as the used one.
  for (auto [m, d] : {std::pair{101, 2}, {0, 0}, {1535, 4}}) {
    EXPECT_EQ(GetMusicHiscoreRecord(m, d)->music_id, m);
    EXPECT_EQ(GetMusicHiscoreRecord(m, d)->difficulty, d);
    EXPECT_EQ(GetMusicHiscoreRecord(m, d)->area_score, 0u);
  }
}

TEST_F(HiscoreTest, PlaysTakeOverTheBestsTheyReach) {
  std::strcpy(Player()->code, "DEMO-0000-000001");
  std::strcpy(Player()->name, "DEMO");
  MusicHiscoreData *r = GetMusicHiscoreRecord(101, 2);
  r->area_score = 9000000;
  r->local_score = 8000000;
  std::strcpy(r->area_code, "OTHER");
  std::strcpy(r->local_code, "DEMO-0000-000001");
  // The local code already matches the player's, but ownership also needs the entered flag.
  EXPECT_FALSE(IsOwnMusicHiscore(r, 1));  // nobody entered
  Player()->entered = 1;
  EXPECT_TRUE(IsOwnMusicHiscore(r, 1));
  EXPECT_FALSE(IsOwnMusicHiscore(r, 0));
  EXPECT_FALSE(IsOwnMusicHiscore(r, 2));

  // 8500000 lies between the local 8000000 and the area 9000000, so one best moves and the other
  // keeps both score and code.
  UpdateMusicHiscore(101, 2, 8500000);  // beats only the local best
  EXPECT_EQ(r->area_score, 9000000u);
  EXPECT_STREQ(r->area_code, "OTHER");
  EXPECT_EQ(r->local_score, 8500000u);
  // A tie is enough to take a best over, and the code and name change hands with it.
  UpdateMusicHiscore(101, 2, 9000000);  // equal to the area best
  EXPECT_EQ(r->area_score, 9000000u);
  EXPECT_STREQ(r->area_code, "DEMO-0000-000001");
  EXPECT_STREQ(GetMusicHiscoreName(r, 0), "DEMO");
  EXPECT_TRUE(IsOwnMusicHiscore(r, 0));
  UpdateMusicHiscore(1536, 0, 1);  // no such chart: nothing
}

}  // namespace
}  // namespace gamedata_test
