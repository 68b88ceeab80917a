// Generator definitions and their prize draws: the prize, rate and option
// texts, the probabilities, the picks, the repairs of the draw modes, the
// list with its built-in and service definitions, and the ticket texts.
#include <gtest/gtest.h>

#include <set>

#include "cards/cards-fixture.h"
#include "gamehelper-generator.h"
#include "kzm-time.h"

namespace gamedata_test {
namespace {

class PrizeDrawsTest : public CardsTest {
 protected:
  void SetUp() override {
    CardsTest::SetUp();
    // Cards 1..6 of rarities 1..6, card 7 of rarity 1, card 8 invalid.
    LoadCatalog({{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, 5, 1}, {6, 6, 1}, {7, 1, 1}, {8, 2, 0},
                 {9, 3, 1}, {10, 2, 1}});
  }
  static GeneratorTypeRecord Parse(const char *prizes, const char *rates = "30,30,25,10,4,1",
                                   const char *options = "", int32_t id = 5, int32_t mode = 0) {
    GeneratorTypeRecord type;
    ParseGeneratorType(&type, {id, mode, 0, 0, "A [img:star]name[img:x]", "flame_blue", prizes, rates, options, 0});
    return type;
  }
  static std::vector<int32_t> Cards(const GeneratorTypeRecord &type) {
    std::vector<int32_t> cards;
    for (const GeneratorPrize &p : type.prizes) cards.push_back(p.cardId);
    return cards;
  }
  static std::vector<int32_t> Probabilities(const GeneratorTypeRecord &type) {
    return std::vector<int32_t>(type.probabilityByRarity + 1, type.probabilityByRarity + 7);
  }
};

TEST_F(PrizeDrawsTest, PrizeTexts) {
  struct {
    const char *prizes;
    bool valid;
    std::vector<int32_t> cards;
  } rows[] = {
      {"100:1-3,7", true, {1, 2, 3, 7}},
      {"1,2 3", true, {1, 2, 3}},
      {"5-3", false, {}},          // adds nothing, no error: but no prize is left
      {"5-3,1", true, {1}},
      {"5-", false, {}},            // a range without its end
      {"5x", false, {}},
      {"1-3 5-", false, {}},        // one bad group rejects the whole text
      {"1 5x", false, {}},
      {"x", false, {}},
      {"7:", false, {}},
      {":1", false, {}},
      {"8,9", true, {9}},           // card 8 is not usable
      {"9-99999999", true, {9, 10}},  // cards beyond the catalogue are skipped
      {"", false, {}},
  };
  for (const auto &row : rows) {
    GeneratorTypeRecord type = Parse(row.prizes);
    EXPECT_EQ(IsGeneratorTypeValid(type), row.valid) << row.prizes;
    EXPECT_EQ(Cards(type), row.cards) << row.prizes;
    if (!row.valid) {
      EXPECT_EQ(type.id, 0) << row.prizes;
    }
  }
  GeneratorTypeRecord type = Parse("100:1-3,7 50:7");
  ASSERT_EQ(Cards(type), (std::vector<int32_t>{1, 2, 3, 7}));
  EXPECT_EQ(type.prizes[3].weight, 50);
  EXPECT_EQ(type.weightByRarity[1], 150);  // card 1's 100 and card 7's 50
  EXPECT_EQ(type.countByRarity[1], 2);
  EXPECT_EQ(type.totalCount, 4);
  EXPECT_STREQ(type.plainName, "A name");
  EXPECT_EQ(Parse("1", "30,30,25,10,4,1", "", 256).id, 0);
}

TEST_F(PrizeDrawsTest, RatesAndProbabilities) {
  struct {
    const char *prizes, *rates;
    std::vector<int32_t> probabilities;  // empty: rejected
  } rows[] = {
      {"1-6", "30,30,25,10,4,1", {3000, 3000, 2500, 1000, 400, 100}},
      {"1-5", "30,30,25,10,4,1", {3100, 3000, 2500, 1000, 400, 0}},  // rarity 6's share to rarity 1
      {"1-6", "100,100,100,100,100,100", {1670, 1666, 1666, 1666, 1666, 1666}},
      {"1-6", "30,30,25,10,4", {}},  // five numbers
      {"6", "30,30,25,10,4,0", {}},  // the only present rarity has rate 0
      {"2 6", "0,685,250,0,60,5", {0, 9928, 0, 0, 0, 72}},
      {"0:1-6", "30,30,25,10,4,1", {0, 0, 0, 0, 0, 0}},  // weight sum 0
  };
  for (const auto &row : rows) {
    GeneratorTypeRecord type = Parse(row.prizes, row.rates);
    if (row.probabilities.empty()) {
      EXPECT_EQ(type.id, 0) << row.prizes << " " << row.rates;
      continue;
    }
    EXPECT_EQ(Probabilities(type), row.probabilities) << row.prizes << " " << row.rates;
  }
  GeneratorTypeRecord empty_weights = Parse("0:1-6");
  EXPECT_EQ(PickRarity(empty_weights), 1);
  EXPECT_EQ(PickCardOfRarity(empty_weights, 3), kFallbackPrizeCard);
  EXPECT_EQ(DrawPrize(empty_weights), kFallbackPrizeCard);
  GeneratorTypeRecord no_six = Parse("1-5");
  EXPECT_EQ(PickCardOfRarity(no_six, 6), kFallbackPrizeCard);
  EXPECT_EQ(PickCardOfRarity(no_six, 9), kFallbackPrizeCard);  // clamped to 6
  EXPECT_EQ(PickCardOfRarity(no_six, 0), 1);  // clamped to 1: card 1 alone
}

TEST_F(PrizeDrawsTest, Options) {
  GeneratorTypeRecord type = Parse("1-6", "30,30,25,10,4,1", "p:253 g:3,10 i:illust_dream b:ban z:1 p:9");
  EXPECT_EQ(type.priority, 253);  // "z" ends the options
  EXPECT_STREQ(type.illustration, "illust_dream");
  EXPECT_STREQ(type.banner, "ban");
  EXPECT_EQ(type.guaranteeKind, 0);  // no player entered: cleared
  Enter(true);
  type = Parse("1-6", "30,30,25,10,4,1", "g:3,10");
  EXPECT_EQ(type.guaranteeKind, 3);
  EXPECT_EQ(type.guaranteePeriod, 10);
  // The mask keeps prizes 0, 2 and 5 of the list.
  Own(6, 40, 0b100101);
  type = Parse("1-6", "30,30,25,10,4,1", "m:40");
  EXPECT_EQ(Cards(type), (std::vector<int32_t>{1, 3, 6}));
  EXPECT_EQ(type.countByRarity[2], 0);
  EXPECT_EQ(type.weightByRarity[2], 0);
  // "lirven" drops the prizes whose linked parameter exists and is below 1.
  PlayerParamData *links = GetPlayerParamGameData()->GetList(3, 1);
  links->SetValue(1, 1);
  type = Parse("1-3", "30,30,25,10,4,1", "lirven");
  EXPECT_EQ(Cards(type), (std::vector<int32_t>{2}));
  type = Parse("1-3", "30,30,25,10,4,1", "lirven p:3");  // not at the end: ends the options
  EXPECT_EQ(Cards(type), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(PrizeDrawsTest, DrawModes) {
  int32_t results[6] = {};
  GeneratorTypeRecord distinct = Parse("1,7", "30,30,25,10,4,1", "", 5, 1);
  EXPECT_TRUE(DrawPrizes(distinct, results, 0, false));
  EXPECT_FALSE(DrawPrizes(distinct, nullptr, 2, false));
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(DrawPrizes(distinct, results, 3, false));
    EXPECT_NE(results[0], results[1]);  // two prizes: the third is left as drawn
  }
  GeneratorTypeRecord unowned = Parse("1,7,9", "30,30,25,10,4,1", "", 5, 2);
  Own(4, 1);
  Own(4, 9);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(DrawPrizes(unowned, results, 3, false));
    EXPECT_EQ(results[0], 7);  // the only card not owned
  }
  Own(4, 7);
  EXPECT_TRUE(DrawPrizes(unowned, results, 3, true));  // every card owned: nothing to repair
  GeneratorTypeRecord none = Parse("8");
  EXPECT_FALSE(DrawPrizes(none, results, 2, false));
  EXPECT_EQ(results[0], kFallbackPrizeCard);
  EXPECT_EQ(results[1], kFallbackPrizeCard);
}

TEST_F(PrizeDrawsTest, PlayerQuestions) {
  GeneratorTypeRecord type = Parse("1,2,7", "30,30,25,10,4,1", "g:3,10");
  EXPECT_EQ(CountOwnedPrizes(type), 0);
  Own(4, 2);
  EXPECT_EQ(CountOwnedPrizes(type), 1);
  EXPECT_FALSE(AreAllPrizesOwned(type));
  int32_t results[3] = {1, 2, 1};
  EXPECT_FALSE(IsDuplicateResult(type, results, 1));  // nobody entered
  Enter(true);
  type = Parse("1,2,7", "30,30,25,10,4,1", "g:3,10");
  EXPECT_FALSE(IsDuplicateResult(type, results, 0));
  EXPECT_TRUE(IsDuplicateResult(type, results, 1));  // owned
  EXPECT_TRUE(IsDuplicateResult(type, results, 2));  // repeats
  type.guaranteeKind = 2;
  EXPECT_TRUE(IsDuplicateResult(type, results, 0));
  SetPlayerItemType7(5, 12);
  EXPECT_EQ(Parse("1,2,7").drawCount, 12);
  Own(4, 1);
  Own(4, 7);
  EXPECT_EQ(Parse("1,2,7").drawCount, 0);  // everything owned
  EXPECT_TRUE(IsGeneratorSoldOut("1,2,7", "30,30,25,10,4,1"));
  EXPECT_FALSE(IsGeneratorSoldOut("1,3", "30,30,25,10,4,1"));

  int32_t now = (int32_t)(kzm_time_clock_get(1) / 1000);
  type.startTime = now - 86400;
  EXPECT_TRUE(IsGeneratorNew(type, false));
  EXPECT_FALSE(IsGeneratorNew(type, true));  // some prize owned
  type.startTime = now - 2592000;
  EXPECT_FALSE(IsGeneratorNew(type, false));
  EXPECT_EQ(GetDrawableCount(type), 0);  // nothing printable on this cabinet
}

TEST_F(PrizeDrawsTest, ListOfBuiltinAndServiceTypes) {
  LoadDemoCatalog();
  // Service: id 3 replaced, id 4 not offered (sold out) and removed, id 30 added.
  Common(Entries({{7, 1, {0, 3, 0, 1, 0}, {"Replaced", "flame_red", "1-3", "30,30,25,10,4,1", "p:1"}},
                  {7, 2, {0, 4, 0, 1, 2}, {"Owned", "flame_blue", "1", "30,30,25,10,4,1", ""}},
                  {7, 3, {0, 30, 0, 1, 0}, {"New", "flame_blue", "2-3", "30,30,25,10,4,1", "p:5000"}}}));
  Own(4, 1);
  ReloadGeneratorTypes();
  CGeneratorTypeInfoData *list = GetGeneratorTypeInfoData();
  ASSERT_EQ(list->GetGeneratorTypeCount(), 24);
  EXPECT_STREQ(list->GetGeneratorTypeAt(0)->name, "Replaced");
  EXPECT_EQ(list->FindGeneratorType(4), nullptr);
  EXPECT_EQ(list->GetGeneratorTypeAt(23)->id, 30);
  for (int32_t i = 1; i < 23; ++i)
    EXPECT_LE((uint32_t)list->GetGeneratorTypeAt(i - 1)->priority, (uint32_t)list->GetGeneratorTypeAt(i)->priority);
  EXPECT_EQ(list->FindGeneratorType(8)->drawMode, 2);
  EXPECT_EQ(list->SelectGeneratorType(8)->id, 8);
  EXPECT_EQ(list->GetSelectedId(), 8);
  EXPECT_EQ(list->SelectGeneratorType(99), nullptr);
  EXPECT_EQ(list->GetSelectedId(), 0);
  EXPECT_EQ(AddGeneratorType({40, 1, 0, 0, "Bad", "flame_blue", "1x", "30,30,25,10,4,1", "", 0}), 24);
  EXPECT_EQ(AddGeneratorType({3, 1, 0, 0, "Gone", "", "1", "30,30,25,10,4,1", "", 0}), 23);  // no frame
}

TEST_F(PrizeDrawsTest, TicketTexts) {
  char buffer[kTicketTextSize];
  EXPECT_STREQ(GetTicketBonusText(3, buffer), "A card of rarity 4 or higher");
  EXPECT_STREQ(GetTicketBonusText(7, buffer), "");
  EXPECT_STREQ(GetTicketBonusText(10, buffer), "");
  Common(Entries({{8, 1, {}, {"2:[Two] junk 3 : [Service three]"}}}));
  EXPECT_STREQ(GetTicketBonusText(3, buffer), "Service three");
  EXPECT_STREQ(GetTicketBonusText(2, buffer), "Two");
  EXPECT_STREQ(GetTicketBonusText(1, buffer), "One free draw");
}

}  // namespace
}  // namespace gamedata_test
