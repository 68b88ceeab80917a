// The rarity frequencies of 100 000 seeded draws against the normalised
// rates of their generator: a chi-square test at the 0.001 level.
#include <gtest/gtest.h>

#include "cards/cards-fixture.h"
#include "gamehelper-generator.h"

namespace gamedata_test {
namespace {

using DrawRatesTest = CardsTest;

constexpr int kDraws = 100000;
// Upper 0.001 points of the chi-square distribution, by degrees of freedom.
constexpr double kChiSquare001[] = {0, 10.828, 13.816, 16.266, 18.467, 20.515};

double chi_square(const GeneratorTypeRecord &type, int *degrees) {
  int counts[kGeneratorRarityCount] = {};
  for (int i = 0; i < kDraws; ++i) {
    const int32_t card = DrawPrize(type);
    for (const GeneratorPrize &prize : type.prizes)
      if (prize.cardId == card) ++counts[prize.rarity];
  }
  double x2 = 0;
  *degrees = -1;
  for (int k = 1; k < kGeneratorRarityCount; ++k) {
    double expected = kDraws * type.probabilityByRarity[k] / 10000.0;
    if (expected == 0) {
      EXPECT_EQ(counts[k], 0) << k;
      continue;
    }
    ++*degrees;
    x2 += (counts[k] - expected) * (counts[k] - expected) / expected;
  }
  return x2;
}

TEST_F(DrawRatesTest, RarityFrequenciesFollowTheRates) {
  LoadDemoCatalog();  // every card of rarity 4 is invalid
  struct {
    const char *prizes, *rates;
  } rows[] = {
      {"1-40", "30,30,25,10,4,1"},         // rarity 4 absent: its share to rarity 1
      {"1-3,5-6 50:7-9", "0,685,250,0,60,5"},
      {"1-12", "100,100,100,100,100,100"},
  };
  for (const auto &row : rows) {
    SeedRandom(7);
    GeneratorTypeRecord type;
    ASSERT_TRUE(ParseGeneratorType(&type, {1, 0, 0, 0, "", "flame_blue", row.prizes, row.rates, "", 0}))
        << row.prizes;
    int degrees = 0;
    double x2 = chi_square(type, &degrees);
    ASSERT_GE(degrees, 1);
    EXPECT_LT(x2, kChiSquare001[degrees]) << row.prizes << " " << row.rates;
  }
}

}  // namespace
}  // namespace gamedata_test
