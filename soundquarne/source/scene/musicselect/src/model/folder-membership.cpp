// Which charts a folder holds. The blaster gate, the event dimension and
// the MIX folders list their own tables; every other folder walks the
// music database in index order, either once per music at the difficulty
// the list shows (or its fallback) or, for the per-chart folders, once per
// difficulty that passes the folder's test. Folder 87 is a per-chart
// folder whose test is its own membership rule, so it lists what that
// rule says.
#include <algorithm>

#include "gamedata-automation.h"
#include "gamedata-blaster.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-music.h"
#include "gamehelper-player.h"
#include "genmusic-registry.h"
#include "musicselect-folders.h"
#include "musicselect-sort.h"

namespace {

// Indexed by folder id minus 1, so the entries follow the folder order and not the bit order:
// folder 1 tests 64 and folder 3 tests 1. Folder 7 has no entry here and tests with -1 instead.
constexpr int32_t kGenreMasks[6] = {64, 4, 1, 8, 2, 16};
// The MIX id input folder and the folders that may hold the generated
// musics when walking the database.
constexpr int32_t kMixInputFolder = 107;

// Folder 88 asks about the rivals with index -1, folders 89..91 with index 0..2. All four also
// ignore an existence-only request in add_database_charts.
bool is_rival_folder(int32_t folder_id) { return folder_id >= 88 && folder_id <= 91; }

// Either of the two status bits is enough.
bool is_status_limited(const MusicInfoData *music, int32_t d) {
  return (GetChartStatus(music, d) & (kChartCatalogState3 | kChartCatalogState2)) != 0;
}

// Turns ids into chart keys in the order given. An id whose track is not found is dropped, and
// without the track data nothing is added. The difficulty slot of the key carries the track's
// highest grade.
void add_mix_ids(const std::vector<MixId> &ids, std::vector<MusicSelection> *out) {
  const CAutomationTrackGameData *tracks = GetAutomationTrackGameData();
  for (const MixId &id : ids) {
    std::shared_ptr<AutomaMusicData> track = tracks ? tracks->FindTrack(id) : nullptr;
    if (track) out->push_back(MakeSelection(kGeneratedMusicId, GetMaxGrade(*track), id));
  }
}

std::vector<MixId> as_mix_ids(const std::vector<int32_t> &tracks) {
  return std::vector<MixId>(tracks.begin(), tracks.end());
}

// Targets that fail IsValid are left out, and without the blaster data the folder is simply empty.
void add_blaster_charts(std::vector<MusicSelection> *out) {
  CBlasterInfoGameData *blaster = GetBlasterInfoGameData();
  if (!blaster) return;
  for (const BlasterTargetRecord &target : blaster->Targets())
    if (target.IsValid()) out->push_back(MakeSelection(target.musicId, target.difficulty));
}

// Entries are numbered from 1, and kEventFolderEntries is an exclusive bound. A group of 0 takes
// the entries of every phase, any other group only those of its own phase. Locked entries are
// skipped, and each listed music is keyed at difficulty 0.
void add_event_dimension_charts(int32_t folder_id, std::vector<MusicSelection> *out) {
  int32_t group = GetEventFolderGroup(folder_id);
  for (int32_t n = 1; n < kEventFolderEntries; ++n) {
    const EventFolderEntry *entry = GetEventFolderEntry(n);
    if (!entry || (group != 0 && entry->phase != group) || !IsEventFolderEntryUnlocked(n)) continue;
    out->push_back(MakeSelection(entry->music_id, 0));
  }
}

// The zero defaults matter: a chart without a record counts as clear mark 0 and grade 0, so it
// still passes the tests of folders 28 and 34.
struct ChartMarks {
  int32_t clear_mark = 0, grade = 0;
};

// The record source is passed in rather than asked for here, because this runs once per listed
// chart.
ChartMarks chart_marks(int32_t music_id, int32_t d, int32_t source) {
  ChartMarks marks;
  const MusicRecordData *r = GetMusicRecordGameData()->GetRecord(music_id, d);
  if (!r) return marks;
  marks.clear_mark = r->GetClearMark(source);
  marks.grade = r->GetGrade(source);
  return marks;
}

bool has_available_difficulty(const MusicInfoData *music, bool existence_only) {
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    if (IsFolderDifficultyAvailable(music, d, existence_only)) return true;
  return false;
}

// Walks the database in index order and applies PassesFolderChartTest to each chart that is open.
// A per-chart folder may list one music several times, once per passing difficulty; other folders
// list it once at most.
void add_database_charts(int32_t folder_id, int32_t column, bool existence_only,
                         std::vector<MusicSelection> *out) {
  const CMusicInfoGameData *db = GetMusicInfo();
  // The rival folders always ask for real availability, even when the caller wants existence only.
  bool counts_existence = existence_only && !is_rival_folder(folder_id);
  // Everywhere else the generated musics are dropped before the folder's test runs, so a folder
  // that should show them has to be added here as well as pass its test.
  bool keeps_generated = folder_id == 86 || folder_id == 103;
  bool per_chart = IsPerDifficultyFolder(folder_id);
  // Asked once: the answer walks the event list, and a folder asks for
  // every chart of the database.
  int32_t source = GetMusicSelectRecordSource();
  // A missing database ends the loop before its first step and leaves the list untouched.
  for (int32_t i = 0; db && i < db->GetMusicCount(); ++i) {
    const MusicInfoData *music = db->GetMusicByIndex(i);
    if (!music || !has_available_difficulty(music, counts_existence)) continue;
    if (IsGeneratedMusicId(music->music_id) && !keeps_generated) continue;
    if (per_chart) {
      // Each difficulty is judged on its own marks, so a music with two charts of level index 9
      // appears twice in folder 17.
      for (int32_t d = 0; d < kDifficultyCount; ++d) {
        if (!IsFolderDifficultyAvailable(music, d, counts_existence)) continue;
        ChartMarks marks = chart_marks(music->music_id, d, source);
        if (PassesFolderChartTest(folder_id, music, d, marks.clear_mark, marks.grade))
          out->push_back(MakeSelection(music->music_id, d));
      }
      continue;
    }
    // Only the chosen difficulty is tested. A music whose shown chart fails is left out, even if
    // another of its charts would pass.
    int32_t d = ChooseMusicDifficulty(music, column, counts_existence);
    if (d < 0) continue;
    ChartMarks marks = chart_marks(music->music_id, d, source);
    if (PassesFolderChartTest(folder_id, music, d, marks.clear_mark, marks.grade))
      out->push_back(MakeSelection(music->music_id, d));
  }
}

}  // namespace

// Every availability check of the folder code comes through here, so the listing and the fallback
// choice agree on which charts exist.
bool IsFolderDifficultyAvailable(const MusicInfoData *music, int32_t difficulty,
                                 bool existence_only) {
  return IsDifficultyAvailableInfo(music, difficulty, existence_only ? 1 : 0);
}

// Picks the chart to show for a music when the list stands at a given column. The column itself
// wins if available; otherwise the search goes downward and wraps from 0 to the last difficulty.
// Column 2 thus tries 2, 1, 0, then the last one and down. An invalid column starts from the last
// difficulty. The result is -1 only when no difficulty is available.
int32_t ChooseMusicDifficulty(const MusicInfoData *music, int32_t column, bool existence_only) {
  if (column >= 0 && column < kDifficultyCount &&
      IsFolderDifficultyAvailable(music, column, existence_only))
    return column;
  if (column == 3 && IsFolderDifficultyAvailable(music, 4, existence_only)) return 4;
  int32_t d = (column >= 0 && column < kDifficultyCount) ? column : 0;
  // The step comes before the check, so a full round of kDifficultyCount steps ends on the
  // starting difficulty again and leaves none untried.
  for (int32_t step = 0; step < kDifficultyCount; ++step) {
    d = d == 0 ? kDifficultyCount - 1 : d - 1;
    if (IsFolderDifficultyAvailable(music, d, existence_only)) return d;
  }
  return -1;
}

// Folder ids form consecutive blocks, and the distance from the start of the block is the value
// tested: folder 31 wants clear mark 3, folder 44 wants grade 10 and folder 49 wants version 4.
// The marks passed in only matter for folders 28..44. Ids without a rule, folder 0 among them,
// accept every chart.
bool PassesFolderChartTest(int32_t folder_id, const MusicInfoData *music, int32_t d,
                           int32_t clear_mark, int32_t grade) {
  if (!music) return false;
  int32_t id = music->music_id;
  if (folder_id >= 1 && folder_id <= 6) return music->IsGenre(kGenreMasks[folder_id - 1]);
  if (folder_id == 7) return music->IsGenre(-1);
  // Level values count from 0 here, while the folder names count from 1: folder 8 is named "Lv 1"
  // and tests 0, folder 27 is named "Lv 20" and tests 19.
  if (folder_id >= 8 && folder_id <= 27) return music->GetLevel(d) == folder_id - 8;
  if (folder_id >= 28 && folder_id <= 33) return clear_mark == folder_id - 28;
  if (folder_id >= 34 && folder_id <= 44) return grade == folder_id - 34;
  if (folder_id >= 45 && folder_id <= 49) return music->GetVersion(d) == folder_id - 45;
  // Tags count from 1, so folder 50 tests tag 1 and folder 81 tests tag 32.
  if (folder_id >= 50 && folder_id <= 81) return music->HasTag(folder_id - 49);
  if (is_rival_folder(folder_id)) return IsRivalAhead(id, d, folder_id == 88 ? -1 : folder_id - 89);
  switch (folder_id) {
    case 82: return IsChartInZemtraTop(id, d);
    // The player's own music list is kept by the server's item lists,
    // which this build does not read yet; the folder has no node.
    case 83: return false;
    case 84: return music->IsNewMusic();
    case 85: return IsFavoriteMusic(id);
    case 86: return HasMusicBonusLeft(id);
    case 87: return IsThirdRecordBetter(id, d);
    // Real availability is asked for again here, so an existence-only listing cannot bring in a
    // chart that merely exists.
    case 92: return IsFolderDifficultyAvailable(music, d, false) && is_status_limited(music, d);
    case 103: return IsGeneratedMusicId(id);
    case 104: return IsGeneratedPartOpen(id);
    // No extra-track list is read yet: the folder stays empty and hidden.
    case 108: return false;
    default: return true;
  }
}

// The input cell is told apart from the tracks listed beside it only by its missing mix id.
bool IsMixIdInputCell(int32_t folder_id, const MusicSelection &selection) {
  return folder_id == kMixInputFolder && selection.music_id == kGeneratedMusicId &&
         !selection.mix_id.has_value();
}

// Gathers a folder's charts unsorted. The special folders must be caught before the last branch,
// because the database walk has no rule for ids such as 93 or 105 and would accept every chart for
// them.
std::vector<MusicSelection> CollectFolderSelections(int32_t folder_id, int32_t column,
                                                    bool existence_only,
                                                    const std::vector<MixId> &mix_ids) {
  std::vector<MusicSelection> list;
  if (folder_id == 93) {
    add_blaster_charts(&list);
  } else if (folder_id >= 94 && folder_id <= 102) {
    add_event_dimension_charts(folder_id, &list);
  } else if (folder_id == 105) {
    add_mix_ids(as_mix_ids(GetFavoriteGeneratedTracks()), &list);
  } else if (folder_id == 106) {
    add_mix_ids(as_mix_ids(GetRecentGeneratedTracks()), &list);
  } else if (folder_id == kMixInputFolder) {
    // Pushed without a mix id, which is what IsMixIdInputCell looks for. It is there even when no
    // ids are given, so the folder is never empty.
    list.push_back(MakeSelection(kGeneratedMusicId, column));
    add_mix_ids(mix_ids, &list);
  } else {
    // An id that belongs to no folder group is listed as folder 0, which holds every available
    // chart.
    add_database_charts(GetFolderGroup(folder_id) < 0 ? 0 : folder_id, column, existence_only, &list);
  }
  return list;
}

// Collects first and sorts afterwards, so the order in which charts were gathered does not
// survive. std::sort is not stable: charts the predicate treats as equal may end up in either
// order.
std::vector<MusicSelection> BuildFolderSelections(int32_t folder_id, int32_t sort_index,
                                                  int32_t column, bool existence_only,
                                                  const std::vector<MixId> &mix_ids) {
  std::vector<MusicSelection> list = CollectFolderSelections(folder_id, column, existence_only, mix_ids);
  SortPredicate predicate = GetSortPredicate(sort_index);
  // A sort index without a predicate falls back to the title order, since calling an empty
  // predicate would fail.
  std::sort(list.begin(), list.end(), predicate ? predicate : GetSortPredicate(kSortTitle));
  return list;
}
