// The rivals of the rival-load answer and the per-chart ranking.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Checks how rivals are read from an answer, with room for three, and how the ranking of a chart
// is built from their scores and the player's own record. Rival() and Music() assemble the answer
// text. The fixture installs the rule for playable charts before it creates the game data and
// removes it after destroying them. The order matters in the ranking test: the player's record and
// ReadRivals() come first, then BuildRanking(), and then the slots are read.
std::string Rival(int no, const char *name, const std::string &musics) {
  return "<rival><no __type=\"s16\">" + std::to_string(no) + "</no><seq __type=\"str\">SEQ" +
         std::to_string(no) + "</seq><name __type=\"str\">" + name + "</name>" + musics + "</rival>";
}

// The row holds five numbers. The tests look at the first three: music id, difficulty and score.
std::string Music(const char *row) {
  return std::string("<music><param __type=\"u32\" __count=\"5\">") + row + "</param></music>";
}

class RivalsTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // Static, because SetGameRuleHooks() receives the address and the struct has to outlive
    // SetUp().
    static GameRuleHooks hooks{};
    // Just difficulties 0 to 2 of music 101 are playable, which gives the ranking test both open
    // and closed charts.
    hooks.chart_playable = [](int32_t m, int32_t d) { return m == 101 && d < 3; };
    SetGameRuleHooks(&hooks);
    CreateAllGameData();
  }
  void TearDown() override {
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    PlayerTest::TearDown();
  }
};

TEST_F(RivalsTest, AFourthRivalEndsTheAnswer) {
  CRivalGameData *rivals = GetRivalGameData();
  // ALPHA's second row uses music id 1536, one past the last id with a score record. It does not
  // stop the read, since the rivals after ALPHA are still stored.
  AnswerDocument answer("<qn5_rival>" + Rival(4, "ALPHA", Music("101 2 900 2 8") + Music("1536 0 5 5 5")) +
                        Rival(7, "BRAVO", Music("101 2 800 2 7")) + Rival(9, "CHARLIE", "") +
                        Rival(11, "DELTA", Music("101 2 999 5 10")) + "</qn5_rival>");
  // False does not mean that nothing was stored: the three rivals before the surplus one stay
  // readable.
  EXPECT_FALSE(rivals->ReadRivals(answer.Top()));
  ASSERT_EQ(rivals->GetRivalCount(), 3);
  EXPECT_EQ(rivals->GetRival(3), nullptr);
  EXPECT_EQ(rivals->GetRival(-256), rivals->GetRival(0));  // the index is taken as 8-bit
  const RivalRecord *alpha = rivals->GetRival(0);
  EXPECT_EQ(CRivalGameData::GetRivalNumber(alpha), 4);
  EXPECT_STREQ(alpha->seq, "SEQ4");
  char name[9];
  CRivalGameData::CopyRivalName(rivals->GetRival(2), name);
  EXPECT_STREQ(name, "CHARLIE");
  EXPECT_EQ(CRivalGameData::GetRivalScore(alpha, 101, 2)->score, 900);
  // A chart without a row in the answer still has a record, filled with its own music id. Null is
  // kept for ids out of range, as in the next check.
  EXPECT_EQ(CRivalGameData::GetRivalScore(alpha, 1535, 4)->music_id, 1535);
  EXPECT_EQ(CRivalGameData::GetRivalScore(alpha, 1536, 0), nullptr);

  // The param is a string where numbers are expected, so reading fails inside the rival's music.
  AnswerDocument broken("<qn5_rival>" + Rival(1, "ECHO", "<music><param __type=\"str\">x</param></music>") +
                        "</qn5_rival>");
  rivals->Reset();
  EXPECT_FALSE(rivals->ReadRivals(broken.Top()));
  EXPECT_EQ(rivals->GetRivalCount(), 0);  // only completed rivals count
}

TEST_F(RivalsTest, RankingSharesEqualScores) {
  // The player's score comes from the music record and the name from the player info, so both are
  // filled before BuildRanking().
  MusicRecordData *record = GetMusicRecordGameData()->GetRecord(101, 2);
  record->music_id = 101;
  record->score = 900;
  std::strcpy(GetPlayerInfoGameData()->GetPlayerInfoRecord()->name, "PLAYER");
  CRivalGameData *rivals = GetRivalGameData();
  AnswerDocument answer("<qn5_rival>" + Rival(4, "ALPHA", Music("101 2 900 2 8")) +
                        Rival(7, "BRAVO", Music("101 2 800 2 7")) +
                        Rival(9, "CHARLIE", Music("101 2 950 3 9")) + "</qn5_rival>");
  ASSERT_TRUE(rivals->ReadRivals(answer.Top()));
  rivals->BuildRanking();
  EXPECT_EQ(rivals->GetParticipantCount(), 4);
  const RankingSlot *slots = rivals->GetRankingSlots(101, 2);
  struct {
    const char *name;
    int32_t score;
    int rank;
  } expected[] = {{"CHARLIE", 950, 0}, {"ALPHA", 900, 1}, {"PLAYER", 900, 1}, {"BRAVO", 800, 3}};
  // Equal scores share a rank and the next one skips ahead: 950, 900, 900, 800 give ranks 0, 1, 1,
  // 3.
  for (int k = 0; k < 4; ++k) {
    const RankingSlot *slot = CRivalGameData::GetRankingSlot(slots, k);
    EXPECT_STREQ(slot->name, expected[k].name) << k;
    EXPECT_EQ(slot->score, expected[k].score) << k;
    EXPECT_EQ(slot->rank, expected[k].rank) << k;
  }
  EXPECT_TRUE(slots[2].is_player);  // the exchange sort moved the player behind ALPHA
  EXPECT_EQ(CRivalGameData::GetRankingSlot(slots, 4), nullptr);

  // Nobody played difficulty 0: every rival still ranks, with score 0.
  const RankingSlot *unplayed = rivals->GetRankingSlots(101, 0);
  EXPECT_EQ(unplayed[0].score, 0);
  EXPECT_EQ(unplayed[0].rank, 0);
  EXPECT_EQ(unplayed[3].rank, 0);
  // Not playable: empty slots.
  const RankingSlot *closed = rivals->GetRankingSlots(101, 4);
  // Difficulty 4 exists but the hook refuses it, so there are slots to read, all marked empty.
  // Difficulty 5 does not exist and gives null instead.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(closed[k].rank, kNoRank) << k;
    EXPECT_EQ(closed[k].rival_no, -1) << k;
  }
  EXPECT_EQ(rivals->GetRankingSlots(101, 5), nullptr);
}

}  // namespace
}  // namespace gamedata_test
