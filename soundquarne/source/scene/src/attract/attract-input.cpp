/*
 * Small helpers through which the attract scenes poll the cabinet's card unit, credit status and
 * sound settings. A scene restarts the card read and the credit watch when it starts, then asks
 * for a touched card or a changed credit while it runs. The functions keep nothing between calls;
 * the values a change is measured against sit in the CreditWatch the scene owns.
 */
#include "attract/attract-input.h"

#include "device-card-unit.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-boot-check.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "ui-network-info.h"
#include "ui-shop-closing.h"
#include "wbq.h"

bool IsAttractCardTouched() { return GetCardReaderState() && IsPartnerServerConnected() && IsShopOpen(); }

bool IsCardUnitRearmFrame(int32_t frame, int32_t state, bool holds_card) {
  constexpr int32_t kCardRearmPeriod = 60;
  // frame > 0 is needed because 0 % 60 is 0 too; the matches are 60, 120, 180 and so on.
  return frame > 0 && frame % kCardRearmPeriod == 0 && state == kCardStateIdle && !holds_card;
}

void RearmIdleCardUnit(int32_t frame) {
  CCardUnitDevice *unit = GetCardUnitDevice();
  if (unit != nullptr && IsCardUnitRearmFrame(frame, unit->GetState(), unit->IsCardRead())) unit->StartReadOnce();
}

void RestartCardReading() {
  CCardUnitDevice *unit = GetCardUnitDevice();
  if (unit == nullptr) return;
  unit->ResetCardRead();
  // The state is read after the reset, so what the reset leaves decides whether a read starts.
  if (unit->GetState() == kCardStateIdle) unit->StartReadOnce();
}

int32_t CreditShortfall() {
  int shortfall = 0;
  wbq_credit_confirm(1, 1, &shortfall);
  return shortfall;
}

bool ReadCreditStatus(int32_t values[2]) {
  wbq_credit_status status = {};
  if (wbq_credit_get_status(1, &status) != WBQ_OK) return false;
  values[0] = status.credits;
  values[1] = status.coins;
  return true;
}

void CreditWatch::Start() {
  read_ = read_status_(values_);
  // With kAgainstFirst a failed first read keeps the watch alive; the other rule gives up for the
  // scene.
  readable_ = read_ || rule_ == CreditWatchRule::kAgainstFirst;
}

bool CreditWatch::HasChanged() {
  if (!readable_) return false;
  int32_t now[2] = {};
  if (!read_status_(now)) {
    if (rule_ == CreditWatchRule::kAgainstLastUntilAFailedRead) readable_ = false;
    return false;
  }
  // Without kept values this read becomes the one to compare with and cannot count as a change.
  if (!read_) {
    values_[0] = now[0];
    values_[1] = now[1];
    read_ = true;
    return false;
  }
  bool changed = now[0] != values_[0] || now[1] != values_[1];
  // Credits read as 0, 1, 1: this rule reports a change once, kAgainstFirst reports it on both
  // later reads.
  if (rule_ == CreditWatchRule::kAgainstLastUntilAFailedRead) {
    values_[0] = now[0];
    values_[1] = now[1];
  }
  return changed;
}

void ApplyAttractSoundSettings() {
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData()) settings->GetSoundSettings()->Apply();
  SetAuxVolumeLevel(1);
}

void ShowAttractDataError() { ShowHddDataError(); }
