// Test values of the right types and nothing more: any fixed values serve,
// they only have to come back recognisably on the server's side.
#include "service/test-requests.h"

#include <cstdio>
#include <cstring>

#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "gamedata-player.h"
#include "gamedata-records.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-printed-cards.h"
#include "ovm-serv.h"

namespace {

constexpr int32_t kServiceTestCardId = 762, kServiceTestCardKind = 5;
constexpr float kServiceTestCardScale = 0.75f;

void FillServiceTestProfile(PlayerInfoData *profile) {
  profile->entered = 1;
  profile->appeal_id = 4012;
  profile->skill_level = 3;
  profile->skill_base_id = 2;
  profile->skill_name_id = 5;
  profile->earned_currency[kCurrencyPackets] = 120;
  profile->earned_currency[kCurrencyBlocks] = 4;
  profile->earned_blaster_energy = 55;
  profile->SetPlayStart(1766000000000ull);
  profile->SetPlayEnd(1766000600000ull);
  profile->used_packet_booster = 1;
  profile->used_block_booster = 2;
}

void FillServiceTestSettings(PlayerSettingData *settings) {
  settings->hispeed = 35;
  settings->lanespeed = 420;
  settings->gauge_option = 1;
  settings->ars_option = 2;
  settings->notes_option = 3;
  settings->early_late_disp = 1;
  settings->draw_adjust = -6;
  settings->eff_c_left = 2;
  settings->eff_c_right = 3;
  settings->last_music_id = 4;
  settings->last_music_type = 1;
  settings->sort_type = 2;
  settings->narrow_down = 1;
  settings->headphone = settings->headphone_saved = 7;
}

}  // namespace

bool StartServiceTestSave() {
  FillServiceTestProfile(GetPlayerInfoGameData()->GetPlayerInfoRecord());
  FillServiceTestSettings(GetPlayerSettingGameData()->GetPlayerSettingRecord());
  return OvmServ::StartSave();
}

bool StartServiceTestPrint() {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    RealGeneratorSlot *slot = GetRealGeneratorSlot(i);
    if (slot && slot->card) SetRealGeneratorSlotState(slot, kSlotPrinted);
  }
  // The face reads its options from a whole record of the card's kind: the
  // text goes into one as large as the largest, never handed on as a bare
  // literal that the face would read past.
  PrintOptions text{};
  std::memcpy(&text, "TEST", sizeof "TEST");
  return AddRealGeneratorCard(kServiceTestCardId, kServiceTestCardKind, 0, 0, &text, 0, 0, 0, kServiceTestCardScale);
}

PcbStateReport ServiceTestShopReport() {
  PcbStateReport report{};
  std::snprintf(report.rom_id, sizeof report.rom_id, "%s", GetRomIdText());
  std::snprintf(report.state_text, sizeof report.state_text, ":)");
  return report;
}

PlayEndRecord ServiceTestPlayEnd() {
  PlayEndRecord record{};
  record.play_id = 1;
  record.track_num = 3;
  record.s_coin = 1;
  record.today_cnt = 2;
  std::snprintf(record.etc, sizeof record.etc, "KzmConfigNo:%d", (int)GetConfigNo());
  return record;
}
