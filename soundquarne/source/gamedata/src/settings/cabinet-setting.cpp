// The settings object's construction: zero-filled records, then the
// records that have an initialiser, in a fixed order (coin, virtual coin,
// tax, sound, bookkeeping, eco, printer). The others are plain values that
// loading and reset set.
#include <cstring>
#include <initializer_list>

#include "gamedata-cabinet-setting.h"
#include "gamedata-setting-rules.h"

namespace {

const VirtualCoinScheduleEntry kScheduleDefault = {100, 1, 0, 10, 10, 420, 660, 100};
const CabinetEcoPattern kEcoPatternDefault = {0, 1440, 0, 1440};

}  // namespace

// Assigns all members at once, so no setter clamps against a member that has no value yet. The one
// value that depends on the region is 0 for kSoftRegionJ and 1 elsewhere.
void InitCabinetCoinSettings(CabinetCoinSettings *coin, int32_t soft_region) {
  *coin = CabinetCoinSettings{0, 0, 0, 1, 3, 3, soft_region == kSoftRegionJ ? 0 : 1, 3, 0};
}

void InitCabinetVirtualCoinSettings(CabinetVirtualCoinSettings *vcoin) {
  for (VirtualCoinScheduleEntry &entry : vcoin->entries) entry = kScheduleDefault;
  for (int32_t &choice : vcoin->choices) choice = 0;
}

void InitCTaxRateSettings(CTaxRateSettings *tax) { *tax = CTaxRateSettings{0, 1}; }

void InitCabinetSoundSettings(CabinetSoundSettings *sound) {
  *sound = CabinetSoundSettings{10, 30, 30};
}

// The zero fill must come first, or it would wipe what Init() sets.
void InitCabinetBookkeeping(CabinetBookkeeping *book) {
  std::memset(book, 0, sizeof *book);
  book->book.Init();
}

void InitCabinetEcoSettings(CabinetEcoSettings *eco, int32_t soft_region) {
  for (CabinetEcoPattern &pattern : eco->patterns) pattern = kEcoPatternDefault;
  for (int32_t &day : eco->weekly) day = soft_region == kSoftRegionJ ? 0 : 2;
}

// Everything not named below starts at zero.
void InitCabinetPrinterSettings(CabinetPrinterSettings *printer) {
  std::memset(printer, 0, sizeof *printer);
  printer->showRemaining = 1;
  printer->purchaseLimitCode = 4;
}

// Reads startCredits as the bound, so set that before calling.
void RaiseCreditsToStart(CabinetCoinSettings *coin) {
  for (int32_t *item :
       {&coin->standardStartCredits, &coin->blasterStartCredits, &coin->paradiseStartCredits})
    *item = RaiseToLowestCredit(*item, coin->startCredits);
}

// Reads and writes no stored settings; Initialize() does that later. The region is kept because
// Reset() and Initialize() need it again for their defaults.
CCabinetSettingGameData::CCabinetSettingGameData(int32_t soft_region) : softRegion_(soft_region) {
  InitCabinetCoinSettings(&coin_, soft_region);
  InitCabinetVirtualCoinSettings(&vcoin_);
  InitCTaxRateSettings(&tax_);
  InitCabinetSoundSettings(&sound_);
  InitCabinetBookkeeping(&book_);
  InitCabinetEcoSettings(&eco_, soft_region);
  InitCabinetPrinterSettings(&printer_);
}

// One state shared by all callers, zeroed at the first call and alive until the program ends.
VirtualCoinPriceState *GetVirtualCoinPriceState() {
  static VirtualCoinPriceState state{};
  return &state;
}
