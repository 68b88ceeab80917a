// The score-holder rank over the high scores of the music list: ties with
// a tier's leader, the second holder's count, holders of two or fewer.
#include <gtest/gtest.h>

#include <cstring>
#include <array>
#include <map>
#include <string>

#include "gamedata-manager.h"
#include "musicdata/music-fixture.h"
#include "ui-holder-stars.h"

namespace gamedata_test {
namespace {

class HolderRankTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    for (int32_t id = 1; id <= 12; ++id) Musics({{id, {1, 2, 3, 4, 5}, {3, 3, 3, 3, 3}}});
  }
  // Each holder's charts, per difficulty, by music id in turn.
  static void Hold(const std::map<std::string, std::array<int32_t, 5>> &charts) {
    int32_t next[5] = {1, 1, 1, 1, 1};
    for (const auto &[code, counts] : charts)
      for (int32_t d = 0; d < 5; ++d)
        for (int32_t n = 0; n < counts[d]; ++n) {
          MusicHiscoreData *h = GetMusicHiscoreRecord(next[d]++, d);
          std::strncpy(h->area_code, code.c_str(), sizeof h->area_code - 1);
        }
  }
};

TEST_F(HolderRankTest, RanksByTierAgainstTheLeaderAndTheSecond) {
  // Difficulties 2..4 share tier 2.
  Hold({{"LEAD", {0, 0, 2, 2, 1}},       // tier 2: 5
        {"TIED", {0, 0, 5, 0, 0}},       // tier 2: 5, ties the leader
        {"THIRD", {0, 0, 0, 3, 0}},      // tier 2: 3, below the second (5)
        {"MIDDLE", {0, 4, 0, 0, 0}},     // tier 1 leader
        {"EASY", {3, 0, 0, 0, 0}},       // tier 0 leader
        {"FEW", {2, 2, 0, 0, 2}}});      // two or fewer everywhere
  const struct {
    const char *code;
    int32_t rank;
  } kCases[] = {{"LEAD", 3}, {"TIED", 3}, {"THIRD", 1}, {"MIDDLE", 6}, {"EASY", 9}, {"FEW", 0},
                {"NOBODY", 0}, {"NOCARD", 0}, {"", 0}};
  for (const auto &c : kCases) EXPECT_EQ(HolderRank(c.code), c.rank) << c.code;
  EXPECT_STREQ(HolderStars(HolderRank("NOBODY")), "");
}

}  // namespace
}  // namespace gamedata_test
