// The event save's record of a play as the total result sends it: the
// profile's code, the play id, the matching partners over every stage and
// the start kind, with the kinds outside 1..3 sent as 0.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata-manager.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "musicdata/music-fixture.h"
#include "total-result-scene.h"

namespace gamedata_test {
namespace {

class TotalRecordTest : public MusicTest {
 protected:
  void TearDown() override {
    SetStartKind(-1);
    SetPlayId(0);
    MusicTest::TearDown();
  }
  // A stage with partners (at most two): entered ones with their clear
  // marks, then an absent one.
  static void StageWithPartners(std::initializer_list<int32_t> clearMarks) {
    StageResultData stage = Stage(101, 0, 2);
    for (int32_t mark : clearMarks) {
      stage.partners[stage.partner_count].entered = 1;
      stage.partners[stage.partner_count++].clear_mark = mark;
    }
    stage.partners[stage.partner_count++].entered = 0;
    GetStageResultGameData()->AddStage(stage);
  }
};

TEST_F(TotalRecordTest, TheRecordCarriesTheCodePlayMatchingSumsAndStartKind) {
  Enter(true);
  std::strcpy(GetPlayerInfoRecord()->code, "C0DE12345678");
  GetPlayerInfoRecord()->paid_by_emoney = 1;
  SetPlayId(4711);
  StageWithPartners({2, 1});
  StageWithPartners({3, 4});
  const struct {
    int32_t kind, sent;
  } kinds[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 0}};
  for (const auto &k : kinds) {
    SetStartKind(k.kind);
    PlayEventRecord record = BuildPlayEventRecord(nullptr);
    EXPECT_STREQ(record.card_number, "C0DE12345678");
    EXPECT_EQ(record.play_id, 4711);
    EXPECT_EQ(record.emoney, 1);
    EXPECT_EQ(record.online_num, 4);  // every partner who played along
    EXPECT_EQ(record.local_num, 3);   // those of them who cleared
    EXPECT_EQ(record.start_option, k.sent) << k.kind;
    EXPECT_EQ(record.campaign_count, 0);
  }
}

TEST_F(TotalRecordTest, APlayWithoutStagesSendsZeroSums) {
  PlayEventRecord record = BuildPlayEventRecord(nullptr);
  EXPECT_EQ(record.online_num, 0);
  EXPECT_EQ(record.local_num, 0);
  EXPECT_STREQ(record.card_number, "");
}

}  // namespace
}  // namespace gamedata_test
