// The operator menu's side of the settings: saving an edited working copy
// (which re-arms the shop-closing watch where the closing depends on it),
// the comparisons behind "NO MODIFICATION", the records' menu texts, the
// tax screen's hidden revision row and field access to the virtual-coin
// patterns and day map.
#ifndef GAMEDATA_SETTING_MENU_H
#define GAMEDATA_SETTING_MENU_H

#include <cstdint>

#include "gamedata-cabinet-setting.h"

// --- the shop-closing watch ----------------------------------------------

// The watch lives with the overlays, above this library; the shell installs
// its operations. Without them nothing is re-armed.
struct ShopClosingWatchOps {
  // now: local seconds on the cabinet clock; time of day: seconds after
  // midnight.
  void (*set_closing_time)(int32_t now, int32_t time_of_day);
  void (*set_enabled)(bool enabled);
  void (*update)();
};

// Keeps the table (which must outlive its use); null removes it.
void SetShopClosingWatchOps(const ShopClosingWatchOps *ops);
// The watch from the shop close settings on the cabinet clock: closing
// time, the switch (on when it is 1), then one update.
void RearmShopClosingWatch(const CabinetGameSettings &game, const CabinetClockSettings &clock);

// The pending settings-update request's bits (2 coin options, 4 virtual
// coin) of the operator settings; the stored -1 and no settings read 0.
int32_t GetSettingsUpdateRequest();

// --- record texts and comparisons -----------------------------------------

// "%02d:%02d" of the minutes after midnight; buffer of at least 6 bytes.
void ShopCloseTimeText(int32_t minutes, char *buffer, uint32_t size);
// "NOT USE" for mode 0, "108/105" for 1, "" otherwise.
const char *TaxModeText(int32_t mode);
// The factory's mode for the revision: 108/105 above revision 1, else NOT USE.
bool IsRecommendedTaxMode(const CTaxRateSettings &tax);
// The revision after this one: 0, 1, 2, 3, 0 ...
int32_t NextTaxRevision(int32_t revision);
bool SaveTaxSettings(const CTaxRateSettings &tax);

// The tax screen's hidden row while the operator holds the button: shown
// from 300 frames held; from 600 frames on, every 120th frame moves the
// revision on and stores the record. True while the row is shown.
bool StepHeldTaxRevision(CTaxRateSettings *tax, int32_t held_frames);

bool EcoSettingsDiffer(const CabinetEcoSettings &a, const CabinetEcoSettings &b);
bool SaveEcoSettings(const CabinetEcoSettings &eco);
bool SaveSoundSettings(const CabinetSoundSettings &sound);
bool SaveClockRecord(const CabinetClockSettings &clock);

// --- virtual coin fields ----------------------------------------------------

enum {
  kVcoinRate,
  kVcoinReference,
  kVcoinPremiumStart,
  kVcoinServiceValue,
  kVcoinServiceLimit,
  kVcoinServiceStart,
  kVcoinServiceEnd,
  kVcoinCardPrint,
  kVcoinFieldCount
};

constexpr int32_t kVcoinPatternCount = 3;
constexpr int32_t kVcoinDayCount = 8;  // Sunday .. Saturday, holiday
enum { kVcoinTimeHours = 0, kVcoinTimeMinutes = 1 };

// A field of a pattern (0..2); the field's default for a pattern or field
// out of range.
int32_t GetVcoinField(const CabinetVirtualCoinSettings &vcoin, int32_t pattern, int32_t field);
// Clamped into the field's range; out of range pattern or field: nothing.
void SetVcoinField(CabinetVirtualCoinSettings *vcoin, int32_t pattern, int32_t field,
                   int32_t value);
// One menu step (kStepPrevious, kStepNext) with the field's wrap rule;
// the service times step by the hour within the day.
void StepVcoinField(CabinetVirtualCoinSettings *vcoin, int32_t pattern, int32_t field,
                    int32_t direction);
// A service time (kVcoinServiceStart or End) by the hour within the day or
// by 15 minutes within the hour.
void StepVcoinServiceTime(CabinetVirtualCoinSettings *vcoin, int32_t pattern, int32_t field,
                          int32_t unit, int32_t direction);
// The day map's pattern for a day (0..7); 0 for a day out of range.
int32_t GetVcoinDayEntry(const CabinetVirtualCoinSettings &vcoin, int32_t day);
void SetVcoinDayEntry(CabinetVirtualCoinSettings *vcoin, int32_t day, int32_t pattern);
void StepVcoinDayEntry(CabinetVirtualCoinSettings *vcoin, int32_t day, int32_t direction);
// Whether the day of a time is in the online client's holiday list.
bool IsVirtualCoinHoliday(uint32_t seconds);

// The currency unit the e-money menus print after an amount: none here.
extern const char kVcoinUnitText[];
// The menu text of a field: "%d%%", the reference names, "OFF"/"ON",
// "%d%s", "%d PLAY FOR EACH DAY", "%02d:%02d", "%d %s".
void VcoinFieldText(const CabinetVirtualCoinSettings &vcoin, int32_t pattern, int32_t field,
                    char *buffer, uint32_t size);
// A price of the menu's list: "OFF" for -1 (premium start off), "FREE" for
// 0, else the number.
void VcoinPriceText(int32_t price, char *buffer, uint32_t size);

#endif
