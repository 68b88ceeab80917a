// The weekly sheet: which square is stamped and paid, the goal and the
// order of the rewards, the dates and the background.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <vector>

#include "result-weekly-stamp.h"
#include "stamps/stamps-fixture.h"
#include "ui-kazari-font.h"
#include "ui-music-unlock-window.h"
#include "words/sjis.h"

namespace result_stamps_test {
namespace {

// The defaults mean no reward and no dates, so {10, 0} is a square that pays ten packets and
// nothing else.
struct WeeklySquare {
  int32_t packets = 0, blocks = 0, rewardId = -1;
  char kind = 0;
  std::vector<time_t> dates = {};
};

time_t LocalTime(int year, int month, int day) {
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  // Noon keeps the date clear of changes around midnight, and -1 below lets mktime work out
  // daylight saving itself.
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class WeeklyStampTest : public StampWindowTest {
 protected:
  void SetUp() override {
    StampWindowTest::SetUp();
    ASSERT_TRUE(unlock.Create(60));
    // The sheet is given a pointer to the unlock window, so that window is created first and
    // released last.
    ASSERT_TRUE(sheet.CreateWithWindow(60, &unlock));
  }
  void TearDown() override {
    sheet.Release();
    unlock.Release();
    StampWindowTest::TearDown();
  }
  // Both masks use bit n for square n: the first has the squares stamped before, the second those
  // added this time. SetupSheet fixes the number of squares, so it comes before the SetSquare
  // calls.
  void Build(int32_t stamped, int32_t add, const std::vector<WeeklySquare> &squares, char goalKind = 'a',
             int32_t goalId = 4009, int32_t background = 0) {
    ASSERT_TRUE(sheet.SetupSheet((int32_t)squares.size(), stamped, "WEEK", "EXPLAIN", add, "img_a", "img_b",
                                 background, goalKind, goalId));
    for (size_t i = 0; i < squares.size(); ++i) {
      const WeeklySquare &q = squares[i];
      sheet.SetSquare((int32_t)i, q.packets, q.blocks, q.rewardId, q.kind, true, q.dates);
    }
  }
  int RunToIdle(int limit, const std::function<void()> &after = [] {}) {
    int frames = 0;
    // Runs at least one frame before asking whether the sheet is idle. The payments are gathered
    // every frame, since the sheet hands them out bit by bit.
    do {
      Run(1, [&] {
        sheet.Update();
        sheet.Draw();
        unlock.Update();
        unlock.Draw();
        packets += sheet.TakePackets(false);
        blocks += sheet.TakeBlocks(false);
        after();
      });
      ++frames;
    } while (frames < limit && !sheet.IsIdle());
    // A last take with true collects what the frames left over. The sums are never set back, so a
    // second run in the same test adds to them.
    packets += sheet.TakePackets(true);
    blocks += sheet.TakeBlocks(true);
    return frames;
  }

  CMusicUnlockWindow unlock;
  CTotalResultWeeklyStampBonusComponent sheet;
  // Everything paid out so far in this test, summed by RunToIdle.
  int32_t packets = 0, blocks = 0;
};

// Stamped 0b1101 and this week's 0b0010: the sheet is complete, the second
// square is stamped, then the goal; the square's card shows before the goal's.
TEST_F(WeeklyStampTest, TheCompletingSquareIsStampedThenTheGoalAndItsRewardComesFirst) {
  Build(0xd, 0x2, {{10, 0}, {20, 5, 4002, 'a'}, {30, 0}, {40, 0}});
  EXPECT_TRUE(sheet.IsSheetComplete());
  ASSERT_EQ(sheet.GetRewards().GetCount(), 2);
  EXPECT_EQ(sheet.GetRewards().Top()->rewardId, 4002);
  EXPECT_EQ(sheet.GetRewards().At(1).rewardId, 4009);
  // START stays down longer than the run may last, so no wait depends on when it is pressed.
  HoldStart(0, 10000);
  sheet.StartShow();
  std::vector<int32_t> cards;
  std::string popup;
  RunToIdle(4000, [&] {
    int32_t shown = sheet.GetRewardSequence().GetShownCard();
    // A card stays up for many frames, so it is noted only when it differs from the last one; the
    // list then gives the order of the cards.
    if (shown != -1 && (cards.empty() || cards.back() != shown)) cards.push_back(shown);
    if (shown != -1) popup = sheet.GetRewardSequence().GetPopupText()->GetText();
    // The advance is asked for only while the sequence waits on a reward; without it the card
    // would stay up.
    if (sheet.GetRewardSequence().IsInState(&CStampRewardSequence::StateFuncRewardWait)) sheet.RequestAdvance();
  });
  EXPECT_EQ(sheet.GetCurrentSquare(), 1);
  EXPECT_EQ(cards, (std::vector<int32_t>{4002, 4009}));
  EXPECT_EQ(popup, ui_test::Sjis("[sz:24][c:0146ab][sx:90]アピールカードをゲットしました！\n次回から使用することができます"));
  // Only the square stamped now pays. The 10, 30 and 40 of the squares stamped earlier are not
  // paid again.
  EXPECT_EQ(packets, 20);
  EXPECT_EQ(blocks, 5);
  EXPECT_FALSE(sheet.IsActive());
}

TEST_F(WeeklyStampTest, SeveralSquaresStampTheLowestAndPayTheHighest) {
  // The mask 0x6 adds squares 1 and 2. Square 1 becomes the current one, but the 30 packets are
  // those of square 2, not the sum of 50.
  Build(0x0, 0x6, {{10, 0}, {20, 0}, {30, 0}, {40, 0}});
  EXPECT_FALSE(sheet.IsSheetComplete());
  HoldStart(0, 10000);
  sheet.StartShow();
  RunToIdle(3000);
  EXPECT_EQ(sheet.GetCurrentSquare(), 1);
  EXPECT_EQ(packets, 30);
}

// Nothing to stamp: the wait holds 600 frames, or until START.
TEST_F(WeeklyStampTest, NothingToStampWaitsSixHundredFramesOrStart) {
  struct Case {
    int startAt;
    int atLeast, atMost;
  } cases[] = {{-1, 600, 760}, {100, 100, 260}};
  for (const Case &c : cases) {
    Build(0x1, 0x0, {{10, 0}, {20, 0}});
    HoldStart(c.startAt, 1000);
    sheet.StartShow();
    int frames = RunToIdle(3000);
    EXPECT_GE(frames, c.atLeast) << c.startAt;
    EXPECT_LE(frames, c.atMost) << c.startAt;
    EXPECT_EQ(packets, 0);
    // The sheet is used again by the next case, so it must not keep its state.
    sheet.Reset();
  }
}

TEST_F(WeeklyStampTest, DatesBackgroundsAndTheGoalsBonus) {
  // The text covers seven days counting the first, so 3 March ends on 9 March.
  EXPECT_EQ(WeeklyDateText(LocalTime(2026, 3, 3)), ui_test::Sjis(" 3月 3日 ～  3月 9日"));
  EXPECT_STREQ(WeeklyBackgroundMovie(0), "bg_white");
  EXPECT_STREQ(WeeklyBackgroundMovie(1), "bg_hanabi");
  // A number without a background of its own falls back to the white one.
  EXPECT_STREQ(WeeklyBackgroundMovie(2), "bg_white");
  Build(0x0, 0x1, {{10, 0, -1, 'b', {LocalTime(2026, 3, 3), LocalTime(2026, 4, 7)}}, {0, 0, -1, 0, {LocalTime(2026, 3, 10)}}},
        'b', 100, 2);
  EXPECT_EQ(sheet.GetBackgroundMovie(), "bg_white");
  EXPECT_EQ(sheet.GetDateMovie(0), "weekly_date_2");
  EXPECT_EQ(sheet.GetDateMovie(1), "weekly_date_1");
  // Two dates on the first square and one on the second make three texts in a single list.
  ASSERT_EQ(sheet.GetDateTexts().size(), 3u);
  EXPECT_EQ(sheet.GetDateTexts()[0]->GetText(), ui_test::Sjis(" 3月 3日 ～  3月 9日"));
  // A goal of blocks shows "b01" and grants nothing here; a square of
  // blocks shows "b01", one without a kind nothing.
  EXPECT_EQ(sheet.GetBonusLabel(-1), "b01");
  EXPECT_EQ(sheet.GetBonusLabel(0), "b01");
  EXPECT_EQ(sheet.GetBonusLabel(1), "");
  EXPECT_TRUE(sheet.GetRewards().IsEmpty());
}

}  // namespace
}  // namespace result_stamps_test
