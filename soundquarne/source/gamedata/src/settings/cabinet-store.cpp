// The operator settings' lifecycle: load at start (each record that does
// not load keeps its defaults, and nothing is written back for it), reset,
// the bookkeeping save at the end, and the factory restore with its
// deferred coin step.
//
// The coin settings are written back at start only when the credit service
// answered: a service that is down for a moment must not wipe the
// operator's coin settings with the defaults.
#include <cstring>

#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-last-boot.h"
#include "kzm-std-number.h"
#include "kzm-time.h"
#include "wbq.h"

namespace {

// Set by RestoreAllFactorySettings() and cleared by ApplyPendingCoinFactorySettings(). It is held
// in memory, so a restart in between loses the request.
bool g_coin_factory_pending;
bool g_tax_migration_done;

}  // namespace

// Passes its own vcoin_, so the short-lived object in RestoreAllFactorySettings() names its own
// settings here and not those of the live object.
CCabinetSettingGameData::~CCabinetSettingGameData() { GetVirtualCoinDay()->Release(&vcoin_); }

// Leaves clock_ and book_ alone, so a caller that wants those at their defaults sets them itself.
// Nothing is written to storage.
void CCabinetSettingGameData::Reset() {
  game_.SetDefaults();
  monitor_.SetDefaults();
  coin_.SetDefaults(softRegion_);
  InitCabinetVirtualCoinSettings(&vcoin_);
  InitCTaxRateSettings(&tax_);
  InitCabinetSoundSettings(&sound_);
  std::memset(&net_, 0, sizeof net_);
  InitCabinetEcoSettings(&eco_, softRegion_);
  InitCabinetPrinterSettings(&printer_);
  std::memset(&io_, 0, sizeof io_);
  IsValid();
}

// The order matters: the clock is loaded before the operation timer reads it, and coin and tax
// settings before the virtual coin day receives them. The last boot record is read first and
// written last.
void CCabinetSettingGameData::Initialize() {
  LoadLastBootRecord();
  Reset();
  if (!LoadMonitorSettings(&monitor_)) monitor_.SetDefaults();
  game_.Load();
  // Each start begins in operation mode 0, whatever was stored.
  game_.operationMode = 0;
  if (!LoadCabinetBlob("clock", &clock_, sizeof clock_)) clock_.SetDefaults(softRegion_);
  bool coin_loaded = coin_.LoadFromCreditService(softRegion_);
  if (!coin_loaded) coin_.SetDefaults(softRegion_);
  if (!LoadVirtualCoinSettings(&vcoin_)) InitCabinetVirtualCoinSettings(&vcoin_);
  if (!LoadCabinetBlob("tax", &tax_, sizeof tax_)) InitCTaxRateSettings(&tax_);
  if (!LoadCabinetBlob("sound", &sound_, sizeof sound_)) InitCabinetSoundSettings(&sound_);
  if (!LoadCabinetBlob("net", &net_, sizeof net_)) std::memset(&net_, 0, sizeof net_);
  // A stored name may fill the whole array; the forced terminator keeps string functions inside
  // it.
  net_.shopName[sizeof net_.shopName - 1] = '\0';
  if (!LoadCabinetBlob("eco", &eco_, sizeof eco_)) InitCabinetEcoSettings(&eco_, softRegion_);
  if (!printer_.Load()) InitCabinetPrinterSettings(&printer_);
  printer_.Apply();
  if (!LoadCabinetBlob("io", &io_, sizeof io_)) std::memset(&io_, 0, sizeof io_);
  if (!book_.Load()) book_.Clear();
  book_.StartOperationTimer(clock_);
  uint32_t now = (uint32_t)(kzm_time_clock_get(1) / 1000);
  GetVirtualCoinDay()->Init(&vcoin_, &coin_, &tax_, now);
  if (coin_loaded) SaveCoinSettings(coin_);
  GetVirtualCoinDay()->Save(now);
  IsValid();
  SaveLastBootRecord();
}

// The save also adds the operation time since the last one, which would otherwise be lost at the
// end.
void CCabinetSettingGameData::Finalize() { book_.Save(clock_); }

// If the local time cannot be worked out, the cabinet stays out of eco mode.
bool CCabinetSettingGameData::IsEcoModeTime() const {
  std_tm local{};
  uint32_t now = (uint32_t)(kzm_time_clock_get(1) / 1000);
  if (std_localtime(&local, now) < 0) return false;
  return IsEcoModeTimeAt(eco_, softRegion_, local.wday, local.hour, local.min);
}

// Reading clears the flags, so they are handed out once and a second call gets 0.
int32_t CCabinetSettingGameData::GetSettingsUpgradeFlags() {
  int32_t flags = upgradeFlags_;
  upgradeFlags_ = 0;
  return flags;
}

// Writes the defaults from a temporary object, so the settings in use keep their values in memory.
// Coin and virtual coin settings are not written here; the flag leaves them to
// ApplyPendingCoinFactorySettings().
void CCabinetSettingGameData::RestoreAllFactorySettings(int32_t soft_region) {
  CCabinetSettingGameData defaults(soft_region);
  defaults.Reset();
  // Reset() does not cover the clock and the bookkeeping, so both are set here before they are
  // saved.
  defaults.clock_.SetDefaults(soft_region);
  defaults.book_.Clear();
  g_coin_factory_pending = true;
  SaveMonitorSettings(defaults.monitor_);
  defaults.game_.Save();
  SaveCabinetBlob("clock", &defaults.clock_, sizeof defaults.clock_);
  SaveCabinetBlob("tax", &defaults.tax_, sizeof defaults.tax_);
  SaveCabinetBlob("sound", &defaults.sound_, sizeof defaults.sound_);
  SaveCabinetBlob("book", &defaults.book_, CabinetBookkeeping::kStoredBytes);
  SaveCabinetBlob("net", &defaults.net_, sizeof defaults.net_);
  SaveCabinetBlob("eco", &defaults.eco_, sizeof defaults.eco_);
  defaults.printer_.Save();
  SaveCabinetBlob("io", &defaults.io_, sizeof defaults.io_);
}

// True just when the revision was changed to 2 and handed to the save. The done flag is set before
// the checks, so a call that finds nothing to do, or gets no status, also uses up the one attempt
// until ResetTaxModeMigration().
bool MigrateTaxMode(CTaxRateSettings *tax) {
  if (g_tax_migration_done) return false;
  g_tax_migration_done = true;
  int status = 0;
  if (!tax || wbq_ovcoin_get_status(&status) != 0 || status == 2 || tax->revision == 2)
    return false;
  tax->revision = 2;
  SaveCabinetBlob("tax", tax, sizeof *tax);
  return true;
}

void ResetTaxModeMigration() { g_tax_migration_done = false; }

bool IsCoinFactorySettingsPending() { return g_coin_factory_pending; }

// With no settings object the request stays pending for a later call. The virtual coin day is set
// up again after both records are reset, so that it starts from the defaults, and the flag is
// cleared last.
void ApplyPendingCoinFactorySettings(CCabinetSettingGameData *settings) {
  if (!g_coin_factory_pending || !settings) return;
  settings->GetCoinSettings()->SetDefaults(settings->GetSoftRegion());
  SaveCoinSettings(*settings->GetCoinSettings());
  InitCabinetVirtualCoinSettings(settings->GetVirtualCoinSettings());
  GetVirtualCoinDay()->Init(settings->GetVirtualCoinSettings(), settings->GetCoinSettings(),
                            settings->GetTaxSettings(), (uint32_t)(kzm_time_clock_get(1) / 1000));
  GetVirtualCoinDay()->Save((uint32_t)(kzm_time_clock_get(1) / 1000));
  g_coin_factory_pending = false;
}
