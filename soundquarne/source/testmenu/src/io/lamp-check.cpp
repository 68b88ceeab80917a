// CIOLampCheckTestMenuScene (LAMP CHECK): lights the cabinet's lamps one
// at a time, all together, or in turn (AUTO). Lamps 0..17 are the three
// colours of the six LED groups, 18..24 the seven button lamps.
#include "device-jrma.h"
#include "device-table.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

enum {
  kCursorAll = 0,
  kCursorAuto = 1,
  kCursorFirstLamp = 2,
  kCursorCount = 27,
  kLampCount = 25,
  kLedLampCount = 18,
  kAutoAllLamps = 25,
  kAutoFrames = 50
};
constexpr int32_t kStateX = 600, kStateXPitch = 45, kLedStateY = 172, kHeaderY = 148;

const char *const kRowLabels[] = {
    "ALL",          "AUTO",     "",         "WING LEFT UP", "WING RIGHT UP", "WING LEFT LOW",
    "WING RIGHT LOW", "WOOFER", "CONTROLLER", "START BUTTON", "A BUTTON",    "B BUTTON",
    "C BUTTON",     "D BUTTON", "FX L BUTTON", "FX R BUTTON",
};
constexpr int32_t kRowCount = sizeof kRowLabels / sizeof kRowLabels[0];

class CIOLampCheckTestMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnDetach() override { AllOff(); }
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

 private:
  void Apply(int32_t cursor);
  void StepAuto();
  void AllOn();
  void AllOff();
  void LightOnly(int32_t lamp);
  bool IsRowHighlighted(int32_t row) const;

  int32_t cursor_ = 0;
  int32_t auto_frames_ = 0;
  int32_t auto_lamp_ = 0;
  bool states_[kLampCount] = {};
};

void Light(CJRMADevice *board, int32_t lamp) {
  if (lamp >= kLedLampCount) {
    board->SetButtonLamp(lamp - kLedLampCount, true);
    return;
  }
  int32_t colour = lamp % 3;
  board->SetLedColor(lamp / 3, colour == 0 ? 255 : 0, colour == 1 ? 255 : 0,
                     colour == 2 ? 255 : 0);
}

bool CIOLampCheckTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  SetTitle("I/O CHECK");
  SetSubtitle("LAMP CHECK");
  SetFooter(kFooterExecute);
  cursor_ = kCursorAll;
  Apply(cursor_);
  return true;
}

// The keys read here are those of the previous frame's base move.
void CIOLampCheckTestMenuScene::OnMove(bool returned, intptr_t data) {
  if (IsTestMenuKeyRepeat(kTestKeysDown)) {
    cursor_ = (cursor_ + 1) % kCursorCount;
    Apply(cursor_);
  }
  if (IsTestMenuKeyRepeat(kTestKeysUp)) {
    cursor_ = (cursor_ + kCursorCount - 1) % kCursorCount;
    Apply(cursor_);
  }
  if (cursor_ == kCursorAuto) StepAuto();
  if (IsTestMenuKeyPressed(kTestKeysExecute)) ReturnProcess(0);
  CBaseTestMenuScene::OnMove(returned, data);
}

void CIOLampCheckTestMenuScene::AllOn() {
  if (CJRMADevice *board = GetJRMADevice()) {
    board->SetAllButtonLamps(true);
    board->SetAllLedColor(255, 255, 255);
    board->SetLedColor(kLedSideGroup, 0, 0, 0);
  }
  for (bool &state : states_) state = true;
}

void CIOLampCheckTestMenuScene::AllOff() {
  if (CJRMADevice *board = GetJRMADevice()) {
    board->SetAllButtonLamps(false);
    board->SetAllLedColor(0, 0, 0);
  }
  for (bool &state : states_) state = false;
}

void CIOLampCheckTestMenuScene::LightOnly(int32_t lamp) {
  AllOff();
  if (CJRMADevice *board = GetJRMADevice()) Light(board, lamp);
  states_[lamp] = true;
}

void CIOLampCheckTestMenuScene::Apply(int32_t cursor) {
  if (cursor == kCursorAll) {
    AllOn();
  } else if (cursor == kCursorAuto) {
    auto_frames_ = 0;
    auto_lamp_ = 0;
    LightOnly(0);
  } else {
    LightOnly(cursor - kCursorFirstLamp);
  }
}

// Lamps 0..24 one after the other, then all together, 50 frames each.
void CIOLampCheckTestMenuScene::StepAuto() {
  if (auto_frames_++ <= kAutoFrames - 2) return;
  auto_frames_ = 0;
  auto_lamp_ = auto_lamp_ == kAutoAllLamps ? 0 : auto_lamp_ + 1;
  if (auto_lamp_ == kAutoAllLamps)
    AllOn();
  else
    LightOnly(auto_lamp_);
}

bool CIOLampCheckTestMenuScene::IsRowHighlighted(int32_t row) const {
  if (row <= 2) return cursor_ == row;
  if (row <= 8) return cursor_ >= kCursorFirstLamp && (cursor_ - kCursorFirstLamp) / 3 + 3 == row;
  return cursor_ == row + 11;
}

void CIOLampCheckTestMenuScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  for (int32_t row = 0; row < kRowCount; ++row)
    PrintTextEx(kTestMenuRowX, kTestMenuFirstRowY + kTestMenuRowPitch * row,
                IsRowHighlighted(row) ? kTestMenuRed : kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%s", kRowLabels[row]);
  const char *headers[] = {"R", "G", "B"};
  for (int32_t c = 0; c < 3; ++c)
    PrintTextEx(kStateX + kStateXPitch * c, kHeaderY, kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignCentre, "%s", headers[c]);
  for (int32_t i = 0; i < kLampCount; ++i) {
    int32_t x = i < kLedLampCount ? kStateX + kStateXPitch * (i % 3) : kStateX;
    int32_t y = i < kLedLampCount ? kLedStateY + kTestMenuRowPitch * (i / 3)
                                  : kTestMenuFirstRowY + kTestMenuRowPitch * (i - 9);
    PrintTextEx(x, y, states_[i] ? kTestMenuRed : kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignCentre, states_[i] ? "ON" : "OFF");
  }
}

}  // namespace

CProcess *CreateIOLampCheckTestMenuScene() { return new CIOLampCheckTestMenuScene; }
