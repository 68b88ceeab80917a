// The keyed notices over extend entries of type 1 in a common answer.
#include <gtest/gtest.h>

#include "gamehelper-notices.h"
#include "notices/notices-fixture.h"

namespace gamedata_test {
namespace {

// One common answer holds every kind of notice, told apart by the first number: 1 for news, 3 for
// game over notices, 5 for the key five entry and 6 for the ticker. Each test therefore also shows
// that entries with other keys stay out.
class KeyedNoticesTest : public NoticesTest {
 protected:
  void SetUp() override {
    NoticesTest::SetUp();
    // Numbers: key, second, third (the order), fourth, fifth.
    Common(Entries({{1, 10, {1, 2, 5, 0, 3}, {"news low", "news low 2"}},
                    {1, 11, {1, 4, 9, 0, 7}, {"news high", "news high 2"}},
                    {1, 30, {3, 0, 5, 40, 1}, {"", "jackpot 2", "jackpot 3", "jackpot 4", "jackpot 5"}},
                    {1, 31, {3, 0, 1, 41, 2}, {"", "plain 2", "plain 3", "plain 4", "plain 5"}},
                    {1, 60, {6, 8, 9, 250, 0}, {"ticker", "t2", "t3", "t4"}},
                    {1, 50, {5, 21, 22, 23, 0}, {"k1", "k2", "k3", "k4", "k5"}}}));
  }
  void TearDown() override {
    // News leaves the mode at 2, which hides the news, so it is put back while the fixture's
    // objects still stand.
    GetCabinetSettingGameData()->GetGameSettings()->operationMode = 0;
    NoticesTest::TearDown();
  }
};

TEST_F(KeyedNoticesTest, News) {
  NewsEntry news;
  ASSERT_TRUE(GetNewsEntry(0, &news));  // sorted by the third number, highest first
  EXPECT_EQ(news.extend_id, 11u);
  EXPECT_EQ(news.param_num_2, 4);
  EXPECT_EQ(news.param_num_3, 9);
  EXPECT_STREQ(news.param_str_1, "news high");
  EXPECT_STREQ(news.param_str_2, "news high 2");
  EXPECT_EQ(news.param_num_5, 7);
  // A null target only asks whether the entry exists.
  EXPECT_TRUE(GetNewsEntry(1, nullptr));
  EXPECT_FALSE(GetNewsEntry(2, nullptr));
  GetCabinetSettingGameData()->GetGameSettings()->operationMode = 2;  // tournament
  EXPECT_FALSE(GetNewsEntry(0, &news));
}

TEST_F(KeyedNoticesTest, GameOverNoticesOfTheJackpotCampaign) {
  // No campaign stock: the kind-1 notice at index 0 is hidden, the kind-2
  // one shown whatever the campaign.
  EXPECT_FALSE(GetGameOverNoticeEntry(0, nullptr));
  GameOverNoticeEntry notice;
  // The hidden notice keeps its place: entry 30 sorts first with 5 and entry 31 second with 1, so
  // 31 stays at index 1 instead of moving up to 0.
  ASSERT_TRUE(GetGameOverNoticeEntry(1, &notice));
  EXPECT_EQ(notice.param_num_4, 41);
  EXPECT_STREQ(notice.param_str_5, "plain 5");
  EXPECT_STREQ(notice.param_str_2, "plain 2");
  EXPECT_STREQ(notice.param_str_4, "plain 4");
  EXPECT_FALSE(GetGameOverNoticeEntry(2, &notice));
}

TEST_F(KeyedNoticesTest, TickerAndKeyFive) {
  TickerEntry ticker;
  ASSERT_TRUE(GetTickerEntry(&ticker));
  // The fourth number is in hundredths: 250 becomes 2.5.
  EXPECT_FLOAT_EQ(ticker.param_num_4, 2.5f);
  EXPECT_EQ(ticker.param_num_2, 8);
  EXPECT_STREQ(ticker.param_str_1, "ticker");
  EXPECT_STREQ(ticker.param_str_2, "t2");
  Key5ExtendEntry entry;
  ASSERT_TRUE(GetKey5ExtendEntry(0, &entry));
  EXPECT_EQ(entry.param_num_3, 22);
  EXPECT_EQ(entry.param_num_4, 23);
  EXPECT_EQ(entry.param_num_2, 21);
  EXPECT_STREQ(entry.param_str_5, "k5");
  EXPECT_FALSE(GetKey5ExtendEntry(1, &entry));
  // A new answer without entries replaces the old one, so the ticker disappears.
  Common(Entries({}));
  EXPECT_FALSE(GetTickerEntry(&ticker));
}

}  // namespace
}  // namespace gamedata_test
