// The achievement window over package 164 as the manifests lay it out:
// which entries it shows and which the summary gathers, its pages and
// their offset, the rewards it hands out once, the summary's listed titles
// and "... and more ...", and the skip by START or both FX.
#include "app-font-component.h"
#include "app-layer-component.h"
#include "popups/popups-fixture.h"
#include "total-result-achievement.h"
#include "words/sjis.h"

namespace result_popups_test {
namespace {

// Entries with ids from `first`; a series links each to the one before
// (the first to one this play did not reach).
std::vector<AchievementRecord> Entries(int32_t first, int32_t count, bool series, int32_t rewardType,
                                       int32_t reward = 10) {
  std::vector<AchievementRecord> out;
  for (int32_t i = 0; i < count; ++i) {
    AchievementRecord r = {};
    r.id = first + i;
    r.rank = i % 3;
    r.rewardType = rewardType;
    r.rewardValue = reward;
    r.predecessorId = series ? first + i - 1 : r.id;
    r.text = "ACHIEVED";
    out.push_back(r);
  }
  return out;
}

std::vector<AchievementRecord> Join(std::vector<AchievementRecord> a, const std::vector<AchievementRecord> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(AchievementListTest, TheSummaryTakesSupersededEntriesOnlyInNumbers) {
  const struct {
    const char *name;
    std::vector<AchievementRecord> reached;
    size_t shown, summary;
  } kCases[] = {
      {"none", {}, 0, 0},
      {"three", Entries(1, 3, false, 0), 3, 0},
      {"twelve, four superseded", Join(Entries(100, 5, true, 1), Entries(1, 7, false, 0)), 8, 4},
      {"twelve, three superseded", Join(Entries(100, 4, true, 1), Entries(1, 8, false, 0)), 12, 0},
      {"nine, five superseded", Join(Entries(100, 6, true, 1), Entries(1, 3, false, 0)), 9, 0},
  };
  for (const auto &c : kCases) {
    AchievementLists lists = SplitNewAchievements(c.reached);
    EXPECT_EQ(lists.shown.size(), c.shown) << c.name;
    EXPECT_EQ(lists.summary.size(), c.summary) << c.name;
  }
  int32_t blocks = 5;
  AchievementRecord pcb = Entries(1, 1, false, kAchievementRewardPcb, 120)[0];
  EXPECT_EQ(FormatAchievementReward(pcb, &blocks), "[sz:20]120[sz:15] pcb.");
  EXPECT_EQ(blocks, 125);
}

class AchievementWindowTest : public PopupsTest {
 protected:
  void TearDown() override {
    window_.ClearAll();
    PopupsTest::TearDown();
  }
  // Runs the window until it is idle; the frames it took.
  int32_t Run() {
    int32_t start = frames_;
    window_.Restart();
    for (int32_t i = 0; i < 6000 && !window_.IsIdle(); ++i) Frame(window_);
    EXPECT_TRUE(window_.IsIdle());
    return frames_ - start;
  }
  // The row layers shown at once, at most.
  int32_t MostRowsShown(const std::vector<AchievementRecord> &reached) {
    window_.SetList(reached);
    window_.Restart();
    int32_t most = 0;
    for (int32_t i = 0; i < 6000 && !window_.IsIdle(); ++i) {
      Frame(window_);
      int32_t shown = 0;
      for (int32_t k = 0; k < 10; ++k) {
        CLayerComponent *row = window_.GetLayerComponent(k == 0 ? "funda0" : ("fuda" + std::to_string(k)).c_str());
        if (row && row->GetLayer() && row->GetLayer()->IsVisible()) ++shown;
      }
      most = std::max(most, shown);
    }
    return most;
  }
  CAchievementComponent window_;
};

TEST_F(AchievementWindowTest, NothingNewLeavesTheWindowIdleAndGrantsNothing) {
  window_.SetList({});
  EXPECT_FALSE(window_.HasRows());
  int32_t packets = -1, blocks = -1;
  window_.TakeRewards(&packets, &blocks);
  EXPECT_EQ(packets, 0);
  EXPECT_EQ(blocks, 0);
}

TEST_F(AchievementWindowTest, ThreeEntriesMakeOnePageAndTheirBlocksOnce) {
  window_.SetList(Entries(1, 3, false, kAchievementRewardPcb, 30));
  EXPECT_EQ(window_.GetRows(), 3);
  EXPECT_EQ(window_.GetTopOffset(), -180);
  Run();
  EXPECT_EQ(FramesOf(59).size(), 1u);  // one page
  int32_t packets = 0, blocks = 0;
  window_.TakeRewards(&packets, &blocks);
  EXPECT_EQ(blocks, 90);
  EXPECT_EQ(packets, 0);
  window_.TakeRewards(&packets, &blocks);
  EXPECT_EQ(blocks, 0);
}

TEST_F(AchievementWindowTest, TwelveWithFourSupersededShowEightRowsOnTwoPagesAndTheSummary) {
  std::vector<AchievementRecord> reached = Join(Entries(100, 5, true, kAchievementRewardAppealTitle),
                                                Entries(1, 7, false, kAchievementRewardPcb, 10));
  EXPECT_EQ(MostRowsShown(reached), 5 + 3);  // the second page comes in as the first leaves
  EXPECT_EQ(window_.GetLists().shown.size(), 8u);
  EXPECT_EQ(window_.GetListedTitles(), 4);
  EXPECT_EQ(FramesOf(59).size(), 3u);  // two pages and the summary
}

TEST_F(AchievementWindowTest, TwelveWithThreeSupersededHaveNoSummary) {
  window_.SetList(Join(Entries(100, 4, true, kAchievementRewardAppealTitle), Entries(1, 8, false, kAchievementRewardPcb)));
  EXPECT_EQ(window_.GetLists().shown.size(), 12u);
  Run();
  EXPECT_EQ(window_.GetListedTitles(), 0);
  EXPECT_EQ(FramesOf(59).size(), 3u);  // three pages
}

TEST_F(AchievementWindowTest, MoreThanTwentySupersededTitlesListTwentyAndMore) {
  window_.SetList(Entries(100, 23, true, kAchievementRewardAppealTitle));
  ASSERT_EQ(window_.GetLists().summary.size(), 22u);
  window_.Restart();
  bool more = false;
  std::string line;
  for (int32_t i = 0; i < 6000 && !window_.IsIdle(); ++i) {
    Frame(window_);
    more = more || window_.GetFontComponent("tx2") != nullptr;
    if (const CFontComponent *summary = window_.GetFontComponent("tx0")) line = summary->GetFont()->GetText();
  }
  EXPECT_TRUE(more);
  EXPECT_EQ(line, ui_test::Sjis("[c:000000][sz:20]その他下記アピール称号も獲得しました。"));
  EXPECT_EQ(window_.GetListedTitles(), kAchievementSummaryTitles);
}

TEST_F(AchievementWindowTest, StartOrBothFxSkipThePageWait) {
  const std::vector<AchievementRecord> reached = Join(Entries(100, 5, true, kAchievementRewardAppealTitle),
                                                      Entries(1, 7, false, kAchievementRewardPcb));
  window_.SetList(reached);
  int32_t waited = Run();
  std::string script;
  for (int32_t f = 0; f < 2000; f += 20) script += std::to_string(f) + " button 3 down\n" + std::to_string(f + 1) + " button 3 up\n";
  Script(script);
  window_.SetList(reached);
  int32_t started = Run();
  EXPECT_LT(started, waited - 2 * kAchievementPageFrames);
  StopHolding();
  Script("0 button 8 down\n0 button 9 down\n");
  window_.SetList(reached);
  int32_t held = Run();
  // Both page waits and all but a frame or two of the summary's go.
  EXPECT_LT(held, waited - 2 * kAchievementPageFrames - kAchievementSummaryFrames + 5);
}

}  // namespace
}  // namespace result_popups_test
