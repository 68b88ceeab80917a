// The closing time is fixed when the operator's settings are applied, so a
// passed closing keeps the shop closed until the settings are applied
// again (the next start or a save in the test menu), not until midnight.
#include "ui-shop-closing.h"

#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "kzm-std-number.h"
#include "ui-cabinet-clock.h"

namespace ShopClosingUtilitySpace {

namespace {

constexpr int32_t kSoonSeconds = 1800;
constexpr int32_t kNowSeconds = 600;

int32_t StageFor(bool enabled, int32_t left) {
  if (!enabled || left > kSoonSeconds) return kShopOpen;
  if (left > kNowSeconds) return kShopClosingSoon;
  if (left > 0) return kShopClosingNow;
  return kShopClosed;
}

}  // namespace

void CShopClosingWatch::SetClosingTime(int32_t now, int32_t time_of_day) {
  std_tm parts;
  std_gmtime(&parts, (uint32_t)now);
  int32_t into_day = parts.hour * 3600 + parts.min * 60 + parts.sec;
  int32_t ahead = time_of_day - into_day;
  if (ahead < 0) ahead += kSecondsPerCabinetDay;
  closing_time_ = now + ahead;
  Update();
}

void CShopClosingWatch::Update() {
  int32_t left = (int32_t)((uint32_t)closing_time_ - (uint32_t)GetCabinetTime());
  stage_ = StageFor(enabled_, left);
}

}  // namespace ShopClosingUtilitySpace

namespace {

void SetWatchClosingTime(int32_t now, int32_t time_of_day) {
  GetShopClosingWatch()->SetClosingTime(now, time_of_day);
}
void SetWatchEnabled(bool enabled) { GetShopClosingWatch()->SetEnabled(enabled); }

const ShopClosingWatchOps kWatchOps = {SetWatchClosingTime, SetWatchEnabled,
                                       UpdateShopClosingWatch};

}  // namespace

CShopClosingWatch *GetShopClosingWatch() {
  static CShopClosingWatch watch;
  return &watch;
}

void UpdateShopClosingWatch() { GetShopClosingWatch()->Update(); }

void StepShopClosingWatch() {
  CShopClosingWatch *watch = GetShopClosingWatch();
  if (watch->IsActive()) watch->Update();
}

void ConfigureShopClosingWatch() {
  SetShopClosingWatchOps(&kWatchOps);
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return;
  RearmShopClosingWatch(*settings->GetGameSettings(), *settings->GetClockSettings());
}

bool IsShopOpen() {
  int32_t stage = GetShopClosingWatch()->GetState();
  return stage != ShopClosingUtilitySpace::kShopClosingNow &&
         stage != ShopClosingUtilitySpace::kShopClosed;
}
