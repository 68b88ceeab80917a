// The operator menu's saves of edited records, the shop-closing watch they
// re-arm, and the small records' texts. The watch's closing follows the
// shop close switch and time on the cabinet clock, so a save of either the
// game or the clock settings arms it again.
#include <cstdio>
#include <cstring>

#include "gamedata-cabinet-blob.h"
#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "gamedata-setting-rules.h"

namespace {

// Main thread only, like every operation of the settings.
const ShopClosingWatchOps *g_watch;

constexpr int32_t kHiddenRowFrames = 300;
constexpr int32_t kRevisionCycleStart = 600;
constexpr int32_t kRevisionCycleFrames = 120;

}  // namespace

void SetShopClosingWatchOps(const ShopClosingWatchOps *ops) { g_watch = ops; }

void RearmShopClosingWatch(const CabinetGameSettings &game, const CabinetClockSettings &clock) {
  const ShopClosingWatchOps *watch = g_watch;
  if (!watch) return;
  if (watch->set_closing_time)
    watch->set_closing_time(clock.GetLocalSeconds(), game.shopCloseMinutes * 60);
  if (watch->set_enabled) watch->set_enabled(game.shopClose == 1);
  if (watch->update) watch->update();
}

int32_t GetSettingsUpdateRequest() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  int32_t flags = settings ? settings->GetSettingsUpgradeFlags() : 0;
  return flags < 0 ? 0 : flags;
}

bool CCabinetSettingGameData::SaveGameSettings(const CabinetGameSettings &edited) {
  bool closing_changed =
      edited.shopClose != game_.shopClose || edited.shopCloseMinutes != game_.shopCloseMinutes;
  int32_t mode = game_.operationMode;
  game_ = edited;
  game_.operationMode = mode;
  bool saved = game_.Save();
  if (closing_changed) RearmShopClosingWatch(game_, clock_);
  return saved;
}

bool CCabinetSettingGameData::SaveClockSettings(const CabinetClockSettings &edited) {
  clock_ = edited;
  bool saved = SaveClockRecord(clock_);
  RearmShopClosingWatch(game_, clock_);
  return saved;
}

bool CCabinetSettingGameData::SaveVirtualCoinSettings(const CabinetVirtualCoinSettings &edited,
                                                      uint32_t now) {
  vcoin_ = edited;
  VirtualCoinDay *day = GetVirtualCoinDay();
  // The day keeps its remaining premium starts; only a day that does not
  // follow these settings yet starts following them (and fills up).
  if (!day->IsFollowing(&vcoin_)) day->Init(&vcoin_, &coin_, &tax_, now);
  return day->Save(now);
}

void ShopCloseTimeText(int32_t minutes, char *buffer, uint32_t size) {
  std::snprintf(buffer, size, "%02d:%02d", (int)(minutes / 60), (int)(minutes % 60));
}

const char *TaxModeText(int32_t mode) {
  if (mode == 0) return "NOT USE";
  return mode == 1 ? "108/105" : "";
}

bool IsRecommendedTaxMode(const CTaxRateSettings &tax) {
  return tax.mode == (tax.revision > 1 ? 1 : 0);
}

int32_t NextTaxRevision(int32_t revision) { return StepInRange(revision, 0, 4, kStepNext); }

bool SaveTaxSettings(const CTaxRateSettings &tax) { return SaveCabinetBlob("tax", &tax, sizeof tax); }

bool StepHeldTaxRevision(CTaxRateSettings *tax, int32_t held_frames) {
  if (held_frames >= kRevisionCycleStart &&
      (held_frames - kRevisionCycleStart) % kRevisionCycleFrames == 0) {
    tax->revision = NextTaxRevision(tax->revision);
    SaveTaxSettings(*tax);
  }
  return held_frames >= kHiddenRowFrames;
}

bool EcoSettingsDiffer(const CabinetEcoSettings &a, const CabinetEcoSettings &b) {
  return std::memcmp(&a, &b, sizeof a) != 0;
}

bool SaveEcoSettings(const CabinetEcoSettings &eco) { return SaveCabinetBlob("eco", &eco, sizeof eco); }

bool SaveSoundSettings(const CabinetSoundSettings &sound) {
  return SaveCabinetBlob("sound", &sound, sizeof sound);
}

bool SaveClockRecord(const CabinetClockSettings &clock) {
  return SaveCabinetBlob("clock", &clock, sizeof clock);
}
