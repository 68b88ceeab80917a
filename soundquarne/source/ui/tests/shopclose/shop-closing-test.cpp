// The closing stage against the pinned cabinet clock: the boundaries of
// the stages, the closing that falls on the next day, the enable switch
// that waits for the next update, and the re-arm through the settings.
#include <gtest/gtest.h>

#include "clock/clock-fixture.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-setting-menu.h"
#include "ui-shop-closing.h"

namespace {

constexpr int32_t kDay = 20000 * 86400;  // a midnight of the cabinet clock
constexpr int32_t kNoon = kDay + 12 * 3600;

class ShopClosingTest : public ui_test::CabinetClockFixture {
 protected:
  void TearDown() override {
    SetShopClosingWatchOps(nullptr);
    ui_test::CabinetClockFixture::TearDown();
  }
  CShopClosingWatch watch_;
};

TEST_F(ShopClosingTest, TheSecondsLeftGiveTheStage) {
  struct Case {
    int32_t left, stage;
  } cases[] = {{1801, 0}, {1800, 1}, {601, 1}, {600, 2}, {1, 2}, {0, 3}};
  watch_.SetEnabled(true);
  for (const Case &c : cases) {
    AtCabinetTime(kNoon, [&] { watch_.SetClosingTime(kNoon, 12 * 3600 + c.left); });
    EXPECT_EQ(watch_.GetClosingTime(), kNoon + c.left);
    EXPECT_EQ(watch_.GetState(), c.stage) << c.left;
  }
}

TEST_F(ShopClosingTest, AClosingBeforeNowFallsOnTheNextDay) {
  watch_.SetEnabled(true);
  int32_t now = kDay + 23 * 3600 + 59 * 60;
  AtCabinetTime(now, [&] { watch_.SetClosingTime(now, 10 * 60); });
  EXPECT_EQ(watch_.GetClosingTime() - now, 660);
  EXPECT_EQ(watch_.GetState(), 1);
  AtCabinetTime(kDay + 86400 + 1, [&] { watch_.Update(); });
  EXPECT_EQ(watch_.GetState(), 2);
  // Past the closing it stays closed until the time is set again.
  AtCabinetTime(kDay + 86400 + 3 * 3600, [&] { watch_.Update(); });
  EXPECT_EQ(watch_.GetState(), 3);
}

TEST_F(ShopClosingTest, TheSwitchCountsAtTheNextUpdateOnly) {
  AtCabinetTime(kNoon, [&] { watch_.SetClosingTime(kNoon, 11 * 3600); });
  EXPECT_EQ(watch_.GetState(), 0);  // switched off, the closing a day ahead
  AtCabinetTime(kNoon + 86400, [&] { watch_.Update(); });
  EXPECT_EQ(watch_.GetState(), 0);  // off with the closing passed
  watch_.SetEnabled(true);
  EXPECT_EQ(watch_.GetState(), 0);
  AtCabinetTime(kNoon + 86400, [&] { watch_.Update(); });
  EXPECT_EQ(watch_.GetState(), 3);
}

TEST_F(ShopClosingTest, TheFrameHookUpdatesOnlyAnActiveWatch) {
  CShopClosingWatch *watch = GetShopClosingWatch();
  ASSERT_EQ(watch, GetShopClosingWatch());
  watch->SetEnabled(true);
  AtCabinetTime(kNoon, [&] { watch->SetClosingTime(kNoon, 12 * 3600 + 700); });
  ASSERT_EQ(watch->GetState(), 1);
  EXPECT_TRUE(IsShopOpen());
  AtCabinetTime(kNoon + 200, [&] { StepShopClosingWatch(); });
  EXPECT_EQ(watch->GetState(), 1);
  watch->Activate();
  AtCabinetTime(kNoon + 200, [&] { StepShopClosingWatch(); });
  EXPECT_EQ(watch->GetState(), 2);
  EXPECT_FALSE(IsShopOpen());
  AtCabinetTime(kNoon + 700, [&] { StepShopClosingWatch(); });
  EXPECT_FALSE(IsShopOpen());
  watch->SetEnabled(false);
  UpdateShopClosingWatch();
  EXPECT_TRUE(IsShopOpen());
}

TEST_F(ShopClosingTest, SavedSettingsReArmTheWatchForTheNextClosing) {
  ConfigureShopClosingWatch();  // no settings yet: only the hook is taken over
  CabinetGameSettings game = {};
  game.shopClose = 1;
  game.shopCloseMinutes = 60;
  CabinetClockSettings clock = {};
  int32_t now = kDay + 2 * 3600;
  AtCabinetTime(now, [&] { RearmShopClosingWatch(game, clock); });
  CShopClosingWatch *watch = GetShopClosingWatch();
  EXPECT_EQ(watch->GetClosingTime(), kDay + 86400 + 3600);
  EXPECT_EQ(watch->GetState(), 0);
  game.shopCloseMinutes = 2 * 60 + 20;
  AtCabinetTime(now, [&] { RearmShopClosingWatch(game, clock); });
  EXPECT_EQ(watch->GetClosingTime(), now + 1200);
  EXPECT_EQ(watch->GetState(), 1);
  game.shopClose = 0;
  AtCabinetTime(now, [&] { RearmShopClosingWatch(game, clock); });
  EXPECT_EQ(watch->GetState(), 0);
}

}  // namespace
