// The title's plain rules: the developer auto start by mode, the credit
// and the coin prompt, START and the time-out, the coin prompt's lamp
// speed, the printer's part of the corner line.
#include <gtest/gtest.h>

#include <string>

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

TEST(TitleRulesTest, TheCreditReadyAndTheCoinPrompt) {
  EXPECT_FALSE(IsTitleCreditReady(false, false, false, true)) << "no credit";
  EXPECT_TRUE(IsTitleCreditReady(false, true, false, true)) << "enough coins, or free play";
  EXPECT_FALSE(IsTitleCreditReady(false, true, false, false)) << "the partner board forbids play";
  EXPECT_TRUE(IsTitleCreditReady(false, true, true, false)) << "the developer's auto-play";
  EXPECT_TRUE(IsTitleCreditReady(true, false, false, false)) << "ready stays ready";

  const auto label = [](bool first, bool ready, bool before) {
    const char *text = GetTitlePromptLabel(first, ready, before);
    return std::string(text ? text : "(plays on)");
  };
  EXPECT_EQ(label(true, false, false), "in_insert_coin");
  EXPECT_EQ(label(true, true, false), "in_but") << "free play from the first frame";
  EXPECT_EQ(label(false, false, false), "(plays on)");
  EXPECT_EQ(label(false, true, false), "push_coin") << "the coin that made the credit";
  EXPECT_EQ(label(false, true, true), "(plays on)");
}

TEST(TitleRulesTest, StartAndTheTimeOut) {
  const struct {
    bool ready, allowed, start;
    int32_t frame;
    TitleNext next;
  } cases[] = {
      {false, true, true, 100, TitleNext::kStay},      // START without credit
      {true, true, false, 100, TitleNext::kStay},      //
      {true, true, true, 100, TitleNext::kStart},      // card entry follows
      {true, false, true, 100, TitleNext::kStay},      // the partner board forbids play
      {true, true, true, 1920, TitleNext::kStart},     //
      {true, true, true, 1921, TitleNext::kTimeout},   // the time-out wins
      {false, true, false, 1921, TitleNext::kTimeout}, //
  };
  for (const auto &c : cases)
    EXPECT_EQ(GetTitleInsertCoinNext(c.ready, c.allowed, c.start, c.frame), c.next)
        << c.ready << c.allowed << c.start << " " << c.frame;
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
