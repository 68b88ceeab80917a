// The profile: the player-load answer, the counters the scenes change and
// the profile's part of the save request.
#include <gtest/gtest.h>

#include "gamedata-game-rules.h"
#include "gamedata-player.h"
#include "gamedata-readers.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Follows a player profile from the load answer through its counters to the save request. The
// profile object holds two records, the current one and a copy as loaded, and the answer tests
// check both. The counter tests change a bare PlayerInfoData without any store, and the request
// tests read the written nodes back. Earned amounts are counted apart from the balances, so
// several checks look at both after one call.
class PlayerInfoTest : public PlayerTest {};

// Several entries are there for their edges: factory goods with status 1, 2 and 3, one campaign
// with its flag set and one without, and the same ranking id twice.
const char kFullAnswer[] =
    "<player><result __type=\"u8\">0</result><name __type=\"str\">DEMO</name>"
    "<code __type=\"str\">C0DE-0000-1111</code><qrne_id __type=\"str\">QX12345678</qrne_id>"
    "<appeal_id __type=\"u16\">1001</appeal_id><skill_level __type=\"s16\">-1</skill_level>"
    "<skill_base_id __type=\"s16\">12</skill_base_id><skill_name_id __type=\"s16\">7</skill_name_id>"
    "<gamecoin_packet __type=\"u32\">300</gamecoin_packet><gamecoin_block __type=\"u32\">4500</gamecoin_block>"
    "<blaster_energy __type=\"u32\">9990</blaster_energy><blaster_count __type=\"u32\">3</blaster_count>"
    "<play_count __type=\"u32\">88</play_count><max_week_chain __type=\"u32\">9</max_week_chain>"
    "<ovappli><relation __type=\"s8\">1</relation></ovappli>"
    "<ov_shop><packet_booster __type=\"s32\">2</packet_booster></ov_shop>"
    "<vqt_id __type=\"str\">VQ-1</vqt_id><block_no __type=\"s32\">5</block_no>"
    "<quarn_factory>"
    "<info><goods_id __type=\"s32\">10</goods_id><status __type=\"s32\">1</status></info>"
    "<info><goods_id __type=\"s32\">11</goods_id><status __type=\"s32\">2</status></info>"
    "<info><goods_id __type=\"s32\">12</goods_id><status __type=\"s32\">3</status></info>"
    "</quarn_factory>"
    "<campaign><campaign_id __type=\"s32\">4</campaign_id><jackpot_flg __type=\"bool\">1</jackpot_flg></campaign>"
    "<campaign><campaign_id __type=\"s32\">5</campaign_id><jackpot_flg __type=\"bool\">0</jackpot_flg></campaign>"
    "<cloud><relation __type=\"s8\">-1</relation></cloud>"
    "<something>"
    "<info><ranking_id __type=\"s32\">2</ranking_id><value __type=\"s64\">10</value></info>"
    "<info><ranking_id __type=\"s32\">2</ranking_id><value __type=\"s64\">30</value></info>"
    "</something>"
    "<festival><fes_id __type=\"s32\">6</fes_id><live_energy __type=\"s32\">20</live_energy>"
    "<bonus><energy_type __type=\"s32\">1</energy_type><live_energy __type=\"s32\">5</live_energy></bonus>"
    "</festival></player>";

TEST_F(PlayerInfoTest, FullAnswerFillsBothRecords) {
  CPlayerInfoGameData profile;
  profile.Initialize();
  AnswerDocument answer(kFullAnswer);
  ASSERT_TRUE(profile.ReadResponse(answer.Top()));
  const PlayerInfoData *r = profile.GetPlayerInfoRecord();
  EXPECT_EQ(r->result, 0);
  EXPECT_STREQ(r->name, "DEMO");
  EXPECT_STREQ(r->code, "C0DE-0000-1111");
  EXPECT_STREQ(r->qrne_id, "QX12345678");
  EXPECT_EQ(r->appeal_id, 1001);
  EXPECT_EQ(r->skill_level, -1);
  // Index 1 is the block currency, filled from gamecoin_block; gamecoin_packet goes to index 0.
  EXPECT_EQ(r->currency[1], 4500u);
  EXPECT_EQ(r->blaster_energy, 9990u);
  EXPECT_EQ(r->max_week_chain, 9u);
  EXPECT_EQ(r->app_relation, 1);
  EXPECT_EQ(r->packet_booster, 2);
  EXPECT_EQ(r->cloud_relation, -1);
  EXPECT_STREQ(r->vqt_id, "VQ-1");
  EXPECT_EQ(r->factory_goods, (std::vector<int32_t>{10, 12}));  // status 2 is not listed
  EXPECT_EQ(r->jackpot_campaigns, (std::vector<int32_t>{4}));
  // Loading replaces where AddRankingValue adds: 10 followed by 30 gives 30, not 40.
  EXPECT_EQ(r->rankings.at(2), 30);  // the later entry replaces
  EXPECT_EQ(r->fes_id, 6);
  ASSERT_NE(r->GetLiveEnergyBonus(0), nullptr);
  EXPECT_EQ(r->GetLiveEnergyBonus(0)->live_energy, 5);
  // The answer has a single bonus, so index 1 is past the end and gives null.
  EXPECT_EQ(r->GetLiveEnergyBonus(1), nullptr);
  const PlayerInfoData *loaded = profile.GetPlayerInfoRecordAtLoad();
  EXPECT_EQ(loaded->blaster_energy, 9990u);
  EXPECT_EQ(loaded->factory_goods, r->factory_goods);
  EXPECT_NE(loaded->factory_goods.data(), r->factory_goods.data());  // copies, not shared
}

TEST_F(PlayerInfoTest, ShortResultsStopEarly) {
  // Result 2 takes the name but stops before the currencies and the appeal id; result 1 does not
  // even take the name. Reading still succeeds in both cases.
  struct {
    const char *answer;
    int32_t result;
    const char *name;
  } rows[] = {
      {"<player><result __type=\"u8\">2</result><name __type=\"str\">ONLY</name>"
       "<gamecoin_packet __type=\"u32\">300</gamecoin_packet><appeal_id __type=\"u16\">1001</appeal_id>"
       "</player>",
       2, "ONLY"},
      {"<player><result __type=\"u8\">1</result><name __type=\"str\">NONE</name></player>", 1, ""},
  };
  for (const auto &row : rows) {
    CPlayerInfoGameData profile;
    profile.Initialize();
    AnswerDocument answer(row.answer);
    ASSERT_TRUE(profile.ReadResponse(answer.Top()));
    const PlayerInfoData *r = profile.GetPlayerInfoRecord();
    EXPECT_EQ(r->result, row.result);
    EXPECT_STREQ(r->name, row.name);
    EXPECT_EQ(r->currency[0], 0u);
    // 4001 is the start value; the 1001 in the first row's answer must not get through.
    EXPECT_EQ(r->appeal_id, 4001);
    // The copy as loaded is made even when reading stops early, so it never lags behind the
    // current record.
    EXPECT_EQ(profile.GetPlayerInfoRecordAtLoad()->result, row.result);
    EXPECT_STREQ(profile.GetPlayerInfoRecordAtLoad()->name, row.name);
  }
}

TEST(PlayerInfoRecordTest, EnergyAndCurrencyCounters) {
  PlayerInfoData r;
  r.blaster_energy = 9990;
  // 9990 + 50 is capped at 10000, yet the earned counter takes the full 50 and not the 10 that
  // fitted.
  EXPECT_EQ(r.AddBlasterEnergy(50), 10000u);
  EXPECT_EQ(r.blaster_energy, 10000u);
  EXPECT_EQ(r.earned_blaster_energy, 50);

  r.blaster_energy = 40;
  r.earned_blaster_energy = 0;
  // 100 is more than the 40 held, so the balance stays untouched, but the earned counter still
  // goes down by the whole 100.
  r.SpendBlasterEnergy(100);
  EXPECT_EQ(r.blaster_energy, 40u);
  EXPECT_EQ(r.earned_blaster_energy, -100);
  r.SpendBlasterEnergy(15);
  EXPECT_EQ(r.blaster_energy, 25u);
  // Setting caps 12000 at 10000 and clears the earned counter, which stood at -115 after the two
  // spends.
  r.SetBlasterEnergy(12000);
  EXPECT_EQ(r.blaster_energy, 10000u);
  EXPECT_EQ(r.earned_blaster_energy, 0);

  r.live_energy = 20;
  // Unlike blaster energy, overspending live energy empties the balance: 20 - 30 ends at 0, with
  // -30 earned.
  EXPECT_EQ(r.SpendLiveEnergy(30), 0);
  EXPECT_EQ(r.earned_live_energy, -30);
  // Starts the balance afresh at 7, so adding 4 gives 11. The energy type 3 goes into the history.
  r.StartLiveEnergy(7);
  r.AddLiveEnergy(3, 4);
  EXPECT_EQ(r.live_energy, 11);
  EXPECT_EQ(r.GetLiveEnergyHistory(0)->energy_type, 3);
  EXPECT_EQ(r.GetLiveEnergyHistory(-1), nullptr);

  // The last argument says whether the amount also counts as a bonus: 30 + 5 makes a balance of
  // 35, but the bonus stays at 30.
  EXPECT_EQ(r.AddCurrency(kCurrencyBlocks, 30, true), 30u);
  EXPECT_EQ(r.AddCurrency(kCurrencyBlocks, 5, false), 35u);
  EXPECT_EQ(r.bonus_currency[kCurrencyBlocks], 30u);
  r.SpendCurrency(kCurrencyBlocks, 10);
  EXPECT_EQ(r.currency[kCurrencyBlocks], 25u);
  // Both indexes lie just outside the two currencies. SetCurrency returns nothing to check, so the
  // balances compared at the end show that no neighbour was overwritten.
  for (int32_t c : {-1, 2}) {
    EXPECT_EQ(r.AddCurrency(c, 5, true), 0u) << c;
    r.SetCurrency(c, 9);
  }
  // Setting a balance is not earning: the earned counter stays at 0.
  r.SetCurrency(kCurrencyPackets, 500);
  EXPECT_EQ(r.currency[kCurrencyPackets], 500u);
  EXPECT_EQ(r.earned_currency[kCurrencyPackets], 0u);
  EXPECT_EQ(r.currency[kCurrencyBlocks], 25u);
}

TEST(PlayerInfoRecordTest, BlasterEnergyReadsZeroInTournaments) {
  PlayerInfoData r;
  r.blaster_energy = 700;
  // The same field is read before and after the hook goes in; the getter hides the 700 and does
  // not clear it.
  EXPECT_EQ(r.GetBlasterEnergy(), 700u);
  static GameRuleHooks hooks{};
  hooks.tournament_mode = [] { return true; };
  SetGameRuleHooks(&hooks);
  EXPECT_EQ(r.GetBlasterEnergy(), 0u);
  // No fixture cleans up after a plain TEST, and hooks left in place would make later tests read 0
  // energy.
  SetGameRuleHooks(nullptr);
}

TEST(PlayerInfoRecordTest, RankingsAddUpAndWriteInIdOrder) {
  PlayerInfoData r;
  // Id 9 comes first and again last: its values add up to 5 + 6 = 11, and it is still written
  // after id 3.
  r.AddRankingValue(9, 5);
  r.AddRankingValue(3, 7);
  r.AddRankingValue(9, 6);
  RequestDocument doc;
  ASSERT_TRUE(r.WriteRankings(doc.prop, doc.request));
  std::vector<std::pair<int32_t, int64_t>> written;
  // Each ranking is a node of its own with this name directly below the request, so the loop steps
  // through siblings.
  for (property_node node = property_search(nullptr, doc.request, "something"); node;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME)) {
    // Declared inside the loop so that a node without a value cannot show the one before it.
    int32_t id = 0;
    int64_t value = 0;
    ReadPropertyS32(nullptr, node, "ranking_id", &id);
    ReadPropertyS64(nullptr, node, "value", &value);
    written.push_back({id, value});
  }
  EXPECT_EQ(written, (std::vector<std::pair<int32_t, int64_t>>{{3, 7}, {9, 11}}));
}

TEST(PlayerInfoRequestTest, FestivalNodesOnlyWithEarnedEnergy) {
  // Any nonzero amount counts, a negative one from spending too. With 0 earned, the two history
  // entries are left out along with the festival node.
  struct {
    int32_t earned;
    int festivals;
    int histories;
  } rows[] = {{0, 0, 0}, {-4, 1, 2}};
  for (const auto &row : rows) {
    CPlayerInfoGameData profile;
    PlayerInfoData *r = profile.GetPlayerInfoRecord();
    r->appeal_id = 1001;
    r->earned_currency[kCurrencyBlocks] = 40;
    r->play_end = 1766000000000ull;
    r->used_block_booster = 1;
    r->fes_id = 6;
    r->AddLiveEnergy(1, 3);
    r->AddLiveEnergy(2, 5);
    // Set after the two AddLiveEnergy calls, so the row decides the amount whatever those calls
    // counted.
    r->earned_live_energy = row.earned;
    RequestDocument doc;
    ASSERT_TRUE(profile.WriteRequest(doc.prop, doc.request));
    uint16_t appeal = 0;
    uint32_t blocks = 0;
    uint64_t end = 0;
    int32_t used = 0;
    ReadPropertyU16(nullptr, doc.request, "appeal_id", &appeal);
    ReadPropertyU32(nullptr, doc.request, "earned_gamecoin_block", &blocks);
    ReadPropertyU64(nullptr, doc.request, "p_end", &end);
    // The booster sits one level down, in a child node of the request, so it is read by path.
    ReadPropertyS32(nullptr, doc.request, "ov_shop/used_block_booster", &used);
    EXPECT_EQ(appeal, 1001);
    EXPECT_EQ(blocks, 40u);
    EXPECT_EQ(end, 1766000000000ull);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(RequestDocument::Count(doc.request, "festival"), row.festivals) << row.earned;
    // Count looks directly below the request, so the history nodes are expected beside the
    // festival node and not inside it.
    EXPECT_EQ(RequestDocument::Count(doc.request, "history"), row.histories) << row.earned;
  }
}

}  // namespace
}  // namespace gamedata_test
