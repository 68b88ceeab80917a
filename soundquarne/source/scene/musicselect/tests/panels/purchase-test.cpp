// The purchase window without the game server: what an offer lists and
// charges, the offline purchase that pays at once and shows the success
// panel for 300 frames (START only after the 90th), and the endings that
// take nothing.
#include "panels/purchase-fixture.h"

namespace musicselect_test {
namespace {

TEST_F(PurchaseTest, AnOfferListsTheUnboughtChartsUpToTheChosenOne) {
  struct Case {
    int32_t difficulty;
    std::vector<int32_t> plates;
    int32_t price;
    uint32_t mask;
  };
  const Case kCases[] = {
      {4, {0, 1, 4}, kSalePrice, 0x13},
      {2, {0, 1}, 300, 0x3},
      {0, {0}, 100, 0x1},
      {9, {0, 1, 4}, kSalePrice, 0x13},  // clamped to 4
  };
  for (const Case &c : kCases) {
    PurchaseOffer offer = MakePurchaseOffer(kSaleMusic, c.difficulty);
    ASSERT_TRUE(offer.hasRecord) << c.difficulty;
    EXPECT_EQ(std::vector<int32_t>(offer.plateDifficulty, offer.plateDifficulty + offer.plateCount), c.plates)
        << c.difficulty;
    EXPECT_EQ(offer.price, c.price) << c.difficulty;
    EXPECT_EQ(offer.mask, c.mask) << c.difficulty;
  }
  PurchaseOffer offer = MakePurchaseOffer(kSaleMusic, 4);
  EXPECT_STREQ(offer.plateLabel[0], "moni_01_nov");
  EXPECT_EQ(offer.plateLevel[2], 18);  // level 17, shown one up
  EXPECT_FALSE(MakePurchaseOffer(10, 0).hasRecord);
}

TEST_F(PurchaseTest, OfflineTheBlocksFallAtOnceAndTheSuccessPanelStays300Frames) {
  Script("0 knob 0 512\n");
  window_.Setup(nullptr);
  ASSERT_NE(window_.GetLayer(0), nullptr);
  window_.Open(kSaleMusic, 4);
  while (!window_.IsChoosing()) Frame(window_);
  window_.Decide();
  int32_t shown_from = -1, frame = 0;
  for (; frame < 600 && !window_.IsIdle(); ++frame) {
    Frame(window_);
    if (shown_from < 0 && window_.IsSuccessShown()) shown_from = frame;
    if (shown_from >= 0 && !window_.IsSuccessShown()) break;
  }
  ASSERT_GE(shown_from, 0);
  EXPECT_EQ(window_.GetStatus(), kChartPurchaseBought);
  EXPECT_EQ(GetPlayerBlocks(), kHeldBlocks - kSalePrice);
  // The panel shows in the answer's frame; the step's 300 frames follow.
  EXPECT_EQ(frame - shown_from, 301);
  Holdings after = TakeHoldings();
  EXPECT_EQ(after.ownership, (std::vector<int32_t>{2, 2, 2, 2}));
  // Every chart up to the bought one is unlocked, the one bought before too.
  EXPECT_EQ(after.open, (std::vector<int32_t>{2, 2, 2, 0, 2}));
  for (int32_t f = 0; f < 100 && !window_.IsIdle(); ++f) Frame(window_);
  EXPECT_TRUE(window_.IsIdle());
}

TEST_F(PurchaseTest, StartClosesTheSuccessPanelOnlyAfterItsNinetiethFrame) {
  // The offer takes 10 frames to come in; the success panel shows from
  // about frame 13. START at 50 is too early, START at 150 closes it.
  Script("0 knob 0 512\n50 button 3 down\n51 button 3 up\n150 button 3 down\n151 button 3 up\n");
  window_.Setup(nullptr);
  window_.Open(kSaleMusic, 4);
  int32_t frame = 0, shown_from = -1;
  for (; frame < 20 && !window_.IsChoosing(); ++frame) Frame(window_);
  window_.Decide();
  for (; frame < 400; ++frame) {
    Frame(window_);
    if (shown_from < 0 && window_.IsSuccessShown()) shown_from = frame;
    if (shown_from >= 0 && !window_.IsSuccessShown()) break;
  }
  ASSERT_GE(shown_from, 0);
  ASSERT_LT(shown_from, 50);
  EXPECT_EQ(frame, 150);
}

TEST_F(PurchaseTest, EndingsThatTakeNothing) {
  struct Case {
    const char *what;
    int32_t music;
    int32_t record_id;
    uint32_t blocks;
  };
  const Case kCases[] = {
      {"a record with id -1", 15, -1, kHeldBlocks},
      {"no catalog record", 10, 0, kHeldBlocks},
      {"too few blocks", kSaleMusic, 0, 99},
  };
  AddSaleRecord(-1)->items[0].musicId = 15;
  for (const Case &c : kCases) {
    SetPlayerBlocks(c.blocks);
    Holdings before = TakeHoldings();
    window_.Setup(nullptr);
    window_.Open(c.music, 0);
    for (int32_t f = 0; f < 100 && !window_.IsChoosing(); ++f) Frame(window_);
    window_.Decide();
    bool success = false;
    for (int32_t f = 0; f < 200 && !window_.IsIdle(); ++f) {
      Frame(window_);
      success = success || window_.IsSuccessShown();
    }
    EXPECT_TRUE(window_.IsIdle()) << c.what;
    EXPECT_EQ(window_.GetStatus(), kChartPurchaseFailed) << c.what;
    EXPECT_EQ(window_.GetChoice(), MusicSelectComponent::CMusicSelectInput::kNo) << c.what;
    EXPECT_FALSE(success) << c.what;
    EXPECT_TRUE(TakeHoldings() == before) << c.what;
  }
}

TEST_F(PurchaseTest, NoCancelsWithoutSending) {
  Holdings before = TakeHoldings();
  window_.Setup(nullptr);
  window_.Open(kSaleMusic, 4);
  while (!window_.IsChoosing()) Frame(window_);
  EXPECT_TRUE(window_.MoveChoice(1));
  EXPECT_FALSE(window_.MoveChoice(1));
  window_.Decide();
  for (int32_t f = 0; f < 100 && !window_.IsIdle(); ++f) Frame(window_);
  EXPECT_TRUE(window_.IsIdle());
  EXPECT_EQ(window_.GetStatus(), kChartPurchaseNone);
  EXPECT_TRUE(TakeHoldings() == before);
}

}  // namespace
}  // namespace musicselect_test
