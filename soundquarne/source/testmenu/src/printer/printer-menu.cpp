// CPrinterOptionTestMenuScene (PRINTER OPTIONS): whether the card printer
// is used. The rows of a printer in use (status, counts, remaining media,
// test print, media change) keep their lines but stay hidden, since the
// cabinet reports no printer in use; the page offers USE PRINTER and the
// three settings rows.
#include <array>

#include "app-state-func.h"
#include "device-card-printer.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

enum {
  kRowUsePrinter = 0,
  kRowRemainDisplay = 8,
  kRowFactory = 38,
  kRowSaveAndExit = 39,
  kRowExit = 40,
  kRowCount = 41
};

// The rows shown only while a printer is in use.
constexpr int32_t kPrinterRows[] = {1, 2, 3, 8, 9, 11, 31, 33};

class CPrinterOptionTestMenuScene : public CSettingsTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  void StateUsePrinter();
  void StateFactory();
  void StateSaveAndExit();
  void StateExit();

 protected:
  bool WorkingDiffers() const override { return !working_.Equals(attached_); }
  bool StoreWorking(bool on_exit) override;
  const char *RecordName() const override { return "printer"; }

 private:
  bool Walk();
  void UpdatePrinterRows();
  void SetFooterForRow();
  void RunSteps(bool save);

  CStateFuncHolder<CPrinterOptionTestMenuScene> holder_;
  CabinetPrinterSettings attached_{};
  CabinetPrinterSettings working_{};
  int32_t cursor_ = 0;
};

using Row = TestMenuItemRow<CPrinterOptionTestMenuScene>;
using Scene = CPrinterOptionTestMenuScene;

std::array<Row, kRowCount> MakeRows() {
  std::array<Row, kRowCount> rows{};
  for (Row &row : rows) row = {"", nullptr, kTestRowBlank};
  rows[0] = {"USE PRINTER", &Scene::StateUsePrinter, kTestRowItem};
  rows[1] = {"    PRINTER STATUS", nullptr, kTestRowInfo};
  rows[2] = {"    FIRMWARE", nullptr, kTestRowInfo};
  rows[3] = {"    TOTAL PRINT COUNT", nullptr, kTestRowInfo};
  rows[8] = {"REMAIN DISP", nullptr, kTestRowItem};
  rows[9] = {"    REMAIN", nullptr, kTestRowInfo};
  rows[11] = {"TEST PRINT", nullptr, kTestRowItem};
  rows[12] = {"", nullptr, kTestRowInfo};
  rows[31] = {"    TEST PRINT COUNT", nullptr, kTestRowInfo};
  rows[33] = {"PAPER/INK CHANGE", nullptr, kTestRowItem};
  rows[kRowFactory] = {"FACTORY SETTINGS", &Scene::StateFactory, kTestRowItem};
  rows[kRowSaveAndExit] = {"SAVE AND EXIT", &Scene::StateSaveAndExit, kTestRowItem};
  rows[kRowExit] = {"EXIT", &Scene::StateExit, kTestRowItem};
  return rows;
}

std::array<Row, kRowCount> g_rows = MakeRows();

bool IsPrinterInUse() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings && settings->IsCardPrinterInUse();
}

}  // namespace

CProcess *CreatePrinterOptionTestMenuScene() { return new CPrinterOptionTestMenuScene; }

bool CPrinterOptionTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  SetTitle("PRINTER OPTIONS");
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    working_ = *settings->GetPrinterSettings();
  attached_ = working_;
  cursor_ = kRowUsePrinter;
  status_ = kStatusNone;
  holder_.Init(this, g_rows[cursor_].handler);
  CCardPrinterDevice *printer = CCardPrinterDevice::GetInstance();
  printer->SetPrinterEnabled(true);
  printer->RequestStatusPoll();
  SetFooterForRow();
  UpdatePrinterRows();
  return true;
}

void CPrinterOptionTestMenuScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  holder_.Step();
}

void CPrinterOptionTestMenuScene::UpdatePrinterRows() {
  bool in_use = IsPrinterInUse();
  for (int32_t row : kPrinterRows) {
    int32_t kind = g_rows[row].kind & ~kTestRowDisabled;
    g_rows[row].kind = in_use ? kind : kind | kTestRowDisabled;
  }
}

void CPrinterOptionTestMenuScene::SetFooterForRow() {
  bool value_row = cursor_ == kRowUsePrinter || cursor_ == kRowRemainDisplay;
  SetFooter(value_row ? kFooterChangeValue : kFooterExecute);
}

// A row without a handler of its own leaves the current one running.
bool CPrinterOptionTestMenuScene::Walk() {
  int32_t direction = TestMenuWalkDirection();
  if (direction == 0) return false;
  int32_t next = WalkTestMenuRows(g_rows.data(), kRowCount, cursor_, direction);
  if (next == cursor_) return false;
  cursor_ = next;
  if (g_rows[cursor_].handler) holder_.SetNextState(g_rows[cursor_].handler, 0);
  SetFooterForRow();
  return true;
}

void CPrinterOptionTestMenuScene::StateUsePrinter() {
  if (Walk()) return;
  if (!IsTestMenuKeyRepeat(kTestKeysValueAny)) return;
  working_.ToggleUsePrinter();
  UpdatePrinterRows();
}

void CPrinterOptionTestMenuScene::StateFactory() {
  if (Walk()) return;
  if (!IsTestMenuKeyPressed(kTestKeysExecute)) return;
  InitCabinetPrinterSettings(&working_);
  UpdatePrinterRows();
}

void CPrinterOptionTestMenuScene::RunSteps(bool save) {
  RunRowSteps(holder_, save, [this] { return Walk(); });
}

void CPrinterOptionTestMenuScene::StateSaveAndExit() { RunSteps(true); }
void CPrinterOptionTestMenuScene::StateExit() { RunSteps(false); }

// The save forces the limit code and hands the use flag to the printer
// before it writes; a refused write puts the previous record back.
bool CPrinterOptionTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  CabinetPrinterSettings *stored = settings->GetPrinterSettings();
  CabinetPrinterSettings previous = *stored;
  *stored = working_;
  if (stored->Save()) return true;
  *stored = previous;
  stored->Apply();
  return false;
}

void CPrinterOptionTestMenuScene::OnRender() {
  CSettingsTestMenuScene::OnRender();
  for (int32_t row = 0; row < kRowCount; ++row) {
    if (!IsTestRowDrawn(g_rows[row].kind)) continue;
    int32_t y = kTestMenuFirstRowY + kTestMenuRowPitch * row;
    PrintTextEx(kTestMenuRowX, y, row == cursor_ ? kTestMenuRed : kTestMenuWhite,
                kTestMenuFontPlain, kTestMenuAlignLeft, "%s", g_rows[row].label);
  }
  // The working copy, so the operator sees the edit before saving it.
  bool on = working_.usePrinter == 1;
  PrintTextEx(kTestMenuValueX, kTestMenuFirstRowY, on ? kTestMenuRed : kTestMenuGreen,
              kTestMenuFontPlain, kTestMenuAlignLeft, "%2s", on ? "ON" : "OFF");
}
