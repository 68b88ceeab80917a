// The page frame of the operator menus. Every page wires the scene's
// attach, detach, move and render the same way and runs its states on one
// holder; a settings page also keeps the attach-time and the working copy
// of one record; a page of rows adds the cursor over its row table, the
// walk, the labels at their lines and the two rows that leave (SAVE AND
// EXIT, EXIT). A page holds only its own rows and rules: the hooks below.
#ifndef TESTMENU_PAGE_H
#define TESTMENU_PAGE_H

#include <cstring>

#include "app-state-func.h"
#include "gamedata-manager.h"
#include "testmenu-tables.h"

// The walk's direction from the pressed set, for the pages whose held key
// does not repeat: +1 for B or TEST, -1 for A, 0 for neither.
int32_t TestMenuPressedWalkDirection();

// The y of a row's line.
inline int32_t TestMenuRowY(int32_t row, int32_t first_y = kTestMenuFirstRowY) {
  return first_y + kTestMenuRowPitch * row;
}

// The drawn rows' labels from first_y, the cursor's red.
template <class Row>
void DrawTestMenuRowLabels(const Row *rows, int32_t count, int32_t cursor, int32_t first_y = kTestMenuFirstRowY) {
  for (int32_t row = 0; row < count; ++row) {
    if (!IsTestRowDrawn(rows[row].kind)) continue;
    PrintTextEx(kTestMenuRowX, TestMenuRowY(row, first_y), row == cursor ? kTestMenuRed : kTestMenuWhite,
                kTestMenuFontPlain, kTestMenuAlignLeft, "%s", rows[row].label);
  }
}

// An ON/OFF value at y: ON red, OFF (the factory value) green.
inline void DrawTestMenuOnOff(int32_t y, bool on) {
  PrintTextEx(kTestMenuValueX, y, on ? kTestMenuRed : kTestMenuGreen, kTestMenuFontPlain, kTestMenuAlignLeft,
              "%2s", on ? "ON" : "OFF");
}

// Scene: the page's own class, whose member states the holder runs.
template <class Scene, class Base = CBaseTestMenuScene>
class CTestMenuPage : public Base {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override {
    CBaseTestMenuScene::OnAttach(data);
    return AttachPage(data);
  }
  void OnDetach() override { DetachPage(); }
  void OnMove(bool returned, intptr_t data) override {
    CBaseTestMenuScene::OnMove(returned, data);
    MovePage(returned);
  }
  void OnRender() override {
    Base::OnRender();
    DrawPage();
  }

 protected:
  // After the base attach (title "MAIN MENU", no subtitle or caption).
  virtual bool AttachPage(intptr_t data) = 0;
  virtual void DetachPage() {}
  // After the base move has built this frame's key sets; returned: a
  // called menu has just come back.
  virtual void MovePage(bool) { holder_.Step(); }
  // After the base slots (and a settings page's status line).
  virtual void DrawPage() {}

  void ShowTitles(const char *title, const char *subtitle, const char *const *footer) {
    this->SetTitle(title);
    this->SetSubtitle(subtitle);
    this->SetFooter(footer);
  }
  void StartStates(void (Scene::*first)()) { holder_.Init(static_cast<Scene *>(this), first); }
  // Back to the caller; no state runs after.
  void Leave() {
    this->ReturnProcess(0);
    holder_.SetEnabled(false);
  }

  CStateFuncHolder<Scene> holder_;
};

// A settings page over one record of the cabinet settings; the record
// name goes in the log line of a failed write.
template <class Scene, class Record>
class CTestMenuRecordPage : public CTestMenuPage<Scene, CSettingsTestMenuScene> {
 protected:
  explicit CTestMenuRecordPage(const char *record_name) : record_name_(record_name) {}

  // The working copy from the cabinet's record (left as it was without
  // the settings), the attach-time copy from the working one.
  void LoadRecord(Record *(CCabinetSettingGameData::*live)()) {
    if (CCabinetSettingGameData *settings = GetCabinetSettingGameData()) working_ = *(settings->*live)();
    attached_ = working_;
  }
  // A record with a comparison of its own passes over what it does not
  // count; any other is compared byte for byte.
  bool WorkingDiffers() const override {
    if constexpr (requires(const Record &record) { record.Equals(record); })
      return !working_.Equals(attached_);
    else
      return std::memcmp(&working_, &attached_, sizeof working_) != 0;
  }
  const char *RecordName() const override { return record_name_; }

  Record attached_{};
  Record working_{};

 private:
  const char *record_name_;
};

// A settings page of rows: a row's handler is the state while the cursor
// is on it.
template <class Scene, class Record, class Row = TestMenuItemRow<Scene>>
class CTestMenuRowsPage : public CTestMenuRecordPage<Scene, Record> {
 public:
  void StateSaveAndExit() { RunSteps(true); }
  void StateExit() { RunSteps(false); }

 protected:
  using CTestMenuRecordPage<Scene, Record>::CTestMenuRecordPage;

  // The page's rows from now; the cursor stays where it is.
  void SetRows(const Row *rows, int32_t count) {
    rows_ = rows;
    row_count_ = count;
  }
  // The cursor on row, whose handler is the first state.
  void StartAtRow(int32_t row) {
    cursor_ = row;
    this->StartStates(rows_[row].handler);
    CursorMoved();
  }
  // One row on in the walk's direction, and the new row's handler as the
  // next state (a row without one leaves the current state running); true
  // when the cursor moved.
  bool Walk() {
    int32_t direction = WalkDirection();
    if (direction == 0) return false;
    int32_t next = WalkTestMenuRows(rows_, row_count_, cursor_, direction);
    if (next == cursor_) return false;
    cursor_ = next;
    if (rows_[cursor_].handler) this->holder_.SetNextState(rows_[cursor_].handler, 0);
    CursorMoved();
    return true;
  }
  void RunSteps(bool save) {
    this->RunRowSteps(this->holder_, save, [this] { return Walk(); });
  }

  // The footer (and whatever else follows the cursor) for the cursor's row.
  virtual void CursorMoved() = 0;
  virtual int32_t WalkDirection() const { return TestMenuWalkDirection(); }

  void DrawRowLabels(int32_t first_y = kTestMenuFirstRowY) const {
    DrawTestMenuRowLabels(rows_, row_count_, cursor_, first_y);
  }

  const Row *rows_ = nullptr;
  int32_t row_count_ = 0;
  int32_t cursor_ = 0;
};

#endif
