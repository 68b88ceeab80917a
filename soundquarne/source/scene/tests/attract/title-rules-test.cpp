// The title's plain rules: the developer auto start by mode, the coin
// prompt's lamp speed, the printer's part of the corner line.
#include <gtest/gtest.h>


#include "attract/title-rules.h"

namespace {

TEST(TitleRulesTest, TheDeveloperAutoStartOfEachMode) {
  const struct {
    int32_t mode;
    TitleAutoStartPlan plan;
  } cases[] = {
      {0, {0, false, 0}}, {1, {43200, true, 60}}, {2, {180, false, 60}}, {3, {60, false, 5}}, {4, {0, false, 0}},
  };
  for (const auto &c : cases) {
    const TitleAutoStartPlan plan = GetTitleAutoStartPlan(c.mode);
    EXPECT_EQ(plan.countdown, c.plan.countdown) << c.mode;
    EXPECT_EQ(plan.randomise, c.plan.randomise) << c.mode;
    EXPECT_EQ(plan.coinDelay, c.plan.coinDelay) << c.mode;
  }
}

TEST(TitleRulesTest, TheCoinLampsRunSixTimesAsFastAtTheTimeOut) {
  EXPECT_FLOAT_EQ(GetTitleCoinLampSpeed(0), 1.0f);
  EXPECT_FLOAT_EQ(GetTitleCoinLampSpeed(960), 2.25f);
  EXPECT_FLOAT_EQ(GetTitleCoinLampSpeed(1920), 6.0f);
}

TEST(TitleRulesTest, ThePrinterPartOfTheCornerLine) {
  const struct {
    bool shown;
    int32_t showRemaining, error, count;
    const char *text;
  } cases[] = {
      {false, 1, 0, 42, ""},         // the cabinet shows no printer
      {true, 0, 0, 42, ""},          // the settings hide the paper left
      {true, 1, 0, 42, "  042"},     //
      {true, 1, 0, -3, "  000"},     // a count not yet read
      {true, 1, 12, 42, "  P0012"},  // an error replaces the count
  };
  for (const auto &c : cases)
    EXPECT_EQ(MakeTitlePrinterText(c.shown, c.showRemaining, c.error, c.count), c.text)
        << c.shown << c.showRemaining << " " << c.error << " " << c.count;
}

}  // namespace
