// The operator settings: fixed-size sub-records held by value, each stored
// as its own record (the field offsets are a file format), and the single
// virtual-coin price object that the settings attach to.
#ifndef GAMEDATA_CABINET_SETTING_H
#define GAMEDATA_CABINET_SETTING_H

#include <cstdint>

#include "gamedata-base.h"

enum { kSoftRegionJ = 0 };

struct CabinetMonitorSettings {
  int32_t brightness;
  int32_t contrast;
};

// operationMode is not stored; "game" holds the next two fields, "game2"
// the last.
struct CabinetGameSettings {
  int32_t operationMode;
  int32_t shopClose;
  int32_t shopCloseMinutes;
  int32_t continueLimit;
};

struct CabinetClockSettings {
  int32_t clockSet;
  int32_t offsetSeconds;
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
};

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
};

struct CabinetSoundSettings {
  int32_t attractVolume;  // 0..10
  int32_t soundVolume;    // 0..30
  int32_t wooferVolume;   // 0..30
};

// enabled and data are stored (6224 bytes); the two start times are not.
struct CabinetBookkeeping {
  int32_t enabled;
  uint8_t data[6220];
  int32_t operationStart;
  int32_t playStart;
};

struct CabinetNetSettings {
  char shopName[49];
  uint8_t padding[3];
  int32_t cabinetGroup;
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
  void Initialize() override {}
  void Finalize() override {}
  void Reset() override {}
  bool IsValid() override { return true; }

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
};

// The virtual-coin price: zero until the cabinet settings attach their
// schedule; the price stays within 0..100.
struct VirtualCoinPriceState {
  uint32_t lastUpdateTime;
  int32_t currentPrice;
  CabinetVirtualCoinSettings *settings;
};

VirtualCoinPriceState *GetVirtualCoinPriceState();

#endif
