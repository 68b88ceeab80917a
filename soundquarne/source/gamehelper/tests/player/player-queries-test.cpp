// The player queries: texts, current and loaded values, currencies and
// energy, parameters, id lists, item values, play settings, the slot counters and
// recent musics, the shop notices and the developer allowance.
#include <gtest/gtest.h>

#include <cstdint>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "app-debug-config.h"
#include "gamedata-cabinet-hooks.h"
#include "gamedata-game-rules.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-station.h"
#include "kzm-std.h"
#include "kzm-time.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Each test starts from freshly created game data and pokes the records directly, then asks the
// free query functions what they see. Helpers feed XML answers through the real readers and load a
// developer configuration from a file. Hooks, play mode, play style and the debug configuration
// are set apart from that data, so the fixture puts them back itself after each test; a test that
// changes another setting of that sort must restore it as well.
class PlayerQueriesTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    CreateAllGameData();
  }
  void TearDown() override {
    SetCabinetDeviceHooks(nullptr);
    SetGameRuleHooks(nullptr);
    SetStationLampHooks(nullptr);
    SetPlayMode(7);
    SetPlayStyle(5);
    UseDebugConfig("[DEBUG]\n0\n");
    DestroyAllGameData();
    PlayerTest::TearDown();
  }
  static PlayerInfoData *Player() { return GetPlayerInfoGameData()->GetPlayerInfoRecord(); }
  // The common answer of that XML text through the common data's reader.
  static void ReadCommon(const std::string &xml) {
    // The assertion below returns from this helper only, so a test goes on after a bad document,
    // with the failure recorded. The document lives until the end of this call, and the reader
    // must be done with it by then.
    AnswerDocument doc(xml);
    ASSERT_NE(doc.prop, nullptr);
    GetCommonGameData()->ReadCommonAnswer(doc.Top());
  }
  static PlayerParamData *List(int32_t type, int32_t id) {
    return GetPlayerParamGameData()->GetList(type, id);
  }
  // Makes a developer configuration of that text the current one.
  void UseDebugConfig(const std::string &text) {
    std::string path = root_ + "/debug-config.txt";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the load on the next line opens the file. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_EQ(LoadDebugConfig(path.c_str()), 1);
  }
};

TEST_F(PlayerQueriesTest, TextsWithoutAPlayer) {
  EXPECT_STREQ(GetPlayerName(), "GUEST");
  // The code is filled in before the entered flag to show that the flag decides: with the flag at
  // 0 the answer stays NOCARD whatever the record holds.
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
  // The result is 0 although 50 packets are held, so callers can't take the return value for the
  // balance.
  EXPECT_EQ(AddPlayerPackets(-100, true), 0u);  // a negative amount adds nothing
  EXPECT_EQ(GetPlayerPackets(), 50u);
  // Only amounts added with true count as boostable: 30 with true and 5 with false return 30 and
  // then 35, yet the boostable part stays 30.
  EXPECT_EQ(AddPlayerBlocks(30, true), 30u);
  EXPECT_EQ(AddPlayerBlocks(5, false), 35u);
  EXPECT_EQ(GetBoostableBlocks(), 30u);
  // Setting the balance writes the record kept from the load as well and clears the earned amount,
  // so the 35 blocks added above no longer show as a gain.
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
  // The gauge is full from 10000 on; one point less is not.
  for (const auto &row : rows) {
    Player()->blaster_energy = row.energy;
    EXPECT_EQ(IsBlasterEnergyFull(), row.full) << row.energy;
  }
  // The hook table is handed over by address, so it is static and outlives the call; TearDown
  // takes it out again. With the tournament hook true, the stored 10000 reads as 0 and the gauge
  // as not full.
  static GameRuleHooks hooks{};
  hooks.tournament_mode = [] { return true; };
  SetGameRuleHooks(&hooks);
  Player()->blaster_energy = 10000;
  EXPECT_EQ(GetPlayerBlasterEnergy(), 0u);
  EXPECT_FALSE(IsBlasterEnergyFull());
}

// The share of the gauge a track earns, by gauge option and start kind;
// nothing for a guest, in play modes 4 and 5 or in the tournament mode.
TEST_F(PlayerQueriesTest, BlasterEnergyBase) {
  // Gauge 0 pays 667 and gauge 1 pays 334 with start kind 1. Gauge 2 pays 800 with start kind 1
  // and still 667 with start kind 0, where gauge 0 pays nothing. Gauges 3 and -1 are outside the
  // table and pay 0. The mode 4 and 5 rows reuse pairs that pay 667 in mode 0, so their 0 comes
  // from the mode alone.
  const struct {
    int32_t mode, start_kind, gauge, base;
  } rows[] = {{0, 1, 0, 667}, {0, 0, 0, 0},  {0, 1, 1, 334}, {1, 3, 1, 0},  {0, 1, 2, 800},
              {0, 0, 2, 667}, {0, 1, 3, 0},  {0, 1, -1, 0},  {4, 1, 0, 0},  {5, 0, 2, 0}};
  // These are the arguments of the first row, which give 667 once a player has entered.
  EXPECT_EQ(GetBlasterEnergyBase(0, 1, 0), 0) << "a guest";
  Player()->entered = 1;
  for (const auto &row : rows)
    EXPECT_EQ(GetBlasterEnergyBase(row.mode, row.start_kind, row.gauge), row.base)
        << row.mode << " " << row.start_kind << " " << row.gauge;
  // Here the tournament mode comes from the cabinet's own setting, with no rule hook installed.
  // The same arguments paid 800 in the table above.
  GetCabinetSettingGameData()->GetGameSettings()->operationMode = 2;
  EXPECT_EQ(GetBlasterEnergyBase(0, 1, 2), 0) << "the tournament mode";
  GetCabinetSettingGameData()->GetGameSettings()->operationMode = 0;
}

// The device hook below captures nothing, so the state it reports has to live outside the test
// body.
bool g_recorder_held = false;

TEST_F(PlayerQueriesTest, DebugAllowanceNeedsTheDebugFlag) {
  // Only input 11 answers, and only while the flag above is set, so a query for another input
  // would leave the allowance refused.
  static const CabinetDeviceHooks devices = {[](int32_t input) { return input == 11 && g_recorder_held; },
                                             nullptr, nullptr, nullptr, nullptr, nullptr};
  SetCabinetDeviceHooks(&devices);
  g_recorder_held = true;
  UseDebugConfig("[DEBUG]\n0\n");
  EXPECT_FALSE(GrantDebugCurrency());  // a cabinet: never
  EXPECT_EQ(GetPlayerBlocks(), 0u);
  // The input has been held all along; the configuration's flag is the one thing that changes
  // between the refusal and the grant.
  UseDebugConfig("[DEBUG]\n0x1\n");
  EXPECT_TRUE(GrantDebugCurrency());
  EXPECT_EQ(GetPlayerBlocks(), 500u);
  EXPECT_EQ(GetPlayerPackets(), 500u);
  // The granted packets are in the balance but are not boostable, so a booster can't multiply the
  // allowance.
  EXPECT_EQ(GetBoostablePackets(), 0u);
  g_recorder_held = false;
  EXPECT_FALSE(GrantDebugCurrency());
}

TEST_F(PlayerQueriesTest, SlotCountersAndRecentMusics) {
  EXPECT_EQ(IncrementSlotCounter(2, 40), 1);
  EXPECT_EQ(IncrementSlotCounter(2, 40), 2);
  // A counter belongs to the value it last saw: 40 twice counts 1 and 2, then 41 starts again at
  // 1. Slot 2 keeps that value at index 10 of list (2, 1), as the next line reads. Slots 8 and -1
  // are out of range and answer 0.
  EXPECT_EQ(IncrementSlotCounter(2, 41), 1);
  EXPECT_EQ(GetPlayerParamGameData()->GetList(2, 1)->GetValue(10), 41);
  EXPECT_EQ(IncrementSlotCounter(8, 1), 0);
  EXPECT_EQ(IncrementSlotCounter(-1, 1), 0);

  for (int32_t id : {101, 102, 103}) AddRecentMusic(id);
  // Newest first, the list is 103, 102, 101 before this call and 102, 103, 101 after it. The 0
  // read at index 3 proves that no second 102 was left behind.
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
  ReadCommon(
      "<qn5_common><quarn_factory><stock><info><factory_id __type=\"u8\">1</factory_id>"
      "<goods_id __type=\"s32\">10</goods_id><status __type=\"s32\">0</status></info></stock>"
      "<goods><info><goods_id __type=\"s32\">11</goods_id><stock_num __type=\"s32\">2</stock_num>"
      "</info></goods></quarn_factory></qn5_common>");
  ASSERT_EQ(GetCommonGameData()->GetFactoryStockCount(), 1);
  EXPECT_FALSE(HasNewFactoryStock());
  EXPECT_FALSE(HasNewFactoryGoods());
  EXPECT_FALSE(IsCampaignJackpotOpen());  // no player: false
  Player()->entered = 1;
  EXPECT_TRUE(HasNewFactoryStock());
  EXPECT_TRUE(HasNewFactoryGoods());
  EXPECT_TRUE(IsCampaignJackpotOpen());
  // Goods count as new until their ids are in the player's set: 10 clears the stock notice and 11
  // the goods notice. The jackpot closes in the same way through its own set of campaigns.
  Player()->factory_goods = {10, 11};
  Player()->jackpot_campaigns = {7};
  EXPECT_FALSE(HasNewFactoryStock());
  EXPECT_FALSE(HasNewFactoryGoods());
  EXPECT_FALSE(IsCampaignJackpotOpen());
}

TEST_F(PlayerQueriesTest, CurrentAndLoadedValues) {
  // Two records exist side by side, the current one and the one kept from the load. The first-play
  // questions read the loaded counts, which are still 0 here, so plays made since the load do not
  // alter their answers.
  PlayerInfoData *loaded = GetPlayerInfoGameData()->GetPlayerInfoRecordAtLoad();
  EXPECT_TRUE(IsFirstPlay());
  EXPECT_TRUE(IsFirstPlayToday());
  EXPECT_TRUE(IsFirstPlayThisWeek());
  loaded->play_count = 12;
  loaded->today_count = 1;
  loaded->week_play_count = 3;
  loaded->currency[kCurrencyBlocks] = 300;
  Player()->currency[kCurrencyBlocks] = 250;  // spent since the load
  EXPECT_EQ(GetLoadedPlayCount(), 12u);
  EXPECT_FALSE(IsFirstPlay());
  EXPECT_FALSE(IsFirstPlayToday());
  EXPECT_FALSE(IsFirstPlayThisWeek());
  EXPECT_EQ(GetLoadedBlocks(), 300u);
  // The difference is signed although both balances are unsigned: 250 now less 300 at the load is
  // -50, not a huge positive number.
  EXPECT_EQ(GetBlocksGainedSinceLoad(), -50);

  EXPECT_EQ(GetPlayerAppealCardId(), 4001);
  Player()->appeal_id = 2002;  // no appeal-card list: an unknown card
  EXPECT_EQ(GetPlayerAppealCardId(), 4001);
  EXPECT_FALSE(HasPlayerVqtId());
  std::strcpy(Player()->vqt_id, "VQT-1");
  EXPECT_TRUE(HasPlayerVqtId());
  EXPECT_FALSE(IsAppLinked());
  Player()->app_relation = 1;
  EXPECT_TRUE(IsAppLinked());
  EXPECT_EQ(GetPlayerCurrency(kCurrencyBlocks), 250u);
  EXPECT_EQ(GetPlayerCurrency(2), 0u);
  EXPECT_EQ(GetPlayerInfoRecord(), Player());
  EXPECT_EQ(GetPlayerInfoRecordAtLoad(), loaded);
  EXPECT_EQ(GetOwnedCreatorItemBits(), 0u);
  AnswerDocument creators(
      "<player><creator_item><info><creator_type __type=\"u32\">2</creator_type></info>"
      "<info><creator_type __type=\"u32\">10</creator_type></info>"
      "<info><creator_type __type=\"u32\">0</creator_type></info></creator_item></player>");
  GetCreatorItemGameData()->ReadCreatorItems(creators.Top());
  // Creator type n sets bit n - 1, so types 2 and 10 give 0x202. Type 0 must be skipped, since it
  // would ask for a shift by -1.
  EXPECT_EQ(GetOwnedCreatorItemBits(), (1u << 1) | (1u << 9));  // type 0 is no bit
  EXPECT_FALSE(IsCloudLinkEnabled());  // no event list
}

TEST_F(PlayerQueriesTest, LiveEnergyAndRankings) {
  // The rows build on each other and can't be reordered: type 6 adds 1000, type 0 adds 100 and
  // type 8 adds 30. Types 9 and -1 are refused.
  struct {
    int32_t type;
    bool added;
    int32_t energy;  // live energy afterwards
  } rows[] = {{9, false, 0}, {-1, false, 0}, {6, true, 1000}, {0, true, 1100}, {8, true, 1130}};
  for (const auto &row : rows) {
    EXPECT_EQ(AddLiveEnergyBonus(row.type), row.added) << row.type;
    EXPECT_EQ(GetPlayerLiveEnergy(), row.energy) << row.type;
  }
  // One history entry for each accepted bonus; the two refused types leave none.
  EXPECT_EQ(Player()->live_energy_history.size(), 3u);
  AddLiveEnergyByIndex(4);  // nothing
  AddLiveEnergyByIndex(1);  // type 4: 200
  EXPECT_EQ(GetPlayerLiveEnergy(), 1330);
  // A price above the balance is refused as a whole, with nothing taken.
  EXPECT_FALSE(SpendLiveEnergy(2000));
  EXPECT_EQ(GetPlayerLiveEnergy(), 1330);
  EXPECT_TRUE(SpendLiveEnergy(330));
  EXPECT_EQ(GetPlayerLiveEnergy(), 1000);
  // Spending lowers the earned amount along with the balance: 1330 less 330 leaves 1000 in both.
  EXPECT_EQ(Player()->earned_live_energy, 1000);
  // A shop price below 0 from outside gives no energy.
  EXPECT_FALSE(SpendLiveEnergy(INT32_MIN));
  // Subtracting a negative price would raise the balance, here from 1000 to 1005, so the sign has
  // to be tested before the subtraction.
  EXPECT_FALSE(SpendLiveEnergy(-5));
  EXPECT_EQ(GetPlayerLiveEnergy(), 1000);
  EXPECT_EQ(Player()->earned_live_energy, 1000);

  ReadCommon(
      "<qn5_common><something>"
      "<info><ranking_id __type=\"s32\">4</ranking_id><ranking_type __type=\"s32\">1</ranking_type></info>"
      "<info><ranking_id __type=\"s32\">5</ranking_id><ranking_type __type=\"s32\">2</ranking_type></info>"
      "<info><ranking_id __type=\"s32\">6</ranking_id><ranking_type __type=\"s32\">1</ranking_type></info>"
      "</something></qn5_common>");
  Player()->rankings[6] = 10;
  // The value goes to every ranking of type 1: id 4 had no entry and becomes 7, id 6 goes from 10
  // to 17. Id 5 is of type 2 and gets no entry, and a type without a ranking creates none either.
  AddRankingValue(1, 7);
  AddRankingValue(3, 99);  // no ranking of that kind
  EXPECT_EQ(Player()->rankings, (std::map<int32_t, int64_t>{{4, 7}, {6, 17}}));
}

TEST_F(PlayerQueriesTest, ParametersByListAndNumber) {
  SetPlayerParam(3, 7, 70);
  EXPECT_EQ(GetPlayerParam(3, 7), 70);
  // A list holds the indexes 0 to 255, so 256 is the first one outside and reads 0.
  EXPECT_EQ(GetPlayerParam(3, 256), 0);
  SetPlayerMainParamFlag(40);
  EXPECT_EQ(GetPlayerMainParam(40), 1);
  SetPlayerCrewId(12);
  EXPECT_EQ(GetPlayerCrewId(), 12);
  EXPECT_EQ(List(2, 1)->GetValue(24), 12);
  // The crew sits at index 24 of list (2, 1) and the four sub crews right behind it at 25 to 28. A
  // fifth would land on index 29, which is why number 4 must be dropped and 29 is checked to be 0.
  for (int32_t n = 0; n < 4; ++n) SetSubCrew(n, 100 + n);
  SetSubCrew(4, 9);  // outside: nothing
  EXPECT_EQ(GetSubCrew(3), 103);
  EXPECT_EQ(List(2, 1)->GetValue(28), 103);
  EXPECT_EQ(GetSubCrew(4), 0);
  EXPECT_EQ(List(2, 1)->GetValue(29), 0);

  // Numbers of type 5 run on across lists of 256 values: 300 less 256 is index 44 of the second
  // list. The three calls then add up to 5 + 2 + 1 = 8.
  SetPlayerParamType5(300, 5);  // list (5, 1), index 44
  AddPlayerParamType5(300, 2);
  IncrementPlayerParamType5(300);
  EXPECT_EQ(List(5, 1)->GetValue(44), 8);
  EXPECT_EQ(GetPlayerParamType5(300), 8);
}

TEST_F(PlayerQueriesTest, PlayDateFromTheSoftIdCode) {
  // The number is the code's last field without its leading 20, so 2026121900 becomes 26121900. A
  // code that is not accepted stores 0 as the date but leaves the highest alone. Each row starts
  // from what the one before it stored, so their order matters.
  struct {
    const char *code;
    int32_t date_number;
    int32_t highest;
  } rows[] = {
      {"JRM:J:A:A:2026121900", 26121900, 26121900},
      {"JRM:A:A:A:2025010100", 25010100, 26121900},  // an older code: the highest stays
      {"JRM:X:A:A:2027010100", 0, 26121900},         // no such region letter
      {"JRM:J:B:A:2027010100", 0, 26121900},
  };
  for (const auto &row : rows) {
    ASSERT_GE(std_setenv("/env/profile/soft_id_code", row.code), 0);
    RecordPlayDateParams();
    EXPECT_EQ(GetPlayerMainParam(4), row.date_number) << row.code;
    EXPECT_EQ(GetPlayerMainParam(5), row.highest) << row.code;
  }
  // The previous values are those found when the last call began, so after the fourth row they are
  // the ones the third row stored.
  EXPECT_EQ(GetPreviousDateNumber(), 0);  // the third code stored none
  EXPECT_EQ(GetPreviousHighestDateNumber(), 26121900);
  // The clock counts milliseconds while parameter 3 holds seconds. The comparison below allows 5
  // seconds for the time the test itself takes.
  int32_t now = (int32_t)(kzm_time_clock_get(1) / 1000);
  EXPECT_LE(std::abs(GetPlayerMainParam(3) - now), 5);
  EXPECT_FALSE(IsNewDaySinceLastPlay(6));  // the last two calls came moments apart

  // A play two days ago: the daily value goes.
  SetPlayerMainParam(3, now - 2 * 86400);
  // Parameter 22 is a daily value, cleared when the play before was on another day. Two full days
  // back is sure to cross a day's start, whatever the hour of the test run.
  SetPlayerMainParam(22, 9);
  RecordPlayDateParams();
  EXPECT_EQ(GetPreviousPlayTime(), now - 2 * 86400);
  EXPECT_TRUE(IsNewDaySinceLastPlay(6));
  EXPECT_EQ(GetPlayerMainParam(22), 0);
}

TEST_F(PlayerQueriesTest, GeneratedTrackLists) {
  AnswerDocument answer(
      "<player><automation><mix_id __type=\"s32\">5</mix_id></automation>"
      "<automation><mix_id __type=\"s32\">6</mix_id></automation></player>");
  GetAutomationTrackGameData()->ReadAnswer(answer.Top());
  for (int32_t track = 1; track <= 12; ++track) AddRecentGeneratedTrack(track);
  AddRecentGeneratedTrack(5);
  // The list keeps ten tracks, newest first. After 1 to 12 it holds 12 down to 3, so track 5 is
  // still in it and moves to the front instead of being added a second time.
  EXPECT_EQ(List(8, 3)->GetValue(0), 5);
  EXPECT_EQ(List(8, 3)->GetValue(1), 12);
  EXPECT_EQ(List(8, 3)->CountNonZero(), 10);

  EXPECT_FALSE(ToggleFavoriteGeneratedTrack(7));  // no such track
  EXPECT_FALSE(ToggleFavoriteGeneratedTrack(5));  // no room: capacity 0
  // Main parameter 51 is the number of favorites allowed. The toggle returns true when it changed
  // something, on adding and on removing alike, so false means refused and not switched off.
  SetPlayerMainParam(51, 1);
  EXPECT_TRUE(ToggleFavoriteGeneratedTrack(5));
  EXPECT_TRUE(IsFavoriteGeneratedTrack(5));
  EXPECT_FALSE(ToggleFavoriteGeneratedTrack(6));  // the one slot is taken
  EXPECT_TRUE(ToggleFavoriteGeneratedTrack(5));   // removed
  EXPECT_FALSE(IsFavoriteGeneratedTrack(5));
  // Without the generated-music system no track can be played.
  EXPECT_TRUE(GetRecentGeneratedTracks().empty());
}

TEST_F(PlayerQueriesTest, IdSets) {
  EXPECT_TRUE(AddToIdSet42(31));
  EXPECT_FALSE(AddToIdSet42(31));
  EXPECT_TRUE(IsInIdSet42(31));
  ClearIdSet42();
  EXPECT_FALSE(IsInIdSet42(31));
  EXPECT_TRUE(AddToIdSet46(8));
  EXPECT_TRUE(IsInIdSet46(8));
  EXPECT_FALSE(IsInIdSet42(8));
  ClearIdSet46();
  EXPECT_FALSE(IsInIdSet46(8));
  // 0 marks an empty place in these lists, so the ids start at 1, and 256 of them fill the set
  // completely.
  for (int32_t id = 1; id <= 256; ++id) ASSERT_TRUE(AddToIdSet42(id));
  EXPECT_FALSE(AddToIdSet42(1000));  // full

  for (int32_t id = 1; id <= 256; ++id) ASSERT_TRUE(AddToSpreadIdSet(id));
  EXPECT_TRUE(AddToSpreadIdSet(5000));  // the first list is full: the second
  EXPECT_EQ(List(9, 2)->GetValue(0), 5000);
  EXPECT_TRUE(IsInSpreadIdSet(5000));
  EXPECT_FALSE(AddToSpreadIdSet(5000));
  EXPECT_FALSE(AddToSpreadIdSet(17));
  // The second list is looked at only while the first is full. Zeroing one value of the first list
  // therefore hides 5000, though it is still stored in the second.
  List(9, 1)->SetValue(0, 0);  // no longer full: the second list is not searched
  EXPECT_FALSE(IsInSpreadIdSet(5000));
}

TEST_F(PlayerQueriesTest, ItemValues) {
  CPlayerItemGameData *items = GetPlayerItemGameData();
  EXPECT_EQ(GetPlayerItemType4Count(3), 0);  // not held
  // Being held is not enough for a count: the state has to be owned and the block flag clear, and
  // only then is the item's parameter, 4 here, the answer.
  items->FindItem(4, 3)->state = kItemStateOwned;
  items->FindItem(4, 3)->param = 4;
  EXPECT_EQ(GetPlayerItemType4Count(3), 4);
  items->FindItem(4, 3)->blocked = 1;
  EXPECT_EQ(GetPlayerItemType4Count(3), 0);
  EXPECT_EQ(GetPlayerItemType4Count(-1), 0);

  EXPECT_EQ(SetPlayerItemType5Value(16, 1), 0);  // type 5 holds ids 0..15
  // The value comes first and the index second. Index n stands for item n + 6, so 5 is item 11,
  // and index 10 would be item 16, past the last id, and reads 0.
  EXPECT_EQ(SetPlayerItemType5ByIndex(-7, 5), 1);  // index 5: item 11
  EXPECT_EQ(items->FindItem(5, 11)->changed, 1);
  EXPECT_EQ(GetPlayerItemType5Value(11), -7);
  EXPECT_EQ(GetPlayerItemType5ByIndex(5), -7);
  EXPECT_EQ(GetPlayerItemType5ByIndex(10), 0);
  SetPlayerItemType5Value(0, -3);
  EXPECT_EQ(GetPlayerItemType5Value(0), 0);  // id 0 never reads negative

  EXPECT_FALSE(SetPlayerItemType6(0, 5));
  EXPECT_TRUE(SetPlayerItemType6(9, 5));
  EXPECT_EQ(GetPlayerItemType6Count(9), 5);
  // This is unlike a type 5 write, which marks its item as changed.
  EXPECT_EQ(items->FindItem(6, 9)->changed, 0);  // taken as the server's value
  SetPlayerItemType7(0, 8);
  EXPECT_EQ(GetPlayerItemType7Value(0), 8);
  EXPECT_EQ(GetPlayerItemType7Value(300), 0);  // no such item
}

TEST_F(PlayerQueriesTest, GaugeChoiceAndLastMusic) {
  PlayerSettingData *s = GetPlayerSettingRecord();
  // Choice 2 is gauge 1 with the other option on, choice 1 the same gauge with it off. Any other
  // number, such as 7, is stored like choice 0 and reads back as 0.
  struct {
    int32_t choice;
    int32_t gauge, ars, read_back;
  } rows[] = {{1, 1, 0, 1}, {2, 1, 1, 2}, {0, 0, 1, 0}, {7, 0, 1, 0}};
  for (const auto &row : rows) {
    SetGaugeChoice(row.choice);
    EXPECT_EQ(s->gauge_option, row.gauge) << row.choice;
    EXPECT_EQ(s->ars_option, row.ars) << row.choice;
    EXPECT_EQ(GetGaugeChoice(), row.read_back) << row.choice;
    EXPECT_EQ(IsGaugeOption1(), row.gauge == 1) << row.choice;
  }
  SetLastMusic(321, 9);
  EXPECT_EQ(GetLastMusicId(), 321);
  EXPECT_EQ(GetLastMusicType(), 4);  // clamped
  SetLastMusicType(-2);
  EXPECT_EQ(GetLastMusicType(), 0);
  // The setter would clamp this to 4, so the test writes the field directly. The getter does not
  // clamp such a value: it answers 6.
  s->last_music_type = 5;  // stored out of range by someone else
  EXPECT_EQ(GetLastMusicType(), 6);
}

// Both variables serve the capture-free hooks below: the test sets the music position here and
// reads back the lamp calls, each a pattern and its restart flag.
uint32_t g_music_ms = 0;
std::vector<std::pair<int32_t, bool>> g_lamp_calls;

TEST_F(PlayerQueriesTest, StationLampRestartsOnEveryBeat) {
  static const StationLampHooks hooks = {
      [](int32_t bank, int32_t index) { return bank == 8 && index == 4 ? g_music_ms : 0u; },
      [](int32_t pattern, bool restart) { g_lamp_calls.push_back({pattern, restart}); }};
  SetStationLampHooks(&hooks);
  g_lamp_calls.clear();
  // 410.96 ms a beat: 0 and 410 are beat 0, 411 beat 1, 822 beat 2.
  for (uint32_t ms : {0u, 410u, 411u, 700u, 822u, 0u}) {
    g_music_ms = ms;
    UpdateStationLamp();
  }
  // The restart flag is set when the beat differs from that of the previous call, not only when it
  // is later: the jump from beat 2 back to beat 0 restarts the lamp too, as for a new piece of
  // music.
  EXPECT_EQ(g_lamp_calls, (std::vector<std::pair<int32_t, bool>>{
                              {5, false}, {5, false}, {5, true}, {5, false}, {5, true}, {5, true}}));
}

TEST_F(PlayerQueriesTest, TheMatchingGroupIsTheNetworkSettingsOne) {
  ASSERT_NE(GetCabinetSettingGameData(), nullptr);
  // The group is set twice to show that it is read from the settings at each call and not kept
  // from the first.
  GetCabinetSettingGameData()->GetNetSettings()->SetCabinetGroup(7);
  EXPECT_EQ(GetMatchingGroupNumber(), 7);
  GetCabinetSettingGameData()->GetNetSettings()->SetCabinetGroup(0);
  EXPECT_EQ(GetMatchingGroupNumber(), 0);
}

TEST_F(PlayerQueriesTest, LocalMatchingRecordOfThePlayer) {
  LocalMatchingRecord *r = BuildLocalMatchingRecord();
  EXPECT_EQ(r->marker, 1);
  EXPECT_STREQ(r->player_name, "GUEST");
  EXPECT_STREQ(r->player_code, "NOCARD");
  EXPECT_EQ(r->appeal_card_id, 4001);
  EXPECT_EQ(r->play_mode, 7);
  EXPECT_EQ(r->flags, 8u << 24);
  // The record is dirtied to show what a rebuild touches: the top byte becomes 8 and bit 8 is
  // cleared, so 0xffffffff turns into 0x08fffeff, while the other bits survive. The reserved field
  // goes back to 0.
  r->flags = 0xffffffffu;
  r->reserved = 3;
  Player()->entered = 1;
  std::strcpy(Player()->name, "DEMO");
  std::strcpy(Player()->code, "DEMO-0000-0001");
  Player()->skill_level = 4;
  Player()->skill_name_id = 9;
  SetPlayMode(2);
  SetPlayStyle(1);
  EXPECT_EQ(BuildLocalMatchingRecord(), r);  // one record for the process
  EXPECT_STREQ(r->player_name, "DEMO");
  EXPECT_STREQ(r->player_code, "DEMO-0000-0001");
  EXPECT_EQ(r->skill_level, 4);
  EXPECT_EQ(r->skill_name_id, 9);
  EXPECT_EQ(r->skill_flag, 255);
  EXPECT_EQ(r->reserved, 0);
  EXPECT_EQ(r->play_mode, 2);
  EXPECT_EQ(r->play_style, 1);
  EXPECT_EQ(r->flags, 0x08fffeffu);
}

TEST_F(PlayerQueriesTest, BlasterStyleOrGameOver) {
  EXPECT_FALSE(IsBlasterStyleOrGameOver());
  // The play style is the only thing that changes between the two checks, so style 2 is enough for
  // a true answer.
  SetPlayStyle(2);
  EXPECT_TRUE(IsBlasterStyleOrGameOver());
}

}  // namespace
}  // namespace gamedata_test
