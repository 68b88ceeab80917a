// The operator settings: fixed-size sub-records held by value, each stored
// as its own record (the field offsets are a file format), and the single
// virtual-coin price object that the settings attach to.
#ifndef GAMEDATA_CABINET_SETTING_H
#define GAMEDATA_CABINET_SETTING_H

#include <cstdint>

#include "gamedata-base.h"
#include "gamedata-book-record.h"

enum { kSoftRegionJ = 0 };

struct CabinetMonitorSettings {
  int32_t brightness;
  int32_t contrast;

  void SetDefaults() { *this = CabinetMonitorSettings{4, 1}; }
  // Hands both levels to the monitor.
  void Apply() const;
};

// operationMode is not stored; "game" holds the next two fields, "game2"
// the last.
struct CabinetGameSettings {
  int32_t operationMode;
  int32_t shopClose;
  int32_t shopCloseMinutes;
  int32_t continueLimit;

  void SetDefaults();
  // "game" then "game2"; each part that fails takes its defaults.
  void Load();
  // "game2" first, then "game"; true when both were written.
  bool Save() const;
  // Clamped into 0..1440, then taken modulo 1440.
  void SetShopCloseMinutes(int32_t minutes);
  // Five minutes down or up (kStepPrevious, kStepNext), around midnight.
  void StepShopCloseMinutes(int32_t direction);
  void StepContinueLimit(int32_t direction);
  // "ON" for -1, "OFF" for 0, else the number; buffer of at least 12 bytes.
  void ContinueLimitText(char *buffer, uint32_t size) const;
  // OFF to ON, anything else to OFF.
  void ToggleShopClose() { shopClose = shopClose == 1 ? 0 : 1; }
};

enum { kClockHours = 0, kClockMinutes = 1, kClockSeconds = 2 };

struct CabinetClockSettings {
  int32_t clockSet;
  int32_t offsetSeconds;

  // Offset 32400 in region J, 0 elsewhere; not set.
  void SetDefaults(int32_t soft_region);
  // The operator saved the clock: the low byte of the flag becomes 1.
  void MarkSet() { clockSet = (int32_t)(((uint32_t)clockSet & ~0xffu) | 1u); }
  bool IsSet() const { return (clockSet & 0xff) != 0; }
  // The platform clock's seconds plus the offset.
  int32_t GetLocalSeconds() const;
  // One hour, minute or second of the shown time up or down, leaving the
  // other fields of the time as they were; the offset stays within
  // -43200..43200.
  void StepTimeField(int32_t field, int32_t direction);
};

// Credit fields are indexes: credits = value + 1.
struct CabinetCoinSettings {
  int32_t freePlay;
  int32_t freeFirstPlay;
  int32_t coinSlot;  // 0..12
  int32_t startCredits;
  int32_t standardStartCredits;
  int32_t blasterStartCredits;
  int32_t cardPrintCredits;
  int32_t paradiseStartCredits;
  int32_t premiumOptionCredits;

  void SetDefaults(int32_t soft_region);
  void SetFreePlay(int32_t value);       // other than 0 or 1: 0
  void SetFreeFirstPlay(int32_t value);  // other than 0 or 1: 0
  // Clamped into 0..9; the standard, blaster and paradise starts follow.
  void SetStartCredits(int32_t value);
  void SetStandardStartCredits(int32_t value);  // start credits..9
  void SetBlasterStartCredits(int32_t value);   // start credits..9
  void SetParadiseStartCredits(int32_t value);  // start credits..9
  void SetCardPrintCredits(int32_t value, int32_t soft_region);  // minimum..9
  void SetPremiumOptionCredits(int32_t value) { premiumOptionCredits = value; }
  // Then the card print is raised to the slot's minimum.
  void SetCoinSlot(int32_t value, int32_t soft_region);
  // The menu's wrapping step of one row (kCoinRow...).
  void Step(int32_t row, int32_t direction, int32_t soft_region);
  bool Equals(const CabinetCoinSettings &other) const;
  // The service's options over the record, then "/dev/nvram/qn_coin.xml";
  // false (record untouched) when the credit service does not answer.
  bool LoadFromCreditService(int32_t soft_region);
};

enum {
  kCoinRowFreePlay,
  kCoinRowFreeFirstPlay,
  kCoinRowCoinSlot,
  kCoinRowStart,
  kCoinRowStandardStart,
  kCoinRowBlasterStart,
  kCoinRowCardPrint,
  kCoinRowParadiseStart,
  kCoinRowPremiumOption
};

constexpr int32_t kCoinSlotCount = 13;
constexpr int32_t kCreditIndexCount = 10;

// The lowest card print index for a region and coin slot.
int32_t GetCardPrintMinimum(int32_t soft_region, int32_t coin_slot);
// "1 CREDIT" .. "10 CREDITS"; an index outside 0..9 is clamped.
const char *CreditCountText(int32_t index);
// "1 COIN 1 CREDIT" ..; "" outside 0..12.
const char *CoinSlotText(int32_t slot);
// The credit service's code of a coin slot; 1 outside 0..12.
uint8_t CoinSlotCode(int32_t slot);
// "/dev/nvram/qn_coin.xml"'s free first play and card print through their
// setters; a missing file or value gives 0 and the region's card print.
void LoadCoinFile(CabinetCoinSettings *coin, int32_t soft_region);
// Writes "/dev/nvram/qn_coin.xml", then the credit service's options;
// WriteCreditOptions's answer.
bool SaveCoinSettings(const CabinetCoinSettings &coin);
// The options built from the default image; true when the service took them.
bool WriteCreditOptions(const CabinetCoinSettings &coin);

struct VirtualCoinScheduleEntry {
  int32_t percentage;  // 20..120
  int32_t mode;        // 0..3
  int32_t enabled;
  int32_t step;  // 10..100 in tens
  int32_t playsPerDay;
  int32_t startMinutes;
  int32_t endMinutes;
  int32_t ceiling;  // 100..120
};

// Eight choices: weekdays 0..6 and holidays, each an entry 0..2.
struct CabinetVirtualCoinSettings {
  VirtualCoinScheduleEntry entries[3];
  int32_t choices[8];
};

struct CTaxRateSettings {
  int32_t revision;
  int32_t mode;

  int32_t GetTaxMode() const { return mode; }
};

struct CabinetSoundSettings {
  int32_t attractVolume;  // 0..10
  int32_t soundVolume;    // 0..30
  int32_t wooferVolume;   // 0..30

  // The attract volume, its stored index clamped into 0..10 first.
  float AttractVolumeFloat() const;
  uint8_t AttractVolumeByte() const;
  void SetAttractVolume(int32_t index);  // clamped into 0..10
  // One step of the menu, stopping at 0 and 10.
  void StepAttractVolume(int32_t direction);
  void SetSoundVolume(int32_t volume);   // clamped into 0..30
  void SetWooferVolume(int32_t volume);  // clamped into 0..30
  // Hands the sound and woofer volumes to the amplifier.
  void Apply() const;
};

// enabled and book are stored (6224 bytes); the two start times are not.
// Every operation but CancelPlay does nothing while disabled. "now" is the
// local time of the clock settings given.
struct CabinetBookkeeping {
  int32_t enabled;
  BookRecord book;
  int32_t operationStart;
  int32_t playStart;

  static constexpr uint32_t kStoredBytes = 6224;

  bool IsEnabled() const { return (enabled & 0xff) != 0; }
  void SetEnabledFromMenu(int32_t on) { enabled = on; }
  void Clear();
  void ClearTimes() { operationStart = playStart = 0; }
  bool Load();
  // Accumulates, restarts the operation timer, then stores the record.
  bool Save(const CabinetClockSettings &clock);
  BookkeepingTotals GetTotals() const { return book.GetStats(); }
  // New coins into today's, the weekday's and the hour's rows.
  void CountCoins(int32_t coins, const CabinetClockSettings &clock);
  void StartOperationTimer(const CabinetClockSettings &clock);
  void AccumulateOperationTime(const CabinetClockSettings &clock);
  int32_t GetOperationSeconds(const CabinetClockSettings &clock) const;
  void BeginFirstPlay(const CabinetClockSettings &clock);
  void BeginPlayAfterGameEnd(const CabinetClockSettings &clock);
  void CountNewcomerPlay();
  void EndPlay(const CabinetClockSettings &clock);
  void AddDrawsFirst(int32_t n);
  void AddDrawsSecond(int32_t n);
  // Whatever the enabled flag: takes back the first play of a running play.
  void CancelPlay(const CabinetClockSettings &clock);
  // The test mode was entered: a running play is taken back and the
  // record stored (CancelPlay stores it).
  void OnTestModeEntry(const CabinetClockSettings &clock) { CancelPlay(clock); }
};

struct CabinetNetSettings {
  char shopName[49];
  uint8_t padding[3];
  int32_t cabinetGroup;

  // At most 48 bytes of text, cut before a double-byte character that
  // would not fit whole.
  void SetShopName(const char *name);
  const char *GetShopName() const { return shopName; }
  int32_t GetCabinetGroup() const { return cabinetGroup; }
  void SetCabinetGroup(int32_t group);  // clamped into 0..15
  // One step of the menu, wrapping 15 to 0 and 0 to 15.
  void StepCabinetGroup(int32_t direction);
  bool Save() const;
};

struct CabinetEcoPattern {
  int32_t part1Start, part1End, part2Start, part2End;
};

// Per weekday: 0 pattern "1", 1 pattern "2", 2 off.
struct CabinetEcoSettings {
  CabinetEcoPattern patterns[2];
  int32_t weekly[7];
};

struct CabinetPrinterSettings {
  int32_t usePrinter;
  int32_t showRemaining;
  int32_t purchaseLimitCode;  // 0..4, the limit is the code plus 1
  uint8_t reserved[12];

  // The menu's edits: the two switches toggle, the limit code steps with
  // wrap-around; a value set outside its field's range takes the field's
  // default (0, 1, 4).
  void ToggleUsePrinter() { usePrinter = usePrinter == 1 ? 0 : 1; }
  void ToggleShowRemaining() { showRemaining = showRemaining == 1 ? 0 : 1; }
  void StepPurchaseLimitCode(int32_t direction);
  void SetUsePrinter(int32_t value);
  void SetShowRemaining(int32_t value);
  void SetPurchaseLimitCode(int32_t value);
  // All 24 bytes alike.
  bool Equals(const CabinetPrinterSettings &other) const;
  // Both force the limit code to 4; saving applies first.
  bool Load();
  bool Save();
  // Sets the printer's use flag and asks it to refresh.
  void Apply() const;
};

struct CabinetIoCalibration {
  uint8_t block[16];
};

static_assert(sizeof(CabinetVirtualCoinSettings) == 128, "vcoin record");
static_assert(sizeof(CabinetEcoSettings) == 60, "eco record");
static_assert(sizeof(CabinetPrinterSettings) == 24, "printer record");
static_assert(sizeof(CabinetNetSettings) == 56, "net record");
static_assert(sizeof(CabinetBookkeeping) == 6232, "bookkeeping record");

// The defaults of the records that have an initialiser.
void InitCabinetCoinSettings(CabinetCoinSettings *coin, int32_t soft_region);
void InitCabinetVirtualCoinSettings(CabinetVirtualCoinSettings *vcoin);
void InitCTaxRateSettings(CTaxRateSettings *tax);
void InitCabinetSoundSettings(CabinetSoundSettings *sound);
void InitCabinetBookkeeping(CabinetBookkeeping *book);
void InitCabinetEcoSettings(CabinetEcoSettings *eco, int32_t soft_region);
void InitCabinetPrinterSettings(CabinetPrinterSettings *printer);

// After the start credits were set: the standard, blaster and paradise
// start credits are each capped at 10 and raised to at least the start
// credits.
void RaiseCreditsToStart(CabinetCoinSettings *coin);

class CCabinetSettingGameData : public CBaseGameData {
 public:
  // soft_region: the software region (0 is J), which some defaults follow.
  explicit CCabinetSettingGameData(int32_t soft_region);
  // The virtual-coin day stops following this object's records.
  ~CCabinetSettingGameData() override;
  // Loads every record (a record that does not load keeps its defaults),
  // starts the operation timer and writes the coin settings back when the
  // credit service answered.
  void Initialize() override;
  // Stores the bookkeeping.
  void Finalize() override;
  // Every record but the clock and the bookkeeping to its defaults.
  void Reset() override;
  bool IsValid() override { return true; }

  int32_t GetSoftRegion() const { return softRegion_; }
  // True when the local time lies in the power-saving schedule (region J).
  bool IsEcoModeTime() const;
  bool IsCardPrinterInUse() const { return false; }
  bool IsIoCalibrationValid() const { return true; }
  // -1 until the first read, 0 from then on.
  int32_t GetSettingsUpgradeFlags();
  // 0 game, 1 event, 2 tournament; never stored.
  void SetOperationMode(int32_t mode) { game_.operationMode = mode; }

  // The menu's edited copies: stored over the record (the operation mode
  // stays), then saved; the shop-closing watch is re-armed when the shop
  // close switch or time changed, and after every clock save. True when
  // the record was written.
  bool SaveGameSettings(const CabinetGameSettings &edited);
  bool SaveClockSettings(const CabinetClockSettings &edited);
  // The edited virtual-coin record over the member, then "vcoin" and the
  // e-money options as the day follows them; true when both were written.
  bool SaveVirtualCoinSettings(const CabinetVirtualCoinSettings &edited, uint32_t now);

  // Stores every record but coin and virtual coin with its defaults, and
  // leaves those two to ApplyPendingCoinFactorySettings.
  static void RestoreAllFactorySettings(int32_t soft_region);

  CabinetMonitorSettings *GetMonitorSettings() { return &monitor_; }
  CabinetGameSettings *GetGameSettings() { return &game_; }
  CabinetClockSettings *GetClockSettings() { return &clock_; }
  CabinetCoinSettings *GetCoinSettings() { return &coin_; }
  CabinetVirtualCoinSettings *GetVirtualCoinSettings() { return &vcoin_; }
  CTaxRateSettings *GetTaxSettings() { return &tax_; }
  CabinetSoundSettings *GetSoundSettings() { return &sound_; }
  CabinetBookkeeping *GetBookkeeping() { return &book_; }
  CabinetNetSettings *GetNetSettings() { return &net_; }
  CabinetEcoSettings *GetEcoSettings() { return &eco_; }
  CabinetPrinterSettings *GetPrinterSettings() { return &printer_; }
  CabinetIoCalibration *GetIoCalibration() { return &io_; }

 private:
  CabinetMonitorSettings monitor_{};
  CabinetGameSettings game_{};
  CabinetClockSettings clock_{};
  CabinetCoinSettings coin_{};
  CabinetVirtualCoinSettings vcoin_{};
  CTaxRateSettings tax_{};
  CabinetSoundSettings sound_{};
  CabinetBookkeeping book_{};
  CabinetNetSettings net_{};
  CabinetEcoSettings eco_{};
  CabinetPrinterSettings printer_{};
  CabinetIoCalibration io_{};
  int32_t softRegion_ = 0;
  int32_t upgradeFlags_ = -1;
};

// The stored records by name.
bool LoadMonitorSettings(CabinetMonitorSettings *monitor);
bool SaveMonitorSettings(const CabinetMonitorSettings &monitor);

// After a factory restore, at the main flow's start: the coin and virtual
// coin defaults stored, then the flag lowered. Nothing while it is down.
void ApplyPendingCoinFactorySettings(CCabinetSettingGameData *settings);
bool IsCoinFactorySettingsPending();

// Acts once per program run, on its first call: when the e-money service's
// status is not 2 and the tax revision is not 2, the revision becomes 2
// and the tax record is stored. A status query that fails changes
// nothing. True when it changed.
bool MigrateTaxMode(CTaxRateSettings *tax);
// Lets the next call act again (test support).
void ResetTaxModeMigration();

// Power saving at a local weekday (0 Sunday), hour and minute.
bool IsEcoModeTimeAt(const CabinetEcoSettings &eco, int32_t soft_region, int32_t weekday,
                     int32_t hour, int32_t minute);

// --- virtual coin (e-money) pricing --------------------------------------

constexpr int32_t kVirtualCoinItemCount = 15;
constexpr int32_t kDayMapHoliday = 7;

// The holiday list of the online client: a 16-bit year, a signed 16-bit
// count, then that many signed 16-bit day numbers (0 is January 1),
// ascending. The query answers the bytes written or a negative value; the
// shell installs it, and without it no day is a holiday.
typedef int32_t (*HolidayQuery)(void *buffer, int32_t size);
void SetHolidayQuery(HolidayQuery query);

// The "vcoin" record: 128 bytes as stored, or the earlier 116-byte layout
// (seven fields a pattern), converted with card print price 100. False
// (record untouched) for anything else.
bool LoadVirtualCoinSettings(CabinetVirtualCoinSettings *vcoin);
bool SaveVirtualCoinRecord(const CabinetVirtualCoinSettings &vcoin);
// The day-map entry (0..2) for a time: the business day starts at 05:00, a
// national holiday takes entry 7; an entry outside 0..2 gives pattern 0.
int32_t GetDayPatternIndex(const CabinetVirtualCoinSettings &vcoin, uint32_t seconds);
const VirtualCoinScheduleEntry &GetDayPattern(const CabinetVirtualCoinSettings &vcoin,
                                              uint32_t seconds);
// True when the day's pattern has its premium start on, starts remain and
// the time lies in its service window.
bool IsPremiumStartTime(const CabinetVirtualCoinSettings &vcoin, int32_t remaining,
                        uint32_t seconds);
// The final price of an item (0..14) under a pattern; *flagged (may be
// null) marks a price not taken from the basic rate.
int32_t GetBasicPrice(const VirtualCoinScheduleEntry &pattern, int32_t item,
                      const CabinetCoinSettings &coin, int32_t tax_mode, bool *flagged);
int32_t GetPremiumPrice(const VirtualCoinScheduleEntry &pattern, int32_t item,
                        const CabinetCoinSettings &coin, int32_t tax_mode, bool *flagged);
// Tax mode 0 keeps the price, 1 converts 105 to 108; then 10..1000. Another
// mode is a fault of the caller and stops the program.
int32_t CalculateTaxInPriceFromNormalPrice(int32_t price, int32_t tax_mode);
// Builds the day's e-money options over what the service holds and sends
// them; true when both service calls answered 0. premium_active (may be
// null) tells whether the premium start applied.
bool WriteOvcoinOptions(const CabinetVirtualCoinSettings &vcoin, const CabinetCoinSettings &coin,
                        int32_t tax_mode, int32_t remaining, uint32_t now, bool *premium_active);

// The premium starts left on this business day, and the settings it follows.
class VirtualCoinDay {
 public:
  // Follows the settings; remaining = the day's SERVICE LIMIT; then writes
  // the options.
  void Init(CabinetVirtualCoinSettings *vcoin, const CabinetCoinSettings *coin,
            const CTaxRateSettings *tax, uint32_t now);
  // Every frame: crossing 05:00 refills the day's starts.
  void Update(uint32_t now);
  // A play paid with e-money started: one premium start fewer when the
  // premium start applied at the last option write.
  void ConsumePremiumStart();
  int32_t GetRemaining() const { return remaining_; }
  void SetRemaining(int32_t remaining);  // clamped into 0..100
  // Saves "vcoin", then writes the options; true when both succeeded.
  bool Save(uint32_t now);
  // Stops following vcoin when it is the record followed.
  void Release(const CabinetVirtualCoinSettings *vcoin);
  bool IsFollowing(const CabinetVirtualCoinSettings *vcoin) const { return vcoin_ == vcoin; }

 private:
  CabinetVirtualCoinSettings *vcoin_ = nullptr;
  const CabinetCoinSettings *coin_ = nullptr;
  const CTaxRateSettings *tax_ = nullptr;
  uint32_t lastCheck_ = 0;
  int32_t remaining_ = 0;
  bool premiumAtLastWrite_ = false;
};

VirtualCoinDay *GetVirtualCoinDay();

// The coin slot's price factor as a fraction; 0/1 outside 0..12.
void CoinSlotFactor(int32_t slot, int32_t *numerator, int32_t *denominator);

// The virtual-coin price: zero until the cabinet settings attach their
// schedule; the price stays within 0..100.
struct VirtualCoinPriceState {
  uint32_t lastUpdateTime;
  int32_t currentPrice;
  CabinetVirtualCoinSettings *settings;
};

VirtualCoinPriceState *GetVirtualCoinPriceState();

#endif
