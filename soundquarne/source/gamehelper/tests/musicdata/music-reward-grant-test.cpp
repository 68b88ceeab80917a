// A merged music reward reaching the player: difficulties already held are
// dropped, the others opened, and a reward met again grants nothing.
#include "gamehelper-mission-reward.h"
#include "gamehelper-player.h"
#include "musicdata/music-fixture.h"

namespace gamedata_test {
namespace {

// Grants a reward written as music id times 100 plus a five-bit mask of difficulties, against
// charts the player may already hold. GrantMusicReward() returns the same form with the held
// charts' bits cleared, so a mask of 0 means nothing was new.
constexpr int32_t kRewardMusic = 30;

class MusicRewardGrantTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    Musics({{kRewardMusic, {3, 8, 12, 15, 17}, {3, 3, 3, 3, 3}}});
    Enter(true);
    // Starting from 0 shows whether a grant sets the last music.
    SetLastMusicId(0);
  }
};

TEST_F(MusicRewardGrantTest, HeldChartsAreDroppedTheOthersOpenedOnce) {
  RaiseOpenState(kRewardMusic, 1, 2);
  ASSERT_EQ(GetMusicRecordValue(kRewardMusic, 1), 2) << "held before the battle";
  // 3007 asks for charts 0, 1 and 2. Chart 1 is already at state 2, so its bit goes and 3005
  // remains.
  EXPECT_EQ(GrantMusicReward(kRewardMusic * 100 + 0b00111), kRewardMusic * 100 + 0b00101);
  EXPECT_EQ(GetMusicRecordValue(kRewardMusic, 0), 2);
  EXPECT_EQ(GetMusicRecordValue(kRewardMusic, 2), 2);
  EXPECT_NE(GetMusicRecordValue(kRewardMusic, 3), 2) << "not in the reward";
  EXPECT_EQ(GetLastMusicId(), kRewardMusic);
  EXPECT_EQ(GrantMusicReward(kRewardMusic * 100 + 0b00111), kRewardMusic * 100) << "nothing new the second time";
}

TEST_F(MusicRewardGrantTest, NothingLeftChangesNothing) {
  for (int32_t d = 0; d < 5; ++d) RaiseOpenState(kRewardMusic, d, 2);
  EXPECT_EQ(GrantMusicReward(kRewardMusic * 100 + 0b11111), kRewardMusic * 100);
  EXPECT_EQ(GetLastMusicId(), 0) << "no music granted, none made the last";
  EXPECT_EQ(GrantMusicReward(0), 0);
}

}  // namespace
}  // namespace gamedata_test
