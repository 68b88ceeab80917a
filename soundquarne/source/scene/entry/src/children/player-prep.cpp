// The loaded player made ready: the profile's card fields, the name the
// partner board gave a player the game server knows no name of, the first
// play's defaults, the daily and weekly parameter resets, the skill title
// and the generated musics' count, then the summary of the player-data
// screen.
#include <cstring>
#include <string>

#include "children/entry-player-prep.h"
#include "device-input.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-infection-counters.h"
#include "gamedata-manager.h"
#include "gamedata-partner-player.h"
#include "gamedata-player-items.h"
#include "gamedata-player-params.h"
#include "gamedata-records.h"
#include "gamehelper-appeal.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "tl2d-guide-text.h"

namespace {

constexpr int32_t kFirstPlayBlocks = 5000, kFirstMusicId = 4, kFirstAppealCard = 4001, kFirstCrew = 95;
constexpr int32_t kMainParamType = 2, kMainParamId = 1, kDailyType = 4, kDailyIds[] = {2, 6}, kWeeklyId = 3;
constexpr int32_t kGeneratedCountParam = 77, kDefaultParam51 = 5;
constexpr int32_t kCountedDifficulties[] = {0, 1, 2, 4};
constexpr int32_t kSkillTitles = 10;
constexpr int32_t kBothPlayCounts = 2;

PlayerParamData *ParamList(int32_t type, int32_t id) { return GetPlayerParamGameData()->GetList(type, id); }

void SetFirstPlayDefaults(PlayerInfoData *profile) {
  AddPlayerBlocks(kFirstPlayBlocks, false);
  SetLastMusicId(kFirstMusicId);
  profile->appeal_id = kFirstAppealCard;
  PlayerSettingData *settings = GetPlayerSettingRecord();
  settings->eff_c_left = 0;
  settings->eff_c_right = 1;
  settings->ars_option = 1;
  settings->sort_type = 0;
  settings->narrow_down = 0;
  PlayerParamData *main = ParamList(kMainParamType, kMainParamId);
  main->SetValue(0, 0);
  main->SetValue(47, 0);
  SetPlayerCrewId(IsCrewValuePositive(kFirstCrew) ? kFirstCrew : 0);
}

bool IsShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The partner's name as the profile keeps names: Shift-JIS, cut at a whole
// character to the record's eight bytes. Without it the player's saves
// and screens would call a logged-in player a guest.
void TakePartnerName(PlayerInfoData *profile) {
  const CPlayerMirtInfo *partner = GetPlayerMirtInfo();
  if (partner == nullptr) return;
  std::string name;
  GraphicUtility::MakeCodePageText(name, GraphicUtility::kLanguageJapanese, partner->GetName());
  size_t kept = 0;
  for (size_t at = 0; at < name.size();) {
    const size_t width = IsShiftJisLeadByte(static_cast<unsigned char>(name[at])) ? 2 : 1;
    if (at + width > name.size() || at + width > sizeof profile->name - 1) break;
    at += width;
    kept = at;
  }
  std::memset(profile->name, 0, sizeof profile->name);
  std::memcpy(profile->name, name.data(), kept);
}

}  // namespace

bool IsNewPlayerStatus(int32_t status) { return status == 1 || status == 2; }

int32_t CountGeneratedMusicPlays() {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  int32_t count = 0;
  for (int32_t music : kGeneratedMusicIds)
    for (int32_t difficulty : kCountedDifficulties) {
      const MusicRecordData *record = records ? records->GetRecord(music, difficulty) : nullptr;
      if (record != nullptr && record->GetMusicId() == music) count += record->GetPlayCount(kBothPlayCounts);
    }
  return count;
}

void PrepareLoadedPlayer(const CCardEntryWork &work) {
  PlayerInfoData *profile = GetPlayerInfoRecord();
  std::memset(profile->card_id, 0, sizeof profile->card_id);
  std::strncpy(profile->card_id, GetCardCode(), sizeof profile->card_id - 1);
  profile->entered = work.playerIdentified ? 1 : 0;
  // A new player's name comes from the name entry, which offers the
  // profile's name first.
  if (work.playerIdentified && profile->name[0] == '\0' && !IsNewPlayerStatus(profile->result))
    TakePartnerName(profile);
  if (IsFirstPlay()) SetFirstPlayDefaults(profile);
  if (IsFirstPlayToday())
    for (int32_t id : kDailyIds) ParamList(kDailyType, id)->ClearAll();
  if (IsFirstPlayThisWeek()) ParamList(kDailyType, kWeeklyId)->ClearAll();
  const int32_t skill = GetPlayerSkillLevel();
  if (profile->skill_name_id == 0 && skill >= 1 && skill <= kSkillTitles) profile->skill_name_id = skill;
  if (GetPlayerParamType5(kGeneratedCountParam) == 0)
    SetPlayerParamType5(kGeneratedCountParam, CountGeneratedMusicPlays());
  PlayerParamData *main = ParamList(kMainParamType, kMainParamId);
  if (main->GetValue(51) == 0) main->SetValue(51, kDefaultParam51);
}

CardEntryComponent::PlayerDataSummary SummarizeLoadedPlayer() {
  const PlayerInfoData *profile = GetPlayerInfoRecord();
  CardEntryComponent::PlayerDataSummary summary = {};
  summary.liveEnergy = profile->live_energy;
  summary.blocks = static_cast<int32_t>(profile->currency[1]);
  summary.appealCardId =
      static_cast<int16_t>(HasAppealCardInfo(profile->appeal_id) ? profile->appeal_id : kFirstAppealCard);
  summary.spareValue = -1;
  summary.rating = static_cast<int32_t>(profile->zemtra_total);
  summary.name = profile->name;
  CCabinetSettingGameData *cabinet = GetCabinetSettingGameData();
  summary.shopName = cabinet != nullptr ? cabinet->GetNetSettings()->GetShopName() : "";
  summary.ratingStars = profile->zemtra_step;
  summary.ratingEmblem = profile->zemtra_class;
  return summary;
}

bool HasPlayerDataToShow() {
  const CPlayerItemGameData *items = GetPlayerItemGameData();
  return (items != nullptr && items->GetPresentCount() > 0) || HasInfectionCounters() || HasPacketBlockCounters();
}
