// The player queries over the profile and the parameter lists. A query
// without the profile object answers as for a player without a card.
#include <algorithm>
#include <cstring>

#include "app-debug-config.h"
#include "gamedata-cabinet-hooks.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"

namespace {

constexpr int32_t kRecorderInput = 11;
constexpr uint32_t kDebugAllowance = 500;
constexpr int32_t kRecentMusicCount = 100;
constexpr int32_t kJackpotCampaign = 7;

PlayerInfoData *profile() {
  CPlayerInfoGameData *object = GetPlayerInfoGameData();
  return object ? object->GetPlayerInfoRecord() : nullptr;
}

PlayerParamData *main_params() {
  CPlayerParamGameData *params = GetPlayerParamGameData();
  return params ? params->GetList(2, 1) : nullptr;
}

uint32_t add_currency(int32_t c, int32_t amount, bool boost) {
  PlayerInfoData *p = profile();
  return p ? p->AddCurrency(c, amount < 0 ? 0u : (uint32_t)amount, boost) : 0;
}

void set_currency(int32_t c, uint32_t value) {
  CPlayerInfoGameData *object = GetPlayerInfoGameData();
  if (!object) return;
  object->GetPlayerInfoRecord()->SetCurrency(c, value);
  object->GetPlayerInfoRecordAtLoad()->SetCurrency(c, value);
}

bool holds_goods(const PlayerInfoData *p, int32_t goods_id) {
  return std::find(p->factory_goods.begin(), p->factory_goods.end(), goods_id) != p->factory_goods.end();
}

const PlayerInfoData *entered() { return IsPlayerEntered() ? profile() : nullptr; }

}  // namespace

const char *GetPlayerName() {
  const PlayerInfoData *p = profile();
  return p && p->name[0] ? p->name : "GUEST";
}

const char *GetNoCardCode() { return "NOCARD"; }

const char *GetPlayerCode() {
  static char code[17];
  const PlayerInfoData *p = entered();
  std::strncpy(code, p ? p->code : GetNoCardCode(), sizeof code - 1);
  code[sizeof code - 1] = '\0';
  return code;
}

uint32_t GetPlayerPackets() { return profile() ? profile()->currency[kCurrencyPackets] : 0; }
uint32_t GetPlayerBlocks() { return profile() ? profile()->currency[kCurrencyBlocks] : 0; }
uint32_t GetPlayerBlasterEnergy() { return profile() ? profile()->GetBlasterEnergy() : 0; }
uint32_t GetBoostablePackets() { return profile() ? profile()->bonus_currency[kCurrencyPackets] : 0; }
uint32_t GetBoostableBlocks() { return profile() ? profile()->bonus_currency[kCurrencyBlocks] : 0; }

uint32_t AddPlayerPackets(int32_t amount, bool boost) { return add_currency(kCurrencyPackets, amount, boost); }
uint32_t AddPlayerBlocks(int32_t amount, bool boost) { return add_currency(kCurrencyBlocks, amount, boost); }
void SetPlayerPackets(uint32_t value) { set_currency(kCurrencyPackets, value); }
void SetPlayerBlocks(uint32_t value) { set_currency(kCurrencyBlocks, value); }

void ConsumePacketBooster() {
  if (PlayerInfoData *p = profile()) {
    --p->packet_booster;
    ++p->used_packet_booster;
  }
}

void ConsumeBlockBooster() {
  if (PlayerInfoData *p = profile()) {
    --p->block_booster;
    ++p->used_block_booster;
  }
}

bool GrantDebugCurrency() {
  if (!IsDebugFlag(~0u) || !CabinetDevices()->is_button_held(kRecorderInput)) return false;
  AddPlayerBlocks(kDebugAllowance, false);
  AddPlayerPackets(kDebugAllowance, false);
  return true;
}

int32_t IncrementSlotCounter(int32_t slot, int32_t id) {
  PlayerParamData *list = main_params();
  if (!list || slot < 0 || slot > 7) return 0;
  int32_t id_index = 6 + 2 * slot, count_index = 7 + 2 * slot;
  if (list->GetValue(id_index) == id) {
    list->AddToValue(count_index, 1);
  } else {
    list->SetValue(id_index, id);
    list->SetValue(count_index, 1);
  }
  return list->GetValue(count_index);
}

void AddRecentMusic(int32_t music_id) {
  if (CPlayerParamGameData *params = GetPlayerParamGameData())
    params->GetList(8, 1)->MoveToFront(music_id, kRecentMusicCount);
}

bool IsRecentMusic(int32_t music_id) {
  CPlayerParamGameData *params = GetPlayerParamGameData();
  return params && params->GetList(8, 1)->Contains(music_id);
}

bool HasNewFactoryStock() {
  const PlayerInfoData *p = entered();
  const CCommonGameData *common = GetCommonGameData();
  if (!p || !common) return false;
  for (int32_t i = 0; i < common->GetFactoryStockCount(); ++i) {
    const FactoryStock *stock = common->GetFactoryStock(i);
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
    if (goods->stock_num > 0 && !holds_goods(p, goods->goods_id)) return true;
  }
  return false;
}

bool IsCampaignJackpotOpen() {
  const PlayerInfoData *p = entered();
  if (!p) return false;
  return std::find(p->jackpot_campaigns.begin(), p->jackpot_campaigns.end(), kJackpotCampaign) ==
         p->jackpot_campaigns.end();
}
