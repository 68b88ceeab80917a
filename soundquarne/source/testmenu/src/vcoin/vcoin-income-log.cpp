// CVirtualCoinIncomeLogTestMenuScene (VIRTUAL COIN / INCOME LOG): the
// shop's e-money income behind the operator password, on six pages; TEST
// held with SERVICE changes the password instead.
#include <cstring>

#include "testmenu-menus.h"
#include "testmenu-ovcoin.h"
#include "vcoin/vcoin-secret-menu.h"
#include "wbq.h"

namespace {

constexpr int32_t kPasswordLength = 8;
constexpr int32_t kPasswordSize = kPasswordLength + 1;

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

// The message of a request's end; null while it is busy.
const char *RequestMessage(int32_t answer, const char *done, const char *other) {
  switch (answer) {
    case 1: return nullptr;
    case 0: return done;
    case -21:
    case -15: return ShiftJisText(kIncomeUnusable);
    case -17: return ShiftJisText(kIncomeMaintenance);
    case -6: return ShiftJisText(kIncomeWrongPassword);
    default: return other;
  }
}

class CVirtualCoinIncomeLogTestMenuScene : public CVcoinSecretMenuScene<CVirtualCoinIncomeLogTestMenuScene> {
 public:
  bool OnAttach(intptr_t data) override;

  void StateFuncInputPassword();
  void StateFuncQuery();
  void StateFuncQueryDone();
  void StateFuncPage();
  void StateFuncChangePassword();
  void StateFuncChangePasswordQuery();

 private:
  void DrawChangeBoxes(int32_t step);

  char old_password_[kPasswordSize] = {};
  int32_t page_ = 0;
  wbq_ovcoin_incomelog_record log_{};
};

}  // namespace

CProcess *CreateVirtualCoinIncomeLogTestMenuScene() { return new CVirtualCoinIncomeLogTestMenuScene; }

bool CVirtualCoinIncomeLogTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  return AttachSecret(&CVirtualCoinIncomeLogTestMenuScene::StateFuncInputPassword, kPasswordLength,
                      "INCOME LOG", kFooterPasswordEntry);
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncInputPassword() {
  if (holder_.IsFirstFrame()) secret_.SetVisible(true);
  if (secret_.IsFull()) {
    holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncQuery);
  } else if (IsTestMenuKeyHeld(kTestKeyTest) && IsTestMenuKeyPressed(kTestKeyService)) {
    secret_.StoreAndClear();
    holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncChangePassword);
  } else if (LeaveOnExecute()) {
    return;
  }
  PrintVcoinCentred(kVcoinTextY, ShiftJisText("パスワードを入力してください"));
  DrawPasswordBoxes(148, secret_.GetLength(), secret_.GetMaxLength(), true);
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncQuery() {
  SetFooter(nullptr);
  if (holder_.IsFirstFrame()) wbq_ovcoin_incomelog(secret_.GetText());
  DrawBusyLine(holder_.GetFramesInState(), ShiftJisText(kIncomeChecking));
  int32_t answer = wbq_ovcoin_incomelog_wait(&log_);
  const char *message = RequestMessage(answer, ShiftJisText("確認しました"), ShiftJisText("TESSUMの情報を取得できませんでした"));
  if (!message) return;
  if (answer != 0) {
    ShowMessage(message);
    return;
  }
  message_ = message;
  holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncQueryDone);
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncQueryDone() {
  PrintVcoinCentred(kVcoinTextY, message_);
  if (holder_.GetFramesInState() <= kVcoinMessageFrames) return;
  SetFooter(kFooterIncomePages);
  secret_.SetVisible(false);
  page_ = 0;
  holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncPage);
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
    int32_t entered = step == at ? secret_.GetLength() : step > at ? kPasswordLength : 0;
    int32_t length = step >= at ? kPasswordLength : 0;
    DrawPasswordBoxes(ys[line], entered, length, true);
  }
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncChangePassword() {
  int32_t step = holder_.GetStep();
  if (LeaveOnExecute()) return;
  PrintVcoinCentred(kVcoinTextY, ShiftJisText("パスワードを変更します"));
  PrintVcoinCentred(148, ShiftJisText("古いパスワード"));
  if (step >= kChangeNew) PrintVcoinCentred(220, ShiftJisText("新しいパスワード"));
  DrawChangeBoxes(step);
  if (step == kChangeStart) {
    SetFooter(kFooterPasswordChange);
    secret_.StoreAndClear();
    holder_.SetStep(kChangeOld);
    return;
  }
  if (!secret_.IsFull()) return;
  if (step == kChangeOld) {
    std::strncpy(old_password_, secret_.GetText(), kPasswordSize - 1);
    secret_.StoreAndClear();
    holder_.SetStep(kChangeNew);
  } else if (step == kChangeNew) {
    secret_.StoreAndClear();
    holder_.SetStep(kChangeConfirm);
  } else if (!secret_.Matches()) {
    SetFooter(nullptr);
    ShowMessage(ShiftJisText("パスワードの確認入力が正しくありません"));
  } else if (std::strncmp(secret_.GetText(), old_password_, kPasswordSize) == 0) {
    SetFooter(nullptr);
    ShowMessage(ShiftJisText("パスワードを変更しません"));
  } else {
    holder_.SetNextState(&CVirtualCoinIncomeLogTestMenuScene::StateFuncChangePasswordQuery);
  }
}

void CVirtualCoinIncomeLogTestMenuScene::StateFuncChangePasswordQuery() {
  SetFooter(nullptr);
  if (holder_.IsFirstFrame()) wbq_ovcoin_opchpass(old_password_, secret_.GetText());
  DrawBusyLine(holder_.GetFramesInState(), ShiftJisText(kIncomeChecking));
  const char *message = RequestMessage(wbq_ovcoin_query_general_status(), ShiftJisText("パスワードを変更しました"),
                                       ShiftJisText("パスワードの変更に失敗した可能性があります"));
  if (message) ShowMessage(message);
}
