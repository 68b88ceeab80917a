// The virtual-coin menu's access to single fields: a pattern or day out of
// range reads the defaults and takes no writes, so a damaged index never
// reaches past the record. Stored values are read as they are; setting
// keeps a value within its field's range and stepping wraps inside it.
#include <algorithm>
#include <cstdio>

#include "gamedata-setting-menu.h"
#include "gamedata-setting-rules.h"

const char kVcoinUnitText[] = "";

namespace {

struct FieldRule {
  int32_t VirtualCoinScheduleEntry::*member;
  int32_t low, high;  // inclusive
};

const FieldRule kFieldRules[kVcoinFieldCount] = {
    {&VirtualCoinScheduleEntry::percentage, 20, 120},
    {&VirtualCoinScheduleEntry::mode, 0, 3},
    {&VirtualCoinScheduleEntry::enabled, 0, 1},
    {&VirtualCoinScheduleEntry::step, 10, 100},
    {&VirtualCoinScheduleEntry::playsPerDay, 1, 100},
    {&VirtualCoinScheduleEntry::startMinutes, 0, kMinutesPerDay - 1},
    {&VirtualCoinScheduleEntry::endMinutes, 0, kMinutesPerDay - 1},
    {&VirtualCoinScheduleEntry::ceiling, 100, 120},
};

const char *const kReferenceNames[] = {"LIMITED", "STANDARD", "ALWAYS", "EXPANDED"};

bool ValidPattern(int32_t pattern) { return pattern >= 0 && pattern < kVcoinPatternCount; }
bool ValidField(int32_t field) { return field >= 0 && field < kVcoinFieldCount; }
bool ValidDay(int32_t day) { return day >= 0 && day < kVcoinDayCount; }

const CabinetVirtualCoinSettings &Defaults() {
  static const CabinetVirtualCoinSettings defaults = [] {
    CabinetVirtualCoinSettings record{};
    InitCabinetVirtualCoinSettings(&record);
    return record;
  }();
  return defaults;
}

int32_t &Field(CabinetVirtualCoinSettings *vcoin, int32_t pattern, int32_t field) {
  return vcoin->entries[pattern].*kFieldRules[field].member;
}

int32_t WrapMinutes(int64_t minutes, int32_t span) {
  int64_t r = minutes % span;
  return (int32_t)(r < 0 ? r + span : r);
}

}  // namespace

int32_t GetVcoinField(const CabinetVirtualCoinSettings &vcoin, int32_t pattern, int32_t field) {
  if (!ValidField(field)) return 0;
  const VirtualCoinScheduleEntry &entry = ValidPattern(pattern) ? vcoin.entries[pattern]
                                                                : Defaults().entries[0];
  return entry.*kFieldRules[field].member;
}

void SetVcoinField(CabinetVirtualCoinSettings *vcoin, int32_t pattern, int32_t field,
                   int32_t value) {
  if (!vcoin || !ValidPattern(pattern) || !ValidField(field)) return;
  Field(vcoin, pattern, field) = std::clamp(value, kFieldRules[field].low, kFieldRules[field].high);
}

void StepVcoinField(CabinetVirtualCoinSettings *vcoin, int32_t pattern, int32_t field,
                    int32_t direction) {
  if (!vcoin || !ValidPattern(pattern) || !ValidField(field)) return;
  int32_t &value = Field(vcoin, pattern, field);
  const FieldRule &rule = kFieldRules[field];
  switch (field) {
    case kVcoinPremiumStart: value = value == 1 ? 0 : 1; break;
    case kVcoinServiceValue: value = StepByTens(value, direction); break;
    case kVcoinServiceStart:
    case kVcoinServiceEnd: StepVcoinServiceTime(vcoin, pattern, field, kVcoinTimeHours, direction); break;
    default: value = StepInRange(value, rule.low, rule.high - rule.low + 1, direction);
  }
}

void StepVcoinServiceTime(CabinetVirtualCoinSettings *vcoin, int32_t pattern, int32_t field,
                          int32_t unit, int32_t direction) {
  if (!vcoin || !ValidPattern(pattern) || (field != kVcoinServiceStart && field != kVcoinServiceEnd))
    return;
  int32_t &minutes = Field(vcoin, pattern, field);
  int32_t sign = direction == kStepNext ? 1 : -1;
  int32_t of_day = WrapMinutes(minutes, kMinutesPerDay);
  if (unit == kVcoinTimeHours)
    minutes = WrapMinutes((int64_t)of_day + 60 * sign, kMinutesPerDay);
  else
    minutes = of_day / 60 * 60 + WrapMinutes(of_day % 60 + 15 * sign, 60);
}

int32_t GetVcoinDayEntry(const CabinetVirtualCoinSettings &vcoin, int32_t day) {
  return ValidDay(day) ? vcoin.choices[day] : Defaults().choices[0];
}

void SetVcoinDayEntry(CabinetVirtualCoinSettings *vcoin, int32_t day, int32_t pattern) {
  if (vcoin && ValidDay(day)) vcoin->choices[day] = std::clamp(pattern, 0, kVcoinPatternCount - 1);
}

void StepVcoinDayEntry(CabinetVirtualCoinSettings *vcoin, int32_t day, int32_t direction) {
  if (vcoin && ValidDay(day))
    vcoin->choices[day] = StepInRange(vcoin->choices[day], 0, kVcoinPatternCount, direction);
}

void VcoinFieldText(const CabinetVirtualCoinSettings &vcoin, int32_t pattern, int32_t field,
                    char *buffer, uint32_t size) {
  if (!buffer || size == 0) return;
  int32_t value = GetVcoinField(vcoin, pattern, field);
  switch (field) {
    case kVcoinRate: std::snprintf(buffer, size, "%d%%", (int)value); break;
    case kVcoinReference:
      std::snprintf(buffer, size, "%s", value >= 0 && value <= 3 ? kReferenceNames[value] : "");
      break;
    case kVcoinPremiumStart: std::snprintf(buffer, size, "%s", value == 1 ? "ON" : "OFF"); break;
    case kVcoinServiceValue: std::snprintf(buffer, size, "%d%s", (int)value, kVcoinUnitText); break;
    case kVcoinServiceLimit: std::snprintf(buffer, size, "%d PLAY FOR EACH DAY", (int)value); break;
    case kVcoinServiceStart:
    case kVcoinServiceEnd: {
      int32_t of_day = WrapMinutes(value, kMinutesPerDay);
      std::snprintf(buffer, size, "%02d:%02d", (int)(of_day / 60), (int)(of_day % 60));
      break;
    }
    case kVcoinCardPrint: std::snprintf(buffer, size, "%d %s", (int)value, kVcoinUnitText); break;
    default: buffer[0] = '\0';
  }
}

void VcoinPriceText(int32_t price, char *buffer, uint32_t size) {
  if (!buffer || size == 0) return;
  if (price == -1)
    std::snprintf(buffer, size, "OFF");
  else if (price == 0)
    std::snprintf(buffer, size, "FREE");
  else
    std::snprintf(buffer, size, "%d", (int)price);
}
