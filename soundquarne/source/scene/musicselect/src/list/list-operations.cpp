// What the player does to the list: cursor moves (by entry or to the next
// sort group), difficulty steps, opening and closing folders, and the
// favourite toggle. Every refused operation leaves the list as it was.
#include <algorithm>

#include "gamehelper-charts.h"
#include "gamehelper-music.h"
#include "gamehelper-player.h"
#include "musicselect-list.h"

namespace {

// Changes the list's data and leaves the showing to the states. Cursor moves set targets for the
// scrollers, and RememberCursorEntry then copies the new entry into current_ and the remembered
// chart. The difficulty and folder operations work from those two, so the copy has to follow every
// move. Difficulty changes refit entries in place or request a rebuild; folder operations edit
// only the open path, the folder id and current_, and leave entries_ as it is. A return of false
// means nothing was changed for the caller to act on.
int32_t wrap(int32_t value, int32_t count) { return ((value % count) + count) % count; }

int32_t as_column(int32_t difficulty) { return difficulty == 4 ? 3 : difficulty; }

// The ring a chart is refitted along: 3, 4, 2, 1, 0, 3.
int32_t next_refit_difficulty(int32_t d) {
  // The default covers 0 and also any value outside the ring.
  switch (d) {
    case 3: return 4;
    case 4: return 2;
    case 2: return 1;
    case 1: return 0;
    default: return 3;
  }
}

// In these folders ChangeDifficulty rebuilds the list instead of refitting its charts.
bool is_rival_or_bonus_folder(int32_t folder_id) { return folder_id >= 87 && folder_id <= 91; }

}  // namespace

CMusicList::PanelParameter CMusicList::GetSlotParameter(int32_t slot) const {
  PanelParameter empty;
  empty.folder = GetEmptyFolder();
  if (slot < 0 || slot >= kColumns * 5) return empty;
  // At least 1, so an empty list does not divide by zero.
  int32_t rows = std::max(rows_, 1);
  // Uses the whole part of the scroll; GetSlotPlacement adds the fraction. At position 2.6 of 10
  // rows slot 4 shows row 3, column 1. With fewer than five rows the same entry appears in several
  // slots.
  int32_t row = (slot / kColumns + (int32_t)rowScroller_.GetPosition()) % rows;
  int32_t column = slot % kColumns;
  for (const PanelParameter &e : entries_)
    if (e.row == row && e.column == column) return e;
  return empty;
}

// ---- Cursor ----

bool CMusicList::MoveCursor(int32_t steps, bool by_group, bool force) {
  int32_t count = (int32_t)entries_.size();
  if (count == 0) return false;
  if (!force && (steps == 0 || IsIdle())) return false;
  int32_t previous = cursor_;
  // With no cursor yet, the first move lands on entry 0 whatever its size or direction, without
  // easing.
  if (cursor_ < 0 && !force) {
    cursor_ = 0;
    cursorScroller_.SetTarget(0, true);
    if (IsWrapping()) rowScroller_.SetTarget(0, true);
  } else if (by_group) {
    int32_t direction = steps < 0 ? -1 : 1;
    int32_t start = std::max(cursor_, 0), at = start;
    do {
      // Stops at an entry whose predecessor has another key, the first of its group in either
      // direction. With keys A A B B B C, moving back from 4 gives 2. A single group runs round to
      // its start and nothing moves.
      at = wrap(at + direction, count);
    } while (at != start && entries_[wrap(at - 1, count)].groupKey == entries_[at].groupKey);
    cursor_ = at;
    if (cursor_ != previous) {
      cursorScroller_.SetTarget(cursor_, false);
      if (IsWrapping()) rowScroller_.SetTarget(entries_[cursor_].row, false);
    }
  } else {
    cursor_ = wrap(std::max(cursor_, 0) + steps, count);
    cursorScroller_.SetTarget(cursor_, false);
    if (IsWrapping()) {
      int32_t r = entries_[cursor_].row, t = rowScroller_.GetTarget();
      // Three rows are visible from t on. The half-ring limit tells a row just beyond the edge
      // from one reached the long way round.
      int32_t half = rows_ / 2 - 1;
      // Rows above the top and below the bottom of the band. With 10 rows and t 4, moving down to
      // row 7 gives down 1 and t 5; row 6 gives 0 and row 5 gives 9, so neither scrolls.
      int32_t up = wrap(t - r, rows_), down = wrap(r - 2 - t, rows_);
      if (force)
        t = r;
      else if (steps < 0 && up >= 1 && up <= half)
        t = r;
      else if (steps > 0 && down >= 1 && down <= half)
        t = wrap(r - 2, rows_);
      rowScroller_.SetTarget(t, false);
    }
  }
  // A forced call may have moved the scroll target and still return false, since only the cursor
  // counts.
  if (cursor_ == previous) return false;
  RememberCursorEntry(previous);
  return true;
}

void CMusicList::RememberCursorEntry(int32_t previous) {
  current_ = entries_[cursor_];
  // On a folder the remembered chart stays as it was.
  if (current_.kind != MusicSelect::kPanelMusic) return;
  MusicSelection s = current_.selection;
  s.Normalize();
  if (!IsMixFolder(folderId_) && !IsFolderDifficultyAvailable(FindMusicInfo(s.music_id), s.difficulty, existenceOnly_))
    s = MakeSelection(kFallbackMusicId, 0);
  if (IsPerDifficultyFolder(folderId_)) {
    // The chart being left returns to the difficulty it had when the cursor reached it: reached at
    // 1 and stepped to 2, it is refitted from 1. chartDifficulty_ must therefore be replaced only
    // afterwards.
    bool chart_kept = chartDifficulty_ >= 0 && chartDifficulty_ < kDifficultyCount;
    if (chart_kept && previous >= 0 && previous < (int32_t)entries_.size()) {
      PanelParameter &left = entries_[previous];
      if (left.kind == MusicSelect::kPanelMusic && left.selection.difficulty != chartDifficulty_ &&
          RefitEntry(&left, chartDifficulty_))
        state_.SetNextState(&CMusicList::StateFuncRefreshDifficulty);
    }
    chartDifficulty_ = s.difficulty;
  }
  RememberedFor(folderId_) = s;
}

// ---- Difficulty ----

bool CMusicList::RefitEntry(PanelParameter *entry, int32_t difficulty) const {
  if (entry->kind != MusicSelect::kPanelMusic) return false;
  const MusicInfoData *music = FindMusicInfo(entry->selection.music_id);
  int32_t d = difficulty;
  // The wanted difficulty is tried first, then the ring. Asked for 2 with only 0 and 3 available,
  // the entry gets 0. With none available it is left unchanged.
  for (int32_t i = 0; i < kDifficultyCount; ++i, d = next_refit_difficulty(d)) {
    if (!IsFolderDifficultyAvailable(music, d, existenceOnly_)) continue;
    entry->selection.SetDifficulty(d);
    return true;
  }
  return false;
}

void CMusicList::RefitMusicEntries(int32_t difficulty) {
  for (PanelParameter &e : entries_) RefitEntry(&e, difficulty);
}

bool CMusicList::ChangeDifficulty(int32_t steps) {
  // While opening, a change is accepted only if the sort depends on difficulty, where it leads to
  // a rebuild or a single-chart refit.
  if (steps == 0 || (IsOpening() && !IsSortDifficultyDependent(sortIndex_))) return false;
  int32_t mode = existenceOnly_ ? 1 : 0;
  int32_t old_column = column_;
  int32_t d = StepDifficulty(remembered_.difficulty, steps, remembered_.music_id, mode);
  bool remembered_changed = d != remembered_.difficulty;
  if (remembered_changed) {
    remembered_.difficulty = d;
    remembered_.Normalize();
    column_ = as_column(remembered_.difficulty);
  }
  // Entries here have difficulties of their own, so only the chart under the cursor changes.
  if (IsPerDifficultyFolder(folderId_)) {
    if (remembered_changed && cursor_ >= 0) {
      RefitEntry(&entries_[cursor_], remembered_.difficulty);
      current_ = entries_[cursor_];
      if (!IsIdle()) state_.SetNextState(&CMusicList::StateFuncRefreshDifficulty);
    }
    return remembered_changed;
  }
  if (!remembered_changed) {
    // The remembered chart could not step, but the column may still move for the other music, so
    // it is stepped without a music.
    int32_t stepped = StepDifficulty(column_, steps, kNoMusic, mode);
    if (as_column(stepped) != column_ && IsDifficultySelectableAnywhere(stepped))
      column_ = as_column(stepped);
  }
  // A step from 3 to 4 changes the remembered chart but not the column, so the entries need no
  // refit.
  if (column_ == old_column) return remembered_changed;
  if (IsIdle()) {
    // Nothing is on show while idle, so no refresh state is needed.
    RefitMusicEntries(column_);
  } else if (IsSortDifficultyDependent(sortIndex_) || is_rival_or_bonus_folder(folderId_)) {
    StartRebuild();
  } else {
    RefitMusicEntries(column_);
    state_.SetNextState(&CMusicList::StateFuncRefreshDifficulty);
  }
  return true;
}

// ---- Folders ----

bool CMusicList::DecideFolder() {
  if (current_.kind != MusicSelect::kPanelFolder || !current_.folder.lit) return false;
  const MusicFolder folder = current_.folder;
  bool header = folder.type == kFolderGroupHeader;
  // Deciding an open folder closes it along with everything opened inside it; deciding an expanded
  // header only folds the groups.
  if (IsOnOpenPath(folder) || (header && groupsExpanded_)) {
    groupsExpanded_ = false;
    if (!header)
      while (!openPath_.empty()) {
        bool last = openPath_.back() == folder;
        openPath_.pop_back();
        if (last) break;
      }
  } else if (header) {
    groupsExpanded_ = true;
  } else {
    groupsExpanded_ = false;
    while (!openPath_.empty() && openPath_.back().name != folder.parentName) openPath_.pop_back();
    openPath_.push_back(folder);
    if (folder.children.empty()) expandRequest_ = true;
  }
  if (openPath_.empty()) {
    folderId_ = 0;
  } else {
    folderId_ = openPath_.back().folderId;
    // Folders that are empty or not selectable are taken off the path again, leaving the cursor's
    // entry on the last one removed.
    while (!openPath_.empty() && (!CheckFolderSelectable(openPath_.back()).selectable ||
                                  GetFolderCount(openPath_.back()) == 0)) {
      current_ = PanelParameter();
      current_.kind = MusicSelect::kPanelFolder;
      current_.folder = openPath_.back();
      folderId_ = openPath_.back().folderId;
      openPath_.pop_back();
    }
  }
  // Comes last, because the folder id may have changed in the loop above.
  SetExistenceOnly(IsExistenceOnlyFolder(folderId_));
  return true;
}

bool CMusicList::CloseFolder() {
  if (openPath_.empty()) return false;
  if (groupsExpanded_) {
    groupsExpanded_ = false;
    // Folding the groups uses up the call, except in a flat folder, which is closed in the same
    // call.
    if (!IsFlatFolder(folderId_, sortIndex_)) return true;
  }
  // The cursor's entry becomes the closed folder, so the player stays where it was.
  current_ = PanelParameter();
  current_.kind = MusicSelect::kPanelFolder;
  current_.folder = openPath_.back();
  openPath_.pop_back();
  folderId_ = openPath_.empty() ? 0 : openPath_.back().folderId;
  SetExistenceOnly(IsExistenceOnlyFolder(folderId_));
  return true;
}

bool CMusicList::ToggleFavorite() {
  if (IsOpening() && !IsSortDifficultyDependent(sortIndex_)) return false;
  if (current_.kind != MusicSelect::kPanelMusic) return false;
  const MusicSelection &s = current_.selection;
  // A generated track is told apart by its mix id, as all of them share one music id.
  if (s.music_id == kGeneratedMusicId && s.mix_id) return ToggleFavoriteGeneratedTrack(*s.mix_id);
  return AddFavoriteMusic(s.music_id);
}
