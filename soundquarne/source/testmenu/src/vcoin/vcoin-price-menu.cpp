// CVirtualCoinPriceTestMenuScene (VIRTUAL COIN / OPERATION SETTINGS /
// PATTERN n): one price pattern's fields, the prices they give each play
// kind, a copy from another pattern and the factory values. The menu edits
// a copy of the whole record; the service starts left today are the day's
// and are written back whenever the menu is left.
#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "gamedata-setting-rules.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "vcoin/vcoin-common.h"

namespace {

enum PriceRowType {
  kPriceRate = 0,
  kPriceReference = 1,
  kPriceCardPrint = 2,
  kPricePremiumStart = 3,
  kPriceServiceValue = 4,
  kPriceServiceLimit = 5,
  kPriceServiceRemain = 6,
  kPriceServiceTime = 7,
  kPriceTaxRate = 8,
  kPriceCopy = 9,
  kPriceFactory = 10,
  kPriceSaveAndExit = 11,
  kPriceExit = 12,
  kPriceText = 13,
  kPriceNormal = 14,
  kPricePremium = 15
};
constexpr int32_t kNoPlayKind = 15;
constexpr int32_t kPremiumOptionKind = 14;

struct VirtualCoinPriceRow {
  int32_t type;
  const char *label;
  int32_t kind;
};

const char kPriceSeparator[] =
    "--------------------------------------------------------------------------------------------";
static_assert(sizeof kPriceSeparator == 93, "92 dashes");

constexpr int32_t kPriceRowCount = 28;
const VirtualCoinPriceRow kPriceRows[kPriceRowCount] = {
    {kPriceRate, "BASIC RATE", kNoPlayKind},
    {kPriceReference, "REFERENCE TO CREDIT", kNoPlayKind},
    {kPriceCardPrint, "CARD PRINT", kNoPlayKind},
    {kPricePremiumStart, "PREMIUM START", kNoPlayKind},
    {kPriceServiceValue, "SERVICE VALUE", kNoPlayKind},
    {kPriceServiceLimit, "SERVICE LIMIT", kNoPlayKind},
    {kPriceServiceRemain, "SERVICE REMAIN", kNoPlayKind},
    {kPriceServiceTime, "SERVICE TIME", kNoPlayKind},
    {kPriceTaxRate, "TAX RATE", kNoPlayKind},
    {kPriceText, kPriceSeparator, kNoPlayKind},
    {kPriceText, "BASIC RATE CONTENTS", kNoPlayKind},
    {kPriceNormal, "LIGHT START", 0},
    {kPriceNormal, "STANDARD START", 1},
    {kPriceNormal, "BLASTER START", 2},
    {kPriceNormal, "PARADISE START", 3},
    {kPriceNormal, "PREMIUM OPTION", kPremiumOptionKind},
    {kPriceText, "", kNoPlayKind},
    {kPriceText, "PREMIUM START", kNoPlayKind},
    {kPricePremium, "LIGHT START", 0},
    {kPricePremium, "STANDARD START", 1},
    {kPricePremium, "BLASTER START", 2},
    {kPricePremium, "PARADISE START", 3},
    {kPriceText, kPriceSeparator, kNoPlayKind},
    {kPriceCopy, "COPY FROM PATTERN", kNoPlayKind},
    {kPriceText, "", kNoPlayKind},
    {kPriceFactory, "FACTORY SETTINGS", kNoPlayKind},
    {kPriceSaveAndExit, "SAVE AND EXIT", kNoPlayKind},
    {kPriceExit, "EXIT", kNoPlayKind},
};

const char *const kFooterCopyPattern[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE",
                                          "START BUTTON = EXECUTE", "TEST BUTTON = SELECT ITEM",
                                          "SERVICE BUTTON = EXECUTE", nullptr};
const char *const kPatternCaptions[kVcoinPatternCount] = {"PATTERN 1", "PATTERN 2", "PATTERN 3"};
const char kPriceNoteJapanese[] =
    "※Orvane participationの料金は工場出荷時設定の料金に基づきます。\n"
    "この設定を変更して運用してもOrvane participationの料金は変わりません。";

// The fields the first rows edit, with the value drawn green.
struct PriceField {
  int32_t field;
  int32_t factory;
};
const PriceField kPriceFields[] = {
    {kVcoinRate, 100},          {kVcoinReference, 1},         {kVcoinCardPrint, 100},
    {kVcoinPremiumStart, 0},    {kVcoinServiceValue, 10},     {kVcoinServiceLimit, 10},
};

constexpr int32_t kTimePieces = 4;
constexpr int32_t kBlinkPeriod = 60;

bool IsServiceType(int32_t type) { return type >= kPriceServiceValue && type <= kPriceServiceTime; }
bool IsIndentedType(int32_t type) {
  return IsServiceType(type) || type == kPriceNormal || type == kPricePremium;
}

bool IsCardPrinterUsed() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings && settings->IsCardPrinterInUse();
}

// The card print row and the premium option's price have no line without
// the card printer.
bool IsPriceRowHidden(const VirtualCoinPriceRow &row) {
  return !IsCardPrinterUsed() && (row.type == kPriceCardPrint || row.kind == kPremiumOptionKind);
}

class CVirtualCoinPriceTestMenuScene
    : public CTestMenuPage<CVirtualCoinPriceTestMenuScene, CSettingsTestMenuScene> {
 public:
  CVirtualCoinPriceTestMenuScene();
  bool AttachPage(intptr_t data) override;
  void DetachPage() override;
  void MovePage(bool returned) override;
  void OnRender() override;

  void StateFuncMenu();
  void StateFuncEditTime();
  void StateFuncSave();
  void StateFuncConfirmExit();

 protected:
  bool WorkingDiffers() const override { return std::memcmp(&working_, &attached_, sizeof working_) != 0; }
  bool StoreWorking(bool on_exit) override;
  const char *RecordName() const override { return "vcoin"; }

 private:
  bool IsPremiumOn() const { return GetVcoinField(working_, pattern_, kVcoinPremiumStart) == 1; }
  bool IsRowDisabled(int32_t row) const;
  bool IsRowSelectable(int32_t row) const;
  void SetFooterForRow();
  void Execute();
  bool ChangeValue(int32_t direction);
  void StepCopySource(int32_t direction);
  void StepServiceRemain(int32_t direction);
  void MoveCursor(int32_t direction);
  void RenderValue(int32_t row, int32_t y);
  void RenderFieldValue(int32_t row, int32_t x, int32_t y);

  int32_t cursor_ = 0;
  int32_t remain_ = 0;
  int32_t time_field_ = 0;
  int32_t pattern_ = 0;
  int32_t copy_source_ = 1;
  int32_t frame_ = 0;
  int32_t blink_start_ = 0;
  CabinetVirtualCoinSettings working_{};
  CabinetVirtualCoinSettings attached_{};
};

}  // namespace

CProcess *CreateVirtualCoinPriceTestMenuScene() { return new CVirtualCoinPriceTestMenuScene; }

CVirtualCoinPriceTestMenuScene::CVirtualCoinPriceTestMenuScene() {
  remain_ = GetVirtualCoinDay()->GetRemaining();
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    working_ = *settings->GetVirtualCoinSettings();
  attached_ = working_;
}

bool CVirtualCoinPriceTestMenuScene::AttachPage(intptr_t data) {
  int32_t pattern = data ? *reinterpret_cast<const int32_t *>(data) : 0;
  pattern_ = pattern < 0 ? 0 : pattern >= kVcoinPatternCount ? kVcoinPatternCount - 1 : pattern;
  copy_source_ = pattern_ < 1 ? 1 : 0;
  SetTitle("VIRTUAL COIN");
  SetSubtitle("OPERATION SETTINGS");
  SetCaption(kPatternCaptions[pattern_]);
  status_ = kStatusNone;
  StartStates(&CVirtualCoinPriceTestMenuScene::StateFuncMenu);
  SetFooterForRow();
  SetVirtualCoinPageAttention(pattern_, false);
  return true;
}

void CVirtualCoinPriceTestMenuScene::DetachPage() { GetVirtualCoinDay()->SetRemaining(remain_); }

void CVirtualCoinPriceTestMenuScene::MovePage(bool) {
  ++frame_;
  holder_.Step();
}

bool CVirtualCoinPriceTestMenuScene::IsRowDisabled(int32_t row) const {
  return IsServiceType(kPriceRows[row].type) && !IsPremiumOn();
}

bool CVirtualCoinPriceTestMenuScene::IsRowSelectable(int32_t row) const {
  switch (kPriceRows[row].type) {
    case kPriceTaxRate:
    case kPriceText:
    case kPriceNormal:
    case kPricePremium: return false;
    case kPriceCardPrint: return IsCardPrinterUsed();
    default: return !IsRowDisabled(row);
  }
}

void CVirtualCoinPriceTestMenuScene::SetFooterForRow() {
  switch (kPriceRows[cursor_].type) {
    case kPriceServiceTime:
      SetFooter(holder_.IsState(&CVirtualCoinPriceTestMenuScene::StateFuncEditTime) ? kFooterChangeValue
                                                                                     : kFooterExecute);
      break;
    case kPriceCopy: SetFooter(kFooterCopyPattern); break;
    case kPriceFactory:
    case kPriceSaveAndExit:
    case kPriceExit: SetFooter(kFooterExecute); break;
    default: SetFooter(kFooterChangeValue);
  }
}

void CVirtualCoinPriceTestMenuScene::MoveCursor(int32_t direction) {
  int32_t row = cursor_;
  for (int32_t tries = 0; tries < kPriceRowCount; ++tries) {
    row = (row + direction + kPriceRowCount) % kPriceRowCount;
    if (IsRowSelectable(row)) break;
  }
  cursor_ = row;
  SetFooterForRow();
}

void CVirtualCoinPriceTestMenuScene::Execute() {
  switch (kPriceRows[cursor_].type) {
    case kPriceServiceTime: holder_.SetNextState(&CVirtualCoinPriceTestMenuScene::StateFuncEditTime); break;
    case kPriceCopy: working_.entries[pattern_] = working_.entries[copy_source_]; break;
    case kPriceFactory: {
      CabinetVirtualCoinSettings factory{};
      InitCabinetVirtualCoinSettings(&factory);
      working_.entries[pattern_] = factory.entries[pattern_];
      break;
    }
    case kPriceSaveAndExit:
      status_ = kStatusSaving;
      holder_.SetNextState(&CVirtualCoinPriceTestMenuScene::StateFuncSave, 1);
      break;
    case kPriceExit:
      if (WorkingDiffers())
        holder_.SetNextState(&CVirtualCoinPriceTestMenuScene::StateFuncConfirmExit, 1);
      else
        ReturnProcess(0);
      break;
    default: break;
  }
}

void CVirtualCoinPriceTestMenuScene::StepCopySource(int32_t direction) {
  int32_t step = direction == kStepNext ? 1 : kVcoinPatternCount - 1;
  do {
    copy_source_ = (copy_source_ + step) % kVcoinPatternCount;
  } while (copy_source_ == pattern_);
}

void CVirtualCoinPriceTestMenuScene::StepServiceRemain(int32_t direction) {
  int32_t limit = GetDayPattern(attached_, VcoinNowSeconds()).playsPerDay;
  remain_ = StepInRange(remain_, 0, limit + 1, direction);
}

// The row's value one step on; false on a row without a value to step.
bool CVirtualCoinPriceTestMenuScene::ChangeValue(int32_t direction) {
  int32_t type = kPriceRows[cursor_].type;
  if (type <= kPriceServiceLimit) {
    StepVcoinField(&working_, pattern_, kPriceFields[type].field, direction);
    return true;
  }
  if (type == kPriceServiceRemain) StepServiceRemain(direction);
  else if (type == kPriceCopy) StepCopySource(direction);
  else return false;
  return true;
}

void CVirtualCoinPriceTestMenuScene::StateFuncMenu() {
  if (holder_.IsFirstFrame()) SetFooterForRow();
  int32_t type = kPriceRows[cursor_].type;
  bool acts = type == kPriceServiceTime || (type >= kPriceCopy && type <= kPriceExit);
  if (acts && IsTestMenuKeyPressed(kTestKeysExecute)) {
    Execute();
    return;
  }
  if (IsTestMenuKeyRepeat(kTestKeysValueAny) &&
      ChangeValue(IsTestMenuKeyRepeat(kTestKeysValueUp) ? kStepNext : kStepPrevious))
    return;
  if (int32_t direction = TestMenuWalkDirection()) MoveCursor(direction);
}

void CVirtualCoinPriceTestMenuScene::StateFuncEditTime() {
  if (holder_.IsFirstFrame()) {
    time_field_ = 0;
    blink_start_ = frame_;
    SetFooter(kFooterChangeValue);
  }
  if (IsTestMenuKeyRepeat(kTestKeysValueAny)) {
    int32_t direction = IsTestMenuKeyRepeat(kTestKeysValueUp) ? kStepNext : kStepPrevious;
    int32_t field = time_field_ < 2 ? kVcoinServiceStart : kVcoinServiceEnd;
    int32_t unit = time_field_ % 2 == 0 ? kVcoinTimeHours : kVcoinTimeMinutes;
    StepVcoinServiceTime(&working_, pattern_, field, unit, direction);
    return;
  }
  int32_t direction = TestMenuWalkDirection();
  if (direction == 0) return;
  time_field_ += direction;
  blink_start_ = frame_;
  if (time_field_ < 0 || time_field_ >= kTimePieces) {
    holder_.SetNextState(&CVirtualCoinPriceTestMenuScene::StateFuncMenu);
    SetFooter(kFooterExecute);
  }
}

void CVirtualCoinPriceTestMenuScene::StateFuncSave() {
  int32_t step = holder_.GetStep();
  int32_t next = SaveAndExitStep(step, holder_.GetFramesInStep());
  if (next != step) holder_.SetStep(next);
}

void CVirtualCoinPriceTestMenuScene::StateFuncConfirmExit() {
  int32_t step = holder_.GetStep();
  int32_t next = ExitStep(step, holder_.GetFramesInStep());
  if (next != step) holder_.SetStep(next);
}

bool CVirtualCoinPriceTestMenuScene::StoreWorking(bool) {
  return StoreVirtualCoinRecord(working_, attached_, &remain_);
}

void CVirtualCoinPriceTestMenuScene::RenderFieldValue(int32_t row, int32_t x, int32_t y) {
  const PriceField &field = kPriceFields[kPriceRows[row].type];
  char text[48];
  VcoinFieldText(working_, pattern_, field.field, text, sizeof text);
  bool factory = GetVcoinField(working_, pattern_, field.field) == field.factory;
  PrintColor colour = IsRowDisabled(row) ? kTestMenuGrey : factory ? kTestMenuGreen : kTestMenuRed;
  PrintTextEx(x, y, colour, kVcoinFontValue, kTestMenuAlignLeft, "%s", text);
}

void CVirtualCoinPriceTestMenuScene::RenderValue(int32_t row, int32_t y) {
  const VirtualCoinPriceRow &entry = kPriceRows[row];
  int32_t x = entry.type == kPriceNormal || entry.type == kPricePremium ? 720
              : IsIndentedType(entry.type)                                ? 620
                                                                          : kTestMenuValueX;
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  const VirtualCoinScheduleEntry &pattern = working_.entries[pattern_];
  PrintColor plain = IsRowDisabled(row) ? kTestMenuGrey : kTestMenuWhite;
  bool adjusted = false;
  switch (entry.type) {
    case kPriceServiceRemain:
      PrintTextEx(x, y, plain, kVcoinFontValue, kTestMenuAlignLeft, "%d PLAY", (int)remain_);
      break;
    case kPriceServiceTime: {
      bool factory = pattern.startMinutes == kVcoinFactoryServiceStart &&
                     pattern.endMinutes == kVcoinFactoryServiceEnd;
      PrintColor colour = IsRowDisabled(row) ? kTestMenuGrey : factory ? kTestMenuGreen : kTestMenuRed;
      bool editing = holder_.IsState(&CVirtualCoinPriceTestMenuScene::StateFuncEditTime);
      DrawVcoinServiceTime(x, y, pattern.startMinutes, pattern.endMinutes, colour,
                           editing ? time_field_ : -1,
                           (frame_ - blink_start_) % kBlinkPeriod >= kBlinkPeriod / 2);
      break;
    }
    case kPriceTaxRate:
      if (settings)
        PrintTextEx(x, y, kTestMenuWhite, kVcoinFontValue, kTestMenuAlignLeft, "%s",
                    TaxModeText(settings->GetTaxSettings()->mode));
      break;
    case kPriceCopy:
      PrintTextEx(x, y, kTestMenuWhite, kVcoinFontValue, kTestMenuAlignLeft, "%d", (int)copy_source_ + 1);
      break;
    case kPriceNormal:
      if (settings)
        DrawVcoinPrice(x, y, GetBasicPrice(pattern, entry.kind, *settings->GetCoinSettings(),
                                           settings->GetTaxSettings()->mode, &adjusted),
                       adjusted);
      break;
    case kPricePremium:
      if (!IsPremiumOn())
        DrawVcoinPrice(x, y, -1, false);
      else if (settings)
        DrawVcoinPrice(x, y, GetPremiumPrice(pattern, entry.kind, *settings->GetCoinSettings(),
                                             settings->GetTaxSettings()->mode, &adjusted),
                       adjusted);
      break;
    default:
      if (entry.type <= kPriceServiceLimit) RenderFieldValue(row, x, y);
      break;
  }
}

// The rows first: the base slots and the open dialog go over them.
void CVirtualCoinPriceTestMenuScene::OnRender() {
  int32_t y = kTestMenuFirstRowY;
  for (int32_t row = 0; row < kPriceRowCount; ++row) {
    const VirtualCoinPriceRow &entry = kPriceRows[row];
    if (IsPriceRowHidden(entry)) continue;
    PrintColor colour = IsRowDisabled(row) ? kTestMenuGrey : row == cursor_ ? kTestMenuRed : kTestMenuWhite;
    PrintTextEx(IsIndentedType(entry.type) ? 120 : kTestMenuRowX, y, colour, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%s", entry.label);
    RenderValue(row, y);
    y += kTestMenuRowPitch;
  }
  DrawVcoinParticipationNote(y + 48, kPriceNoteJapanese);
  CSettingsTestMenuScene::OnRender();
}
