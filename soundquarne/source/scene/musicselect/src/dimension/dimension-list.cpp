// The event dimension list's cells, cursor and states. The pages' pictures
// are not drawn here: entering, flipping and leaving end in the frame
// after they start.
#include <algorithm>

#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "musicselect-dimension-list.h"

namespace MusicSelectComponent {
namespace {

constexpr int32_t kGateCell = 4, kGateStep = 1;

const EventFolderEntry *track(int32_t cell) { return cell > 0 ? GetEventFolderEntry(cell) : nullptr; }

}  // namespace

COmegaDimensionList::COmegaDimensionList() { state_.Init(this, &COmegaDimensionList::StateFuncEmpty); }

bool COmegaDimensionList::Setup() {
  Create(0);
  page_ = 0;
  BuildCells();
  state_.Init(this, &COmegaDimensionList::StateFuncEmpty);
  return true;
}

bool COmegaDimensionList::Update() {
  state_.Step();
  return IsActive();
}

int32_t COmegaDimensionList::PageGroup() const {
  for (int32_t cell = 0; cell < kDimensionCells; ++cell)
    if (const EventFolderEntry *e = track(GetDimensionPageCell(page_, cell))) return e->phase;
  return 0;
}

// A track of a step its group has not reached is closed, a number without
// a record empty; the next-page gate waits for the group's first step.
void COmegaDimensionList::BuildCells() {
  cells_.assign(kDimensionCells, 0);
  int32_t group = PageGroup();
  for (int32_t cell = 0; cell < kDimensionCells; ++cell) {
    int32_t value = GetDimensionPageCell(page_, cell);
    if (value > 0) {
      const EventFolderEntry *e = track(value);
      value = !e ? 0 : e->tier > GetEventGroupStep(e->phase) ? kDimensionClosed : value;
    } else if (value == kDimensionNextGate && GetEventGroupStep(group) < kGateStep) {
      value = kDimensionClosed;
    }
    cells_[cell] = value;
  }
  previousCursor_ = cursor_ = -1;
  for (int32_t cell = 0; cell < kDimensionCells && cursor_ < 0; ++cell)
    if (IsChoosable(cell)) cursor_ = cell;
}

bool COmegaDimensionList::IsChoosable(int32_t cell) const {
  int32_t value = cell >= 0 && cell < (int32_t)cells_.size() ? cells_[cell] : 0;
  return value != 0 && value != kDimensionClosed;
}

int32_t COmegaDimensionList::TrackReach(int32_t cell) const {
  const EventFolderEntry *e = cell >= 0 && cell < (int32_t)cells_.size() ? track(cells_[cell]) : nullptr;
  return e ? GetReachableDifficulty(e->phase, e->tier) : kNoReachableDifficulty;
}

// Capped by the highest reach of the page's tracks; a page without one
// leaves the difficulty.
int32_t COmegaDimensionList::CapDifficulty(int32_t difficulty) const {
  int32_t highest = -1;
  for (int32_t cell = 0; cell < kDimensionCells; ++cell) {
    int32_t reach = TrackReach(cell);
    if (reach != kNoReachableDifficulty) highest = std::max(highest, reach);
  }
  return highest < 0 ? difficulty : std::min(difficulty, highest);
}

int32_t COmegaDimensionList::GetPanelDifficulty(int32_t cell) const {
  int32_t reach = TrackReach(cell);
  if (!track(cell >= 0 && cell < (int32_t)cells_.size() ? cells_[cell] : 0)) return difficulty_;
  return reach == kNoReachableDifficulty ? kNoReachableDifficulty : std::min(difficulty_, reach);
}

int32_t COmegaDimensionList::Prepare(int32_t folder_id, int32_t difficulty, bool info_lock, bool keep_state) {
  page_ = GetDimensionFolderPage(folder_id);
  BuildCells();
  difficulty_ = CapDifficulty(std::clamp(difficulty, 0, 4));
  if (!keep_state) {
    infoLock_ = info_lock;
    state_.SetNextState(&COmegaDimensionList::StateFuncEntering);
  }
  return difficulty_;
}

void COmegaDimensionList::Enter(int32_t folder_id, int32_t difficulty) {
  if (IsEmpty()) {
    Prepare(folder_id, difficulty, false, false);
    return;
  }
  Prepare(folder_id, difficulty, infoLock_, true);
  reenter_ = true;
  state_.SetNextState(&COmegaDimensionList::StateFuncLeaving);
}

bool COmegaDimensionList::MoveCursor(int32_t step) {
  if (step == 0 || cells_.empty() || IsEmpty() || cursor_ < 0) return false;
  int32_t direction = step > 0 ? 1 : -1, at = cursor_;
  for (int32_t moved = 0; moved != step; moved += direction) {
    int32_t next = at;
    do next = (next + direction + kDimensionCells) % kDimensionCells;
    while (!IsChoosable(next) && next != at);
    at = next;
  }
  if (at == cursor_) return false;
  previousCursor_ = cursor_;
  cursor_ = at;
  return true;
}

bool COmegaDimensionList::StepDifficulty(int32_t direction) {
  if (direction == 0 || cells_.empty() || IsEmpty()) return false;
  const EventFolderEntry *e = cursor_ >= 0 ? track(cells_[cursor_]) : nullptr;
  int32_t next = ::StepDifficulty(difficulty_, direction, e ? e->music_id : -1, 0);
  next = CapDifficulty(next);
  if (next == difficulty_) return false;
  difficulty_ = next;
  return true;
}

MusicSelection COmegaDimensionList::GetSelection() const {
  const EventFolderEntry *e = cursor_ >= 0 && cursor_ < (int32_t)cells_.size() ? track(cells_[cursor_]) : nullptr;
  if (!e) return MakeSelection(-1, kNoReachableDifficulty);
  int32_t reach = GetReachableDifficulty(e->phase, e->tier);
  int32_t difficulty = reach == kNoReachableDifficulty ? kNoReachableDifficulty : std::min(difficulty_, reach);
  return MakeSelection(e->music_id, difficulty);
}

int32_t COmegaDimensionList::GetCursorCell() const {
  return cursor_ >= 0 && cursor_ < (int32_t)cells_.size() ? cells_[cursor_] : 0;
}

void COmegaDimensionList::PassGate() {
  int32_t cell = GetCursorCell();
  if (cell != kDimensionNextGate && cell != kDimensionPreviousGate) return;
  page_ = std::clamp(page_ + (cell == kDimensionNextGate ? 1 : -1), 0, kDimensionPages - 1);
  BuildCells();
  cursor_ = kGateCell;
  state_.SetNextState(&COmegaDimensionList::StateFuncFlip);
}

void COmegaDimensionList::Leave() { state_.SetNextState(&COmegaDimensionList::StateFuncLeaving); }

int32_t COmegaDimensionList::GetFolderId() const {
  int32_t group = PageGroup();
  return group > 0 ? GetEventFolderPhaseId(group) : -1;
}

// The group's reached step is kept as shown once the page is in.
void COmegaDimensionList::StateFuncEntering() {
  if (int32_t group = PageGroup()) SetEventGroupShownStep(group, GetEventGroupStep(group));
  state_.SetNextState(&COmegaDimensionList::StateFuncIdle);
}

void COmegaDimensionList::StateFuncFlip() { state_.SetNextState(&COmegaDimensionList::StateFuncIdle); }

void COmegaDimensionList::StateFuncLeaving() {
  bool again = reenter_;
  reenter_ = false;
  state_.SetNextState(again ? &COmegaDimensionList::StateFuncEntering : &COmegaDimensionList::StateFuncEmpty);
}

}  // namespace MusicSelectComponent
