// CVirtualCoinPlayerLogTestMenuScene (VIRTUAL COIN / PLAYER'S LOG): a
// player's e-money log, read with the player's card and PIN.
#include <cstring>

#include "device-card-unit.h"
#include "device-input.h"
#include "device-table.h"
#include "testmenu-menus.h"
#include "testmenu-ovcoin.h"
#include "vcoin/vcoin-secret-menu.h"
#include "wbq.h"

namespace {

constexpr int32_t kPinLength = 4;
constexpr int32_t kCardIdSize = 41;
const char *const kFooterPlayerExit[] = {"START BUTTON = EXIT", "SERVICE BUTTON = EXIT", nullptr};
const char kPlayerDone[] = "確認しました";

// The message of the request's end; null while it is busy.
const char *PlayerLogMessage(int32_t answer) {
  switch (answer) {
    case 1: return nullptr;
    case 0: return ShiftJisText(kPlayerDone);
    case -21:
    case -15:
    case -7:
    case -5:
    case -1: return ShiftJisText("TESSUMを利用できません");
    case -17: return ShiftJisText("TESSUMを利用できません\nただいまサーバーメンテナンス中です");
    case -6: return ShiftJisText("暗証番号が違います");
    default: return ShiftJisText("TESSUMの情報を取得できませんでした");
  }
}

class CVirtualCoinPlayerLogTestMenuScene : public CVcoinSecretMenuScene<CVirtualCoinPlayerLogTestMenuScene> {
 public:
  bool OnAttach(intptr_t data) override;

  void StateFuncReadCard();
  void StateFuncInputPin();
  void StateFuncQuery();
  void StateFuncQueryDone();
  void StateFuncShowLog();

 private:
  int32_t card_type_ = 1;
  char card_id_[kCardIdSize] = {};
  wbq_ovcoin_playerlog_record log_{};
};

}  // namespace

CProcess *CreateVirtualCoinPlayerLogTestMenuScene() { return new CVirtualCoinPlayerLogTestMenuScene; }

bool CVirtualCoinPlayerLogTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  return AttachSecret(&CVirtualCoinPlayerLogTestMenuScene::StateFuncReadCard, kPinLength, "PLAYER'S LOG",
                      kFooterPlayerExit);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncReadCard() {
  CCardUnitDevice *reader = GetCardUnitDevice();
  PrintVcoinCentred(kVcoinTextY, ShiftJisText("Orvane passを読み取り部分にあててください"));
  if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    if (reader) reader->ResetCardRead();
    Leave();
    return;
  }
  if (!reader) return;
  // The reader reads once it is enabled, which outside the card entry
  // nothing else does.
  if (holder_.GetStep() == 0) {
    if (!reader->IsEnabled() && !reader->EnableCardUnit()) return;
    reader->StartReadOnce();
    holder_.SetStep(1);
    return;
  }
  if (!GetCardReaderState()) return;
  int32_t kind = GetCardType();
  card_type_ = kind == 0 || kind == 2 ? kind : 1;
  std::strncpy(card_id_, GetCardId(), kCardIdSize - 1);
  if (reader) reader->ResetCardRead();
  holder_.SetNextState(&CVirtualCoinPlayerLogTestMenuScene::StateFuncInputPin);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncInputPin() {
  if (holder_.IsFirstFrame()) secret_.SetVisible(true);
  if (LeaveOnExecute()) return;
  if (secret_.IsFull()) holder_.SetNextState(&CVirtualCoinPlayerLogTestMenuScene::StateFuncQuery);
  PrintVcoinCentred(kVcoinTextY, ShiftJisText("暗証番号を入力してください"));
  DrawPasswordBoxes(148, secret_.GetLength(), secret_.GetMaxLength(), false);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncQuery() {
  if (holder_.IsFirstFrame()) wbq_ovcoin_playerlog(card_id_, card_type_, secret_.GetText());
  DrawBusyLine(holder_.GetFramesInState(), ShiftJisText("確認しています"));
  const char *message = PlayerLogMessage(wbq_ovcoin_playerlog_wait(&log_));
  if (!message) return;
  message_ = message;
  if (message == ShiftJisText(kPlayerDone))
    holder_.SetNextState(&CVirtualCoinPlayerLogTestMenuScene::StateFuncQueryDone);
  else
    ShowMessage(message);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncQueryDone() {
  PrintVcoinCentred(kVcoinTextY, message_);
  if (holder_.GetFramesInState() <= kVcoinMessageFrames) return;
  secret_.SetVisible(false);
  holder_.SetNextState(&CVirtualCoinPlayerLogTestMenuScene::StateFuncShowLog);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncShowLog() {
  if (LeaveOnExecute()) return;
  DrawPlayerLog(log_.bytes);
}
