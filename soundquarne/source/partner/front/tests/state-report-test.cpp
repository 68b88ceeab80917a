// The cabinet state report: its step's timing against a shop request of
// the test's own, the price table, the monitor piece, the ROM-check store
// and the record over a cabinet without settings or devices.
#include "cabinet-state-report.h"

#include <gtest/gtest.h>

#include "gamedata-readers.h"
#include "kzm-test-folder.h"
#include "kzm-vfs.h"
#include "support/partner-core.h"

namespace {

struct FakeShop {
  std::vector<PcbStateReport> sent;
  int32_t state = 0;
  uint32_t next = 0;
  int refusals = 0;  // starts still to be refused, the state left idle
};
FakeShop *g_shop = nullptr;

const ShopRequestPort kFakeShopPort = {
    [](const PcbStateReport &report) {
      if (g_shop->refusals > 0) {
        --g_shop->refusals;
        g_shop->state = 0;
        return false;
      }
      g_shop->sent.push_back(report);
      g_shop->state = 1;
      return true;
    },
    [] { return g_shop->state; }, [] { return static_cast<const uint32_t *>(&g_shop->next); }};

void FillAnswered(PcbStateReport *report, bool answered) { report->answered_before = answered ? 1 : 0; }

TEST(PcbStateReportStepTest, ReportsAtOnceThenAtTheAnsweredTimeOrAfterAFailure) {
  FakeShop shop;
  g_shop = &shop;
  PcbStateReportStep step;
  step.Run(1000, kFakeShopPort, FillAnswered);
  ASSERT_EQ(shop.sent.size(), 1u);
  EXPECT_EQ(shop.sent[0].answered_before, 0);
  step.Run(1001, kFakeShopPort, FillAnswered);
  shop.state = 0xffff;
  step.Run(1002, kFakeShopPort, FillAnswered);
  step.Run(1002 + 299, kFakeShopPort, FillAnswered);
  EXPECT_EQ(shop.sent.size(), 1u);
  step.Run(1002 + 300, kFakeShopPort, FillAnswered);
  ASSERT_EQ(shop.sent.size(), 2u);
  EXPECT_EQ(shop.sent[1].answered_before, 0);
  shop.state = 2;
  shop.next = 5000;
  step.Run(1400, kFakeShopPort, FillAnswered);
  step.Run(4999, kFakeShopPort, FillAnswered);
  EXPECT_EQ(shop.sent.size(), 2u);
  step.Run(5000, kFakeShopPort, FillAnswered);
  ASSERT_EQ(shop.sent.size(), 3u);
  EXPECT_EQ(shop.sent[2].answered_before, 1);
  g_shop = nullptr;
}

TEST(PcbStateReportStepTest, AStartNotQueuedIsTriedAgainTheNextSecondAndCountsAsNoAnswer) {
  FakeShop shop;
  shop.refusals = 2;
  shop.next = 9000;
  g_shop = &shop;
  PcbStateReportStep step;
  step.Run(1000, kFakeShopPort, FillAnswered);
  step.Run(1000, kFakeShopPort, FillAnswered);
  EXPECT_EQ(shop.refusals, 1) << "once in its second";
  step.Run(1001, kFakeShopPort, FillAnswered);
  step.Run(1002, kFakeShopPort, FillAnswered);
  ASSERT_EQ(shop.sent.size(), 1u) << "queued on the third try";
  EXPECT_EQ(shop.sent[0].answered_before, 0) << "no answer came before";
  g_shop = nullptr;
}

TEST(PcbStateReportTest, PriceIndexesGiveTheirCoinsAndCredits) {
  struct Case {
    int32_t index;
    uint8_t coins, credits;
  } cases[] = {{1, 1, 1}, {8, 2, 1}, {20, 6, 5}, {32, 16, 1}, {0, 0, 0}, {33, 0, 0}, {-1, 0, 0}};
  for (const Case &c : cases) {
    uint8_t coins = 9, credits = 9;
    PriceIndexCoins(c.index, &coins, &credits);
    EXPECT_EQ(coins, c.coins) << c.index;
    EXPECT_EQ(credits, c.credits) << c.index;
  }
}

TEST(PcbStateReportTest, MonitorIdsShowOnlyWhenTheyDiffer) {
  EXPECT_EQ(MonitorPiece("TOS0162", 3, 3), "Moni:TOS0162");
  EXPECT_EQ(MonitorPiece("TOS0162", 3, 5), "Moni:TOS0162(3,5)");
}

int32_t ReadTestRomCheckDate(property document, int32_t *value) {
  return ReadPropertyS32(document, nullptr, "romcheck/date", value);
}

class RomCheckStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    partner_test::Core();
    ASSERT_GT(kzm_fs_mount("/dev/nvram", nvram_.path().c_str(), "fs", nullptr), 0);
  }
  void TearDown() override { kzm_fs_umount("/dev/nvram"); }
  void Store(int result) {
    nvram_.write("qn_rc.xml", "<romcheck><date __type=\"s32\">86400</date><result __type=\"u8\">" +
                                  std::to_string(result) + "</result></romcheck>");
  }
  PcbStateReport Build() {
    PcbStateReport report;
    BuildPcbStateReport(&report, true, {[] { return false; }, ReadTestRomCheckDate});
    return report;
  }

  kzm_test::host_folder nvram_{"state-report-nvram"};
};

TEST_F(RomCheckStoreTest, TheStoreIsReadWhenItIsThere) {
  EXPECT_FALSE(ReadRomCheckStore("/dev/nvram/qn_rc.xml", ReadTestRomCheckDate).read);
  Store(3);
  RomCheckStore store = ReadRomCheckStore("/dev/nvram/qn_rc.xml", ReadTestRomCheckDate);
  EXPECT_TRUE(store.read);
  EXPECT_EQ(store.date, 86400);
  EXPECT_EQ(store.result, 3);
  EXPECT_FALSE(ReadRomCheckStore("/dev/nvram/qn_rc.xml", nullptr).read);
}

// Without settings or devices the record holds the counters and defaults;
// the ROM check shows only with a non-zero result in the store.
TEST_F(RomCheckStoreTest, TheRecordCarriesTheStateText) {
  PcbStateReport without = Build();
  EXPECT_EQ(without.answered_before, 1);
  EXPECT_STREQ(without.rom_id, "-");
  EXPECT_STREQ(without.state_text, "Module:R.plain,Moni:,TaxMode:0,BasicRate:100/1,FirstFree:0,Headphone:0,0");
  Store(0);
  EXPECT_STREQ(Build().state_text, without.state_text);
  Store(2);
  std::string text = Build().state_text;
  EXPECT_NE(text.find("FirstFree:0,RomCheck:2("), std::string::npos) << text;
  EXPECT_NE(text.find("),Headphone:0,0"), std::string::npos) << text;
}

}  // namespace
