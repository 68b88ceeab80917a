// CBookkeepingTestMenuScene (BOOKKEEPING): switches the coin and play
// record on or off, clears it, and shows its five report pages. With
// recording on it opens on the pages and the item menu is a submenu (TEST
// held and SERVICE); with it off it opens on the menu. The reports read a
// copy taken on attach; the cabinet's record changes only by the save and
// the erase. A refused write of "book" is told as "SAVE FAILED".
#include "app-state-func.h"
#include "book/book-pages.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "kzm-log.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "ui-cabinet-clock.h"

namespace {

using namespace testmenu_book;

enum { kRowBookkeeping = 0, kRowClear = 1, kRowSaveAndExit = 3, kRowExit = 4, kRowCount = 5 };
enum { kMenuWalk, kMenuSave, kMenuClockNotice, kMenuAsk, kMenuAnswer, kMenuLeave };
enum { kClearAsk, kClearSure, kClearErase, kClearKeep };
enum DrawState { kDrawMenu, kDrawClearStatus, kDrawPage };

constexpr uint32_t kMenuSelectKeys = 60;  // C, D, START or SERVICE
constexpr int32_t kEraseFrames = 120;

const char kClockNotice[] = "FIRST, SET THE CLOCK.  CLOCK ITEM IS IN MAIN MENU.";

// The recording switch as the menu shows it, for the process.
uint8_t g_menuRecording = 0;

class CBookkeepingTestMenuScene : public CTestMenuPage<CBookkeepingTestMenuScene> {
 public:
  bool AttachPage(intptr_t data) override;
  void MovePage(bool returned) override;
  void DrawPage() override;

  void StateMenu();
  void StateClearAllData();
  void StatePages();
  void ToggleRecording();
  void RequestSave();
  void RequestExit();

 private:
  void MenuWalk();
  void MenuSave(int32_t frames);
  void MenuLeave();
  void ClearAnswer(int32_t yes_step);
  void EndClear(bool clear, int32_t frames);
  void QueueDraw(DrawState state) { queued_ = state, hasQueued_ = true; }
  void ShowPage(int32_t page);
  void ComputePage();
  void DrawReport() const;
  void DrawMenu() const;
  void DrawClearStatus() const;

  DrawState draw_ = kDrawMenu, queued_ = kDrawMenu;
  bool hasQueued_ = false;
  int32_t drawFrames_ = 0;
  CabinetBookkeeping copy_{};
  int32_t cursor_ = 0;
  int32_t erase_ = 0;
  int32_t page_ = 0;
  TestMenuStatus status_ = kStatusNone;
  Last7Days last7_{};
  Last52Weeks weeks_{};
  PlaySummary summary_{};
};

using Scene = CBookkeepingTestMenuScene;

struct MenuRow {
  const char *label;
  void (Scene::*action)();
  bool becomesState;
  int32_t kind;
};

const MenuRow kRows[kRowCount] = {
    {"BOOKKEEPING", &Scene::ToggleRecording, false, kTestRowItem},
    {"CLEAR ALL DATA", &Scene::StateClearAllData, true, kTestRowItem},
    {"", nullptr, false, kTestRowBlank},
    {"SAVE AND EXIT", &Scene::RequestSave, false, kTestRowItem},
    {"EXIT", &Scene::RequestExit, false, kTestRowItem}};

CCabinetSettingGameData *Settings() { return GetCabinetSettingGameData(); }

}  // namespace

CProcess *CreateBookkeepingTestMenuScene() { return new CBookkeepingTestMenuScene; }

bool CBookkeepingTestMenuScene::AttachPage(intptr_t) {
  ShowTitles("BOOKKEEPING", nullptr, nullptr);
  if (CCabinetSettingGameData *settings = Settings()) copy_ = *settings->GetBookkeeping();
  g_menuRecording = copy_.IsEnabled() ? 1 : 0;
  status_ = kStatusNone;
  hasQueued_ = false;
  drawFrames_ = 0;
  if (copy_.IsEnabled()) {
    StartStates(&Scene::StatePages);
    draw_ = kDrawPage;
    page_ = kPageLast7Days;
  } else {
    StartStates(&Scene::StateMenu);
    draw_ = kDrawMenu;
  }
  return true;
}

void CBookkeepingTestMenuScene::MovePage(bool) {
  holder_.Step();
}

void CBookkeepingTestMenuScene::StateMenu() {
  if (holder_.IsFirstFrame()) {
    SetFooter(kFooterChangeValue);
    SetSubtitle("MENU");
    cursor_ = 0;
    return;
  }
  int32_t frames = holder_.GetFramesInStep();
  switch (holder_.GetStep()) {
    case kMenuWalk:
      MenuWalk();
      break;
    case kMenuSave:
      MenuSave(frames);
      break;
    case kMenuClockNotice:
      if (IsTestMenuKeyPressed(kTestKeysExecute) || frames >= kStatusFrames)
        holder_.SetStep(kMenuWalk);
      break;
    case kMenuAsk:
      SetFooter(kFooterExecute);
      confirm_.Open(kSaveQuestion);
      holder_.SetStep(kMenuAnswer);
      break;
    case kMenuAnswer:
      if (confirm_.IsClosed())
        holder_.SetStep(confirm_.GetChoice() == kConfirmYes ? kMenuSave : kMenuLeave);
      break;
    case kMenuLeave:
      MenuLeave();
      break;
    default:
      break;
  }
  bool asking = holder_.GetStep() == kMenuAnswer;
  SetFooter(cursor_ == kRowBookkeeping && !asking ? kFooterChangeValue : kFooterExecute);
}

void CBookkeepingTestMenuScene::MenuWalk() {
  int32_t direction = TestMenuWalkDirection();
  if (direction != 0) {
    cursor_ = WalkTestMenuRows(kRows, kRowCount, cursor_, direction);
    return;
  }
  if (!IsTestMenuKeyPressed(kMenuSelectKeys)) return;
  const MenuRow &row = kRows[cursor_];
  if (!row.action) return;
  if (!row.becomesState) {
    (this->*row.action)();
    return;
  }
  holder_.SetNextState(row.action, 0);
  QueueDraw(kDrawClearStatus);
}

void CBookkeepingTestMenuScene::ToggleRecording() {
  if (g_menuRecording) {
    g_menuRecording = 0;
    return;
  }
  CCabinetSettingGameData *settings = Settings();
  if (settings && settings->GetClockSettings()->IsSet())
    g_menuRecording = 1;
  else
    holder_.SetStep(kMenuClockNotice);
}

void CBookkeepingTestMenuScene::RequestSave() { holder_.SetStep(kMenuSave); }

void CBookkeepingTestMenuScene::RequestExit() {
  bool same = (g_menuRecording != 0) == copy_.IsEnabled();
  holder_.SetStep(same ? kMenuLeave : kMenuAsk);
}

// Saving closes the running active period, opens a new one and rolls the
// record over before "book" is written.
void CBookkeepingTestMenuScene::MenuSave(int32_t frames) {
  if (frames == 0) {
    CCabinetSettingGameData *settings = Settings();
    bool saved = false;
    if (settings) {
      CabinetBookkeeping *book = settings->GetBookkeeping();
      book->SetEnabledFromMenu(g_menuRecording);
      saved = book->Save(*settings->GetClockSettings());
    }
    status_ = saved ? kStatusSaving : kStatusSaveFailed;
    if (!saved) log_warning("TestMenu", "the book settings could not be written");
    return;
  }
  if (frames >= kStatusFrames) ReturnProcess(0);
}

void CBookkeepingTestMenuScene::MenuLeave() {
  if (!copy_.IsEnabled()) {
    ReturnProcess(0);
    return;
  }
  holder_.SetNextState(&Scene::StatePages, 0);
  page_ = kPageLast7Days;
  QueueDraw(kDrawPage);
}

void CBookkeepingTestMenuScene::StateClearAllData() {
  if (holder_.IsFirstFrame()) {
    SetFooter(kFooterBookkeepingItems);
    SetSubtitle("CLEAR ALL DATA");
    confirm_.Open("DO YOU WANT TO CLEAR ALL DATA?");
    erase_ = 0;
    return;
  }
  switch (holder_.GetStep()) {
    case kClearAsk:
      ClearAnswer(kClearSure);
      break;
    case kClearSure:
      if (holder_.GetFramesInStep() == 0)
        confirm_.Open("SURE?");
      else
        ClearAnswer(kClearErase);
      break;
    case kClearErase:
    case kClearKeep:
      EndClear(holder_.GetStep() == kClearErase, ++erase_);
      break;
    default:
      break;
  }
}

void CBookkeepingTestMenuScene::ClearAnswer(int32_t yes_step) {
  if (!confirm_.IsClosed()) return;
  holder_.SetStep(confirm_.GetChoice() == kConfirmYes ? yes_step : kClearKeep);
}

// The cleared record is written by the next save, not here.
void CBookkeepingTestMenuScene::EndClear(bool clear, int32_t frames) {
  if (frames < kEraseFrames) return;
  CCabinetSettingGameData *settings = Settings();
  if (clear && settings) {
    CabinetBookkeeping *book = settings->GetBookkeeping();
    book->book.Clear();
    book->ClearTimes();
    book->StartOperationTimer(*settings->GetClockSettings());
    copy_.book.Clear();
  }
  holder_.SetNextState(&Scene::StateMenu, 0);
  QueueDraw(kDrawMenu);
}

void CBookkeepingTestMenuScene::StatePages() {
  if (holder_.IsFirstFrame()) {
    SetFooter(kFooterBookkeepingPages);
    ShowPage(kPageLast7Days);
    return;
  }
  if (IsTestMenuKeyRepeat(kTestKeyD)) {
    ShowPage((page_ + 1) % kBookPageCount);
  } else if (IsTestMenuKeyRepeat(kTestKeyC)) {
    ShowPage((page_ + kBookPageCount - 1) % kBookPageCount);
  } else if (IsTestMenuKeyHeld(kTestKeyTest) && IsTestMenuKeyPressed(kTestKeyService)) {
    holder_.SetNextState(&Scene::StateMenu, 0);
    QueueDraw(kDrawMenu);
  } else if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    ReturnProcess(0);
  }
}

void CBookkeepingTestMenuScene::ShowPage(int32_t page) {
  page_ = page;
  SetSubtitle(BookPageLabel(page));
  QueueDraw(kDrawPage);
}

void CBookkeepingTestMenuScene::ComputePage() {
  if (page_ == kPageLast7Days) last7_ = ComputeLast7Days(copy_.book);
  if (page_ == kPageLast52Weeks) weeks_ = ComputeLast52Weeks(copy_.book);
  CCabinetSettingGameData *settings = Settings();
  if (page_ == kPagePlaySummary && settings)
    summary_ = ComputePlaySummary(settings->GetBookkeeping()->book.GetStats());
}

void CBookkeepingTestMenuScene::DrawReport() const {
  switch (page_) {
    case kPageLast7Days:
      DrawLast7Days(last7_);
      break;
    case kPageLast52Weeks:
      DrawLast52Weeks(weeks_);
      break;
    case kPageEachDay:
      DrawEachDay(copy_.book);
      break;
    case kPageEachHour:
      DrawEachHour(copy_.book);
      break;
    default:
      break;
  }
  if (page_ != kPagePlaySummary) return;
  CCabinetSettingGameData *settings = Settings();
  if (!settings) return;
  PlaySummary live = summary_;
  live.values[0] = settings->GetBookkeeping()->GetOperationSeconds(*settings->GetClockSettings());
  PlaySummaryShown shown = {settings->IsCardPrinterInUse(), IsSoftRegionJ(),
                            settings->GetCoinSettings()->freeFirstPlay != 0};
  DrawPlaySummary(live, shown);
  DrawCabinetClock(GetCabinetTime(), settings->GetClockSettings()->IsSet());
}

void CBookkeepingTestMenuScene::DrawMenu() const {
  DrawTestMenuRowLabels(kRows, kRowCount, cursor_);
  DrawTestMenuOnOff(kTestMenuFirstRowY, g_menuRecording != 0);
  if (holder_.GetStep() == kMenuSave) DrawTestMenuStatus(status_);
  if (holder_.GetStep() == kMenuClockNotice)
    PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuRed, kTestMenuFontPlain,
                kTestMenuAlignCentre, "%s", kClockNotice);
}

void CBookkeepingTestMenuScene::DrawClearStatus() const {
  if (holder_.GetStep() == kClearErase)
    PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuRed, kTestMenuFontPlain,
                kTestMenuAlignCentre, "NOW ERASING");
  if (holder_.GetStep() == kClearKeep)
    PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignCentre, "NOT CLEARED");
}

// A queued drawing starts with the next frame.
void CBookkeepingTestMenuScene::DrawPage() {
  if (draw_ == kDrawPage && drawFrames_ == 0) ComputePage();
  if (draw_ == kDrawPage) DrawReport();
  if (draw_ == kDrawMenu) DrawMenu();
  if (draw_ == kDrawClearStatus) DrawClearStatus();
  ++drawFrames_;
  if (!hasQueued_) return;
  draw_ = queued_;
  hasQueued_ = false;
  drawFrames_ = 0;
}
