// CClockTestMenuScene (CLOCK): the cabinet time is the platform clock
// plus the clock settings' offset, and this menu edits the offset by
// hours, minutes and seconds. Saving marks the clock as set (even without
// a change) and re-arms the shop-closing watch.
#include <ctime>

#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "gamedata-setting-rules.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

// Edits a working copy of the clock record and shows the time that results from it on each draw,
// so a change is visible before it is stored. The walk state moves the cursor and hands over to
// the chosen row's handler; the time row then cycles through hour, minute and second and returns
// to the walk when it passes either end. Both exit rows share one step runner, and storing puts
// the previous record back if the write fails.
enum { kRowSetTime = 0, kRowSaveAndExit = 3, kRowExit = 4, kRowCount = 5 };
// kFieldNone takes part in the cycle as the way out of editing; the other values index
// kStoreFields and match the drawing order plus one.
enum { kFieldNone = 0, kFieldHour = 1, kFieldMinute = 2, kFieldSecond = 3, kFieldCount = 4 };

constexpr int32_t kHourX = 600, kMinuteX = 630, kSecondX = 660, kColonX1 = 626, kColonX2 = 656;
constexpr int32_t kDateY = 124, kNotSetX = 750;

class CClockTestMenuScene : public CTestMenuRecordPage<CClockTestMenuScene, CabinetClockSettings> {
 public:
  CClockTestMenuScene() : CTestMenuRecordPage("clock") {}

  void StateWalk();
  void StateSetTime();
  void StateSaveAndExit();
  void StateExit();

 protected:
  bool AttachPage(intptr_t data) override;
  void DrawPage() override;
  bool StoreWorking(bool on_exit) override;

 private:
  void SetFooterForCursor();
  void RunSteps(bool save);
  void DrawClock() const;

  int32_t cursor_ = 0;
  // Stays kFieldNone while the cursor walks, so no part of the time is drawn red then.
  int32_t field_ = kFieldNone;
};

using Row = TestMenuClockRow<CClockTestMenuScene>;

// Rows are found by position, so the order has to match the kRow constants: the two blank rows put
// SAVE AND EXIT at 3 and EXIT at 4.
const Row kRows[kRowCount] = {
    {"SET TIME", &CClockTestMenuScene::StateSetTime, 1, kTestRowItem},
    {"", nullptr, 0, kTestRowBlank},
    {"", nullptr, 0, kTestRowBlank},
    {"SAVE AND EXIT", &CClockTestMenuScene::StateSaveAndExit, 1, kTestRowItem},
    {"EXIT", &CClockTestMenuScene::StateExit, 1, kTestRowItem},
};

// Slot 0 is a filler: reaching kFieldNone ends the editing state in the same frame, before a value
// key could use it.
const int32_t kStoreFields[kFieldCount] = {0, kClockHours, kClockMinutes, kClockSeconds};

}  // namespace

CProcess *CreateClockTestMenuScene() { return new CClockTestMenuScene; }

bool CClockTestMenuScene::AttachPage(intptr_t) {
  SetTitle("CLOCK");
  LoadRecord(&CCabinetSettingGameData::GetClockSettings);
  cursor_ = kRowSetTime;
  field_ = kFieldNone;
  StartStates(&CClockTestMenuScene::StateWalk);
  SetFooterForCursor();
  return true;
}

void CClockTestMenuScene::SetFooterForCursor() {
  // The cursor stays on SET TIME during editing, so the field is what tells changing a value from
  // choosing a row.
  SetFooter(cursor_ == kRowSetTime && field_ != kFieldNone ? kFooterChangeValue : kFooterExecute);
}

void CClockTestMenuScene::StateWalk() {
  int32_t direction = TestMenuWalkDirection();
  // A frame that moves the cursor ends here, so an execute key in the same frame is not applied to
  // the new row.
  if (direction != 0) {
    int32_t next = WalkTestMenuRows(kRows, kRowCount, cursor_, direction);
    if (next != cursor_) {
      cursor_ = next;
      SetFooterForCursor();
    }
    return;
  }
  if (!IsTestMenuKeyPressed(kTestKeysExecute)) return;
  const Row &row = kRows[cursor_];
  if (!row.handler) return;
  if (row.becomes_state)
    holder_.SetNextState(row.handler, 0);
  else
    (this->*row.handler)();
}

void CClockTestMenuScene::StateSetTime() {
  // Returning at once keeps the keys of this first frame from also being taken as an edit of the
  // hour.
  if (holder_.IsFirstFrame()) {
    field_ = kFieldHour;
    SetFooterForCursor();
    return;
  }
  // Four positions in a ring: down from the second gives (3 + 1) % 4 = 0, and up from the hour
  // gives (1 + 3) % 4 = 0, and both leave editing.
  if (IsTestMenuKeyRepeat(kTestKeysDown))
    field_ = (field_ + 1) % kFieldCount;
  else if (IsTestMenuKeyRepeat(kTestKeysUp))
    field_ = (field_ + kFieldCount - 1) % kFieldCount;
  else if (IsTestMenuKeyRepeat(kTestKeysValueUp))
    working_.StepTimeField(kStoreFields[field_], kStepNext);
  else if (IsTestMenuKeyRepeat(kTestKeysValueDown))
    working_.StepTimeField(kStoreFields[field_], kStepPrevious);
  if (field_ == kFieldNone) {
    SetFooterForCursor();
    holder_.SetNextState(&CClockTestMenuScene::StateWalk, 0);
  }
}

void CClockTestMenuScene::RunSteps(bool save) {
  // Chosen from the walk, the row starts at its first working step.
  int32_t step = holder_.GetStep() == kStepWalk ? 1 : holder_.GetStep();
  int32_t next = save ? SaveAndExitStep(step, holder_.GetFramesInStep())
                      : ExitStep(step, holder_.GetFramesInStep());
  // Set just on a change, so a waiting step is not entered again while its frame count is being
  // passed on.
  if (next != holder_.GetStep()) holder_.SetStep(next);
}

void CClockTestMenuScene::StateSaveAndExit() { RunSteps(true); }
void CClockTestMenuScene::StateExit() { RunSteps(false); }

bool CClockTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  // Marked before the write so that the flag is part of the stored record.
  working_.MarkSet();
  // A copy by value, because the record it comes from is the one to be put back on failure.
  CabinetClockSettings previous = *settings->GetClockSettings();
  if (settings->SaveClockSettings(working_)) return true;
  // The file kept the previous record: so do the settings and the watch.
  *settings->GetClockSettings() = previous;
  RearmShopClosingWatch(*settings->GetGameSettings(), previous);
  return false;
}

void CClockTestMenuScene::DrawPage() {
  DrawTestMenuRowLabels(kRows, kRowCount, cursor_);
  DrawClock();
}

void CClockTestMenuScene::DrawClock() const {
  static const char *const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  time_t local = (time_t)working_.GetLocalSeconds();
  tm parts = {};
  // The seconds already include the cabinet's offset; gmtime_r merely splits them, whereas
  // localtime_r would add the system's time zone as well.
  gmtime_r(&local, &parts);
  const int32_t values[] = {parts.tm_hour, parts.tm_min, parts.tm_sec};
  const int32_t xs[] = {kHourX, kMinuteX, kSecondX};
  for (int32_t i = 0; i < 3; ++i) {
    // Index 0 is the hour, which is field 1, hence the plus one.
    PrintTextEx(xs[i], kTestMenuFirstRowY, field_ == i + 1 ? kTestMenuRed : kTestMenuWhite,
                kTestMenuFontPlain, kTestMenuAlignLeft, "%02d", (int)values[i]);
  }
  PrintTextEx(kColonX1, kTestMenuFirstRowY, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, ":");
  PrintTextEx(kColonX2, kTestMenuFirstRowY, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, ":");
  // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024-01.
  PrintTextEx(kTestMenuValueX, kDateY, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft,
              "%04d-%02d-%02d(%s)", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
              kWeekdays[parts.tm_wday % 7]);
  if (!working_.IsSet()) {
    PrintTextEx(kNotSetX, kTestMenuFirstRowY, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft,
                "CLOCK NOT SET");
  }
}
