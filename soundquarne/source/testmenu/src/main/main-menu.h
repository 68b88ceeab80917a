// CMainTestMenuScene: the MAIN MENU of the test mode. It lists the other
// menus and calls the chosen one, and its last rows end the test mode in
// game, event or tournament (VORSEN) mode. Beside the list it shows the
// progress of a pending online update, a blinking reminder on rows that
// need the operator, and the force-demo-loop switch; a hidden key
// sequence shows or hides the QC MODE row.
#ifndef TESTMENU_MAIN_MENU_H
#define TESTMENU_MAIN_MENU_H

#include <climits>
#include <cstdint>

#include "app-state-func.h"
#include "testmenu-base.h"
#include "tl2d-primitive.h"

enum {
  kMainMenuRowSpacer = INT_MIN,
  kMainMenuRowFactorySpacer = INT_MIN + 1,
  kMainMenuVorsenMode = -6,
  kMainMenuGameMode = -5,
  kMainMenuEventMode = -4,
  kMainMenuRowsEnd = -7
};
enum { kMainRowHidden = 1, kMainRowDisabled = 2 };

struct MainMenuRow {
  int32_t target;
  const char *label;
  int32_t flags;
};

// The table, ended by its kMainMenuRowsEnd row.
MainMenuRow *GetMainMenuRows();

constexpr float kNoUpdateProgress = -1;
constexpr float kUpdateComplete = 101;

class CMainTestMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  int32_t GetCursor() const { return cursor_; }
  int32_t GetRowCount() const { return row_count_; }
  bool IsQcRowOn() const { return qc_row_on_; }
  float GetProgress() const { return progress_; }
  bool IsMenuRunning() const { return holder_.IsState(&CMainTestMenuScene::StateFuncMenu); }
  const TL2D::CBoxFillPrim &GetProgressFill() const { return fill_; }

 private:
  void RefreshRows(bool all);
  void UpdateQcRow();
  void StepQcSequence();
  void StateFuncAbortEMoney();
  void StateFuncMenu();
  void ChooseRow();
  void WalkCursor(int32_t direction);
  void LeaveForMode(int32_t mode);
  void SetMenuTexts();
  void ShowProgressBar(bool visible);
  void DrawRows() const;
  void DrawProgress();

  CStateFuncHolder<CMainTestMenuScene> holder_;
  int32_t row_count_ = 0;
  int32_t cursor_ = 0;
  float progress_ = kNoUpdateProgress;
  TL2D::CBoxFillPrim fill_;
  TL2D::CBoxPrim outline_;
  bool force_demo_loop_ = false;
  bool qc_row_on_ = false;
  int32_t qc_step_ = 0;
  int32_t qc_frames_ = 0;
  bool leaving_ = false;
};

#endif
