// The event dimension list that stands in for the grid while an event
// dimension folder is open: the event's tracks on pages of three by three
// cells, a cursor over them and gate cells to the next and the previous
// page. What a cell shows follows the player's progress: a track of a step
// the group has not reached is closed, the next-page gate opens with the
// group's first step, and each track offers difficulties up to the one its
// clears reach. The records, groups and steps are the store's event data.
#ifndef MUSICSELECT_DIMENSION_LIST_H
#define MUSICSELECT_DIMENSION_LIST_H

#include <cstdint>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "musicselect-selection.h"

constexpr int32_t kDimensionPages = 9, kDimensionCells = 9;
constexpr int32_t kDimensionNextGate = -3, kDimensionPreviousGate = -2, kDimensionClosed = -1;
constexpr int32_t kNoReachableDifficulty = 6;

// The page table's cell: an event track number 1..64, 0 empty, or a gate.
int32_t GetDimensionPageCell(int32_t page, int32_t cell);
// The highest difficulty a track of the group at the step may be played
// on (6: none).
int32_t GetReachableDifficulty(int32_t group, int32_t step);
// The highest step the group's tracks show.
int32_t GetEventGroupStep(int32_t group);
// The group's step last shown to the player, and its keeping.
int32_t GetEventGroupShownStep(int32_t group);
void SetEventGroupShownStep(int32_t group, int32_t step);
// The first page whose first track is of the folder's group, else 0.
int32_t GetDimensionFolderPage(int32_t folder_id);

namespace MusicSelectComponent {

class COmegaDimensionList : public CMenuComponentBase {
 public:
  COmegaDimensionList();

  // Page 0's cells; the list is empty until it is entered.
  bool Setup();
  bool Update() override;

  // The folder's page at the difficulty, capped; unless keep_state, the
  // information lock is kept and the list comes in.
  int32_t Prepare(int32_t folder_id, int32_t difficulty, bool info_lock, bool keep_state);
  void Enter(int32_t folder_id, int32_t difficulty);
  bool MoveCursor(int32_t step);
  bool StepDifficulty(int32_t direction);
  // The cursor's track with the chosen difficulty capped by its reach;
  // none (difficulty 6) on any other cell.
  MusicSelection GetSelection() const;
  int32_t GetCursorCell() const;
  bool IsCursorOnSpecialCell() const { return GetCursorCell() < 0; }
  void PassGate();
  void Leave();
  void Unlock() { infoLock_ = false; }
  int32_t GetFolderId() const;

  int32_t GetPage() const { return page_; }
  int32_t GetCursor() const { return cursor_; }
  int32_t GetDifficulty() const { return difficulty_; }
  const std::vector<int32_t> &GetCells() const { return cells_; }
  // What the cell's panel shows: the list's difficulty, or its track's
  // reach when that is lower.
  int32_t GetPanelDifficulty(int32_t cell) const;
  bool IsEmpty() const { return state_.IsState(&COmegaDimensionList::StateFuncEmpty); }
  bool IsIdle() const { return state_.IsState(&COmegaDimensionList::StateFuncIdle); }
  bool IsEntering() const { return state_.IsState(&COmegaDimensionList::StateFuncEntering); }
  bool IsLeaving() const { return state_.IsState(&COmegaDimensionList::StateFuncLeaving); }

 private:
  void StateFuncEmpty() {}
  void StateFuncEntering();
  void StateFuncIdle() {}
  void StateFuncFlip();
  void StateFuncLeaving();
  void BuildCells();
  int32_t CapDifficulty(int32_t difficulty) const;
  int32_t PageGroup() const;
  bool IsChoosable(int32_t cell) const;
  int32_t TrackReach(int32_t cell) const;

  CStateFuncHolder<COmegaDimensionList> state_;
  std::vector<int32_t> cells_;
  int32_t cursor_ = -1, previousCursor_ = -1;
  int32_t difficulty_ = 0;
  int32_t page_ = 0;
  bool infoLock_ = false;
  bool reenter_ = false;
};

}  // namespace MusicSelectComponent

#endif
