// Coins counted by the I/O board become credits. The board's counter is
// 8 bits wide: a drop of half its range or more in one frame is a wrap,
// and the coins across it are credited; a smaller drop (a board reset) is
// followed down without credits.
#include "app-debug-trace.h"
#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-mirtintr.h"
#include "device-table.h"
#include "footer/footer-internal.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "tlsound-ctrl.h"
#include "ui-credit-footer.h"
#include "network-report-counters.h"
#include "wbq.h"

namespace {

constexpr int32_t kCoinCounterRange = 256;
constexpr int32_t kCoinCreditKind = 1;

void SendCoinsToPartner(int32_t coins) {
  MirtINTRDevice *partner = GetMirtINTRDevice();
  if (partner) partner->SendCoinSignal(coins);
}

void SendServiceCreditToPartner() {
  MirtINTRDevice *partner = GetMirtINTRDevice();
  if (partner) partner->SendCoinSignal2();
}

void PlayCoinSound() { TLSoundLib2017::CtrlSound::Get().PlayVoice(0, 0, false); }

const CreditFooterOutputs kBoardOutputs = {SendCoinsToPartner, SendServiceCreditToPartner,
                                           PlayCoinSound};
CreditFooterOutputs g_outputs = kBoardOutputs;
int32_t g_countedCoins = 0;

// The coins between what was counted and the board's counter c.
int32_t NewCoins(int32_t counted, int32_t c) {
  if (counted < c) return c - counted;
  if (counted - c >= kCoinCounterRange / 2) return kCoinCounterRange - counted + c;
  return 0;
}

void CountCoinsInBook(int32_t coins) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (settings) settings->GetBookkeeping()->CountCoins(coins, *settings->GetClockSettings());
}

void ThrowCoins(int32_t coins) {
  CountCoinsInBook(coins);
  wbq_credit_coin_throw(kCoinCreditKind, coins);
  g_outputs.send_coins(coins);
  g_outputs.play_coin_sound();
}

}  // namespace

void SetCreditFooterOutputs(const CreditFooterOutputs *outputs) {
  g_outputs = outputs ? *outputs : kBoardOutputs;
}

namespace ui_footer {

void ResetFooterState() {
  ResetCreditMode();
  ResetAgingBlink();
  g_countedCoins = 0;
}

void CountCoins() {
  CJRMADevice *board = GetJRMADevice();
  if (!board) return;
  int32_t c = board->GetCoinStock() % kCoinCounterRange;
  int32_t coins = NewCoins(g_countedCoins, c);
  if (coins > 0) {
    CrashLogPrintf("CCreditInfoDisplayProcess coin_throw %d %d", (int)g_countedCoins, (int)c);
    DebugTrace("CCreditInfoDisplayProcess coin_throw %d %d", (int)g_countedCoins, (int)c);
    ThrowCoins(coins);
  }
  g_countedCoins = c;
}

void CountServiceCredit() {
  int32_t mode = GetCreditOption();
  if (mode < kCreditModeCredits || mode > kCreditModePartner) return;
  if (!IsButtonPressed(kInputService)) return;
  CrashLogPrintf("CCreditInfoDisplayProcess credit_service");
  DebugTrace("CCreditInfoDisplayProcess credit_service");
  wbq_credit_service();
  g_outputs.play_coin_sound();
  g_outputs.send_service_credit();
  RaiseReportCreditService();
}

}  // namespace ui_footer
