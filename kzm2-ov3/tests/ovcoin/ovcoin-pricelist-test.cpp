// "ovcoin.getpricelist": the page the answer fills, the articles it marks
// unusable, its counters, and the lookups and periods read from it.
#include <gtest/gtest.h>

#include "ovcoin/ovcoin-fixture.h"

namespace ov3test {
namespace {

// Passed to the receiver as the price rule: 1 to 1000 can be sold, so the free entries used below
// are unusable.
int32_t check_price(int32_t price) { return price > 0 && price <= 1000; }

class OvcoinPriceListTest : public OvcoinBodyTest {
 protected:
  void SetUp() override {
    OvcoinBodyTest::SetUp();
    map_ = hashmap_init();
    // These ids stand for the articles that options refer to. SC1/B2 is left out, so its entries
    // are marked unusable whatever their price.
    for (const char *id : {"SC1/A1", "SC1/C3", "SC2/X", "SC2/Y"}) hashmap_put(map_, id, nullptr, nullptr);
    ASSERT_TRUE(ovcoin_page_init(&page_, 1 << 16));
  }
  void TearDown() override {
    ovcoin_page_free(&page_);
    hashmap_destroy(map_);
    OvcoinBodyTest::TearDown();
  }
  // Applies one answer to the fixture's page, so a second call in the same test meets the page the
  // first one filled. A lasttime of 0 leaves that field out of the request.
  int16_t Receive(const std::string &list, uint32_t lasttime = 0) {
    Answer("ovcoin.getpricelist", list);
    ovcoin_getpricelist_args args = {map_, &page_, check_price, lasttime, "HASH0"};
    ovcoin_getpricelist work;
    return Apply("ovcoin.getpricelist", &work, &args).status;
  }
  // The stored list's own mask of an article entry.
  int32_t StoredMask(const char *path) {
    int32_t mask = 0;
    property_node n = property_search(page_.document, nullptr, path);
    if (n) property_node_read(n, PROP_TYPE_S32, &mask, sizeof mask);
    return mask;
  }
  hashmap *map_ = nullptr;
  ovcoin_pricerep page_{};
};

TEST_F(OvcoinPriceListTest, UsableArticlesAreCountedAndMarked) {
  // SC1: A1 twice, B2 not sold here, C3 first free (unusable) then priced.
  const std::string sc1 = "<SC1>" + Article("A1", 1, 200, 5) + Article("A1", 2, 300) + Article("B2", 4, 100) +
                          Article("C3", 8, 0) + Article("C3", 16, 100) + "</SC1>";
  // SC2: X, Y, X again: consecutive entries count once, a later repeat again.
  const std::string sc2 = "<SC2>" + Article("X", 1, 10) + Article("Y", 1, 10) + Article("X", 1, 10) + "</SC2>";
  ASSERT_EQ(Receive(PriceList(Showcase("SC1") + Showcase("SC2"), sc1 + sc2), 1000), 0);
  std::string doc = LastRequest();
  EXPECT_NE(doc.find("lasttime"), std::string::npos) << doc;
  EXPECT_NE(doc.find(">HASH0<"), std::string::npos) << doc;

  EXPECT_EQ(page_.recvtime, 1700000000u);
  // The base time is the lasttime that was passed in, not the time of receipt.
  EXPECT_EQ(page_.basetime, 1000u);
  EXPECT_EQ(page_.expire, 100);  // the e-money client raises it on acceptance
  EXPECT_EQ(page_.revision, 3);
  EXPECT_STREQ(page_.hash, "HASH1");
  EXPECT_EQ(page_.nr_showcase, 2);
  EXPECT_STREQ(page_.showcase_ids[1], "SC2");
  EXPECT_EQ(page_.nr_campaign, 2);
  EXPECT_EQ(page_.campaign_numbers[0], 5);
  // The entry of A1 with mask 1 names campaign 5, so that campaign gets bit 1. No article names
  // the other one, and its mask stays 0.
  EXPECT_EQ(page_.campaign_masks[0], 1u);
  EXPECT_EQ(page_.campaign_masks[1], 0u);
  EXPECT_EQ(page_.nr_period, 3);
  EXPECT_EQ(page_.periods[2], 7200);
  EXPECT_EQ(page_.nr_article, 8);
  // Just the usable entries add their bits: 1 and 2 from A1 and 16 from the priced C3. The 4 of B2
  // and the 8 of the free C3 are left out.
  EXPECT_EQ(page_.showcase_masks[0], 1u | 2u | 16u);
  const ovcoin_showcase_count &c1 = page_.counts[0], &c2 = page_.counts[1];
  EXPECT_EQ(c1.total_all, 5);
  // The usable entries are the two of A1 and the priced one of C3. Among the unique ones just A1
  // counts, because the run of C3 begins with an unusable entry.
  EXPECT_EQ(c1.total_use, 3);
  EXPECT_EQ(c1.unique_all, 3);
  EXPECT_EQ(c1.unique_use, 1);
  EXPECT_EQ(c2.total_all, 3);
  // X, Y and X again make three runs, though there are two different ids.
  EXPECT_EQ(c2.unique_all, 3);
  EXPECT_EQ(c2.unique_use, 3);

  // An unusable entry keeps its own mask, here 4, and gets the top bit on top. The cast is needed
  // because the mask is read as a signed 32-bit value.
  EXPECT_EQ(StoredMask("/pricelist/articlelist/SC1/B2/mask"), (int32_t)(4u | 0x80000000u));
  EXPECT_EQ(StoredMask("/pricelist/articlelist/SC1/A1/mask"), 1);
  ASSERT_NE(page_.articles, nullptr);
}

TEST_F(OvcoinPriceListTest, LookupsPassOverWhatCannotBeSold) {
  const std::string sc1 = "<SC1>" + Article("A1", 1, 200) + Article("A1", 2, 300) + Article("B2", 4, 100) +
                          Article("C3", 8, 0) + Article("C3", 16, 100) + "</SC1>";
  ASSERT_EQ(Receive(PriceList(Showcase("SC1"), sc1)), 0);
  EXPECT_EQ(LastRequest().find("lasttime"), std::string::npos);
  struct lookup_case {
    const char *id;
    uint32_t mask;
    int32_t result;
    uint16_t price;
  };
  // An entry matches when its mask shares a bit with the one asked for. A1 has the masks 1 and 2,
  // so asking for 4 finds nothing. The rows with 0xffffffff show that even a mask with every bit
  // set can't bring back an unusable article.
  const lookup_case cases[] = {
      {"SC1/A1", 1, 0, 200},      {"SC1/A1", 2, 0, 300},    {"SC1/A1", 4, -14, 0},
      {"SC1/B2", 0xffffffffu, -14, 0},  // not an option's article
      {"SC1/C3", 0xffffffffu, -14, 0},  // its first entry is unusable
      {"SC1/ZZ", 1, -14, 0},      {"SC9/A1", 1, -14, 0},
  };
  for (const lookup_case &c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.mask));
    ovcoin_article article{};
    EXPECT_EQ(ovcoin_article_lookup(&page_, c.id, c.mask, &article), c.result);
    if (c.result == 0) {
      EXPECT_EQ(article.price, c.price);
      EXPECT_STREQ(article.type, "1");
    }
  }

  // Periods start 0, 3600 and 7200 seconds after the list was received.
  struct period_case {
    uint32_t after;
    uint32_t bit;
  };
  // A period includes its own start: 3599 is still in the first one, while 7200 is already in the
  // third.
  for (const period_case c : {period_case{10, 1}, {3599, 1}, {5000, 2}, {7200, 4}}) {
    EXPECT_EQ(ovcoin_period_bit(&page_, page_.recvtime + c.after), c.bit) << c.after;
  }
  // One second before receipt no period has begun, so no bit is set.
  EXPECT_EQ(ovcoin_period_bit(&page_, page_.recvtime - 1), 0u);
}

TEST(OvcoinPage, AcceptanceRaisesShortLifetimes) {
  struct accept_case {
    int32_t expire, refresh, kept_expire, kept_refresh;
    bool raised_expire, raised_refresh;
  };
  // The floors are 180 for expire and 60 for refresh, applied separately. A value equal to its
  // floor is kept and not reported as raised, and a negative one is raised like any short one.
  const accept_case cases[] = {{100, 30, 180, 60, true, true},
                               {180, 60, 180, 60, false, false},
                               {3600, 10, 3600, 60, false, true},
                               {-5, 600, 180, 600, true, false}};
  for (const accept_case &c : cases) {
    ovcoin_pricerep page{};
    page.expire = c.expire;
    page.refresh = c.refresh;
    ovcoin_page_raised raised = ovcoin_page_accept(&page);
    EXPECT_EQ(page.expire, c.kept_expire);
    EXPECT_EQ(page.refresh, c.kept_refresh);
    EXPECT_EQ(raised.expire, c.raised_expire);
    EXPECT_EQ(raised.refresh, c.raised_refresh);
  }
}

TEST_F(OvcoinPriceListTest, ShowcasesBeyondTenAreCutButTheirArticlesCount) {
  std::string showcases, articles;
  // Two showcases more than the page has room for. The article A is not in the map, so the count
  // of 12 includes unusable entries.
  for (int i = 1; i <= 12; ++i) {
    std::string id = "S" + std::to_string(i);
    showcases += Showcase(id);
    articles += "<" + id + ">" + Article("A", 1, 10) + "</" + id + ">";
  }
  ASSERT_EQ(Receive(PriceList(showcases, articles)), 0);
  EXPECT_EQ(page_.nr_showcase, 10);
  EXPECT_STREQ(page_.showcase_ids[9], "S10");
  EXPECT_EQ(page_.nr_article, 12);
  EXPECT_TRUE(has_line("getpricelist_receiver: pricelist/showcaselist/*: too many showcases. truncate [10..]."));
}

TEST_F(OvcoinPriceListTest, RevisionZeroLeavesThePageEmpty) {
  // Fills the page first, so that the empty fields below prove that the second answer cleared it.
  ASSERT_EQ(Receive(PriceList(Showcase("SC1"), "<SC1>" + Article("A1", 1, 10) + "</SC1>")), 0);
  ASSERT_EQ(Receive("<pricelist>" + Info(0) + "</pricelist>"), 0);
  EXPECT_EQ(page_.revision, 0);
  // The lifetime is still read from an answer with revision 0, as the client needs it to extend a
  // list it keeps.
  EXPECT_EQ(page_.expire, 100);
  EXPECT_EQ(page_.nr_showcase, 0);
  EXPECT_EQ(page_.nr_article, 0);
  EXPECT_EQ(page_.articles, nullptr);
  ovcoin_article article;
  EXPECT_EQ(ovcoin_article_lookup(&page_, "SC1/A1", 1, &article), -14);
}

TEST_F(OvcoinPriceListTest, MalformedListsFail) {
  struct bad_case {
    std::string list;
    const char *warning;
  };
  const std::string sc = Showcase("SC1");
  // Each answer is sound up to the part named in its warning, so the receiver gets as far as that
  // check. The names fail on length: SHOWCASE9 has nine characters and the article name has 31.
  // The last two rows leave out the article list and the periods.
  const bad_case cases[] = {
      {"", "getpricelist_receiver: pricelist: no such node."},
      {"<pricelist/>", "getpricelist_receiver: pricelist/info: no such node."},
      {"<pricelist><info>" + S32("expire", 1) + "</info></pricelist>",
       "getpricelist_receiver: pricelist/info: illegal structure."},
      {PriceList(Showcase("SHOWCASE9"), ""), "getpricelist_receiver: pricelist/showcaselist/[0]: illegal node name."},
      {PriceList("<SC1>" + Str("name", "N") + "</SC1>", ""),
       "getpricelist_receiver: pricelist/showcaselist/SC1: illegal structure."},
      {PriceList(sc, "<SC1>" + Article(std::string(31, 'a'), 1, 10) + "</SC1>"),
       "getpricelist_receiver: pricelist/articlelist/SC1[0]: illegal node name."},
      {PriceList(sc, "<SC1><A1>" + S32("mask", 1) + "</A1></SC1>"),
       "getpricelist_receiver: pricelist/articlelist/SC1/A1: illegal structure."},
      {"<pricelist>" + Info(3) + "<showcaselist>" + sc + "</showcaselist><campaignlist/>" + Periods() +
           "</pricelist>",
       "getpricelist_receiver: pricelist/articlelist: no such node."},
      {"<pricelist>" + Info(3) + "<showcaselist>" + sc + "</showcaselist><campaignlist/><articlelist/></pricelist>",
       "getpricelist_receiver: pricelist/periodlist/period: no such node."},
  };
  for (const bad_case &c : cases) {
    SCOPED_TRACE(c.warning);
    // Rows share one log, so it is emptied before each answer.
    clear_log();
    EXPECT_EQ(Receive(c.list), -10);
    EXPECT_TRUE(has_line(c.warning));
  }
}

}  // namespace
}  // namespace ov3test
