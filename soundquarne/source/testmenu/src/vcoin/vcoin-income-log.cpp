// CVirtualCoinIncomeLogTestMenuScene (VIRTUAL COIN / INCOME LOG): the
// shop's e-money income behind the operator password, on six pages; TEST
// held with SERVICE changes the password instead.
#include <cstring>

#include "app-state-func.h"
#include "testmenu-menus.h"
#include "testmenu-ovcoin.h"
#include "testmenu-tables.h"
#include "testmenu-widgets.h"
#include "wbq.h"

namespace {

constexpr int32_t kPasswordLength = 8;
constexpr int32_t kPasswordSize = kPasswordLength + 1;
constexpr int32_t kIncomeMessageFrames = 179;
constexpr int32_t kIncomeTextY = 100;

const char *const kFooterPasswordEntry[] = {"10 KEY = INPUT PASSWORD", "HOLD DOWN TEST + SERVICE = CHANGE PASSWORD",
                                            "START BUTTON = ABORT", "SERVICE BUTTON = ABORT", nullptr};
const char *const kFooterPasswordChange[] = {"10 KEY = INPUT PASSWORD", "START BUTTON = ABORT",
                                             "SERVICE BUTTON = ABORT", nullptr};
const char *const kFooterIncomePages[] = {"C/D BUTTON = PREV/NEXT PAGE", "START BUTTON = EXIT",
                                          "TEST BUTTON = NEXT PAGE", "SERVICE BUTTON = EXIT", nullptr};
const char kIncomeChecking[] = "確認しています";
const char kIncomeMaintenance[] = "TESSUMを利用できません\nただいまサーバーメンテナンス中です";
const char kIncomeUnusable[] = "TESSUMを利用できません";
const char kIncomeWrongPassword[] = "パスワードが違います";

enum { kChangeStart = 0, kChangeOld = 1, kChangeNew = 2, kChangeConfirm = 3 };

void PrintIncomeText(int32_t y, const char *text) {
  PrintTextEx(kTestMenuCentreX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre, "%s", text);
}

// The message of a request's end; null while it is busy.
const char *RequestMessage(int32_t answer, const char *done, const char *other) {
  switch (answer) {
    case 1: return nullptr;
    case 0: return done;
    case -21:
    case -15: return kIncomeUnusable;
    case -17: return kIncomeMaintenance;
    case -6: return kIncomeWrongPassword;
    default: return other;
  }
}

class CVirtualCoinIncomeLogTestMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  void StateFuncInputPassword();
  void StateFuncQuery();
  void StateFuncQueryDone();
  void StateFuncMessage();
  void StateFuncPage();
  void StateFuncChangePassword();
  void StateFuncChangePasswordQuery();

 private:
  void ShowMessage(const char *text);
  bool LeaveOnExecute();
  void DrawChangeBoxes(int32_t step);

  CStateFuncHolder<CVirtualCoinIncomeLogTestMenuScene> holder_;
  CInputPassword password_;
  char old_password_[kPasswordSize] = {};
  const char *message_ = "";
  int32_t page_ = 0;
  wbq_ovcoin_incomelog_record log_{};
};

}  // namespace

CProcess *CreateVirtualCoinIncomeLogTestMenuScene() { return new CVirtualCoinIncomeLogTestMenuScene; }

bool CVirtualCoinIncomeLogTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  holder_.Init(this, &CVirtualCoinIncomeLogTestMenuScene::StateFuncInputPassword);
  if (!password_.Setup(kPasswordLength)) return false;
  SetTitle("VIRTUAL COIN");
  SetSubtitle("INCOME LOG");
  SetFooter(kFooterPasswordEntry);
  return true;
}

void CVirtualCoinIncomeLogTestMenuScene::OnMove(bool returned, intptr_t data) {
  holder_.Step();
  password_.Update();
  CBaseTestMenuScene::OnMove(returned, data);
}

void CVirtualCoinIncomeLogTestMenuScene::OnRender() {
  password_.Draw();
  CBaseTestMenuScene::OnRender();
}

void CVirtualCoinIncomeLogTestMenuScene::ShowMessage(const char *text) {
  message_ = text;
  holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncMessage);
}

bool CVirtualCoinIncomeLogTestMenuScene::LeaveOnExecute() {
  if (!IsTestMenuKeyPressed(kTestKeysExecute)) return false;
  ReturnProcess(0);
  holder_.SetEnabled(false);
  return true;
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncInputPassword() {
  if (holder_.IsFirstFrame()) password_.SetVisible(true);
  if (password_.IsFull()) {
    holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncQuery);
  } else if (IsTestMenuKeyHeld(kTestKeyTest) && IsTestMenuKeyPressed(kTestKeyService)) {
    password_.StoreAndClear();
    holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncChangePassword);
  } else if (LeaveOnExecute()) {
    return;
  }
  PrintIncomeText(kIncomeTextY, "パスワードを入力してください");
  DrawPasswordBoxes(148, password_.GetLength(), password_.GetMaxLength(), true);
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncQuery() {
  SetFooter(nullptr);
  if (holder_.IsFirstFrame()) wbq_ovcoin_incomelog(password_.GetText());
  DrawBusyLine(holder_.GetFramesInState(), kIncomeChecking);
  int32_t answer = wbq_ovcoin_incomelog_wait(&log_);
  const char *message = RequestMessage(answer, "確認しました", "TESSUMの情報を取得できませんでした");
  if (!message) return;
  if (answer != 0) {
    ShowMessage(message);
    return;
  }
  message_ = message;
  holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncQueryDone);
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncQueryDone() {
  PrintIncomeText(kIncomeTextY, message_);
  if (holder_.GetFramesInState() <= kIncomeMessageFrames) return;
  SetFooter(kFooterIncomePages);
  password_.SetVisible(false);
  page_ = 0;
  holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncPage);
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncMessage() {
  PrintIncomeText(kIncomeTextY, message_);
  if (holder_.GetFramesInState() <= kIncomeMessageFrames) return;
  ReturnProcess(0);
  holder_.SetEnabled(false);
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncPage() {
  if (LeaveOnExecute()) return;
  if (IsTestMenuKeyRepeat(kTestKeyD | kTestKeyTest))
    page_ = (page_ + 1) % kIncomeLogPageCount;
  else if (IsTestMenuKeyRepeat(kTestKeyC))
    page_ = (page_ + kIncomeLogPageCount - 1) % kIncomeLogPageCount;
  DrawIncomeLogPage(page_, log_.bytes);
}

// The entered line shows its digits, the lines done eight stars, the
// lines not reached nothing.
void CVirtualCoinIncomeLogTestMenuScene::DrawChangeBoxes(int32_t step) {
  const int32_t ys[3] = {172, 244, 268};
  for (int32_t line = 0; line < 3; ++line) {
    int32_t at = kChangeOld + line;
    int32_t entered = step == at ? password_.GetLength() : step > at ? kPasswordLength : 0;
    int32_t length = step >= at ? kPasswordLength : 0;
    DrawPasswordBoxes(ys[line], entered, length, true);
  }
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncChangePassword() {
  int32_t step = holder_.GetStep();
  if (LeaveOnExecute()) return;
  PrintIncomeText(kIncomeTextY, "パスワードを変更します");
  PrintIncomeText(148, "古いパスワード");
  if (step >= kChangeNew) PrintIncomeText(220, "新しいパスワード");
  DrawChangeBoxes(step);
  if (step == kChangeStart) {
    SetFooter(kFooterPasswordChange);
    password_.StoreAndClear();
    holder_.SetStep(kChangeOld);
    return;
  }
  if (!password_.IsFull()) return;
  if (step == kChangeOld) {
    std::strncpy(old_password_, password_.GetText(), kPasswordSize - 1);
    password_.StoreAndClear();
    holder_.SetStep(kChangeNew);
  } else if (step == kChangeNew) {
    password_.StoreAndClear();
    holder_.SetStep(kChangeConfirm);
  } else if (!password_.Matches()) {
    SetFooter(nullptr);
    ShowMessage("パスワードの確認入力が正しくありません");
  } else if (std::strncmp(password_.GetText(), old_password_, kPasswordSize) == 0) {
    SetFooter(nullptr);
    ShowMessage("パスワードを変更しません");
  } else {
    holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncChangePasswordQuery);
  }
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncChangePasswordQuery() {
  SetFooter(nullptr);
  if (holder_.IsFirstFrame()) wbq_ovcoin_opchpass(old_password_, password_.GetText());
  DrawBusyLine(holder_.GetFramesInState(), kIncomeChecking);
  const char *message = RequestMessage(wbq_ovcoin_query_general_status(), "パスワードを変更しました",
                                       "パスワードの変更に失敗した可能性があります");
  if (message) ShowMessage(message);
}
