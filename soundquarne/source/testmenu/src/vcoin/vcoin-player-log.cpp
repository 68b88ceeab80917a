// CVirtualCoinPlayerLogTestMenuScene (VIRTUAL COIN / PLAYER'S LOG): a
// player's e-money log, read with the player's card and PIN.
#include <cstring>

#include "app-state-func.h"
#include "device-card-unit.h"
#include "device-input.h"
#include "device-table.h"
#include "testmenu-menus.h"
#include "testmenu-ovcoin.h"
#include "testmenu-tables.h"
#include "testmenu-widgets.h"
#include "wbq.h"

namespace {

constexpr int32_t kPinLength = 4;
constexpr int32_t kCardIdSize = 41;
constexpr int32_t kPlayerMessageFrames = 179;
const char *const kFooterPlayerExit[] = {"START BUTTON = EXIT", "SERVICE BUTTON = EXIT", nullptr};
const char kPlayerDone[] = "確認しました";

void PrintPlayerText(const char *text) {
  PrintTextEx(kTestMenuCentreX, 100, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre, "%s", text);
}

// The message of the request's end; null while it is busy.
const char *PlayerLogMessage(int32_t answer) {
  switch (answer) {
    case 1: return nullptr;
    case 0: return kPlayerDone;
    case -21:
    case -15:
    case -7:
    case -5:
    case -1: return "TESSUMを利用できません";
    case -17: return "TESSUMを利用できません\nただいまサーバーメンテナンス中です";
    case -6: return "暗証番号が違います";
    default: return "TESSUMの情報を取得できませんでした";
  }
}

class CVirtualCoinPlayerLogTestMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  void StateFuncReadCard();
  void StateFuncInputPin();
  void StateFuncQuery();
  void StateFuncQueryDone();
  void StateFuncMessage();
  void StateFuncShowLog();

 private:
  bool LeaveOnExecute();

  CStateFuncHolder<CVirtualCoinPlayerLogTestMenuScene> holder_;
  CInputPassword pin_;
  int32_t card_type_ = 1;
  char card_id_[kCardIdSize] = {};
  const char *message_ = "";
  wbq_ovcoin_playerlog_record log_{};
};

}  // namespace

CProcess *CreateVirtualCoinPlayerLogTestMenuScene() { return new CVirtualCoinPlayerLogTestMenuScene; }

bool CVirtualCoinPlayerLogTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  holder_.Init(this, &CVirtualCoinPlayerLogTestMenuScene::StateFuncReadCard);
  if (!pin_.Setup(kPinLength)) return false;
  SetTitle("VIRTUAL COIN");
  SetSubtitle("PLAYER'S LOG");
  SetFooter(kFooterPlayerExit);
  if (CCardUnitDevice *reader = GetCardUnitDevice()) reader->StartReadOnce();
  return true;
}

void CVirtualCoinPlayerLogTestMenuScene::OnMove(bool returned, intptr_t data) {
  holder_.Step();
  pin_.Update();
  CBaseTestMenuScene::OnMove(returned, data);
}

void CVirtualCoinPlayerLogTestMenuScene::OnRender() {
  pin_.Draw();
  CBaseTestMenuScene::OnRender();
}

bool CVirtualCoinPlayerLogTestMenuScene::LeaveOnExecute() {
  if (!IsTestMenuKeyPressed(kTestKeysExecute)) return false;
  ReturnProcess(0);
  holder_.SetEnabled(false);
  return true;
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncReadCard() {
  CCardUnitDevice *reader = GetCardUnitDevice();
  PrintPlayerText("Orvane passを読み取り部分にあててください");
  if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    if (reader) reader->ResetCardRead();
    LeaveOnExecute();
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
  if (holder_.IsFirstFrame()) pin_.SetVisible(true);
  if (LeaveOnExecute()) return;
  if (pin_.IsFull()) holder_.SetNextState(&CVirtualCoinPlayerLogTestMenuScene::StateFuncQuery);
  PrintPlayerText("暗証番号を入力してください");
  DrawPasswordBoxes(148, pin_.GetLength(), pin_.GetMaxLength(), false);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncQuery() {
  if (holder_.IsFirstFrame()) wbq_ovcoin_playerlog(card_id_, card_type_, pin_.GetText());
  DrawBusyLine(holder_.GetFramesInState(), "確認しています");
  const char *message = PlayerLogMessage(wbq_ovcoin_playerlog_wait(&log_));
  if (!message) return;
  message_ = message;
  holder_.SetNextState(message == kPlayerDone ? &CVirtualCoinPlayerLogTestMenuScene::StateFuncQueryDone
                                              : &CVirtualCoinPlayerLogTestMenuScene::StateFuncMessage);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncQueryDone() {
  PrintPlayerText(message_);
  if (holder_.GetFramesInState() <= kPlayerMessageFrames) return;
  pin_.SetVisible(false);
  holder_.SetNextState(&CVirtualCoinPlayerLogTestMenuScene::StateFuncShowLog);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncMessage() {
  PrintPlayerText(message_);
  if (holder_.GetFramesInState() <= kPlayerMessageFrames) return;
  ReturnProcess(0);
  holder_.SetEnabled(false);
}

void CVirtualCoinPlayerLogTestMenuScene::StateFuncShowLog() {
  if (LeaveOnExecute()) return;
  DrawPlayerLog(log_.bytes);
}
