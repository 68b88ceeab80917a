// The campaign lottery's window on its board (package 182) and the
// stamp windows' pop-up (package 89): an empty table, the draw's start by
// knob or by itself, the reveal of each outcome with the points it adds,
// and the jackpot's notice followed by the four fixed cards.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "events/events-fixture.h"
#include "result-campaign-window.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "ui-kazari-font.h"

namespace result_events_test {
namespace {

struct Draw {
  int32_t jackpot, appeal, packet, block;
};

class CampaignWindowTest : public EventWindowTest {
 protected:
  void SetUp() override {
    EventWindowTest::SetUp();
    ASSERT_NE(GraphicUtility::LoadPackage(kCampaignCardPackage, GraphicUtility::kStageFromTable, false, 0), nullptr);
  }
  void TearDown() override {
    ClearCampaignLotteryTable();
    EventWindowTest::TearDown();
  }
  static void Table(const std::vector<Draw> &draws) {
    ClearCampaignLotteryTable();
    for (int32_t i = 0; i < (int32_t)draws.size(); ++i) {
      const Draw &d = draws[i];
      GetCampaignLotteryTable()->draws[i] = {i + 1, 1, d.jackpot, d.appeal, d.packet, d.block};
    }
  }
  // START pressed every 20 frames and, from `knobFrom` on, a knob turn
  // every 20 frames beside it.
  void Hurry(int32_t knobFrom) {
    std::string lines = "0 knob 0 512\n1 knob 1 512\n";
    for (int32_t frame = 10; frame < 3000; frame += 20) {
      lines += musicselect_test::ScriptPress(frame, kInputStart);
      if (frame >= knobFrom) lines += std::to_string(frame + 5) + " knob 0 " + (frame / 20 % 2 ? "600" : "512") + "\n";
    }
    Script(lines);
  }
  // The frames until the window is inactive; the cards it showed and
  // whether the notice showed, as seen after each frame.
  int32_t RunWindow(CVeskCDCampaignComponent &window, std::vector<int32_t> *cards, bool *notice) {
    return RunUntil(window, [&] {
      if (notice && window.IsNoticeShown()) *notice = true;
      const int32_t card = window.GetShownCard();
      if (cards && card != 0 && (cards->empty() || cards->back() != card)) cards->push_back(card);
      return !window.IsActive();
    });
  }
};

TEST_F(CampaignWindowTest, AnEmptyTableEndsOnTheFirstFrameWithNothingShown) {
  CVeskCDCampaignComponent window;
  window.Setup(nullptr);
  EXPECT_FALSE(window.IsActive());
  window.Start();
  EXPECT_TRUE(window.IsActive());
  Frame(window);
  EXPECT_FALSE(window.IsActive());
  EXPECT_EQ(window.GetLayer(kCampaignBoard), nullptr);
  EXPECT_EQ(window.GetDrawCount(), 0);
  EXPECT_EQ(window.GetWonPackets(), 0);
  EXPECT_EQ(window.GetWonBlocks(), 0);
}

TEST_F(CampaignWindowTest, WithoutAKnobTurnTheDrawStartsAfterItsWait) {
  struct Case {
    const char *name;
    int32_t knobFrom;  // past the run: no knob turn
    bool byItself;
  } cases[] = {{"no knob", 5000, true}, {"a knob turn", 100, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Table({{0, 0, 5, 0}});
    Hurry(c.knobFrom);
    CVeskCDCampaignComponent window;
    window.Setup(nullptr);
    window.Start();
    Frame(window);
    TL2D::CLayer *board = window.GetLayer(kCampaignBoard);
    ASSERT_NE(board, nullptr);
    const int32_t waitFrom = board->GetLabelFrame("wait_top_loop");
    const int32_t frames = 1 + RunUntil(window, [&] { return window.GetRevealIndex() >= 0; });
    if (c.byItself) {
      EXPECT_GE(frames, waitFrom + kCampaignAutoStartFrames);
      EXPECT_LE(frames, waitFrom + kCampaignAutoStartFrames + 4);
    } else {
      EXPECT_LT(frames, c.knobFrom + 30);
    }
    RunWindow(window, nullptr, nullptr);
    EXPECT_FALSE(window.IsActive());
    device_test::EndScriptBoard();
    scripted_ = false;
  }
}

TEST_F(CampaignWindowTest, EachDrawShowsItsOutcomeAndPointsAddOverTheDraws) {
  Table({{0, 0, 30, 2}, {0, 0, 0, 0}, {0, 0, 0, 8}, {0, 41, 0, 0}});
  Hurry(40);
  CVeskCDCampaignComponent window;
  window.Setup(nullptr);
  window.Start();
  RunUntil(window, [&] { return window.GetRevealIndex() == kCampaignDraws; });
  ASSERT_EQ(window.GetRevealIndex(), kCampaignDraws);
  const char *const movies[] = {"tosen_kekka_3", "tosen_kekka_4", "tosen_kekka_3", "tosen_kekka_2"};
  for (int32_t i = 0; i < kCampaignDraws; ++i) EXPECT_STREQ(window.GetRevealedMovie(i), movies[i]) << i;
  EXPECT_STREQ(window.GetText(0)->GetText(), GraphicUtility::JapaneseText(u"[c:333]30pc. 2blc. ゲット"));
  EXPECT_FALSE(window.GetText(1)->IsVisible());
  // Bound to the result movie's text place under the draw's clip.
  Frame(window);
  EXPECT_TRUE(window.GetText(0)->IsPlaced());
  EXPECT_STREQ(window.GetText(2)->GetText(), GraphicUtility::JapaneseText(u"[c:333]8blc. ゲット"));
  EXPECT_STREQ(window.GetText(3)->GetText(), GraphicUtility::JapaneseText(u"[c:333]アピールカードをゲットしました。"));
  std::vector<int32_t> cards;
  bool notice = false;
  RunWindow(window, &cards, &notice);
  EXPECT_FALSE(window.IsActive());
  EXPECT_EQ(window.GetWonPackets(), 30);
  EXPECT_EQ(window.GetWonBlocks(), 10);
  EXPECT_EQ(cards, std::vector<int32_t>{41});
  EXPECT_FALSE(notice);
  // Released with its board; the table's draws are shown once.
  EXPECT_EQ(window.GetLayer(kCampaignBoard), nullptr);
  EXPECT_EQ(CountCampaignDraws(), 0);
}

TEST_F(CampaignWindowTest, AJackpotShowsTheNoticeThenTheFourFixedCards) {
  Table({{0, 12, 0, 0}, {1, 77, 40, 0}, {0, 0, 5, 5}});
  Hurry(40);
  CVeskCDCampaignComponent window;
  window.Setup(nullptr);
  window.Start();
  std::vector<int32_t> cards;
  bool notice = false;
  RunWindow(window, &cards, &notice);
  EXPECT_FALSE(window.IsActive());
  EXPECT_TRUE(notice);
  EXPECT_EQ(cards, (std::vector<int32_t>{3585, 3586, 3587, 3588}));
  EXPECT_STREQ(window.GetRevealedMovie(0), "tosen_kekka_2");
  EXPECT_STREQ(window.GetRevealedMovie(1), "tosen_kekka_1");
  EXPECT_STREQ(window.GetRevealedMovie(3), "");
  EXPECT_EQ(window.GetWonPackets(), 5);
  EXPECT_EQ(window.GetWonBlocks(), 5);
}

}  // namespace
}  // namespace result_events_test
