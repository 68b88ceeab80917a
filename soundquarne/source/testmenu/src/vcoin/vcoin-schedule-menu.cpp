// CVirtualCoinSettingScheduleTestMenuScene (VIRTUAL COIN / OPERATION
// SETTINGS / SCHEDULE): which price pattern each weekday and the holidays
// take, and beneath it the pattern shown: the chosen column's while the
// table is edited, else the one in force now.
#include <cstring>
#include <memory>

#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "gamedata-setting-rules.h"
#include "kzm-std-number.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "tl2d-primitive.h"
#include "vcoin/vcoin-common.h"

namespace {

enum ScheduleRowType {
  kScheduleTable = 0,
  kScheduleBlank = 1,
  kScheduleDate = 2,
  kScheduleHoliday = 3,
  kSchedulePattern = 4,
  kScheduleFactory = 5,
  kScheduleSaveAndExit = 6,
  kScheduleExit = 7,
  kScheduleField = 8,  // kind: the pattern field
  kScheduleServiceTime = 9,
  kScheduleTaxRate = 10,
  kScheduleText = 11,
  kSchedulePrice = 12  // kind: the play kind
};

struct VirtualCoinScheduleRow {
  int32_t type;
  const char *label;
  int32_t kind;
};

const char kScheduleSeparator[] =
    "--------------------------------------------------------------------------------------------";

constexpr int32_t kScheduleRowCount = 28;
const VirtualCoinScheduleRow kScheduleRows[kScheduleRowCount] = {
    {kScheduleTable, "", 0},
    {kScheduleBlank, "", 0},
    {kScheduleBlank, "", 0},
    {kScheduleDate, "", 0},
    {kScheduleHoliday, "", 0},
    {kScheduleBlank, "", 0},
    {kSchedulePattern, "", 0},
    {kScheduleBlank, "", 0},
    {kScheduleField, "BASIC RATE", kVcoinRate},
    {kScheduleField, "REFERENCE TO CREDIT", kVcoinReference},
    {kScheduleField, "CARD PRINT", kVcoinCardPrint},
    {kScheduleField, "PREMIUM START", kVcoinPremiumStart},
    {kScheduleField, "SERVICE VALUE", kVcoinServiceValue},
    {kScheduleField, "SERVICE LIMIT", kVcoinServiceLimit},
    {kScheduleServiceTime, "SERVICE TIME", 0},
    {kScheduleTaxRate, "TAX RATE", 0},
    {kScheduleText, kScheduleSeparator, 0},
    {kScheduleText, "BASIC RATE CONTENTS", 0},
    {kSchedulePrice, "LIGHT START", 0},
    {kSchedulePrice, "STANDARD START", 1},
    {kSchedulePrice, "BLASTER START", 2},
    {kSchedulePrice, "PARADISE START", 3},
    {kSchedulePrice, "PREMIUM OPTION", 14},
    {kScheduleText, kScheduleSeparator, 0},
    {kScheduleBlank, "", 0},
    {kScheduleFactory, "FACTORY SETTINGS", 0},
    {kScheduleSaveAndExit, "SAVE AND EXIT", 0},
    {kScheduleExit, "EXIT", 0},
};

constexpr int32_t kColumnCount = 8;
constexpr int32_t kHolidayColumn = 7;
constexpr int32_t kColumnWidth = 50;
constexpr int32_t kTableHeight = 56;
// Monday first; the record's days count from Sunday, 7 the holidays.
const char *const kColumnNames[kColumnCount] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "祝日"};
const char *const kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
int32_t ColumnDay(int32_t column) { return column < 6 ? column + 1 : column == 6 ? 0 : kDayMapHoliday; }

constexpr int32_t kPrimitiveCapacity = 1024;
const TL2D::PrimitiveColor kTableWhite = {1, 1, 1, 1};
const TL2D::PrimitiveColor kColumnFill = {1, 1, 0, 0.6f};

bool IsScheduleRowSelectable(int32_t row) {
  switch (kScheduleRows[row].type) {
    case kScheduleTable:
    case kScheduleFactory:
    case kScheduleSaveAndExit:
    case kScheduleExit: return true;
    default: return false;
  }
}

bool IsScheduleRowIndented(int32_t row) {
  int32_t kind = kScheduleRows[row].kind;
  switch (kScheduleRows[row].type) {
    case kScheduleField: return kind == kVcoinServiceValue || kind == kVcoinServiceLimit;
    case kScheduleServiceTime:
    case kSchedulePrice: return true;
    default: return false;
  }
}

int32_t ColumnX(int32_t column) {
  return kTestMenuRowX + kColumnWidth * column + 120 + (column == kHolidayColumn ? 10 : 0);
}

class CVirtualCoinSettingScheduleTestMenuScene
    : public CTestMenuPage<CVirtualCoinSettingScheduleTestMenuScene, CSettingsTestMenuScene> {
 public:
  CVirtualCoinSettingScheduleTestMenuScene();
  bool AttachPage(intptr_t data) override;
  void DetachPage() override;
  void MovePage(bool returned) override;
  void OnRender() override;

  void StateFuncMenu();
  void StateFuncEditTable();
  void StateFuncSave();
  void StateFuncConfirmExit();

 protected:
  bool WorkingDiffers() const override;
  bool StoreWorking(bool on_exit) override;
  const char *RecordName() const override { return "vcoin"; }

 private:
  bool IsOnTable() const { return kScheduleRows[cursor_].type == kScheduleTable; }
  void SetFooterForRow() { SetFooter(IsOnTable() ? kFooterChangeValue : kFooterExecute); }
  void MoveCursor(int32_t direction);
  void Execute();
  int32_t ShownPattern() const;
  const CabinetVirtualCoinSettings &ShownRecord() const;
  void RenderTable(int32_t y);
  void RenderDate(int32_t y);
  void RenderValue(int32_t row, int32_t x, int32_t y);

  int32_t cursor_ = 0;
  int32_t column_ = 0;
  uint32_t now_ = 0;
  CabinetVirtualCoinSettings working_{};
  std::unique_ptr<TL2D::CBoxPrim> outlines_;
  std::unique_ptr<TL2D::CBoxFillPrim> fills_;
  std::unique_ptr<TL2D::CLinePrim> lines_;
};

}  // namespace

CProcess *CreateVirtualCoinSettingScheduleTestMenuScene() {
  return new CVirtualCoinSettingScheduleTestMenuScene;
}

CVirtualCoinSettingScheduleTestMenuScene::CVirtualCoinSettingScheduleTestMenuScene() {
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    working_ = *settings->GetVirtualCoinSettings();
  now_ = VcoinNowSeconds();
}

bool CVirtualCoinSettingScheduleTestMenuScene::AttachPage(intptr_t) {
  SetTitle("VIRTUAL COIN");
  SetSubtitle("OPERATION SETTINGS");
  SetCaption("SCHEDULE");
  status_ = kStatusNone;
  StartStates(&CVirtualCoinSettingScheduleTestMenuScene::StateFuncMenu);
  SetFooterForRow();
  outlines_ = std::make_unique<TL2D::CBoxPrim>();
  outlines_->Create(30, kPrimitiveCapacity);
  fills_ = std::make_unique<TL2D::CBoxFillPrim>();
  fills_->Create(31, kPrimitiveCapacity);
  lines_ = std::make_unique<TL2D::CLinePrim>();
  lines_->Create(30, kPrimitiveCapacity);
  return true;
}

void CVirtualCoinSettingScheduleTestMenuScene::DetachPage() {
  outlines_.reset();
  fills_.reset();
  lines_.reset();
}

void CVirtualCoinSettingScheduleTestMenuScene::MovePage(bool) {
  now_ = VcoinNowSeconds();
  holder_.Step();
}

bool CVirtualCoinSettingScheduleTestMenuScene::WorkingDiffers() const {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings && std::memcmp(&working_, settings->GetVirtualCoinSettings(), sizeof working_) != 0;
}

// On arriving at the table the column is its first going down, its last
// going up, and the table's edit follows.
void CVirtualCoinSettingScheduleTestMenuScene::MoveCursor(int32_t direction) {
  int32_t row = cursor_;
  do {
    row = (row + direction + kScheduleRowCount) % kScheduleRowCount;
  } while (!IsScheduleRowSelectable(row));
  cursor_ = row;
  SetFooterForRow();
  if (IsOnTable()) {
    column_ = direction > 0 ? 0 : kColumnCount - 1;
    holder_.SetNextState(&CVirtualCoinSettingScheduleTestMenuScene::StateFuncEditTable);
  }
}

void CVirtualCoinSettingScheduleTestMenuScene::Execute() {
  switch (kScheduleRows[cursor_].type) {
    case kScheduleFactory:
      for (int32_t day = 0; day < kVcoinDayCount; ++day) SetVcoinDayEntry(&working_, day, 0);
      break;
    case kScheduleSaveAndExit:
      status_ = kStatusSaving;
      holder_.SetNextState(&CVirtualCoinSettingScheduleTestMenuScene::StateFuncSave, 1);
      break;
    case kScheduleExit:
      if (WorkingDiffers())
        holder_.SetNextState(&CVirtualCoinSettingScheduleTestMenuScene::StateFuncConfirmExit, 1);
      else
        ReturnProcess(0);
      break;
    default: break;
  }
}

void CVirtualCoinSettingScheduleTestMenuScene::StateFuncMenu() {
  if (holder_.IsFirstFrame()) {
    SetFooterForRow();
    if (IsOnTable()) {
      holder_.SetNextState(&CVirtualCoinSettingScheduleTestMenuScene::StateFuncEditTable);
      return;
    }
  }
  if (int32_t direction = TestMenuWalkDirection())
    MoveCursor(direction);
  else if (IsTestMenuKeyPressed(kTestKeysExecute))
    Execute();
}

void CVirtualCoinSettingScheduleTestMenuScene::StateFuncEditTable() {
  if (int32_t direction = TestMenuWalkDirection()) {
    column_ += direction;
    if (column_ >= 0 && column_ < kColumnCount) return;
    column_ = column_ < 0 ? 0 : kColumnCount - 1;
    MoveCursor(direction);
    holder_.SetNextState(&CVirtualCoinSettingScheduleTestMenuScene::StateFuncMenu);
  } else if (IsTestMenuKeyRepeat(kTestKeysValueAny)) {
    StepVcoinDayEntry(&working_, ColumnDay(column_),
                      IsTestMenuKeyRepeat(kTestKeysValueUp) ? kStepNext : kStepPrevious);
  }
}

void CVirtualCoinSettingScheduleTestMenuScene::StateFuncSave() {
  int32_t step = holder_.GetStep();
  int32_t next = SaveAndExitStep(step, holder_.GetFramesInStep());
  if (next != step) holder_.SetStep(next);
}

void CVirtualCoinSettingScheduleTestMenuScene::StateFuncConfirmExit() {
  int32_t step = holder_.GetStep();
  int32_t next = ExitStep(step, holder_.GetFramesInStep());
  if (next != step) holder_.SetStep(next);
}

bool CVirtualCoinSettingScheduleTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  CabinetVirtualCoinSettings stored = *settings->GetVirtualCoinSettings();
  int32_t remain = GetVirtualCoinDay()->GetRemaining();
  if (!StoreVirtualCoinRecord(working_, stored, &remain)) return false;
  GetVirtualCoinDay()->SetRemaining(remain);
  return true;
}

const CabinetVirtualCoinSettings &CVirtualCoinSettingScheduleTestMenuScene::ShownRecord() const {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return IsOnTable() || !settings ? working_ : *settings->GetVirtualCoinSettings();
}

int32_t CVirtualCoinSettingScheduleTestMenuScene::ShownPattern() const {
  if (!IsOnTable()) return GetDayPatternIndex(ShownRecord(), now_);
  int32_t entry = GetVcoinDayEntry(working_, ColumnDay(column_));
  return entry >= 0 && entry < kVcoinPatternCount ? entry : 0;
}

void CVirtualCoinSettingScheduleTestMenuScene::RenderTable(int32_t y) {
  PrintTextEx(kTestMenuRowX + 60, y + 32, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignCentre,
              "PATTERN");
  for (int32_t column = 0; column < kColumnCount; ++column) {
    int32_t x = ColumnX(column);
    int32_t entry = GetVcoinDayEntry(working_, ColumnDay(column));
    PrintTextEx(x + 25, y + 4, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre, "%s",
                ShiftJisText(kColumnNames[column]));
    PrintTextEx(x + 25, y + 32, entry == 0 ? kTestMenuGreen : kTestMenuRed, kTestMenuFontPlain,
                kTestMenuAlignCentre, "%d", (int)entry + 1);
  }
  if (!outlines_ || !fills_ || !lines_) return;
  int32_t width = kColumnWidth * kHolidayColumn + 120;
  lines_->Clear();
  for (int32_t column = 0; column < kHolidayColumn; ++column)
    lines_->AddLine(ColumnX(column), y, ColumnX(column), y + kTableHeight, kTableWhite);
  lines_->Update();
  outlines_->Clear();
  outlines_->AddBox(kTestMenuRowX, y, width, kTableHeight, kTableWhite);
  outlines_->AddBox(kTestMenuRowX, y, width, kTableHeight / 2, kTableWhite);
  outlines_->AddBox(ColumnX(kHolidayColumn), y, kColumnWidth, kTableHeight, kTableWhite);
  outlines_->AddBox(ColumnX(kHolidayColumn), y, kColumnWidth, kTableHeight / 2, kTableWhite);
  outlines_->Update();
  fills_->Clear();
  if (holder_.IsState(&CVirtualCoinSettingScheduleTestMenuScene::StateFuncEditTable))
    fills_->AddBox(ColumnX(column_), y, kColumnWidth, kTableHeight, kColumnFill);
  fills_->Update();
}

void CVirtualCoinSettingScheduleTestMenuScene::RenderDate(int32_t y) {
  if (IsOnTable()) {
    PrintTextEx(kTestMenuRowX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s",
                ShiftJisText(kColumnNames[column_]));
    return;
  }
  std_tm local{};
  std_localtime(&local, now_);
  PrintTextEx(kTestMenuRowX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft,
              ShiftJisText("現在 %d.%02d.%02d(%s) %02d:%02d:%02d"), (int)local.year + 1900, (int)local.mon + 1,
              (int)local.mday, kWeekdayNames[local.wday % 7], (int)local.hour, (int)local.min,
              (int)local.sec);
}

void CVirtualCoinSettingScheduleTestMenuScene::RenderValue(int32_t row, int32_t x, int32_t y) {
  const VirtualCoinScheduleRow &entry = kScheduleRows[row];
  const CabinetVirtualCoinSettings &record = ShownRecord();
  int32_t pattern = ShownPattern();
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  char text[48];
  switch (entry.type) {
    case kScheduleField:
      VcoinFieldText(record, pattern, entry.kind, text, sizeof text);
      PrintTextEx(x, y, kTestMenuWhite, kVcoinFontValue, kTestMenuAlignLeft, "%s", text);
      break;
    case kScheduleServiceTime:
      DrawVcoinServiceTime(x, y, record.entries[pattern].startMinutes, record.entries[pattern].endMinutes,
                           kTestMenuWhite, -1, false);
      break;
    case kScheduleTaxRate:
      if (settings)
        PrintTextEx(x, y, kTestMenuWhite, kVcoinFontValue, kTestMenuAlignLeft, "%s",
                    TaxModeText(settings->GetTaxSettings()->mode));
      break;
    case kSchedulePrice:
      if (settings) {
        bool adjusted = false;
        DrawVcoinPrice(x, y, GetBasicPrice(record.entries[pattern], entry.kind, *settings->GetCoinSettings(),
                                           settings->GetTaxSettings()->mode, &adjusted),
                       adjusted);
      }
      break;
    default: break;
  }
}

// The rows first: the base slots and the open dialog go over them.
void CVirtualCoinSettingScheduleTestMenuScene::OnRender() {
  for (int32_t row = 0; row < kScheduleRowCount; ++row) {
    int32_t y = kTestMenuFirstRowY + kTestMenuRowPitch * row;
    int32_t x = IsScheduleRowIndented(row) ? 120 : kTestMenuRowX;
    switch (kScheduleRows[row].type) {
      case kScheduleTable: RenderTable(y); break;
      case kScheduleDate: RenderDate(y); break;
      case kScheduleHoliday:
        if (!IsOnTable() && IsVirtualCoinHoliday(now_))
          PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", ShiftJisText("(祝日)"));
        break;
      case kSchedulePattern:
        PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "PATTERN %d",
                    (int)ShownPattern() + 1);
        break;
      case kScheduleBlank: break;
      default:
        PrintTextEx(x, y, row == cursor_ ? kTestMenuRed : kTestMenuWhite, kTestMenuFontPlain,
                    kTestMenuAlignLeft, "%s", kScheduleRows[row].label);
        RenderValue(row, IsScheduleRowIndented(row) ? 620 : kTestMenuValueX, y);
    }
  }
  CSettingsTestMenuScene::OnRender();
}
