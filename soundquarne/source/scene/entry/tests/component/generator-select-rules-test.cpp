// The generator select menu's allowance, carousel and pull count rules.
#include <gtest/gtest.h>

#include "entry-generator-select.h"
#include "entry-payment.h"
#include "gamedata-generator-type.h"

namespace {

TEST(GeneratorSelectRulesTest, PullsAllowedByPrinterSettingAndPayment) {
  EXPECT_EQ(GetGeneratorMaxPulls(3, 5, false, true), 3);
  EXPECT_EQ(GetGeneratorMaxPulls(20, 9, false, true), 5);
  EXPECT_EQ(GetGeneratorMaxPulls(20, 5, true, true), 0) << "tournament";
  EXPECT_EQ(GetGeneratorMaxPulls(20, 5, false, false), 0) << "printer off";
  const int32_t cheap[kGeneratorMostPulls] = {100, 200, 300, 400, 500};
  const int32_t dear[kGeneratorMostPulls] = {400, 800, 1200, 1600, 2000};
  const int32_t dearest[kGeneratorMostPulls] = {1500, 3000, 4500, 6000, 7500};
  const struct {
    int32_t max, type;
    bool regionJ;
    const int32_t *prices;
    int32_t allowed;
  } kCases[] = {
      {5, kPaymentGeneratorOvcoin, false, cheap, 5},   {5, kPaymentGeneratorOvcoin, false, dear, 2},
      {5, kPaymentGeneratorOvcoin, false, dearest, 1}, {5, kPaymentGeneratorCredit, false, dear, 5},
      {5, kPaymentGeneratorCredit, true, dear, 1},     {0, kPaymentGeneratorCredit, true, dear, 0},
      {5, kPaymentLightCredit, false, cheap, 0},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(testing::Message() << c.max << " " << c.type << " " << c.regionJ);
    EXPECT_EQ(GeneratorAllowedPulls(c.max, c.type, c.regionJ, c.prices), c.allowed);
  }
}

TEST(GeneratorSelectRulesTest, PullPricesAndPayabilityOutsideTheCounts) {
  for (int32_t count : {0, 6})
    for (int32_t type : {kPaymentGeneratorCredit, kPaymentGeneratorOvcoin}) {
      EXPECT_EQ(GetGeneratorPullPrice(type, count), kPaymentPriceUnknown);
      EXPECT_FALSE(CanPayGeneratorPulls(type, count));
    }
  EXPECT_EQ(GetGeneratorPullPrice(kPaymentLightCredit, 1), kPaymentPriceUnknown);
  EXPECT_TRUE(CanPayGeneratorPulls(kPaymentGeneratorOvcoin, 5));
  EXPECT_FALSE(CanPayGeneratorPulls(kPaymentLightCredit, 1));
}

TEST(GeneratorSelectRulesTest, TheCarouselRingAndItsHeights) {
  EXPECT_EQ(GeneratorPanelSlot(0), 0);
  EXPECT_EQ(GeneratorPanelSlot(10), 1);
  EXPECT_EQ(GeneratorPanelSlot(-4), 5) << "the panels above the first";
  const float up = 400, down = 1200;
  EXPECT_FLOAT_EQ(GeneratorCarouselOffsetToY(-1, up, down), up);
  EXPECT_FLOAT_EQ(GeneratorCarouselOffsetToY(0, up, down), 800);
  EXPECT_FLOAT_EQ(GeneratorCarouselOffsetToY(1, up, down), down);
  EXPECT_FLOAT_EQ(GeneratorCarouselOffsetToY(-3, up, down), up - 320);
  EXPECT_FLOAT_EQ(GeneratorCarouselOffsetToY(2.5f, up, down), down + 240);
  EXPECT_FLOAT_EQ(GeneratorScrollToward(0, 3), 1.0f);
  EXPECT_FLOAT_EQ(GeneratorScrollToward(2.999f, 3), 3.0f) << "close enough snaps";
  EXPECT_EQ(GeneratorBarFrame(10, 90, 2, 4), 70);
  EXPECT_EQ(GeneratorBarFrame(10, 90, 0, 1), 10) << "one generator";
}

TEST(GeneratorSelectRulesTest, ThePullCountFollowsInputLimitAndGenerator) {
  GeneratorPullCount count;
  EXPECT_TRUE(AdjustGeneratorPullCount(&count, 5, 5, false, 1));
  EXPECT_TRUE(AdjustGeneratorPullCount(&count, 5, 5, false, 1));
  EXPECT_EQ(count.current, 3);
  EXPECT_FALSE(AdjustGeneratorPullCount(&count, 5, 2, true, 0)) << "a generator of two";
  EXPECT_EQ(count.current, 2);
  EXPECT_EQ(count.chosen, 3) << "the choice is kept";
  EXPECT_FALSE(AdjustGeneratorPullCount(&count, 5, 2, false, 1)) << "at its limit";
  EXPECT_FALSE(AdjustGeneratorPullCount(&count, 5, 5, true, 0));
  EXPECT_EQ(count.current, 3) << "back to the chosen count";
  EXPECT_TRUE(AdjustGeneratorPullCount(&count, 5, 5, false, -5));
  EXPECT_EQ(count.current, 1);
  EXPECT_FALSE(AdjustGeneratorPullCount(&count, 1, 5, false, 1)) << "one pull allowed";
  EXPECT_EQ(count.current, 1);
}

TEST(GeneratorSelectRulesTest, ThePowerFillsByTheCardsAndAFullGaugePaysForThePull) {
  const struct {
    GeneratorGauge gauge;
    int32_t count, after;
    int32_t powers[kGeneratorMostPulls];
  } kCases[] = {
      {{0, 0}, 3, 0, {0, 0, 0, 0, 0}},   // no power
      {{10, 2}, 3, 5, {1, 1, 1, 0, 0}},  // each card adds one
      {{10, 8}, 5, 10, {1, 1, 0, 0, 0}}, // up to the maximum
      {{10, 10}, 3, 0, {-10, 0, 0, 0, 0}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(testing::Message() << c.gauge.maximum << " " << c.gauge.power << " " << c.count);
    int32_t powers[kGeneratorMostPulls];
    EXPECT_EQ(GeneratorPullPowers(c.gauge, c.count, powers), c.after);
    for (int32_t i = 0; i < kGeneratorMostPulls; ++i) EXPECT_EQ(powers[i], c.powers[i]) << i;
  }
  EXPECT_EQ((GeneratorGauge{3, 1}).Percent(), 33);
  EXPECT_TRUE((GeneratorGauge{3, 3}).IsFull());
  EXPECT_FALSE((GeneratorGauge{0, 0}).IsFull());
}

TEST(GeneratorSelectRulesTest, TheExplanationFollowsTheGeneratorsKind) {
  const struct {
    int32_t ticket, cards, period, drawMode;
    const char *texture;
    bool single, singleGuest;
  } kCases[] = {
      {6, 5, 0, 0, "explain_tx5", false, false}, {6, 4, 0, 0, "explain_tx1", false, false},
      {0, 3, 10, 2, "explain_tx3", true, false},  {0, 3, 10, 1, "explain_tx4", true, false},
      {0, 3, 0, 0, "explain_tx2", false, false},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.texture);
    GeneratorTypeRecord record;
    record.ticketItemId = c.ticket;
    record.prizes.resize(c.cards);
    record.guaranteePeriod = c.period;
    record.drawMode = c.drawMode;
    EXPECT_STREQ(GeneratorExplainTexture(record), c.texture);
    EXPECT_TRUE(IsGeneratorExplainShown(record, 2, false));
    EXPECT_EQ(IsGeneratorExplainShown(record, 1, true), c.single) << "one pull, a card player";
    EXPECT_EQ(IsGeneratorExplainShown(record, 1, false), c.singleGuest) << "one pull, a guest";
  }
}

}  // namespace
