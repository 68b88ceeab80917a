// The blaster list's wheel: the gates it holds, its cursor and glide, the
// rows following the cursor, and the panels' entrances and exits.
#include <cmath>

#include "gamedata-blaster.h"
#include "gamedata-manager.h"
#include "gamehelper-play-mode.h"
#include "musicselect-blaster-list.h"

namespace MusicSelectComponent {
namespace {

// Each update keeps 0.65 of the remaining glide, so a single step comes to rest after 11 updates,
// when 0.65 to the 11th falls below 0.01.
constexpr float kBlasterGlideRate = 0.65f, kBlasterGlideRest = 0.01f;
constexpr int32_t kBlasterRowDelay = 5;
constexpr int32_t kBlasterClipX = 0, kBlasterClipY = 383, kBlasterClipWidth = 1080, kBlasterClipHeight = 1537;

// The remainder of a negative index is negative in C++, hence the correction: -1 of 3 becomes 2.
// The count must not be zero; callers rule out an empty list first.
int32_t WrapBlasterIndex(int32_t index, int32_t count) {
  int32_t wrapped = index % count;
  return wrapped < 0 ? wrapped + count : wrapped;
}

}  // namespace

CBlasterList::CBlasterList() { state_.Init(this, &CBlasterList::StateFuncIdle); }

CBlasterList::~CBlasterList() { Release(); }

bool CBlasterList::Setup() {
  Release();
  Create(0);
  RebuildList();
  state_.Init(this, &CBlasterList::StateFuncIdle);
  return true;
}

void CBlasterList::Release() {
  DeletePanels();
  scroll_ = 0;
  cursor_ = -1;
  gates_.clear();
}

// The centre and the rows are made and dropped together, so code that finds centre_ set may use
// every row without a check.
void CBlasterList::DeletePanels() {
  for (std::unique_ptr<CBlasterPanel> &row : rows_) row.reset();
  centre_.reset();
}

void CBlasterList::MakePanels() {
  DeletePanels();
  centre_ = std::make_unique<CBlasterPanel>();
  centre_->Setup(kBlasterPanelCentre);
  centre_->SetClipRect(kBlasterClipX, kBlasterClipY, kBlasterClipWidth, kBlasterClipHeight);
  for (std::unique_ptr<CBlasterPanel> &row : rows_) {
    row = std::make_unique<CBlasterPanel>();
    row->Setup(kBlasterPanelRow);
    row->SetClipRect(kBlasterClipX, kBlasterClipY, kBlasterClipWidth, kBlasterClipHeight);
  }
}

void CBlasterList::RebuildList() {
  cursor_ = -1;
  scroll_ = 0;
  gates_ = ListBlasterGates(GetPlayMode());
  if (!gates_.empty()) cursor_ = 0;
}

// From idle the list opens at once. Otherwise it has to close first, with the opening kept as the
// return state; if it is already closing, only that return state is set and the exit runs on.
void CBlasterList::Open() {
  if (IsIdle()) {
    state_.SetNextState(&CBlasterList::StateFuncOpen);
    return;
  }
  state_.SetReturnState(&CBlasterList::StateFuncOpen);
  if (!IsClosing()) state_.SetNextState(&CBlasterList::StateFuncClose);
}

void CBlasterList::Close() {
  if (!IsIdle()) state_.SetNextState(&CBlasterList::StateFuncClose);
}

// Wraps at both ends, so a list with fewer gates than rows repeats them around the wheel. An empty
// list gives 0.
int32_t CBlasterList::GateAt(int32_t index) const {
  return gates_.empty() ? 0 : gates_[WrapBlasterIndex(index, static_cast<int32_t>(gates_.size()))];
}

bool CBlasterList::MoveCursor(int32_t step) {
  if (step == 0 || gates_.empty() || IsIdle() || !centre_) return false;
  if (cursor_ < 0) {
    cursor_ = 0;
    scroll_ = 0;
  } else {
    cursor_ = WrapBlasterIndex(cursor_ + step, static_cast<int32_t>(gates_.size()));
    // The cursor jumps at once while the scroll takes the opposite offset, so the rows still stand
    // where they were and then glide. Steps made during a glide add up.
    scroll_ -= static_cast<float>(step);
  }
  centre_->SetBlasterId(GateAt(cursor_), true);
  return true;
}

bool CBlasterList::ChangeTarget(int32_t step) {
  if (step == 0 || gates_.empty() || IsIdle() || !centre_) return false;
  return centre_->ChangeTarget(step);
}

MusicSelection CBlasterList::GetSelectedChart() const {
  CBlasterInfoGameData *records = GetBlasterInfoGameData();
  BlasterTargetRecord *gate = records && !gates_.empty() && cursor_ >= 0 ? records->Find(GateAt(cursor_)) : nullptr;
  if (!gate) return MakeEmptySelection();
  return MakeSelection(gate->GetCurrentSourceMusic(), gate->GetCurrentSourceDifficulty());
}

int32_t CBlasterList::GetSelectedBlasterId() const {
  return gates_.empty() || cursor_ < 0 ? 0 : GateAt(cursor_);
}

bool CBlasterList::AllPanels(bool (CBlasterPanel::*test)() const) const {
  if (!centre_ || !(centre_.get()->*test)()) return false;
  for (const std::unique_ptr<CBlasterPanel> &row : rows_)
    if (!row || !(row.get()->*test)()) return false;
  return true;
}

void CBlasterList::StateFuncOpen() {
  bool first = state_.IsFirstFrame();
  if (first) {
    MakePanels();
    scroll_ = 0;
  }
  if (gates_.empty()) RebuildList();
  // With no gate to offer there is no entrance to wait for, so the list counts as shown straight
  // away.
  if (gates_.empty()) {
    state_.SetNextState(&CBlasterList::StateFuncShown);
    return;
  }
  int32_t count = static_cast<int32_t>(gates_.size());
  if (cursor_ < 0 || cursor_ >= count) cursor_ = 0;
  if (first) {
    // The second argument grows with the distance from the centre: 0, then 2, 5 and 7 in whole
    // numbers.
    for (int32_t i = 0; i < kBlasterRows; ++i)
      rows_[i]->Show(GateAt(cursor_ + i - kBlasterCentreRow), std::abs(i - kBlasterCentreRow) * kBlasterRowDelay / 2);
    centre_->Show(GateAt(cursor_), 0);
    return;
  }
  if (AllPanels(&CBlasterPanel::IsShown)) state_.SetNextState(&CBlasterList::StateFuncShown);
}

void CBlasterList::StateFuncClose() {
  if (state_.IsFirstFrame()) {
    if (centre_) centre_->Hide();
    for (std::unique_ptr<CBlasterPanel> &row : rows_)
      if (row) row->Hide();
    return;
  }
  // AllPanels is false when the panels are missing, so without the test of centre_ a close with no
  // panels would never end.
  if (centre_ && !AllPanels(&CBlasterPanel::IsIdle)) return;
  DeletePanels();
  if (state_.GetReturnState()) {
    // Opened again while shown: fresh panels over a fresh list.
    RebuildList();
    state_.ChangeToReturnState();
    // Cleared so that the next close ends in idle instead of opening the list again.
    state_.SetReturnState(nullptr);
  } else {
    state_.SetNextState(&CBlasterList::StateFuncIdle);
  }
}

// Splits the scroll into whole gates and a fraction. Just after a step of 1 the scroll is -1: the
// centre row shows the gate before the cursor, exactly in its place. At -0.65 the whole part is
// still -1 and the fraction 0.35, so that row stands at -0.35 and the cursor's gate at 0.65,
// moving in.
void CBlasterList::PlaceRows() {
  if (gates_.empty()) return;
  int32_t s = static_cast<int32_t>(std::floor(scroll_));
  for (int32_t i = 0; i < kBlasterRows; ++i) {
    BlasterRowPlace place = BlasterRowPlacement(static_cast<float>(i - kBlasterCentreRow) - (scroll_ - s));
    rows_[i]->SetBlasterId(GateAt(cursor_ + s + i - kBlasterCentreRow), false);
    rows_[i]->SetPosition(static_cast<float>(place.x), static_cast<float>(place.y));
    rows_[i]->SetOpacity(place.opacity);
  }
}

bool CBlasterList::Update() {
  state_.Step();
  // Checked after the step, since the state function may just have made or deleted the panels.
  if (!centre_) return true;
  PlaceRows();
  scroll_ *= kBlasterGlideRate;
  // Without this cut a tiny negative rest would keep the floor in PlaceRows at -1, with each gate
  // one row off its final one.
  if (std::fabs(scroll_) < kBlasterGlideRest) scroll_ = 0;
  centre_->Update();
  for (std::unique_ptr<CBlasterPanel> &row : rows_) row->Update();
  return true;
}

void CBlasterList::Draw() {
  if (!centre_) return;
  centre_->Draw();
  for (std::unique_ptr<CBlasterPanel> &row : rows_) row->Draw();
}

}  // namespace MusicSelectComponent
