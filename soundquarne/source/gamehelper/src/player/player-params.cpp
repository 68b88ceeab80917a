// The player's parameter lists as the scenes address them: list (2, n) by
// index, the main parameters (2, 1) and their slots, the type-5 counters by
// one number, and the play date values kept in the main parameters.
#include <cstdio>

#include "gamehelper-player.h"
#include "kzm-std-number.h"
#include "kzm-std.h"
#include "kzm-time.h"
#include "player/player-access.h"

namespace {

constexpr int32_t kParamPlayTime = 3;
constexpr int32_t kParamDateNumber = 4;
constexpr int32_t kParamHighestDate = 5;
constexpr int32_t kParamFirstSlotPair = 6;
constexpr int32_t kParamDaily = 22;
constexpr int32_t kParamCrew = 24;
constexpr int32_t kParamFirstSlot = 25;
constexpr int32_t kSlotCounters = 8;
constexpr int32_t kMainParamSlots = 4;
constexpr int32_t kDayStartHours = 6;

// What RecordPlayDateParams found before it stored this play's values.
struct PreviousPlayDate {
  int32_t play_time;
  int32_t date_number;
  int32_t highest_date_number;
};
PreviousPlayDate g_previous;

PlayerParamData *type5_list(int32_t number) { return param_list(5, number / kParamValueCount); }

// The software's date number: the eight digits after the fixed fields of
// the soft id code; 0 when the code does not follow the pattern.
int32_t read_soft_date_number() {
  char code[32] = {};
  if (std_getenv("/env/profile/soft_id_code", code, (int32_t)sizeof code) <= 0) return 0;
  int32_t number = 0;
  return std::sscanf(code, "JRM:%*[JKA]:A:A:%*2d%8d", &number) == 1 ? number : 0;
}

// Year and day of the year of a play time with the day starting that many
// hours after midnight.
int32_t local_day(int32_t seconds, int32_t hours) {
  std_tm tm{};
  std_localtime(&tm, (uint32_t)(seconds - hours * 3600));
  return tm.year * 1000 + tm.yday;
}

}  // namespace

int32_t GetPlayerParam(int32_t list_id, int32_t index) {
  PlayerParamData *list = param_list(2, list_id);
  return list ? list->GetValue(index) : 0;
}

void SetPlayerParam(int32_t list_id, int32_t index, int32_t value) {
  if (PlayerParamData *list = param_list(2, list_id)) list->SetValue(index, value);
}

int32_t GetPlayerMainParam(int32_t index) { return GetPlayerParam(1, index); }
void SetPlayerMainParam(int32_t index, int32_t value) { SetPlayerParam(1, index, value); }
void SetPlayerMainParamFlag(int32_t index) { SetPlayerMainParam(index, 1); }

int32_t GetSubCrew(int32_t n) {
  return n >= 0 && n < kMainParamSlots ? GetPlayerMainParam(kParamFirstSlot + n) : 0;
}

void SetSubCrew(int32_t n, int32_t value) {
  if (n >= 0 && n < kMainParamSlots) SetPlayerMainParam(kParamFirstSlot + n, value);
}

int32_t IncrementSlotCounter(int32_t slot, int32_t id) {
  PlayerParamData *list = main_params();
  if (!list || slot < 0 || slot >= kSlotCounters) return 0;
  int32_t id_index = kParamFirstSlotPair + 2 * slot, count_index = id_index + 1;
  if (list->GetValue(id_index) == id) {
    list->AddToValue(count_index, 1);
  } else {
    list->SetValue(id_index, id);
    list->SetValue(count_index, 1);
  }
  return list->GetValue(count_index);
}

int32_t GetPlayerCrewId() { return GetPlayerMainParam(kParamCrew); }
void SetPlayerCrewId(int32_t id) { SetPlayerMainParam(kParamCrew, id); }

int32_t GetPlayerParamType5(int32_t number) {
  PlayerParamData *list = type5_list(number);
  return list ? list->GetValue(number % kParamValueCount) : 0;
}

void SetPlayerParamType5(int32_t number, int32_t value) {
  if (PlayerParamData *list = type5_list(number)) list->SetValue(number % kParamValueCount, value);
}

void AddPlayerParamType5(int32_t number, int32_t amount) {
  if (PlayerParamData *list = type5_list(number)) list->AddToValue(number % kParamValueCount, amount);
}

void IncrementPlayerParamType5(int32_t number) { AddPlayerParamType5(number, 1); }

void RecordPlayDateParams() {
  g_previous = {GetPlayerMainParam(kParamPlayTime), GetPlayerMainParam(kParamDateNumber),
                GetPlayerMainParam(kParamHighestDate)};
  int32_t date_number = read_soft_date_number();
  SetPlayerMainParam(kParamPlayTime, (int32_t)(uint32_t)(kzm_time_clock_get(1) / 1000));
  SetPlayerMainParam(kParamDateNumber, date_number);
  if (date_number > g_previous.highest_date_number) SetPlayerMainParam(kParamHighestDate, date_number);
  if (IsNewDaySinceLastPlay(kDayStartHours)) SetPlayerMainParam(kParamDaily, 0);
}

int32_t GetPreviousPlayTime() { return g_previous.play_time; }
int32_t GetPreviousDateNumber() { return g_previous.date_number; }
int32_t GetPreviousHighestDateNumber() { return g_previous.highest_date_number; }

bool IsNewDaySinceLastPlay(int32_t hours) {
  return local_day(GetPlayerMainParam(kParamPlayTime), hours) != local_day(g_previous.play_time, hours);
}
