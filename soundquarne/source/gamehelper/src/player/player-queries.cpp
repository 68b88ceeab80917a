// The player queries over the profile and the parameter lists. A query
// without the profile object answers as for a player without a card.
#include <algorithm>
#include <cstring>

#include "app-debug-config.h"
#include "gamedata-cabinet-hooks.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "player/player-access.h"

namespace {

constexpr int32_t kRecorderInput = 11;
constexpr uint32_t kDebugAllowance = 500;
constexpr int32_t kJackpotCampaign = 7;

uint32_t add_currency(int32_t c, int32_t amount, bool boost) {
  PlayerInfoData *p = current_profile();
  // A negative amount becomes 0 before the cast, which would otherwise turn -1 into 4294967295.
  return p ? p->AddCurrency(c, amount < 0 ? 0u : (uint32_t)amount, boost) : 0;
}

// Writes the current and the loaded record alike, so a set value does not show up as a gain: right
// after setting blocks, GetBlocksGainedSinceLoad gives 0.
void set_currency(int32_t c, uint32_t value) {
  CPlayerInfoGameData *object = GetPlayerInfoGameData();
  if (!object) return;
  object->GetPlayerInfoRecord()->SetCurrency(c, value);
  object->GetPlayerInfoRecordAtLoad()->SetCurrency(c, value);
}

bool holds_goods(const PlayerInfoData *p, int32_t goods_id) {
  return std::find(p->factory_goods.begin(), p->factory_goods.end(), goods_id) != p->factory_goods.end();
}

// Stricter than current_profile: a profile that exists is still withheld until the player has
// entered.
const PlayerInfoData *entered() { return IsPlayerEntered() ? current_profile() : nullptr; }

}  // namespace

const char *GetPlayerName() {
  const PlayerInfoData *p = current_profile();
  // An empty name falls back to the guest name too, so the result is never an empty string.
  return p && p->name[0] ? p->name : "GUEST";
}

const char *GetNoCardCode() { return "NOCARD"; }

const char *GetPlayerCode() {
  // One buffer shared by all calls: the next call overwrites the text an earlier caller still
  // points to. It holds up to 16 characters.
  static char code[17];
  const PlayerInfoData *p = entered();
  std::strncpy(code, p ? p->code : GetNoCardCode(), sizeof code - 1);
  // strncpy writes no terminator when the source has 16 characters or more, so the last byte is
  // set here.
  code[sizeof code - 1] = '\0';
  return code;
}

uint32_t GetPlayerPackets() { return GetPlayerCurrency(kCurrencyPackets); }
uint32_t GetPlayerBlocks() { return GetPlayerCurrency(kCurrencyBlocks); }

uint32_t GetPlayerCurrency(int32_t index) {
  const PlayerInfoData *p = current_profile();
  // Only the two known currencies may index the array; other indexes answer 0.
  return p && (index == kCurrencyPackets || index == kCurrencyBlocks) ? p->currency[index] : 0;
}

uint32_t GetPlayerBlasterEnergy() {
  const PlayerInfoData *p = current_profile();
  return p ? p->GetBlasterEnergy() : 0;
}

uint32_t AddPlayerBlasterEnergy(int32_t amount) {
  PlayerInfoData *p = current_profile();
  if (!p) return 0;
  // Zero and negative amounts change nothing, and the current total is still returned. Spending
  // goes through SpendPlayerBlasterEnergy.
  if (amount > 0) p->blaster_energy += (uint32_t)amount;
  return p->blaster_energy;
}

uint32_t SpendPlayerBlasterEnergy(uint32_t amount) {
  PlayerInfoData *p = current_profile();
  if (!p) return 0;
  // Capped at what is held, since the unsigned value would wrap below zero: spending 50 from 30
  // leaves 0. The return value is the rest, not the amount spent.
  p->blaster_energy -= std::min(amount, p->blaster_energy);
  return p->blaster_energy;
}

int32_t GetBlasterEnergyBase(int32_t play_mode, int32_t start_kind, int32_t gauge_option) {
  // Play modes 4 and 5 earn nothing, whatever the gauge.
  if (IsVorsenMode() || !IsPlayerEntered() || play_mode == 4 || play_mode == 5) return 0;
  // Effective, permissive and excessive; the first start kind earns more.
  static const int32_t kBase[3][2] = {{0, 667}, {0, 334}, {667, 800}};
  if (gauge_option < 0 || gauge_option > 2) return 0;
  // Rows are gauge options, columns the start kind, with kind 1 in the second column. Option 2
  // gives 800 for kind 1 and 667 otherwise; option 0 gives 667 and 0.
  return kBase[gauge_option][start_kind == 1 ? 1 : 0];
}

uint32_t GetBoostablePackets() {
  const PlayerInfoData *p = current_profile();
  return p ? p->bonus_currency[kCurrencyPackets] : 0;
}

uint32_t GetBoostableBlocks() {
  const PlayerInfoData *p = current_profile();
  return p ? p->bonus_currency[kCurrencyBlocks] : 0;
}

uint32_t GetPacketBoosterBonus() { return GetBoostablePackets(); }
uint32_t GetBlockBoosterBonus() { return GetBoostableBlocks(); }

uint32_t AddPlayerPackets(int32_t amount, bool boost) { return add_currency(kCurrencyPackets, amount, boost); }
uint32_t AddPlayerBlocks(int32_t amount, bool boost) { return add_currency(kCurrencyBlocks, amount, boost); }
void SetPlayerPackets(uint32_t value) { set_currency(kCurrencyPackets, value); }
void SetPlayerBlocks(uint32_t value) { set_currency(kCurrencyBlocks, value); }

void ConsumePacketBooster() {
  if (PlayerInfoData *p = current_profile()) {
    --p->packet_booster;
    ++p->used_packet_booster;
  }
}

void ConsumeBlockBooster() {
  if (PlayerInfoData *p = current_profile()) {
    --p->block_booster;
    ++p->used_block_booster;
  }
}

bool GrantDebugCurrency() {
  // The flag is tested first, so the button is not read unless the debug flag is on.
  if (!IsDebugFlag(~0u) || !CabinetDevices()->is_button_held(kRecorderInput)) return false;
  AddPlayerBlocks(kDebugAllowance, false);
  AddPlayerPackets(kDebugAllowance, false);
  return true;
}

bool HasNewFactoryStock() {
  const PlayerInfoData *p = entered();
  const CCommonGameData *common = GetCommonGameData();
  if (!p || !common) return false;
  for (int32_t i = 0; i < common->GetFactoryStockCount(); ++i) {
    const FactoryStock *stock = common->GetFactoryStock(i);
    // New means status 0 and not among the player's goods; the first such entry settles the
    // answer.
    if (stock->status == 0 && !holds_goods(p, stock->goods_id)) return true;
  }
  return false;
}

bool HasNewFactoryGoods() {
  const PlayerInfoData *p = entered();
  const CCommonGameData *common = GetCommonGameData();
  if (!p || !common) return false;
  for (int32_t i = 0; i < common->GetFactoryGoodsCount(); ++i) {
    const FactoryGoods *goods = common->GetFactoryGoods(i);
    // Here the remaining stock number decides instead of a status, so sold-out goods are not
    // announced.
    if (goods->stock_num > 0 && !holds_goods(p, goods->goods_id)) return true;
  }
  return false;
}

bool IsCampaignJackpotOpen() {
  const PlayerInfoData *p = entered();
  if (!p) return false;
  // Open as long as campaign 7 is not in the player's list, so an empty list answers true. Without
  // an entered player the answer is false.
  return std::find(p->jackpot_campaigns.begin(), p->jackpot_campaigns.end(), kJackpotCampaign) ==
         p->jackpot_campaigns.end();
}
