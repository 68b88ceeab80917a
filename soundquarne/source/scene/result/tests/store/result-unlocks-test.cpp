// The unlock window's notices after a play: the play's record raises a
// locked catalog entry whose rule it meets, the entry is announced once
// with the charts it opens, and a play that meets no rule announces none.
#include <gtest/gtest.h>

#include "gamedata-manager.h"
#include "musicdata/music-fixture.h"
#include "result-credit.h"
#include "result-unlocks.h"

namespace gamedata_test {
namespace {

const TestMusic kUnlockMusic = {0, {4, 9, 14, 15, 17}, {3, 3, 3, 3, 3}};

class ResultUnlocksTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    for (int32_t id : {122, 123}) {
      TestMusic m = kUnlockMusic;
      m.id = id;
      Musics({m});
    }
    Enter(true);
    // Music 123's exhaust and fourth charts open once 122's exhaust is
    // cleared with grade A or better.
    CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(0);
    entry->kind = 0;
    entry->id = 123;
    entry->SetState(2, true);
    for (int32_t d : {2, 3}) EXPECT_TRUE(entry->AddItem(123, d, 100, 0));
  }
  static void Play(int32_t grade) {
    StageResultData stage = Stage(122, 2, 2);
    stage.player.score = 9000000;
    stage.player.score_grade = grade;
    GetStageResultGameData()->AddStage(stage);
    const StageResultData &last = *GetStageResultGameData()->GetLastStage();
    ResultFigures figures;
    FillResultFigures(last, Record(122, 2), 14, &figures);
    CreditResultPlay(last, 122, figures);
  }
};

TEST_F(ResultUnlocksTest, APlayMeetingTheRuleAnnouncesTheEntryOnce) {
  Play(4);
  std::vector<MusicUnlockNotice> notices = CollectUnlockedMusic();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].musicId, 123);
  EXPECT_EQ(notices[0].kind, kUnlockAvailable);
  const uint8_t shown[kDifficultyCount] = {0, 0, 1, 1, 0};
  for (int32_t d = 0; d < kDifficultyCount; ++d) EXPECT_EQ(notices[0].show[d], shown[d]) << d;
  EXPECT_TRUE(CollectUnlockedMusic().empty());
}

TEST_F(ResultUnlocksTest, APlayBelowTheRuleAnnouncesNothing) {
  Play(3);
  EXPECT_TRUE(CollectUnlockedMusic().empty());
  EXPECT_EQ(GetCatalogInfoGameData()->GetEntry(0, 0)->state, 2);
}

}  // namespace
}  // namespace gamedata_test
