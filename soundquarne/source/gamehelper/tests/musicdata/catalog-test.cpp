// The catalog built from its table and the music database: generator
// prices and their event overrides, discounts, merged items, owned items,
// region texts and what each kind holds.
#include <cstring>
#include <string>
#include <vector>

#include "gamedata-catalog.h"
#include "musicdata/music-fixture.h"
#include "network-answers.h"

namespace gamedata_test {
namespace {

// Builds the catalog over a music database filled by the test and reads entries back by kind and
// id; two tests work on a CatalogEntry of their own instead. Musics have to be in place before
// BuildCatalog(), because entries get their items from the charts the database holds. Events and
// discounts arrive through a common answer, which must be delivered before the build or the
// Recompute() that reads it.
class CatalogBuildTest : public MusicTest {
 protected:
  void TearDown() override {
    // The request hooks are global, so they are cleared while the game data still exists;
    // MusicTest::TearDown() destroys it.
    SetCommonRequestHooks(nullptr);
    MusicTest::TearDown();
  }
  // A common answer with these events and discounts, loaded as scenes do.
  void Common(const std::vector<std::string> &events, const std::string &catalog = "") {
    std::string answer = "<qn5_common><event>";
    // The ids go into the XML unescaped. An id may carry parameters after a tab, as the generator
    // price event does.
    for (const std::string &event : events)
      answer += "<info><event_id __type=\"str\">" + event + "</event_id></info>";
    answer += "</event><catalog>" + catalog + "</catalog></qn5_common>";
    // A failing ASSERT_TRUE leaves just this helper; the calling test records the failure and goes
    // on.
    ASSERT_TRUE(network_testing::DeliverCommonAnswer(answer));
  }
  static std::vector<int32_t> GeneratorPrices() {
    // The reset comes before the build so that prices from the previous event list cannot carry
    // over into this one.
    GetCatalogInfoGameData()->Reset();
    BuildCatalog();
    std::vector<int32_t> prices;
    // Entry 5 is read before entry 4, so the expected lists below follow this order and not the id
    // order. All five entries must exist, since the result is used without a null check.
    for (int32_t id : {1, 2, 3, 5, 4}) prices.push_back(FindCatalogEntry(1, id)->price);
    return prices;
  }
};

// The price event holds pairs of generator number and price. Number 0 means entry 4 and number 4
// means entry 5, so "0,300,4,150" sets entry 4 to 300 and entry 5 to 150. An unpaired last number
// (the 9) and an unknown generator (the 7) change nothing. Pairs apply on top of the new-price
// event: entry 3 falls from 200 to 100 and then to 60, while entry 4 stays at 500 under the new
// prices.
TEST_F(CatalogBuildTest, GeneratorPricesAndTheirEventLists) {
  struct {
    std::vector<std::string> events;
    std::vector<int32_t> prices;  // ids 1, 2, 3, 5, 4
  } cases[] = {
      {{}, {50, 100, 200, 400, 500}},
      {{"APPEAL_CARD_GEN_NEW_PRICE"}, {25, 50, 100, 200, 500}},
      {{"APPEAL_CARD_GEN_PRICE\t0,300,4,150"}, {50, 100, 200, 150, 300}},
      {{"APPEAL_CARD_GEN_PRICE\t2,80,9"}, {50, 80, 200, 400, 500}},
      {{"APPEAL_CARD_GEN_NEW_PRICE", "APPEAL_CARD_GEN_PRICE\t7,1,3,60"}, {25, 50, 60, 200, 500}},
  };
  // The cases share one fixture, so each answer must replace the events of the one before: the
  // third case expects 50 again after the second gave 25.
  for (const auto &c : cases) {
    Common(c.events);
    EXPECT_EQ(GeneratorPrices(), c.prices) << (c.events.empty() ? "" : c.events.back());
  }
  // Generator number 4 is stored under id 5, the same mapping the price pairs use.
  const CatalogEntry *four = FindCatalogEntry(1, 5);
  EXPECT_STREQ(four->conditionText[kCatalogTextEnglish], "GENERATOR:FOUR");
  EXPECT_STREQ(four->conditionText[kCatalogTextChinese], "GENERATOR:FOUR");
  EXPECT_EQ(four->state, 3);
  // 6 lies outside the chart difficulties 0 to 4; this entry offers no chart.
  EXPECT_EQ(four->GetTopDifficulty(), 6);
}

TEST_F(CatalogBuildTest, BuiltTableCountsAndTexts) {
  EXPECT_TRUE(BuildCatalog());
  CCatalogInfoGameData *catalog = GetCatalogInfoGameData();
  // The counts include entries that are not on offer, as the state 0 of song 123 shows.
  EXPECT_EQ(catalog->GetCount(0), 76);
  EXPECT_EQ(catalog->GetCount(1), 5);
  EXPECT_EQ(catalog->GetCount(2), 35);
  EXPECT_EQ(catalog->GetCount(3), 2);
  // Without musics no song entry has items, so none is offered.
  EXPECT_EQ(FindCatalogEntry(0, 123)->state, 0);
  EXPECT_TRUE(FindCatalogEntry(1, 1)->IsActive());
  const CatalogEntry *panic = FindCatalogEntry(0, 123);
  EXPECT_EQ(panic->date, 2012000000);
  EXPECT_STREQ(panic->conditionText[kCatalogTextEnglish],
               "[sz:16]\"PANIC HOLIC\" EXHAUST over A CLEAR OR over 10 PLAY\n"
               "[c:FFFF78][sz:14]* Only records in KORALINE can be counted.");
  // rfind() with position 0 can match at the start alone, so this is a prefix check.
  EXPECT_EQ(std::string(panic->conditionText[kCatalogTextChinese]).rfind("[sz:16][f:8]", 0), 0u);
  EXPECT_NE(std::string(panic->conditionText[kCatalogTextChinese]).find("[f:0]PANIC HOLIC[/f]"),
            std::string::npos);
  EXPECT_TRUE(panic->HasConditionText());
  // The state-3 songs keep the reset texts; 3:791 shows English in region C.
  const CatalogEntry *open = FindCatalogEntry(0, 1027);
  EXPECT_FALSE(open->HasConditionText());
  // A reset text need not be empty: this field holds a notice, yet HasConditionText() reports
  // false.
  EXPECT_STREQ(open->conditionText[kCatalogTextChinese], kCatalogPcbOnly);
  const CatalogEntry *second = FindCatalogEntry(3, 791);
  EXPECT_STREQ(second->conditionText[kCatalogTextChinese], second->conditionText[kCatalogTextEnglish]);
  EXPECT_STRNE(FindCatalogEntry(3, 636)->conditionText[kCatalogTextChinese],
               FindCatalogEntry(3, 636)->conditionText[kCatalogTextEnglish]);
  // Every built-in text fits its field.
  for (int32_t kind = 0; kind < 4; ++kind)
    for (int32_t row = 0; row < catalog->GetCount(kind); ++row)
      for (const char *text : catalog->GetEntry(kind, row)->conditionText)
        EXPECT_LT(std::strlen(text), 512u);
}

TEST_F(CatalogBuildTest, MusicDatabaseChartsAndChartRows) {
  // Music 16: a kind-2 chart row for its fourth chart; music 30: sold by
  // the database, with a stored price, a computed one and none.
  Musics({{16, {3, 6, 10, 14, -1}, {3, 3, 3, 1, 0}}, {30, {2, 5, 9, 13, 16}, {1, 1, 1, 1, 1}}});
  // Musics() sets no prices, so they are written into the stored record, before the build reads
  // them.
  MusicInfoData *thirty = const_cast<MusicInfoData *>(FindMusicInfo(30));
  // -1 keeps a chart out of the entry, -2 asks for a price computed from its level, and other
  // values are taken as they are. Charts 1, 2 and 4 therefore become items.
  int32_t prices[5] = {-1, 120, -2, -1, -2};
  for (int d = 0; d < 5; ++d) thirty->price[d] = prices[d];
  EXPECT_TRUE(BuildCatalog());
  const CatalogEntry *chart = FindCatalogEntry(2, 16);
  ASSERT_EQ(chart->GetItemCount(), 1);
  EXPECT_EQ(chart->items[0].difficulty, 3);
  EXPECT_EQ(chart->price, ComputeMusicPrice(4, 14));
  EXPECT_EQ(chart->state, 2);
  const CatalogEntry *song = FindCatalogEntry(0, 30);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->state, 3);
  ASSERT_EQ(song->GetItemCount(), 3);  // -1 is not for sale
  EXPECT_EQ(song->price, 120 + ComputeMusicPrice(4, 9) + ComputeMusicPrice(4, 16));
  EXPECT_EQ(song->GetTopDifficulty(), 4);
  EXPECT_EQ(FindCatalogEntryWithChart(30, 2), song);
  EXPECT_EQ(FindCatalogEntryWithChart(30, 0), nullptr);
  // The entry's top difficulty is 4 and it is still found for 1, so the lookup does not ask for an
  // exact match.
  EXPECT_EQ(FindCatalogEntryByTopDifficulty(30, 1), song);
  // The sum stops at difficulty 2: chart 1 at 120 plus chart 2 at its level 9 price, without chart
  // 4.
  EXPECT_EQ(GetCatalogPriceUpTo(30, 2), 120 + ComputeMusicPrice(4, 9));
  EXPECT_EQ(GetCatalogPriceUpTo(31, 2), 0);
  EXPECT_EQ(song->date, 0);  // the test musics carry no date
}

TEST_F(CatalogBuildTest, RefreshTakesEntriesWithoutChartsOffTheOffer) {
  Musics({{30, {2, 5, 9, 13, 16}, {1, 1, 1, 1, 1}}});
  const_cast<MusicInfoData *>(FindMusicInfo(30))->price[1] = 120;
  ASSERT_TRUE(BuildCatalog());
  // The build already refreshed: the table's musics this database lacks.
  for (int32_t kind : {0, 2, 3})
    for (int32_t row = 0; const CatalogEntry *e = GetCatalogEntry(kind, row); ++row)
      if (e->items.empty()) {
        // Kind 1 is left out of the loop because generators keep their state without charts.
        EXPECT_EQ(e->state, 0) << kind << " " << e->id;
      }
  struct {
    int32_t kind, state;
    bool with_item;
    int32_t after;
  } cases[] = {{0, 3, false, 0}, {2, 2, false, 0}, {3, 4, false, 0},
               {2, 2, true, 2},  {1, 2, false, 2}, {3, 0, false, 0}};
  // These pointers are used after further AppendEntry() calls, so entries must not move when the
  // catalog grows.
  std::vector<CatalogEntry *> added;
  for (const auto &c : cases) {
    CatalogEntry *e = GetCatalogInfoGameData()->AppendEntry(c.kind);
    ASSERT_NE(e, nullptr);
    e->id = 1500 + (int32_t)added.size();
    // With true the previous state follows the new one, so StateChanged() starts out false.
    e->SetState(c.state, true);
    if (c.with_item) e->items = {{30, 1, 120, 0}};
    added.push_back(e);
  }
  RefreshCatalogEntries();
  for (size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(added[i]->state, cases[i].after) << i;
    // Dropping to state 0 in a refresh must not look like a change either, as for the first case,
    // which goes from 3 to 0.
    EXPECT_FALSE(added[i]->StateChanged()) << i;
  }
  EXPECT_EQ(FindCatalogEntry(0, 30)->state, 3);
}

TEST_F(CatalogBuildTest, ItemsPricesAndDiscounts) {
  Musics({{40, {3, 6, 10, -1, -1}, {3, 3, 3, 0, 0}}});
  CatalogEntry entry;
  entry.kind = 0;
  entry.id = 40;
  // AddItem() returns true just for a new item. A repeated chart is merged and gives false, as
  // does a chart that does not exist.
  EXPECT_TRUE(entry.AddItem(40, 1, 200, 0));
  EXPECT_FALSE(entry.AddItem(40, 1, 150, 0));
  EXPECT_EQ(entry.items[0].price, 150);
  // A price of -1 means none given: the merge keeps 150 and still takes the ownership.
  EXPECT_FALSE(entry.AddItem(40, 1, -1, 2));
  EXPECT_EQ(entry.items[0].price, 150);
  EXPECT_EQ(entry.items[0].ownership, 2);
  EXPECT_TRUE(entry.AddItem(40, 2, -1, 0));
  EXPECT_FALSE(entry.AddItem(40, 2, 150, 0));
  EXPECT_EQ(entry.items[1].price, 150);
  EXPECT_FALSE(entry.AddItem(40, 3, 10, 0));  // no such chart
  EXPECT_FALSE(entry.AddItem(41, 0, 10, 0));  // no such music
  // Every item owned: price 0.
  entry.items[1].ownership = 2;
  // Owned items add nothing to the price. With both owned, the queries for open charts give 6 and
  // -1.
  entry.Recompute();
  EXPECT_EQ(entry.price, 0);
  EXPECT_EQ(entry.GetLowestOpenDifficulty(), 6);
  EXPECT_EQ(entry.GetFirstMusic(true), -1);
  EXPECT_EQ(entry.GetFirstMusic(false), 40);
  EXPECT_FALSE(entry.HasChart(40, 2, true));
  EXPECT_TRUE(entry.HasChart(40, 2, false));

  Common({}, "<info><catalog_type __type=\"u8\">0</catalog_type><catalog_id __type=\"u32\">40</catalog_id>"
             "<discount_rate __type=\"u32\">10</discount_rate></info>"
             "<info><catalog_type __type=\"u8\">2</catalog_type><catalog_id __type=\"u32\">40</catalog_id>"
             "<discount_rate __type=\"u32\">100</discount_rate></info>");
  entry.items = {{40, 0, 55, 0}};
  entry.Recompute();
  EXPECT_EQ(entry.price, 55);
  // 10 percent off 55 is 49.5, which ends as a whole 50.
  EXPECT_EQ(entry.discountedPrice, 50);
  entry.kind = 2;
  entry.Recompute();
  // The kind selects the discount along with the id. The 100 percent given for kind 2 is not
  // applied, so the price stays 55.
  EXPECT_EQ(entry.discountedPrice, 55);
  entry.SetState(4, false);
  EXPECT_TRUE(entry.StateChanged());
  // 9 is no valid state, so the 4 set before remains.
  entry.SetState(9, true);
  EXPECT_EQ(entry.state, 4);
}

TEST_F(CatalogBuildTest, ConditionTextOfTheRegion) {
  CatalogEntry entry;
  entry.SetConditionText(kCatalogTextJapanese, "J");
  entry.SetConditionText(kCatalogTextEnglish, "E");
  entry.SetConditionText(kCatalogTextChinese, "C");
  static int32_t region;
  // The hooks are handed over by pointer, and a lambda without captures can read a static region,
  // hence both are static.
  static const GameRuleHooks regional = [] {
    GameRuleHooks hooks{};
    hooks.soft_region = [] { return region; };
    return hooks;
  }();
  SetGameRuleHooks(&regional);
  const char *expected[5] = {"J", "E", "E", "E", "C"};
  // The loop counter is the very variable the hook returns, so each pass changes the region.
  for (region = 0; region < 5; ++region) EXPECT_STREQ(entry.GetConditionText(), expected[region]);
  // Puts back the rules that SetUp() installed in place of the regional hooks.
  InstallGameHelperRules();
}

}  // namespace
}  // namespace gamedata_test
