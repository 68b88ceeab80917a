// CPrinterOptionTestMenuScene (PRINTER OPTIONS): whether the card printer
// is used. The rows of a printer in use (status, counts, remaining media,
// test print, media change) keep their lines but stay hidden, since the
// cabinet reports no printer in use; the page offers USE PRINTER and the
// three settings rows.
#include <array>

#include "device-card-printer.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "page/test-menu-page.h"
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

class CPrinterOptionTestMenuScene
    : public CTestMenuRowsPage<CPrinterOptionTestMenuScene, CabinetPrinterSettings> {
 public:
  CPrinterOptionTestMenuScene() : CTestMenuRowsPage("printer") {}

  void StateUsePrinter();
  void StateFactory();

 protected:
  bool AttachPage(intptr_t data) override;
  void DrawPage() override;
  void CursorMoved() override;
  bool StoreWorking(bool on_exit) override;

 private:
  void UpdatePrinterRows();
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

bool CPrinterOptionTestMenuScene::AttachPage(intptr_t) {
  SetTitle("PRINTER OPTIONS");
  LoadRecord(&CCabinetSettingGameData::GetPrinterSettings);
  status_ = kStatusNone;
  SetRows(g_rows.data(), kRowCount);
  StartAtRow(kRowUsePrinter);
  CCardPrinterDevice *printer = CCardPrinterDevice::GetInstance();
  printer->SetPrinterEnabled(true);
  printer->RequestStatusPoll();
  UpdatePrinterRows();
  return true;
}

void CPrinterOptionTestMenuScene::UpdatePrinterRows() {
  bool in_use = IsPrinterInUse();
  for (int32_t row : kPrinterRows) {
    int32_t kind = g_rows[row].kind & ~kTestRowDisabled;
    g_rows[row].kind = in_use ? kind : kind | kTestRowDisabled;
  }
}

void CPrinterOptionTestMenuScene::CursorMoved() {
  bool value_row = cursor_ == kRowUsePrinter || cursor_ == kRowRemainDisplay;
  SetFooter(value_row ? kFooterChangeValue : kFooterExecute);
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

void CPrinterOptionTestMenuScene::DrawPage() {
  DrawRowLabels();
  // The working copy, so the operator sees the edit before saving it.
  DrawTestMenuOnOff(kTestMenuFirstRowY, working_.usePrinter == 1);
}
