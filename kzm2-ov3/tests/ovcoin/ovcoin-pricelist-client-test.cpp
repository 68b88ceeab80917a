// Price lists in the running client: the housekeeper's fetches and waits,
// pages held by slots, lookups by period, the iteration and the records
// read from the held page.
#include <gtest/gtest.h>

#include "ovcoin/ovcoin-fixture.h"

namespace ov3test {
namespace {

// This option resolves to the article SC1/A1 on slot 1, so its price comes from the list and not
// from an option.
constexpr char kItem[] = "/ovcoin/game/item";

class OvcoinPricelistClientTest : public OvcoinClientTest {
 protected:
  void SetUp() override {
    OvcoinClientTest::SetUp();
    SetTracker(3);
  }
  // Article A1 has two entries, 150 under mask 1 and 250 under mask 2, so its price tells which
  // period is held. The default refresh of 30 lies below the floor of 60.
  void ScriptList(int32_t revision, int32_t expire, int32_t refresh = 30) {
    std::string articles =
        "<SC1>" + Article("A1", 1, 150, 5) + Article("A1", 2, 250) + Article("B2", 1, 100) + "</SC1>";
    peer_->Script("ovcoin.getpricelist",
                  OvcoinReply(PriceList(Showcase("SC1"), articles, revision, expire, refresh)));
  }
  // Page values are the thread's, read under the e-money mutex.
  template <typename Value>
  static Value Locked(const std::function<Value()> &read) {
    ovcoin_lock();
    Value v = read();
    ovcoin_unlock();
    return v;
  }
  static int32_t HoldPage() { return Locked<int32_t>([] { return g_ovcoin.holdpage; }); }
  static int32_t RefCount(int page) { return Locked<int32_t>([page] { return g_ovcoin.pages[page].refcount; }); }
  uint32_t ReceivedAt() { return Locked<uint32_t>([] { return g_ovcoin.pages[g_ovcoin.holdpage].recvtime; }); }
  // The clock counts milliseconds. The ull suffix makes the product 64 bits wide, since seconds of
  // this size times 1000 would overflow 32 bits. The extra 123 keeps the clock off the exact
  // second.
  void MoveClockTo(uint32_t seconds) { g_ovcoin_now = seconds * 1000ull + 123; }
};

TEST_F(OvcoinPricelistClientTest, AcceptedListsLastAtLeastTheirFloors) {
  ScriptList(3, 100);
  Boot({{"enable", "3"}});
  ASSERT_TRUE(Eventually([] { return ov3_ovcoin_cmd(27) == 1; }));
  // The housekeeper logs the outcome, then its wait.
  ASSERT_TRUE(Eventually([] { return has_line("after 60 seconds."); }));
  EXPECT_TRUE(has_line("internal_status: OK."));
  // The star marks a raised value: 100 became 180 and 30 became 60.
  EXPECT_TRUE(has_line("expire=180*, refresh=60*, revision=3"));
  EXPECT_TRUE(has_line("pricelist received: page=1,"));
  uint32_t received = ReceivedAt();
  // Past the 100 seconds the server sent, but within the raised 180.
  MoveClockTo(received + 179);
  EXPECT_EQ(ov3_ovcoin_cmd(27), 1);
  // An unchanged list keeps the page and still moves the expiry.
  ScriptList(0, 600);
  MoveClockTo(received + 61);
  ASSERT_TRUE(Eventually([] { return has_line("(cache)"); }));
  EXPECT_EQ(HoldPage(), 1);
  MoveClockTo(received + 600);
  EXPECT_EQ(ov3_ovcoin_cmd(27), 1);
  // The expiry counts from the unchanged answer: received at 61 with a lifetime of 600, the list
  // ends at 661. That second itself is already too late.
  MoveClockTo(received + 61 + 600);
  EXPECT_EQ(ov3_ovcoin_cmd(27), 0);
}

TEST_F(OvcoinPricelistClientTest, HeldPagesPriceArticlesByPeriod) {
  // Both times are long enough for the clock to jump to 7300 below without a new fetch or an
  // expiry.
  ScriptList(3, 20000, 10000);
  Boot({{"enable", "3"}});
  ASSERT_TRUE(Eventually([] { return ov3_ovcoin_cmd(27) == 1; }));
  // There is no price without a checked-in card that holds a page.
  EXPECT_EQ(ov3_ovcoin_cmd(11, kItem), -25);
  ASSERT_EQ(CheckIn(), 0);
  uint32_t received = ReceivedAt();
  MoveClockTo(received + 10);
  ASSERT_EQ(ov3_ovcoin_cmd(28, "/opt/p1"), 0);
  // Ten seconds after receipt is in the first period, whose bit is 1, so A1 costs 150.
  EXPECT_EQ(Slot(1).holdmask, 1u);
  EXPECT_EQ(ov3_ovcoin_cmd(11, kItem), 150);
  ovcoin_article article{};
  ASSERT_EQ(ov3_ovcoin_cmd(31, kItem, &article), 0);
  EXPECT_STREQ(article.id, "SC1/A1");
  EXPECT_EQ(article.cpno, 5);
  ASSERT_EQ(ov3_ovcoin_cmd(3, kItem), 0);
  EXPECT_EQ(Settled(6, kItem), 0);
  std::string sent = Calls("ovcoin.consume").back().document;
  EXPECT_NE(sent.find(">/ovcoin/game/item#9<"), std::string::npos) << sent;
  EXPECT_EQ(Slot(1).total, 150);

  // The second period starts at 3600, so holding again at 5000 gives mask 2 and the entry priced
  // 250.
  MoveClockTo(received + 5000);
  ASSERT_EQ(ov3_ovcoin_cmd(28, "/opt/p1"), 0);
  EXPECT_EQ(Slot(1).holdmask, 2u);
  EXPECT_EQ(ov3_ovcoin_cmd(11, kItem), 250);
  // B2 is no option's article: marked unusable, never found.
  EXPECT_EQ(ov3_ovcoin_cmd(40, "/opt/p1", "SC1/B2", &article), -14);
  EXPECT_EQ(ov3_ovcoin_cmd(40, "/opt/p1", "SC1/A1", &article), 0);
  EXPECT_EQ(article.price, 250);

  // In the third period no entry of A1 carries the held bit.
  MoveClockTo(received + 7300);
  ASSERT_EQ(ov3_ovcoin_cmd(28, "/opt/p1"), 0);
  EXPECT_EQ(Slot(1).holdmask, 4u);
  // Payment and price lookup agree: both refuse an article that has no entry for the held period.
  EXPECT_EQ(ov3_ovcoin_cmd(3, kItem), -14);
  EXPECT_EQ(ov3_ovcoin_cmd(11, kItem), -14);

  ASSERT_EQ(ov3_ovcoin_checkout("/opt/p1"), 0);
  Drained();
  EXPECT_EQ(ov3_ovcoin_cmd(11, kItem), -25);
  // The slot held the page three times, yet one check-out brings the count to 0, so holding again
  // does not add up.
  EXPECT_EQ(RefCount(1), 0);
}

TEST_F(OvcoinPricelistClientTest, IterationAndRecordsOfTheHeldPage) {
  ScriptList(3, 20000, 10000);
  Boot({{"enable", "3"}});
  ASSERT_TRUE(Eventually([] { return ov3_ovcoin_cmd(27) == 1; }));
  ASSERT_EQ(CheckIn(), 0);
  MoveClockTo(ReceivedAt() + 10);
  ASSERT_EQ(ov3_ovcoin_cmd(28, "/opt/p1"), 0);
  // Stepping is refused until command 32 has begun an iteration.
  EXPECT_EQ(ov3_ovcoin_cmd(33, "/opt/p1"), -16);
  // Mask 3 covers the first two periods, so both entries of A1 are visited. B2 matches mask 1 as
  // well but is passed over as unusable.
  ASSERT_EQ(ov3_ovcoin_cmd(29, "/opt/p1", 3u), 0);
  ASSERT_EQ(ov3_ovcoin_cmd(32, "/opt/p1"), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(32, "/opt/p1"), -16);
  ovcoin_article article{};
  const int prices[] = {150, 250};
  for (int price : prices) {
    ASSERT_EQ(ov3_ovcoin_cmd(33, "/opt/p1"), 1);
    ASSERT_EQ(ov3_ovcoin_cmd(34, "/opt/p1", &article), 0);
    EXPECT_STREQ(article.id, "SC1/A1");
    EXPECT_EQ(article.price, price);
  }
  // The end can be asked for again without an error, but reading an article there gives -16.
  EXPECT_EQ(ov3_ovcoin_cmd(33, "/opt/p1"), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(33, "/opt/p1"), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(34, "/opt/p1", &article), -16);
  // Command 35 goes back to the start, so the next step finds an entry again.
  ASSERT_EQ(ov3_ovcoin_cmd(35, "/opt/p1"), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(33, "/opt/p1"), 1);
  // SC9 is not in the list. With it as the filter, the iteration is still valid but has nothing to
  // visit.
  ASSERT_EQ(ov3_ovcoin_cmd(30, "/opt/p1", "SC9"), 0);
  ASSERT_EQ(ov3_ovcoin_cmd(35, "/opt/p1"), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(33, "/opt/p1"), 0);
  ASSERT_EQ(ov3_ovcoin_cmd(36, "/opt/p1"), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(36, "/opt/p1"), -16);

  ovcoin_pricelist_info info{};
  ASSERT_EQ(ov3_ovcoin_cmd(37, "/opt/p1", &info), 0);
  EXPECT_EQ(info.revision, 3);
  EXPECT_EQ(info.expire, 20000);
  EXPECT_STREQ(info.hash, "HASH1");
  ovcoin_showcase showcase{};
  ASSERT_EQ(ov3_ovcoin_cmd(38, "/opt/p1", "SC1", &showcase), 0);
  EXPECT_STREQ(showcase.name, "Shop SC1");
  EXPECT_EQ(ov3_ovcoin_cmd(38, "/opt/p1", "SC9", &showcase), -14);
  ovcoin_campaign campaign{};
  ASSERT_EQ(ov3_ovcoin_cmd(39, "/opt/p1", 6, &campaign), 0);
  EXPECT_EQ(campaign.thour, 24);
  // An unknown campaign number is not found, while 0 is refused as an argument.
  EXPECT_EQ(ov3_ovcoin_cmd(39, "/opt/p1", 7, &campaign), -14);
  EXPECT_EQ(ov3_ovcoin_cmd(39, "/opt/p1", 0, &campaign), -23);
  ovcoin_showcaseid_array ids{};
  ASSERT_EQ(ov3_ovcoin_cmd(41, "/opt/p1", &ids), 0);
  ASSERT_EQ(ids.count, 1);
  EXPECT_STREQ(ids.ids[0], "SC1");
  ovcoin_campaignno_array numbers{};
  ASSERT_EQ(ov3_ovcoin_cmd(42, "/opt/p1", &numbers), 0);
  // Campaign 6 can be read above, yet the array holds just 5, the one that an article names.
  ASSERT_EQ(numbers.count, 1);
  EXPECT_EQ(numbers.numbers[0], 5);
  ovcoin_period_array periods{};
  ASSERT_EQ(ov3_ovcoin_cmd(43, "/opt/p1", &periods), 0);
  ASSERT_EQ(periods.count, 3);
  EXPECT_EQ(periods.starts[2], 7200);
  EXPECT_EQ(ov3_ovcoin_cmd(43, "/opt/p1", nullptr), -23);
}

TEST_F(OvcoinPricelistClientTest, APageStillHeldIsNotFetchedInto) {
  ScriptList(3, 20000, 60);
  Boot({{"enable", "3"}});
  ASSERT_TRUE(Eventually([] { return ov3_ovcoin_cmd(27) == 1; }));
  ASSERT_EQ(HoldPage(), 1);
  ASSERT_EQ(CheckIn("/opt/p1"), 0);
  ASSERT_EQ(CheckIn("/opt/p2"), 0);
  uint32_t received = ReceivedAt();
  ASSERT_EQ(ov3_ovcoin_cmd(28, "/opt/p1"), 0);
  ASSERT_EQ(ov3_ovcoin_cmd(28, "/opt/p2"), 0);
  // The refresh fills page 0, which becomes current.
  ScriptList(4, 20000, 60);
  MoveClockTo(received + 60);
  ASSERT_TRUE(Eventually([] { return HoldPage() == 0; }));
  // Waits until the second fetch is over, so that the count taken next is final.
  ASSERT_TRUE(Eventually([] { return count_of("internal_status: OK.") == 2; }));
  size_t fetches = Calls("ovcoin.getpricelist").size();
  // The next refresh is due and would go into page 1, which both slots still hold. The housekeeper
  // waits instead, and the message gives the number of holders.
  MoveClockTo(received + 120);
  ASSERT_TRUE(Eventually([] { return has_line("pricerep[1] referrer still remain! (2)"); }));
  ASSERT_EQ(ov3_ovcoin_checkout("/opt/p1"), 0);
  Drained();
  MoveClockTo(received + 180);
  ASSERT_TRUE(Eventually([] { return has_line("pricerep[1] referrer still remain! (1)"); }));
  EXPECT_EQ(Calls("ovcoin.getpricelist").size(), fetches);
  ASSERT_EQ(ov3_ovcoin_checkout("/opt/p2"), 0);
  Drained();
  MoveClockTo(received + 240);
  // With the last holder gone, the next turn makes exactly one new fetch.
  ASSERT_TRUE(Eventually([&] { return Calls("ovcoin.getpricelist").size() == fetches + 1; }));
}

}  // namespace
}  // namespace ov3test
