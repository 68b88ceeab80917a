// CEcoModeTestMenuScene (ECOMODE OPTIONS): the two day patterns of the
// power saving, each two time ranges in minutes of the day (0 to 1440,
// 24:00 included), and the weekly schedule that gives each weekday
// pattern 1, pattern 2 or OFF. Six fixed items and a cursor of its own
// instead of a row table.
#include <memory>

#include "app-state-func.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "gamehelper-cabinet.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "tl2d-primitive.h"

namespace {

// Edits a working copy of the eco settings through a small state machine that MovePage steps,
// while DrawPage reads the same copy and cursors to print the page. The item list opens an editor,
// resets the copy, or starts saving or leaving; the two editors change the copy in place and hand
// control back to the list. In this class only StoreWorking writes the shared record, so edits
// stay local until a save. The list cursor also selects the pattern being edited, so it must stay
// still while an editor runs.
enum {
  kItemPattern1 = 0,
  kItemPattern2 = 1,
  kItemWeekly = 2,
  kItemFactory = 3,
  kItemSaveAndExit = 4,
  kItemExit = 5,
  kItemCount = 6
};
// Digits 0 to 7 cover one pattern: two parts, each with a start and an end, each of those an hour
// and a minute. A weekday entry takes the values 0, 1 and 2.
enum { kLastDigit = 7, kLastWeekday = 6, kScheduleEntries = 3 };
constexpr int32_t kDayMinutes = 1440;
constexpr int32_t kPrimitivePriority = 30;
constexpr int32_t kPrimitiveCapacity = 1024;

const char *const kWeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const TL2D::PrimitiveColor kGridWhite = {1, 1, 1, 1};

// value + step, past either end of the day onto the other.
int32_t WrapMinutes(int32_t value, int32_t step) {
  // The result lies within 0 to 1440 even if the stored value did not, since an overshoot lands on
  // an end. The remainder is dropped: 1410 + 60 is 1470 and gives 0, not 30; 30 - 60 is -30 and
  // gives 1440.
  int32_t next = value + step;
  if (next < 0) return kDayMinutes;
  if (next > kDayMinutes) return 0;
  return next;
}

// The part value a digit edits: digits 0..3 part 1 start and end, 4..7
// part 2, hour then minute of each.
int32_t *DigitValue(CabinetEcoPattern *pattern, int32_t digit) {
  // Halving the digit merges hour and minute: digits 4 and 5 both give 2, part2Start. Digits 6 and
  // 7 take the default.
  switch (digit / 2) {
    case 0: return &pattern->part1Start;
    case 1: return &pattern->part1End;
    case 2: return &pattern->part2Start;
    default: return &pattern->part2End;
  }
}

// Tests each end against the day by itself, not their order: 1320 to 360, that is 22:00 to 06:00,
// is in range.
bool IsPartInRange(int32_t start, int32_t end) {
  return start >= 0 && start <= kDayMinutes && end >= 0 && end <= kDayMinutes;
}

class CEcoModeTestMenuScene : public CTestMenuRecordPage<CEcoModeTestMenuScene, CabinetEcoSettings> {
 public:
  CEcoModeTestMenuScene() : CTestMenuRecordPage("eco") {}

  bool AttachPage(intptr_t data) override;
  void DetachPage() override;
  void MovePage(bool returned) override;
  void DrawPage() override;

  void StateItems();
  void StateEditPattern();
  void StateEditWeekly();
  void StateSaveAndExit();
  void StateExitQuestion();

 protected:
  bool WorkingDiffers() const override { return EcoSettingsDiffer(working_, attached_); }
  bool StoreWorking(bool on_exit) override;

 private:
  void SetFooterForState();
  void ReturnToItems() { holder_.SetNextState(&CEcoModeTestMenuScene::StateItems); }
  void OpenItem();
  void RenderPattern(int32_t pattern);
  void RenderTime(int32_t pattern, int32_t first_digit, int32_t start, int32_t end, int32_t y);
  void RenderSchedule();
  PrintColor ItemColour(int32_t item) const;

  // Doubles as the index into working_.patterns, so the two pattern items have to keep the values
  // 0 and 1.
  int32_t cursor_ = 0;
  int32_t digit_ = 0;
  int32_t weekday_ = 0;
  // Both exist only between AttachPage and DetachPage, and RenderSchedule tests them before it
  // draws the grid.
  std::unique_ptr<TL2D::CBoxPrim> boxes_;
  std::unique_ptr<TL2D::CLinePrim> lines_;
};

}  // namespace

CProcess *CreateEcoModeTestMenuScene() { return new CEcoModeTestMenuScene; }

bool CEcoModeTestMenuScene::AttachPage(intptr_t) {
  SetTitle("ECOMODE OPTIONS");
  LoadRecord(&CCabinetSettingGameData::GetEcoSettings);
  cursor_ = kItemPattern1;
  status_ = kStatusNone;
  StartStates(&CEcoModeTestMenuScene::StateItems);
  boxes_ = std::make_unique<TL2D::CBoxPrim>();
  boxes_->Create(kPrimitivePriority, kPrimitiveCapacity);
  lines_ = std::make_unique<TL2D::CLinePrim>();
  lines_->Create(kPrimitivePriority, kPrimitiveCapacity);
  SetFooterForState();
  return true;
}

void CEcoModeTestMenuScene::DetachPage() {
  boxes_.reset();
  lines_.reset();
}

void CEcoModeTestMenuScene::MovePage(bool) {
  holder_.Step();
}

void CEcoModeTestMenuScene::SetFooterForState() {
  bool editing = holder_.IsState(&CEcoModeTestMenuScene::StateEditPattern) ||
                 holder_.IsState(&CEcoModeTestMenuScene::StateEditWeekly);
  SetFooter(editing ? kFooterEcoEdit : kFooterExecute);
}

void CEcoModeTestMenuScene::OpenItem() {
  switch (cursor_) {
    case kItemPattern1:
    case kItemPattern2:
      holder_.SetNextState(&CEcoModeTestMenuScene::StateEditPattern);
      break;
    case kItemWeekly:
      holder_.SetNextState(&CEcoModeTestMenuScene::StateEditWeekly);
      break;
    case kItemFactory:
      // Only the working copy takes the factory values. The record in use stays as it is until a
      // save.
      InitCabinetEcoSettings(&working_, GetSoftRegion());
      break;
    case kItemSaveAndExit:
      status_ = kStatusSaving;
      holder_.SetNextState(&CEcoModeTestMenuScene::StateSaveAndExit, 1);
      break;
    default:
      // With no difference the page returns at once; otherwise the question state decides.
      if (WorkingDiffers())
        holder_.SetNextState(&CEcoModeTestMenuScene::StateExitQuestion, 1);
      else
        ReturnProcess(0);
      break;
  }
}

void CEcoModeTestMenuScene::StateItems() {
  if (holder_.IsFirstFrame()) SetFooterForState();
  // One key acts per frame, execute first. The cursor wraps at both ends: down from 5 gives 0, up
  // from 0 gives (0 + 6 - 1) % 6 = 5.
  if (IsTestMenuKeyPressed(kTestKeysExecute))
    OpenItem();
  else if (IsTestMenuKeyRepeat(kTestKeysDown))
    cursor_ = (cursor_ + 1) % kItemCount;
  else if (IsTestMenuKeyRepeat(kTestKeysUp))
    cursor_ = (cursor_ + kItemCount - 1) % kItemCount;
}

void CEcoModeTestMenuScene::StateEditPattern() {
  if (holder_.IsFirstFrame()) {
    // Reset before the value is looked up below, or the first key would edit the digit left from
    // the last visit.
    digit_ = 0;
    SetFooterForState();
  }
  // Even digits are hours, odd ones minutes. The time is one number, so minutes carry into the
  // hour: 07:45 is 465, and 465 + 15 = 480 is 08:00.
  int32_t unit = digit_ % 2 == 0 ? 60 : 15;
  // The index needs no check here: OpenItem enters this state only with the cursor on 0 or 1, and
  // nothing in this state moves it.
  int32_t *value = DigitValue(&working_.patterns[cursor_], digit_);
  if (IsTestMenuKeyRepeat(kTestKeysValueUp)) {
    *value = WrapMinutes(*value, unit);
  } else if (IsTestMenuKeyRepeat(kTestKeysValueDown)) {
    *value = WrapMinutes(*value, -unit);
  } else if (IsTestMenuKeyRepeat(kTestKeysDown)) {
    // Stepping past either end of the digits leaves the editor, as the start key does. The edits
    // are already in working_, so there is nothing to copy back.
    if (digit_ == kLastDigit)
      ReturnToItems();
    else
      ++digit_;
  } else if (IsTestMenuKeyRepeat(kTestKeysUp)) {
    if (digit_ == 0)
      ReturnToItems();
    else
      --digit_;
  } else if (IsTestMenuKeyPressed(kTestKeyStart)) {
    ReturnToItems();
  }
}

void CEcoModeTestMenuScene::StateEditWeekly() {
  if (holder_.IsFirstFrame()) {
    weekday_ = 0;
    SetFooterForState();
  }
  // Bound after the first-frame reset and before the keys are read. A key then changes either this
  // entry or the weekday, not both in one frame.
  int32_t &entry = working_.weekly[weekday_];
  if (IsTestMenuKeyRepeat(kTestKeysValueUp)) {
    entry = (entry + 1) % kScheduleEntries;
  } else if (IsTestMenuKeyRepeat(kTestKeysValueDown)) {
    // Adding 2 instead of subtracting 1 keeps the remainder from going negative: 0 goes to 2, 2 to
    // 1 and 1 to 0.
    entry = (entry + kScheduleEntries - 1) % kScheduleEntries;
  } else if (IsTestMenuKeyRepeat(kTestKeysDown)) {
    if (weekday_ == kLastWeekday)
      ReturnToItems();
    else
      ++weekday_;
  } else if (IsTestMenuKeyRepeat(kTestKeysUp)) {
    if (weekday_ == 0)
      ReturnToItems();
    else
      --weekday_;
  } else if (IsTestMenuKeyPressed(kTestKeyStart)) {
    ReturnToItems();
  }
}

void CEcoModeTestMenuScene::StateSaveAndExit() {
  int32_t step = holder_.GetStep();
  // The helper works out the next step from the current one and its frame count; the step is set
  // only when the answer differs.
  int32_t next = SaveAndExitStep(step, holder_.GetFramesInStep());
  if (next != step) holder_.SetStep(next);
}

void CEcoModeTestMenuScene::StateExitQuestion() {
  int32_t step = holder_.GetStep();
  int32_t next = ExitStep(step, holder_.GetFramesInStep());
  if (next != step) holder_.SetStep(next);
}

bool CEcoModeTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  // Kept because the shared record is overwritten before the save is tried. A failed save puts it
  // back, while working_ still holds the operator's edits.
  CabinetEcoSettings previous = *settings->GetEcoSettings();
  *settings->GetEcoSettings() = working_;
  if (SaveEcoSettings(working_)) return true;
  *settings->GetEcoSettings() = previous;
  return false;
}

PrintColor CEcoModeTestMenuScene::ItemColour(int32_t item) const {
  // The list cursor is red only while the list state runs. In an editor the items turn white and
  // the red moves to the digit or weekday being edited.
  bool walking = holder_.IsState(&CEcoModeTestMenuScene::StateItems);
  return walking && cursor_ == item ? kTestMenuRed : kTestMenuWhite;
}

void CEcoModeTestMenuScene::RenderTime(int32_t pattern, int32_t first_digit, int32_t start,
                                       int32_t end, int32_t y) {
  bool editing = holder_.IsState(&CEcoModeTestMenuScene::StateEditPattern) && cursor_ == pattern;
  // 1410 splits into 23 and 30. 1440 gives 24 and 00, so the end of the day reads differently from
  // 00:00.
  struct Field {
    int32_t x, value;
  } fields[] = {{140, start / 60}, {170, start % 60}, {210, end / 60}, {240, end % 60}};
  for (int32_t i = 0; i < 4; ++i) {
    // first_digit is 0 for part 1 and 4 for part 2. With digit_ at 6 the part 2 call marks i = 2,
    // the end hour.
    PrintColor colour = editing && digit_ == first_digit + i ? kTestMenuRed : kTestMenuWhite;
    PrintTextEx(fields[i].x, y, colour, kTestMenuFontPlain, kTestMenuAlignLeft, "%02d",
                fields[i].value);
  }
  PrintTextEx(166, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, ":");
  PrintTextEx(197, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "-");
  PrintTextEx(236, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, ":");
}

void CEcoModeTestMenuScene::RenderPattern(int32_t pattern) {
  const CabinetEcoPattern &times = working_.patterns[pattern];
  // The blocks start at 50 and 182. The last line of the second is at 182 + 120 = 302, above the
  // weekly title at 338.
  int32_t base = 50 + 132 * pattern;
  PrintTextEx(kTestMenuRowX, base + 24, ItemColour(pattern), kTestMenuFontPlain,
              kTestMenuAlignLeft, "DAY PATTERN%d", pattern + 1);
  // Here red means a time outside the day, not the cursor.
  bool part1 = IsPartInRange(times.part1Start, times.part1End);
  bool part2 = IsPartInRange(times.part2Start, times.part2End);
  PrintTextEx(120, base + 48, part1 ? kTestMenuGreen : kTestMenuRed, kTestMenuFontPlain,
              kTestMenuAlignLeft, "PART 1");
  RenderTime(pattern, 0, times.part1Start, times.part1End, base + 72);
  PrintTextEx(120, base + 96, part2 ? kTestMenuGreen : kTestMenuRed, kTestMenuFontPlain,
              kTestMenuAlignLeft, "PART 2");
  RenderTime(pattern, 4, times.part2Start, times.part2End, base + 120);
}

void CEcoModeTestMenuScene::RenderSchedule() {
  PrintTextEx(kTestMenuRowX, 338, ItemColour(kItemWeekly), kTestMenuFontPlain, kTestMenuAlignLeft,
              "WEEKLY SCHEDULE");
  PrintTextEx(120, 362, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "DAY PATTERN");
  bool editing = holder_.IsState(&CEcoModeTestMenuScene::StateEditWeekly);
  for (int32_t day = 0; day <= kLastWeekday; ++day) {
    int32_t x = 320 + 50 * day;
    PrintTextEx(x, 362, editing && weekday_ == day ? kTestMenuRed : kTestMenuWhite,
                kTestMenuFontPlain, kTestMenuAlignCentre, "%s", kWeekdayNames[day]);
    int32_t entry = working_.weekly[day];
    // Values other than 0 and 1 read as OFF.
    const char *text = entry == 0 ? "1" : entry == 1 ? "2" : "OFF";
    PrintTextEx(x, 386, entry == 0 ? kTestMenuGreen : kTestMenuRed, kTestMenuFontPlain,
                kTestMenuAlignCentre, "%s", text);
  }
  if (!boxes_ || !lines_) return;
  // Emptied before refilling, since this runs on each draw and the lines would otherwise pile up.
  lines_->Clear();
  // Eight lines, 295 to 645, bound seven cells 50 wide whose centres are the text positions 320 +
  // 50 * day.
  for (int32_t x = 295; x <= 645; x += 50) lines_->AddLine(x, 362, x, 408, kGridWhite);
  lines_->Update();
  boxes_->Clear();
  // The frame ends at 115 + 530 = 645 and 362 + 46 = 408, where the lines end. The second box,
  // half as high, draws the rule between names and values.
  boxes_->AddBox(115, 362, 530, 46, kGridWhite);
  boxes_->AddBox(115, 362, 530, 23, kGridWhite);
  boxes_->Update();
}

void CEcoModeTestMenuScene::DrawPage() {
  RenderPattern(0);
  RenderPattern(1);
  RenderSchedule();
  PrintTextEx(kTestMenuRowX, 434, ItemColour(kItemFactory), kTestMenuFontPlain,
              kTestMenuAlignLeft, "FACTORY SETTINGS");
  PrintTextEx(kTestMenuRowX, 458, ItemColour(kItemSaveAndExit), kTestMenuFontPlain,
              kTestMenuAlignLeft, "SAVE AND EXIT");
  PrintTextEx(kTestMenuRowX, 482, ItemColour(kItemExit), kTestMenuFontPlain, kTestMenuAlignLeft,
              "EXIT");
}
