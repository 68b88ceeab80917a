// The list's life and states: setup with the starting chart and the stored
// folder, the open, close, sort-wait and difficulty-refresh states, the
// opening wave that fills the slots diagonal by diagonal and the fade of
// the close.
#include <algorithm>

#include "device-auto-start.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "musicselect-helpers.h"
#include "musicselect-list.h"

namespace {

// Runs the list as a state machine. Setup leaves it idle; Open leads through the wave to ready;
// closing ends idle or, with a return state set, goes straight back to opening. Opening is where
// the entries are built again, so a change that needs new entries goes through StartRebuild, while
// a difficulty change that keeps them only passes through the refresh state. Update steps the
// state before the layout and the panels, so what a state sets takes effect in the same frame.
constexpr int32_t kSortWaitFrames = 30;
constexpr int32_t kRefreshDifficultyFrames = 10;
constexpr int32_t kWaveFramesPerDiagonal = 3, kWaveDiagonals = 7;
constexpr int32_t kCloseFadeFrames = 10;
constexpr float kBarPlayRate = 2.0f;

int32_t valid_sort_index(int32_t i) { return (i >= 0 && i < kSortOrderCount) ? i : kSortTitle; }

bool is_available(int32_t music_id, int32_t d) { return IsDifficultyAvailable(music_id, d, 0); }

// d, then downwards (0 wraps to 4); -1 when the music has none.
int32_t step_down_to_available(int32_t music_id, int32_t d) {
  // An unknown difficulty starts at the highest. From 2, with only 3 available, the order tried is
  // 2, 1, 0, 4, 3.
  if (d < 0 || d >= kDifficultyCount) d = kDifficultyCount - 1;
  for (int32_t i = 0; i < kDifficultyCount; ++i, d = PreviousDifficulty(d))
    if (is_available(music_id, d)) return d;
  return -1;
}

// The developer auto-start walks every chart, one a screen; the first use
// gives music 0's novice.
struct AutoStartCursor {
  int32_t music = 0, difficulty = -1;
  void Advance() {
    // The bound ends the walk when no chart at all is available; the cursor then rests on the last
    // one tried.
    for (int32_t i = 0; i < kMusicIdCount * kDifficultyCount; ++i) {
      MusicSelection next = NextAutoStartChart(MusicSelection{music, difficulty, MixId()});
      music = next.music_id;
      difficulty = next.difficulty;
      if (is_available(music, difficulty)) return;
    }
  }
};
// Kept outside the list, so the walk goes on from one Setup to the next.
AutoStartCursor g_auto_start_cursor;

MusicSelection starting_chart() {
  int32_t music = GetLastMusicId(), difficulty = GetLastMusicType();
  if (GetAutoStart() != 0) {
    g_auto_start_cursor.Advance();
    music = g_auto_start_cursor.music;
    difficulty = g_auto_start_cursor.difficulty;
  }
  // The stored music comes first at any difficulty, then the fallback music, then the whole table.
  int32_t d = step_down_to_available(music, difficulty);
  if (d >= 0) return MakeSelection(music, d);
  d = step_down_to_available(kFallbackMusicId, difficulty);
  if (d >= 0) return MakeSelection(kFallbackMusicId, d);
  const CMusicInfoGameData *db = GetMusicInfo();
  int32_t last = kFallbackMusicId;
  d = (difficulty >= 0 && difficulty < kDifficultyCount) ? difficulty : kDifficultyCount - 1;
  // Difficulty is the outer loop: every music is tried at the wanted difficulty before a lower one
  // is considered.
  for (int32_t ring = 0; ring < kDifficultyCount; ++ring, d = PreviousDifficulty(d))
    for (int32_t i = 0; db && i < db->GetMusicCount(); ++i) {
      last = db->GetMusicByIndex(i)->music_id;
      if (is_available(last, d)) return MakeSelection(last, d);
    }
  // Nothing is available, so the last music looked at, or the fallback when the table is missing
  // or empty, is opened at difficulty 0. The caller thus gets a chart in every case.
  OpenChart(last, 0, true);
  return MakeSelection(last, 0);
}

}  // namespace

CMusicList::CMusicList() {
  rememberedMix_ = MakeSelection(kGeneratedMusicId, 0);
  current_.folder = GetEmptyFolder();
}

CMusicList::~CMusicList() { ReleaseGraphics(); }

void CMusicList::Release() {
  ReleaseGraphics();
  cursor_ = -1;
  column_ = kNoDifficulty;
  chartDifficulty_ = kNoDifficulty;
  entries_.clear();
  mixIds_.clear();
  current_ = PanelParameter();
  current_.folder = GetEmptyFolder();
}

void CMusicList::SetExistenceOnly(bool on) {
  existenceOnly_ = on;
  for (CMusicPanel &panel : panels_) panel.SetExistenceOnly(on);
}

bool CMusicList::Setup(int32_t folder_id, int32_t sort_index, bool expand) {
  // Dropping the old graphics and entries first lets Setup run again on a used list.
  Release();
  SetPriority(0);
  folderId_ = folder_id;
  sortIndex_ = sort_index;
  remembered_ = starting_chart();
  remembered_.Normalize();
  // Difficulties 3 and 4 share column 3.
  column_ = remembered_.difficulty == 4 ? 3 : remembered_.difficulty;
  CreateGraphics();
  SetExistenceOnly(false);
  // Must come before the stored folder is checked, as that check reads the counts. A folder that
  // is empty or not selectable falls back to 0.
  BuildFolderCounts();
  MusicFolder stored;
  stored.folderId = folderId_;
  if (!CheckFolderSelectable(stored).selectable || GetFolderCountById(folderId_) == 0) folderId_ = 0;
  OpenStoredFolder(expand);
  // Done only after OpenStoredFolder, which needs the stored id to find the folder.
  if (IsExistenceOnlyFolder(folderId_)) folderId_ = 0;
  RefreshPanels();
  state_.Init(this, &CMusicList::StateFuncIdle);
  return true;
}

void CMusicList::OpenStoredFolder(bool expand) {
  int32_t kind = GetFolderGroup(folderId_);
  // True puts the cursor on the folder and leaves it closed; false opens it with the cursor on the
  // remembered chart. Group 16 is never opened here, and groups 15 and 17 always are.
  bool as_cursor = (!expand || kind == 16) && kind != 15 && kind != 17;
  const MusicFolder *parent = nullptr;
  const MusicFolder *match = nullptr;
  std::vector<MusicFolder> &tree = GetFolderTree();
  // Top-level folders win over children with the same id, and the first match is kept. A child
  // counts only if its parent is selectable too.
  for (const MusicFolder &f : tree)
    if (!match && f.selectable && f.folderId == folderId_) match = &f;
  for (const MusicFolder &f : tree)
    for (const MusicFolder &c : f.children)
      if (!match && f.selectable && c.selectable && c.folderId == folderId_) {
        parent = &f;
        match = &c;
      }
  if (!match) return;
  // A copy, so that setting parentName does not alter the shared tree.
  MusicFolder opened = *match;
  if (parent) opened.parentName = parent->name;
  if (as_cursor) {
    // Only the parent is opened, which leaves the folder itself as a closed entry beneath it.
    if (parent) openPath_.push_back(*parent);
    current_ = PanelParameter();
    current_.kind = MusicSelect::kPanelFolder;
    current_.folder = opened;
    return;
  }
  if (parent) openPath_.push_back(*parent);
  openPath_.push_back(opened);
  expandRequest_ = true;
  current_ = PanelParameter();
  current_.kind = MusicSelect::kPanelMusic;
  current_.folder = GetEmptyFolder();
  current_.selection = remembered_;
}

bool CMusicList::Update() {
  // The order matters: the state may change entries or fades, the layout hands them to the panels,
  // and the panels then update with this frame's values.
  state_.Step();
  if (IsLayoutRunning()) LayOutFrame();
  for (CMusicPanel &panel : panels_) panel.Update();
  for (auto &plate : folderPanels_)
    if (plate) plate->Update();
  for (CULControl &icon : optionIcons_) icon.Apply();
  return CMenuComponentBase::Update();
}

void CMusicList::Open(int32_t sort_index) {
  // Both indices are set, so no older pending sort survives the opening.
  sortIndex_ = pendingSortIndex_ = valid_sort_index(sort_index);
  state_.SetNextState(&CMusicList::StateFuncOpen);
}

void CMusicList::ChangeSort(int32_t sort_index) {
  if (IsIdle()) return Open(sort_index);
  // Asking for the current sort again also rebuilds. Outside an innermost folder a new sort is
  // only stored, without closing the list.
  if (sort_index == sortIndex_ || IsInnermostLeaf()) {
    sortIndex_ = valid_sort_index(sort_index);
    state_.SetReturnState(&CMusicList::StateFuncOpen);
    state_.SetNextState(&CMusicList::StateFuncClose);
    return;
  }
  sortIndex_ = sort_index;
}

void CMusicList::RequestSort(int32_t sort_index) {
  if (IsIdle()) return;
  // A later request overwrites this one, so only the last sort asked for is applied when the wait
  // ends.
  pendingSortIndex_ = sort_index;
  state_.SetNextState(&CMusicList::StateFuncSortWait);
}

void CMusicList::Close() { state_.SetNextState(&CMusicList::StateFuncClose); }

bool CMusicList::IsIdle() const { return state_.IsState(&CMusicList::StateFuncIdle); }
bool CMusicList::IsOpening() const { return state_.IsState(&CMusicList::StateFuncOpen); }
bool CMusicList::IsReady() const { return state_.IsState(&CMusicList::StateFuncReady); }
bool CMusicList::IsSortWaiting() const { return state_.IsState(&CMusicList::StateFuncSortWait); }

bool CMusicList::IsInnermostLeaf() const {
  return !openPath_.empty() && openPath_.back().children.empty();
}

void CMusicList::StartRebuild() {
  // The return state is what makes StateFuncClose reopen the list instead of ending idle.
  state_.SetReturnState(&CMusicList::StateFuncOpen);
  state_.SetNextState(&CMusicList::StateFuncClose);
}

void CMusicList::StateFuncIdle() {}

void CMusicList::StateFuncOpen() {
  if (state_.GetStep() == 1) {
    // Step 1 waits for the cells' opening to finish before the list becomes ready.
    if (!AreSlotsIdle()) return;
    cursorScroller_.SetTarget(cursor_, false);
    state_.SetNextState(&CMusicList::StateFuncReady);
    return;
  }
  if (state_.GetStep() != 0) return state_.SetStep(0);
  int32_t frame = state_.GetFramesInStep();
  // The entries must exist before the first diagonal, which is filled later in this same call.
  if (frame == 0) {
    remembered_.Normalize();
    RebuildEntries();
    SetListAlpha(1.0f);
    if (TL2D::CLayer *bar = GetLayer(2)) {
      bar->SetFrameToStart(false, true);
      bar->Play(true);
      bar->SetPlaySpeed(kBarPlayRate);
    }
  }
  // One diagonal every 3 frames: frame 0 fills diagonal 0, and frame 18 fills diagonal 6, the
  // last, and ends the step.
  if (frame % kWaveFramesPerDiagonal == 0) FillWaveDiagonal(frame / kWaveFramesPerDiagonal);
  if (frame / kWaveFramesPerDiagonal == kWaveDiagonals - 1) {
    FillUnopenedSlots();
    state_.SetStep(1);
  }
}

void CMusicList::StateFuncReady() {
  if (!state_.IsFirstFrame()) state_.SetStep(1);
}

void CMusicList::StateFuncRefreshDifficulty() {
  if (state_.GetStep() == 0) {
    for (int32_t s = 0; s < kSlotCount; ++s) {
      PanelParameter entry = GetSlotParameter(s);
      // Only the difficulty is passed on, so the cells change in place without being opened again.
      if (entry.kind == MusicSelect::kPanelMusic) panels_[s].SetDifficulty(entry.selection.difficulty);
    }
    state_.SetStep(1);
    return;
  }
  if (state_.GetStep() != 1) return state_.SetStep(0);
  // Leaves after at least 10 frames and not before every panel is idle.
  if (state_.GetFramesInStep() < kRefreshDifficultyFrames) return;
  for (const CMusicPanel &panel : panels_)
    if (!panel.IsIdle()) return;
  state_.SetNextState(&CMusicList::StateFuncReady);
}

void CMusicList::StateFuncSortWait() {
  // Holds for more than 30 frames, so quick sort changes in a row cost at most one rebuild.
  if (state_.GetFramesInStep() <= kSortWaitFrames) return;
  if (pendingSortIndex_ != sortIndex_ && IsInnermostLeaf()) {
    sortIndex_ = valid_sort_index(pendingSortIndex_);
    StartRebuild();
    return;
  }
  sortIndex_ = pendingSortIndex_;
  state_.SetNextState(&CMusicList::StateFuncReady);
}

void CMusicList::StateFuncClose() {
  // Half faded at frame 5, gone at frame 10. The clamp holds it at 0 when the panels take longer
  // to close.
  float fade = 1.0f - static_cast<float>(state_.GetFramesInState()) / kCloseFadeFrames;
  SetListAlpha(std::clamp(fade, 0.0f, 1.0f));
  if (state_.GetStep() == 0) {
    ClosePanels();
    state_.SetStep(1);
    return;
  }
  if (state_.GetStep() != 1) return state_.SetStep(0);
  if (!AreSlotsClosed()) return;
  // LayOutCursorFrame starts a card only when it is hidden, so one left visible would not play
  // "in" at the next opening.
  for (int32_t i = 0; i < 2; ++i)
    if (TL2D::CLayer *card = GetLayer(i)) card->SetVisible(false);
  // Restored because the fade ended at 0.
  SetListAlpha(1.0f);
  for (int32_t i = 2; i < layers_.GetCount(); ++i)
    if (TL2D::CLayer *layer = GetLayer(i)) layer->Stop(false);
  if (state_.GetReturnState()) {
    state_.ChangeToReturnState();
    return;
  }
  state_.SetNextState(&CMusicList::StateFuncIdle);
}
