// The player queries: texts, currencies and energy, the slot counters and
// recent musics, the shop notices and the developer allowance.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "app-debug-config.h"
#include "gamedata-cabinet-hooks.h"
#include "gamedata-game-rules.h"
#include "gamehelper-player.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

class PlayerQueriesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CreateAllGameData();
  }
  void TearDown() override {
    SetCabinetDeviceHooks(nullptr);
    SetGameRuleHooks(nullptr);
    UseDebugConfig("[DEBUG]\n0\n");
    DestroyAllGameData();
    StoreTest::TearDown();
  }
  static PlayerInfoData *Player() { return GetPlayerInfoGameData()->GetPlayerInfoRecord(); }
  // Makes a developer configuration of that text the current one.
  void UseDebugConfig(const std::string &text) {
    std::string path = root_ + "/debug-config.txt";
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_EQ(LoadDebugConfig(path.c_str()), 1);
  }
};

TEST_F(PlayerQueriesTest, TextsWithoutAPlayer) {
  EXPECT_STREQ(GetPlayerName(), "GUEST");
  std::strcpy(Player()->code, "DEMO-0000-0001");
  EXPECT_STREQ(GetPlayerCode(), "NOCARD");  // a code, but nobody entered
  Player()->entered = 1;
  std::strcpy(Player()->name, "DEMO");
  EXPECT_STREQ(GetPlayerCode(), "DEMO-0000-0001");
  EXPECT_STREQ(GetPlayerName(), "DEMO");
  EXPECT_STREQ(GetNoCardCode(), "NOCARD");
}

TEST_F(PlayerQueriesTest, CurrenciesAndEnergy) {
  Player()->currency[kCurrencyPackets] = 50;
  EXPECT_EQ(AddPlayerPackets(-100, true), 0u);  // a negative amount adds nothing
  EXPECT_EQ(GetPlayerPackets(), 50u);
  EXPECT_EQ(AddPlayerBlocks(30, true), 30u);
  EXPECT_EQ(AddPlayerBlocks(5, false), 35u);
  EXPECT_EQ(GetBoostableBlocks(), 30u);
  SetPlayerBlocks(700);
  EXPECT_EQ(GetPlayerBlocks(), 700u);
  EXPECT_EQ(GetPlayerInfoGameData()->GetPlayerInfoRecordAtLoad()->currency[kCurrencyBlocks], 700u);
  EXPECT_EQ(Player()->earned_currency[kCurrencyBlocks], 0u);
  Player()->packet_booster = 2;
  ConsumePacketBooster();
  EXPECT_EQ(Player()->packet_booster, 1);
  EXPECT_EQ(Player()->used_packet_booster, 1);

  struct {
    uint32_t energy;
    bool full;
  } rows[] = {{10000, true}, {9999, false}, {0, false}};
  for (const auto &row : rows) {
    Player()->blaster_energy = row.energy;
    EXPECT_EQ(IsBlasterEnergyFull(), row.full) << row.energy;
  }
  static GameRuleHooks hooks{};
  hooks.tournament_mode = [] { return true; };
  SetGameRuleHooks(&hooks);
  Player()->blaster_energy = 10000;
  EXPECT_EQ(GetPlayerBlasterEnergy(), 0u);
  EXPECT_FALSE(IsBlasterEnergyFull());
}

bool g_recorder_held = false;

TEST_F(PlayerQueriesTest, DebugAllowanceNeedsTheDebugFlag) {
  static const CabinetDeviceHooks devices = {[](int32_t input) { return input == 11 && g_recorder_held; },
                                             nullptr, nullptr, nullptr, nullptr};
  SetCabinetDeviceHooks(&devices);
  g_recorder_held = true;
  UseDebugConfig("[DEBUG]\n0\n");
  EXPECT_FALSE(GrantDebugCurrency());  // a cabinet: never
  EXPECT_EQ(GetPlayerBlocks(), 0u);
  UseDebugConfig("[DEBUG]\n0x1\n");
  EXPECT_TRUE(GrantDebugCurrency());
  EXPECT_EQ(GetPlayerBlocks(), 500u);
  EXPECT_EQ(GetPlayerPackets(), 500u);
  EXPECT_EQ(GetBoostablePackets(), 0u);
  g_recorder_held = false;
  EXPECT_FALSE(GrantDebugCurrency());
}

TEST_F(PlayerQueriesTest, SlotCountersAndRecentMusics) {
  EXPECT_EQ(IncrementSlotCounter(2, 40), 1);
  EXPECT_EQ(IncrementSlotCounter(2, 40), 2);
  EXPECT_EQ(IncrementSlotCounter(2, 41), 1);
  EXPECT_EQ(GetPlayerParamGameData()->GetList(2, 1)->GetValue(10), 41);
  EXPECT_EQ(IncrementSlotCounter(8, 1), 0);
  EXPECT_EQ(IncrementSlotCounter(-1, 1), 0);

  for (int32_t id : {101, 102, 103}) AddRecentMusic(id);
  AddRecentMusic(102);  // already present: moves to the front, once
  PlayerParamData *recent = GetPlayerParamGameData()->GetList(8, 1);
  EXPECT_EQ(recent->GetValue(0), 102);
  EXPECT_EQ(recent->GetValue(1), 103);
  EXPECT_EQ(recent->GetValue(2), 101);
  EXPECT_EQ(recent->GetValue(3), 0);
  EXPECT_TRUE(IsRecentMusic(101));
  EXPECT_FALSE(IsRecentMusic(104));
}

TEST_F(PlayerQueriesTest, ShopNoticesNeedAnEnteredPlayer) {
  std::vector<uint64_t> memory(1 << 14);
  std::string xml =
      "<qn5_common><quarn_factory><stock><info><factory_id __type=\"u8\">1</factory_id>"
      "<goods_id __type=\"s32\">10</goods_id><status __type=\"s32\">0</status></info></stock>"
      "<goods><info><goods_id __type=\"s32\">11</goods_id><stock_num __type=\"s32\">2</stock_num>"
      "</info></goods></quarn_factory></qn5_common>";
  property doc = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                   PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                   memory.data(), (uint32_t)(memory.size() * 8));
  ASSERT_NE(doc, nullptr);
  GetCommonGameData()->ReadCommonAnswer(property_search(doc, nullptr, "/qn5_common"));
  property_destroy(doc);
  ASSERT_EQ(GetCommonGameData()->GetFactoryStockCount(), 1);
  EXPECT_FALSE(HasNewFactoryStock());
  EXPECT_FALSE(HasNewFactoryGoods());
  EXPECT_FALSE(IsCampaignJackpotOpen());  // no player: false
  Player()->entered = 1;
  EXPECT_TRUE(HasNewFactoryStock());
  EXPECT_TRUE(HasNewFactoryGoods());
  EXPECT_TRUE(IsCampaignJackpotOpen());
  Player()->factory_goods = {10, 11};
  Player()->jackpot_campaigns = {7};
  EXPECT_FALSE(HasNewFactoryStock());
  EXPECT_FALSE(HasNewFactoryGoods());
  EXPECT_FALSE(IsCampaignJackpotOpen());
}

}  // namespace
}  // namespace gamedata_test
