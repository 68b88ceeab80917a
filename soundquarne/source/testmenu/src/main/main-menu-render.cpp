// The MAIN MENU's picture: the rows with their reminders, the
// force-demo-loop mark and the online update's progress bar.
#include "gamehelper-cabinet.h"
#include "main/main-menu.h"
#include "testmenu-menus.h"

namespace {

constexpr int32_t kBlinkFrames = 40;
constexpr int32_t kUpdateReminderX = 300, kCoinReminderX = 64;
constexpr int32_t kProgressTextY = 850;
constexpr int32_t kBarX = 130, kBarY = 880, kBarWidth = 800, kBarHeight = 20;
constexpr PrintColor kForceDemoColour = {1, 0.5f, 0.5f, 1};
const TL2D::PrimitiveColor kBarGrey = {0.5f, 0.5f, 0.5f, 1};
const TL2D::PrimitiveColor kBarGreen = {0, 1, 0, 1};
const TL2D::PrimitiveColor kBarWhite = {1, 1, 1, 1};

void PrintReminder(int32_t x, int32_t y, const char *text) {
  PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", text);
}

}  // namespace

void CMainTestMenuScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  DrawRows();
  if (force_demo_loop_) {
    PrintTextEx(kTestMenuRowX, kTestMenuFirstRowY + kTestMenuRowPitch + kTestMenuRowPitch * row_count_,
                kForceDemoColour, kTestMenuFontPlain, kTestMenuAlignLeft, "[FORCE_DEMO_LOOP]");
  }
  DrawProgress();
}

void CMainTestMenuScene::DrawRows() const {
  const MainMenuRow *rows = GetMainMenuRows();
  bool region_j = IsSoftRegionJ();
  bool blink_on = (holder_.GetFramesInState() / kBlinkFrames) % 2 == 0;
  int32_t y = kTestMenuFirstRowY;
  for (int32_t i = 0; i < row_count_; ++i) {
    const MainMenuRow &row = rows[i];
    if (row.flags & kMainRowHidden) continue;
    PrintColor colour = (row.flags & kMainRowDisabled) ? kTestMenuGrey
                        : i == cursor_                 ? kTestMenuRed
                                                       : kTestMenuWhite;
    PrintTextEx(kTestMenuRowX, y, colour, TestMenuLeadByteFont(ShiftJisText(row.label)), kTestMenuAlignLeft,
                "%s", ShiftJisText(row.label));
    if (blink_on && row.target == 73) {
      PrintReminder(kUpdateReminderX, y,
                    region_j ? ShiftJisText(" <<-- UPDATE SETTINGSを実行してください。")
                             : " <<-- PLEASE EXECUTE UPDATE SETTINGS");
    }
    if (blink_on && row.target == 63 && IsVirtualCoinAttentionNeeded()) {
      PrintReminder(kCoinReminderX, y,
                    region_j ? ShiftJisText(">>>                           <<<<<< - 設定してください")
                             : ">>>                           <<<<<< - PLEASE SET");
    }
    y += kTestMenuRowPitch;
  }
}

void CMainTestMenuScene::DrawProgress() {
  if (progress_ < 0) return;
  bool region_j = IsSoftRegionJ();
  int32_t font = region_j ? kTestMenuFontJapanese : kTestMenuFontPlain;
  fill_.Clear();
  if (progress_ <= 100) {
    PrintTextEx(kTestMenuRowX, kProgressTextY, kTestMenuWhite, font, kTestMenuAlignLeft,
                region_j ? ShiftJisText("%6.1f%%  オンラインアップデート準備中")
                         : "%6.1f%%  ONLINE UPDATE now download.",
                (double)progress_);
    int32_t end = kBarX + (int32_t)(progress_ * 8);
    fill_.AddBox(kBarX + 1, kBarY + 1, end - kBarX - 1, kBarHeight - 1, kBarGrey);
  } else if (progress_ == kUpdateComplete) {
    PrintTextEx(kTestMenuRowX, kProgressTextY, kTestMenuWhite, font, kTestMenuAlignLeft,
                region_j ? ShiftJisText("%5.1f%%  オンラインアップデートの準備が整いました。再起動して下さい。")
                         : "%5.1f%%  ONLINE UPDATE is complete. Please reboot.",
                100.0);
    fill_.AddBox(kBarX + 1, kBarY + 1, kBarWidth - 1, kBarHeight - 1, kBarGreen);
  }
  fill_.Update();
  outline_.Clear();
  outline_.AddBox(kBarX, kBarY, kBarWidth, kBarHeight, kBarWhite);
  outline_.Update();
}
