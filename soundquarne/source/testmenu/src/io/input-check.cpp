// CIOInputCheckTestMenuScene (INPUT CHECK): every input of the cabinet as
// ON or OFF, the four knobs as gauges of the part of their sweep reached,
// and the ten-key pad. Rows of the extra inputs stay blank until an EX
// button was held once during the visit, so a cabinet without them shows
// no dead rows. The coin blocker is open while the check runs, so a coin
// reaches the mechanism switch.
#include <memory>

#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "testmenu-widgets.h"

namespace {

enum { kRowCount = 32, kBasicRowCount = 12, kGaugeCount = 4, kGaugeCells = 32 };
constexpr int32_t kCoinHoldFrames = 30;
constexpr int32_t kGaugeX = 660, kGaugeWidth = 200, kGaugeHeight = 14, kOkX = 872;
constexpr int32_t kGaugePriority = 30;
constexpr PrintColor kExtendedLabel = {1, 0.25f, 0.5f, 1};

const char *const kFooter[] = {"START BUTTON = CLEAR", "HOLD DOWN FX-L + FX-R = EXIT",
                               "HOLD DOWN TEST + SERVICE = EXIT", nullptr};

// Where a row's state comes from.
enum Source { kHeld, kCoin, kGauge, kTenKey };
struct InputRow {
  const char *label;
  Source source;
  int32_t index;  // input, gauge or ten-key key
};

const InputRow kRows[kRowCount] = {
    {"TEST", kHeld, kInputTest},
    {"SERVICE", kHeld, kInputService},
    {"START BUTTON", kHeld, kInputStart},
    {"A BUTTON", kHeld, 4},
    {"B BUTTON", kHeld, 5},
    {"C BUTTON", kHeld, 6},
    {"D BUTTON", kHeld, 7},
    {"FX L BUTTON", kHeld, kInputFxL},
    {"FX R BUTTON", kHeld, kInputFxR},
    {"COIN MECH", kCoin, kInputCoinMech},
    {"ANALOG VOLUME L", kGauge, 0},
    {"ANALOG VOLUME R", kGauge, 1},
    {"HEADPHONE", kHeld, kInputHeadphone},
    {"10KEY 00", kTenKey, 10},
    {"10KEY 0", kTenKey, 0},
    {"10KEY 1", kTenKey, 1},
    {"10KEY 2", kTenKey, 2},
    {"10KEY 3", kTenKey, 3},
    {"10KEY 4", kTenKey, 4},
    {"10KEY 5", kTenKey, 5},
    {"10KEY 6", kTenKey, 6},
    {"10KEY 7", kTenKey, 7},
    {"10KEY 8", kTenKey, 8},
    {"10KEY 9", kTenKey, 9},
    {"RECORDER", kHeld, kInputRecorder},
    {"EX BUTTON 1", kHeld, 12},
    {"EX BUTTON 2", kHeld, 13},
    {"EX BUTTON 3", kHeld, 14},
    {"EX BUTTON 4", kHeld, 15},
    {"EX ANALOG 1", kGauge, 2},
    {"EX ANALOG 2", kGauge, 3},
    {"10KEY VOID", kTenKey, 11},
};

class CIOInputCheckTestMenuScene : public CTestMenuPage<CIOInputCheckTestMenuScene> {
 public:
  bool AttachPage(intptr_t data) override;
  void DetachPage() override;
  void MovePage(bool returned) override;
  void DrawPage() override;

 private:
  // The EX buttons' lamps follow them, and the first one held opens the
  // extended view.
  void FollowExButtons();
  bool RowState(const InputRow &row);
  void DrawRow(int32_t i);

  std::unique_ptr<CAnalogVolumeGauge> gauges_[kGaugeCount];
  bool extended_ = false;
  int32_t coin_frames_ = 0;
};

bool CIOInputCheckTestMenuScene::AttachPage(intptr_t) {
  ShowTitles("I/O CHECK", "INPUT CHECK", kFooter);
  coin_frames_ = 0;
  extended_ = false;
  if (CJRMADevice *board = GetJRMADevice()) board->SetCoinBlocker(true);
  for (int32_t knob = 0; knob < kGaugeCount; ++knob) {
    gauges_[knob] = std::make_unique<CAnalogVolumeGauge>();
    int32_t row = knob < 2 ? 10 + knob : 27 + knob;
    gauges_[knob]->Setup(knob, kGaugeX, TestMenuRowY(row) + 1, kGaugeWidth, kGaugeHeight, kGaugeCells,
                         kGaugePriority);
  }
  return true;
}

void CIOInputCheckTestMenuScene::DetachPage() {
  for (std::unique_ptr<CAnalogVolumeGauge> &gauge : gauges_) gauge.reset();
  if (CJRMADevice *board = GetJRMADevice()) board->SetCoinBlocker(false);
}

void CIOInputCheckTestMenuScene::MovePage(bool) {
  for (std::unique_ptr<CAnalogVolumeGauge> &gauge : gauges_) gauge->Update();
  bool test_service = IsButtonHeld(kInputTest) && IsButtonHeld(kInputService);
  if (test_service || IsBothFxHeld()) {
    ReturnProcess(0);
  } else if (IsButtonPressed(kInputStart)) {
    for (std::unique_ptr<CAnalogVolumeGauge> &gauge : gauges_) gauge->ResetSegments();
  }
}

void CIOInputCheckTestMenuScene::FollowExButtons() {
  CJRMADevice *board = GetJRMADevice();
  for (int32_t k = 0; k < 4; ++k) {
    bool held = IsButtonHeld(kInputExButton1 + k);
    extended_ = extended_ || held;
    if (board) board->SetExtraLamp(k, held);
  }
}

bool CIOInputCheckTestMenuScene::RowState(const InputRow &row) {
  switch (row.source) {
    case kHeld:
      return IsButtonHeld(row.index);
    case kCoin:
      // A pulse is often one frame long: it stays on 30 frames after it.
      if (IsButtonHeld(row.index)) {
        coin_frames_ = kCoinHoldFrames;
        return true;
      }
      if (coin_frames_ <= 0) return false;
      --coin_frames_;
      return true;
    case kTenKey:
      return IsKeyHeld(row.index);
    case kGauge:
      return false;
  }
  return false;
}

void CIOInputCheckTestMenuScene::DrawRow(int32_t i) {
  const InputRow &row = kRows[i];
  bool on = RowState(row);
  if (i >= kBasicRowCount && !extended_) return;
  int32_t y = TestMenuRowY(i);
  PrintTextEx(kTestMenuRowX, y, i >= kBasicRowCount ? kExtendedLabel : kTestMenuWhite,
              kTestMenuFontPlain, kTestMenuAlignLeft, "%s", row.label);
  if (row.source == kGauge) {
    PrintTextEx(kTestMenuValueX, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%d",
                GetKnobPosition(row.index));
    if (gauges_[row.index]->IsComplete())
      PrintTextEx(kOkX, y, kTestMenuGreen, kTestMenuFontPlain, kTestMenuAlignLeft, "OK");
    return;
  }
  PrintTextEx(kTestMenuValueX, y, on ? kTestMenuRed : kTestMenuWhite, kTestMenuFontPlain,
              kTestMenuAlignLeft, on ? "ON" : "OFF");
}

void CIOInputCheckTestMenuScene::DrawPage() {
  FollowExButtons();
  gauges_[2]->SetVisible(extended_);
  gauges_[3]->SetVisible(extended_);
  for (int32_t i = 0; i < kRowCount; ++i) DrawRow(i);
  for (std::unique_ptr<CAnalogVolumeGauge> &gauge : gauges_)
    if (gauge->IsVisible()) gauge->Draw();
}

}  // namespace

CProcess *CreateIOInputCheckTestMenuScene() { return new CIOInputCheckTestMenuScene; }
