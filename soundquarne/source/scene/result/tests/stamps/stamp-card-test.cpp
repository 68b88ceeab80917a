// The stamp card window stepped a frame at a time over written layouts:
// its sheets by size, the squares shown, the stamps' timing with START
// held, the bonuses of a square, the rewards after the show, and what
// it releases to its owner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamedata-player-items.h"
#include "result-stamp-bonus.h"
#include "stamps/stamps-fixture.h"
#include "ui-music-unlock-window.h"
#include "words/sjis.h"

namespace result_stamps_test {
namespace {

struct Square {
  int32_t packets = 0, blocks = 0, packetBoosters = 0, blockBoosters = 0, rewardId = -1;
  char kind = 0;
};

class StampCardTest : public StampWindowTest {
 protected:
  void SetUp() override {
    StampWindowTest::SetUp();
    ASSERT_TRUE(unlock.Create(60));
    ASSERT_TRUE(card.CreateWithWindow(60, &unlock));
  }
  void TearDown() override {
    card.Release();
    unlock.Release();
    StampWindowTest::TearDown();
  }
  // A sheet of `count` squares, the given ones set, the others plain; the
  // record holds the same stamps.
  void Build(int32_t count, int32_t progress, int32_t stamps, const std::vector<std::pair<int32_t, Square>> &set = {}) {
    ASSERT_TRUE(card.SetupSheet(count, progress, "TITLE", "EXPLAIN", stamps, "img_a", "img_b"));
    StampEvent &event = card.GetStampEvent();
    event.stamps.assign((size_t)std::max(count, 0), StampReward());
    event.stampCount = count;
    std::vector<Square> squares((size_t)std::max(count, 0));
    for (const auto &s : set) squares[(size_t)s.first] = s.second;
    for (int32_t i = 0; i < count; ++i) {
      const Square &q = squares[(size_t)i];
      StampReward &r = event.stamps[(size_t)i];
      r.packets = q.packets, r.blocks = q.blocks, r.lAmount = q.packetBoosters, r.kAmount = q.blockBoosters;
      r.itemValue = q.rewardId, r.kind = q.kind, r.shown = true;
      card.SetSquare(i, q.packets, q.blocks, q.packetBoosters, q.blockBoosters, q.rewardId, q.kind, true);
    }
  }
  // One frame as the scene drives it: the window, the shared unlock
  // window, and what the window released taken.
  void Frame(const std::function<void()> &after = [] {}) {
    Run(1, [&] {
      card.Update();
      card.Draw();
      unlock.Update();
      unlock.Draw();
      packets += card.TakePackets(false);
      blocks += card.TakeBlocks(false);
      after();
    });
  }
  int RunToIdle(int limit, const std::function<void()> &after = [] {}) {
    int frames = 0;
    do {
      Frame(after);
      ++frames;
    } while (frames < limit && !card.IsIdle());
    packets += card.TakePackets(true);
    blocks += card.TakeBlocks(true);
    return frames;
  }

  CMusicUnlockWindow unlock;
  CTotalResultStampBonusComponent card;
  int32_t packets = 0, blocks = 0;
};

TEST_F(StampCardTest, OnlyTheSheetSizesOfTheTableBuildASheet) {
  for (int32_t count : {2, 6, 9, 11, 14, 16, 19, 21, 24, 26, 29, 101}) {
    Build(count, 0, 1);
    EXPECT_EQ(card.GetSquareCount(), 0) << count;
    EXPECT_EQ(card.GetLayer(3), nullptr) << count;
    card.StartShow();
    Frame();
    Frame();
    EXPECT_TRUE(card.IsIdle()) << count;
    EXPECT_FALSE(card.IsActive()) << count;
    card.Reset();
  }
  for (int32_t count : {1, 3, 4, 5, 10, 15, 20, 25, 30, 77, 100}) {
    Build(count, 0, 1);
    EXPECT_EQ(card.GetSquareCount(), count);
    EXPECT_NE(card.GetLayer(3), nullptr) << count;
    EXPECT_EQ(card.IsLongSheet(), count >= 10) << count;
    card.Reset();
  }
}

TEST_F(StampCardTest, StampsAreCutToTheSquaresLeftAndALongSheetShowsThirty) {
  struct Case {
    int32_t count, progress, stamps, wantedStamps, firstShown;
  } cases[] = {{5, 3, 9, 2, 0}, {60, 27, 3, 3, 15}, {60, 58, 5, 2, 30}, {60, 9, 1, 1, 0}, {100, 99, 1, 1, 70},
               {30, 29, 1, 1, 0}, {5, 8, 1, 0, 0}};
  for (const Case &c : cases) {
    Build(c.count, c.progress, c.stamps);
    EXPECT_EQ(card.GetStampsToAdd(), c.wantedStamps) << c.count << " " << c.progress;
    EXPECT_EQ(card.GetFirstVisible(), c.firstShown) << c.count << " " << c.progress;
    if (c.count > 30) {
      EXPECT_EQ(card.GetSlot(c.firstShown - 1), nullptr);
      EXPECT_NE(card.GetSlot(c.firstShown), nullptr);
      EXPECT_NE(card.GetSlot(c.firstShown + 29), nullptr);
      EXPECT_EQ(card.GetSlot(c.firstShown + 30), nullptr);
    }
    card.Reset();
  }
}

// START held from the beginning: a middle stamp starts at frame 5, jumps
// to its loop and releases its amounts at 6 and ends at 7; the last one
// ends at 66, not before.
TEST_F(StampCardTest, HoldingStartShortensTheStampsButNotTheLastBefore66) {
  Build(30, 0, 2, {{0, {10, 0}}, {1, {20, 0}}});
  HoldStart(0, 5000);
  card.StartShow();
  for (int i = 0; i < 100 && !card.IsShowing(); ++i) Frame();
  ASSERT_TRUE(card.IsShowing());
  TL2D::CLayer *first = card.GetLayer(card.LayerOfSquare(0));
  ASSERT_NE(first, nullptr);
  std::vector<int32_t> squareFrame, done, released;
  for (int s = 0; s < 80; ++s)
    Frame([&] {
      squareFrame.push_back(first->GetCurrentFrame());
      done.push_back(card.GetStampsDone());
      released.push_back(packets);
    });
  // The stamp state's first frame (t = 0) has run: entry k is t = k + 1.
  EXPECT_EQ(squareFrame[4], 5);
  EXPECT_GE(squareFrame[5], 20);
  EXPECT_EQ(released[4], 0);
  EXPECT_EQ(released[5], 10);
  EXPECT_EQ(done[5], 0);
  EXPECT_EQ(done[6], 1);
  // The last stamp's step began at entry 7: it ends 66 frames on.
  EXPECT_EQ(done[7 + 65], 1);
  EXPECT_EQ(done[7 + 66], 2);
  EXPECT_FALSE(card.IsIdle());
  RunToIdle(500);
  EXPECT_EQ(packets, 30);
}

// The bonus shows both amounts (their leading zeros hidden) or the one
// there is; the boosters of a long sheet's next bonus, one digit each.
TEST_F(StampCardTest, ASquaresBonusShowsItsAmountsAndBoosters) {
  Build(3, 0, 1, {{0, {120, 30}}, {1, {120, 0}}, {2, {0, 0}}});
  TL2D::CLayer *both = card.GetLayer(card.LayerOfSquare(0) + 1);
  EXPECT_EQ(card.GetBonusLabel(0), "b04");
  EXPECT_EQ(card.GetBonusLabel(1), "b01");
  // A square with nothing to give has no bonus layer.
  EXPECT_EQ(card.GetBonusLabel(2), "");
  EXPECT_EQ(card.GetLayer(card.LayerOfSquare(2) + 1), nullptr);
  struct Digit {
    const char *clip;
    bool shown;
  } digits[] = {{"bonus1_1000_usr", false}, {"bonus1_0100_usr", true}, {"bonus2_0100_usr", false},
                {"bonus2_0010_usr", true}};
  for (const Digit &d : digits) {
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(both, d.clip);
    ASSERT_NE(clip, nullptr) << d.clip;
    EXPECT_EQ(clip->IsVisible(), d.shown) << d.clip;
  }
  card.Reset();
  struct Case {
    Square square;
    const char *label;
  } cases[] = {{{0, 0, 0, 15, -1, 'k'}, "b07"}, {{0, 0, 3, 0, -1, 'l'}, "b07"}, {{0, 0, 2, 12, -1, 'k'}, "b08"},
               {{50, 0, 0, 0, -1, 'p'}, "b01"}, {{50, 20, 0, 0, -1, 'p'}, "b04"}};
  for (const Case &c : cases) {
    Build(10, 0, 1, {{0, c.square}});
    EXPECT_EQ(card.GetNextBonus().kind, c.square.kind);
    EXPECT_EQ(card.GetNextBonusLabel(), c.label) << c.square.kind;
    card.Reset();
  }
}

// Five new charts open the unlock window twice: difficulties 0 to 3, then 4.
TEST_F(StampCardTest, ATrackOfFiveNewChartsOpensTheUnlockWindowTwice) {
  AddMusic(555, {4, 9, 14, 17, 19});
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
  Build(1, 0, 1, {{0, {0, 0, 0, 0, 555 * 100 + 31, 'e'}}});
  ASSERT_EQ(card.GetRewards().GetCount(), 1);
  PressStartAt(-1);
  card.StartShow();
  std::vector<std::vector<uint8_t>> shown;
  RunToIdle(3000, [&] {
    const std::vector<MusicUnlockNotice> &queue = unlock.GetQueue();
    if (queue.size() != 1) return;
    std::vector<uint8_t> flags(queue[0].show, queue[0].show + 5);
    if (shown.empty() || shown.back() != flags) shown.push_back(flags);
  });
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (std::vector<uint8_t>{1, 1, 1, 1, 0}));
  EXPECT_EQ(shown[1], (std::vector<uint8_t>{0, 0, 0, 0, 1}));
  EXPECT_EQ(unlock.GetShownNotices().size(), 2u);
  EXPECT_TRUE(card.IsIdle());
  EXPECT_TRUE(card.GetRewards().IsEmpty());
}

TEST_F(StampCardTest, TwoAppealCardsEachShowTheirOwnNewestFirst) {
  Build(3, 0, 2, {{0, {0, 0, 0, 0, 4001, 'a'}}, {1, {5, 0, 0, 0, 4002, 'a'}}});
  HoldStart(0, 5000);
  card.StartShow();
  std::vector<int32_t> cards;
  std::string popup;
  RunToIdle(3000, [&] {
    int32_t shown = card.GetRewardSequence().GetShownCard();
    if (shown != -1 && (cards.empty() || cards.back() != shown)) cards.push_back(shown);
    if (shown != -1) popup = card.GetRewardSequence().GetPopupText()->GetText();
    if (card.GetRewardSequence().IsInState(&CStampRewardSequence::StateFuncRewardWait)) card.RequestAdvance();
  });
  EXPECT_EQ(cards, (std::vector<int32_t>{4002, 4001}));
  EXPECT_EQ(popup, ui_test::Sjis("[sz:26][c:444444][sx:90]アピールカードをゲットしました！\n次回から使用することができます"));
  EXPECT_EQ(packets, 5);
  EXPECT_FALSE(card.IsActive());
}

// The pop-up closes by itself at its 151st frame; a request before frame
// 30 is forgotten, one later closes it.
TEST_F(StampCardTest, APopupClosesAt151AndForgetsAnEarlyRequest) {
  struct Case {
    int requestAt;  // frame of the wait, -1 none
    int wanted;
  } cases[] = {{-1, 151}, {10, 151}, {40, 40}};
  for (const Case &c : cases) {
    Build(1, 0, 1, {{0, {0, 0, 0, 0, 4001, 'a'}}});
    card.StartShow();
    int waited = 0;
    RunToIdle(3000, [&] {
      if (!card.GetRewardSequence().IsInState(&CStampRewardSequence::StateFuncRewardWait)) return;
      ++waited;
      if (waited == c.requestAt) card.RequestAdvance();
    });
    EXPECT_EQ(waited, c.wanted) << c.requestAt;
    card.Reset();
  }
}

TEST_F(StampCardTest, AnEmptyRewardStackEndsIdleAndInactive) {
  Build(5, 2, 1, {{2, {0, 40}}});
  card.StartShow();
  RunToIdle(2000);
  EXPECT_TRUE(card.IsIdle());
  EXPECT_FALSE(card.IsActive());
  EXPECT_TRUE(card.GetRewards().IsEmpty());
  EXPECT_EQ(blocks, 40);
  EXPECT_EQ(packets, 0);
}

// A short sheet after a long card: its track square is set up from its own
// stamp, so the show pays what the square gives and pushes its track.
TEST_F(StampCardTest, AShortSheetsTrackSquareKeepsNothingOfAnEarlierCard) {
  Build(10, 0, 1, {{1, {99, 0, 0, 0, -1, 'p'}}});
  card.StartShow();
  RunToIdle(2000);
  card.Reset();
  packets = 0;
  Build(3, 0, 2, {{1, {0, 0, 0, 0, 777 * 100 + 1, 'e'}}});
  ASSERT_NE(card.GetSlot(1), nullptr);
  EXPECT_EQ(card.GetSlot(1)->kind, 'e');
  EXPECT_EQ(card.GetSlot(1)->packets, 0);
  EXPECT_EQ(card.GetBonusLabel(1), "b06");
  HoldStart(0, 5000);
  card.StartShow();
  bool trackPushed = false;
  RunToIdle(3000, [&] {
    const StampRewardEntry *top = card.GetRewards().Top();
    trackPushed = trackPushed || (top && top->kind == 'e' && top->rewardId == 777 * 100 + 1);
  });
  EXPECT_TRUE(trackPushed);
  EXPECT_EQ(packets, 0);
}

// More stamps than the 30 squares shown: the stamps past them still move
// the card on and pay, from the record, with nothing drawn for them.
TEST_F(StampCardTest, StampsPastTheShownSquaresStillPayFromTheRecord) {
  std::vector<std::pair<int32_t, Square>> set;
  for (int32_t i = 0; i < 36; ++i) set.push_back({i, {1, 0}});
  set.push_back({33, {7, 2, 0, 0, 4005, 'a'}});
  Build(60, 0, 36, set);
  EXPECT_EQ(card.GetStampsToAdd(), 36);
  EXPECT_EQ(card.GetSlot(33), nullptr);
  HoldStart(0, 5000);
  card.StartShow();
  bool cardPushed = false;
  RunToIdle(5000, [&] {
    const StampRewardEntry *top = card.GetRewards().Top();
    cardPushed = cardPushed || (top && top->rewardId == 4005);
    if (card.GetRewardSequence().IsInState(&CStampRewardSequence::StateFuncRewardWait)) card.RequestAdvance();
  });
  EXPECT_EQ(card.GetProgress(), 35);
  EXPECT_EQ(packets, 35 + 7);
  EXPECT_EQ(blocks, 2);
  EXPECT_TRUE(cardPushed);
  EXPECT_TRUE(card.IsIdle());
}

// The record moves on with each play: a second play of the same card
// stamps and pays the next square, not the same one again.
TEST_F(StampCardTest, ASecondPlayStampsTheNextSquare) {
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
  std::string xml =
      "<common><extend><info><extend_id __type=\"u32\">21</extend_id><extend_type __type=\"u32\">3</extend_type>"
      "<param_num_1 __type=\"s32\">5</param_num_1><param_num_2 __type=\"s32\">60</param_num_2>"
      "<param_num_4 __type=\"s32\">12</param_num_4><param_num_5 __type=\"s32\">1</param_num_5>"
      "<param_str_5 __type=\"str\">28:p:120 29:p:7 29:b:3</param_str_5></info></extend></common>";
  std::vector<uint64_t> memory(1 << 14);
  property doc = property_mem_read(xml.data(), (uint32_t)xml.size(), PROP_FLAG_READ | PROP_FLAG_CREATE, memory.data(),
                                   (uint32_t)(memory.size() * sizeof(uint64_t)));
  ASSERT_NE(doc, nullptr);
  GetExtendGameData()->ReadExtend(property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST));
  property_destroy(doc);
  PlayerItemData *item = GetPlayerItemGameData()->FindItem(kStampEventTypeItem, 21);
  ASSERT_NE(item, nullptr);
  item->MarkObtained();
  item->param = 27;
  struct Round {
    int32_t position, packets, blocks;
  } rounds[] = {{27, 120, 0}, {28, 7, 3}};
  for (const Round &r : rounds) {
    StampEvent &event = card.GetStampEvent();
    int32_t position = -1;
    ASSERT_TRUE(LoadStampEvent(0, &event, kStampCard, 1700000000));
    ASSERT_TRUE(event.Advance(&position, false));
    EXPECT_EQ(position, r.position);
    ASSERT_TRUE(card.SetupSheet(event.stampCount, position, "T", "E", event.earned, "", ""));
    for (int32_t i = 0; i < event.stampCount; ++i) {
      const StampReward &stamp = event.GetStamp(i);
      card.SetSquare(i, stamp.packets, stamp.blocks, stamp.lAmount, stamp.kAmount, stamp.itemValue, stamp.kind, true);
    }
    packets = blocks = 0;
    card.StartShow();
    RunToIdle(2000);
    EXPECT_EQ(packets, r.packets) << r.position;
    EXPECT_EQ(blocks, r.blocks) << r.position;
    card.Reset();
  }
  EXPECT_EQ(item->param, 29);
}

}  // namespace
}  // namespace result_stamps_test
