// The six song sort orders: strict "comes before" predicates over chart
// keys, read from the music database, the player's records and the high
// scores at each call (so a list is sorted again after the records
// change). Index 0 title, 1 artist, 2 level, 3 release, 4 clear mark,
// 5 grade.
#ifndef MUSICSELECT_SORT_H
#define MUSICSELECT_SORT_H

#include <cstdint>

#include "musicselect-selection.h"

constexpr int32_t kSortOrderCount = 6;
enum SortOrder : int32_t {
  kSortTitle = 0,
  kSortArtist = 1,
  kSortLevel = 2,
  kSortRelease = 3,
  kSortClearMark = 4,
  kSortGrade = 5,
};

using SortPredicate = bool (*)(const MusicSelection &a, const MusicSelection &b);

// Null outside 0..5 (the list then sorts by title).
SortPredicate GetSortPredicate(int32_t sort_index);
// Whether the order follows the difficulty shown (level, clear mark,
// grade); true outside 0..5.
bool IsSortDifficultyDependent(int32_t sort_index);
// The order's label on the sort select ("s_title" ...); null outside.
const char *GetSortSelectLabel(int32_t sort_index);

// The record source music select reads: 3 (with the third source) while
// cloud link is on, else 2.
int32_t GetMusicSelectRecordSource();

#endif
