// CBaseTestMenuScene and its yes/no dialog.
#include "kzm-log.h"
#include "testmenu-base.h"

namespace {

const TestMenuShellOps *g_shell_ops;

constexpr int32_t kTitleY = 16, kSubtitleY = 40, kCaptionY = 64;
constexpr int32_t kFooterY = 1800;
constexpr int32_t kQuestionY = 1650, kAnswerY = 1676;
constexpr int32_t kSlashX = 540, kYesX = 476, kNoX = 572;

void PrintCentred(int32_t y, int32_t font, const char *text) {
  PrintTextEx(kTestMenuCentreX, y, kTestMenuWhite, font, kTestMenuAlignCentre, "%s", text);
}

}  // namespace

void SetTestMenuShellOps(const TestMenuShellOps *ops) { g_shell_ops = ops; }
const TestMenuShellOps *GetTestMenuShellOps() { return g_shell_ops; }

void TestMenuConfirm::Open(const char *text) {
  state = 1;
  question = text;
  choice = kConfirmNo;
}

void TestMenuConfirm::Update() {
  if (state != 1) return;
  if (IsTestMenuKeyRepeat(kTestKeysAB) || IsTestMenuKeyRepeat(kTestKeyTest))
    choice = choice == kConfirmYes ? kConfirmNo : kConfirmYes;
  else if (IsTestMenuKeyPressed(kTestKeysExecute))
    state = 0;
}

void TestMenuConfirm::Draw() const {
  if (state != 1 || !question) return;
  PrintCentred(kQuestionY, HasHighByte(question) ? kTestMenuFontJapanese : kTestMenuFontPlain,
               question);
  PrintTextEx(kSlashX, kAnswerY, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "/");
  PrintTextEx(kYesX, kAnswerY, choice == kConfirmYes ? kTestMenuRed : kTestMenuWhite,
              kTestMenuFontPlain, kTestMenuAlignLeft, "YES");
  PrintTextEx(kNoX, kAnswerY, choice == kConfirmNo ? kTestMenuRed : kTestMenuWhite,
              kTestMenuFontPlain, kTestMenuAlignLeft, "NO");
}

bool CBaseTestMenuScene::OnAttach(intptr_t) {
  CBaseScene::OnAttach();
  log_info("TestMenu", "process %d %s", GetId(), GetInfo()->name);
  ClearTestMenuPressedKeys();
  title_ = "MAIN MENU";
  subtitle_ = nullptr;
  caption_ = nullptr;
  return true;
}

void CBaseTestMenuScene::OnMove(bool, intptr_t) {
  ReadTestMenuKeys();
  confirm_.Update();
  CountFrame();
}

void CBaseTestMenuScene::OnRender() {
  if (title_) PrintCentred(kTitleY, TestMenuLeadByteFont(title_), title_);
  if (subtitle_) PrintCentred(kSubtitleY, TestMenuLeadByteFont(subtitle_), subtitle_);
  if (caption_) PrintCentred(kCaptionY, kTestMenuFontPlain, caption_);
  for (int32_t i = 0; footer_ && footer_[i]; ++i)
    PrintCentred(kFooterY + kTestMenuRowPitch * i, kTestMenuFontPlain, footer_[i]);
  confirm_.Draw();
  CBaseScene::OnRender();
}
