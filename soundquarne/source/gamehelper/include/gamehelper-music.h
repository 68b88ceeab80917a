// Music-select questions over the music database and the player's music
// records: the chart counts that achievements and unlock rules test, the
// folder kinds and their groups, the favourite music list and the marks a
// music shows. The random chart, the difficulty cursor and the reach test
// are with the chart availability (gamehelper-charts.h).
#ifndef GAMEHELPER_MUSIC_H
#define GAMEHELPER_MUSIC_H

#include <cstdint>

// No bound for a difficulty (and "all difficulties" for a play count).
constexpr int32_t kAnyDifficultyBound = 6;

// ---- Chart counts ----
// Charts of musics that exist and have a playable difficulty: difficulty
// within the bounds (6: none), playable, of at least the lowest edition
// and with a 0-based level within the level bounds (-1: none), of a music
// of the genre mask (0: any), whose record of the kind (0 loaded, 1 this
// credit, 2 best of both, 3 best of three) reaches the lowest clear mark
// and grade. music_ids, when not null, ends with -1 and names the musics;
// without it the generated musics 1259 and 1438 are left out.
int32_t CountCharts(int32_t lowest_difficulty, int32_t highest_difficulty,
                    int32_t lowest_clear_mark, int32_t lowest_grade, int32_t lowest_level,
                    int32_t highest_level, int32_t lowest_edition, int32_t genre_mask,
                    const int32_t *music_ids, int32_t record_kind);
// CountCharts with the loaded records (kind 0).
int32_t CountLoadedCharts(int32_t lowest_difficulty, int32_t highest_difficulty,
                          int32_t lowest_clear_mark, int32_t lowest_grade, int32_t lowest_level,
                          int32_t highest_level, int32_t lowest_edition, int32_t genre_mask,
                          const int32_t *music_ids);
// Loaded clears of the genre with mask 4.
int32_t CountGenre4LoadedClears();
// Best-of-both counts over every chart: a grade, a clear mark at a level
// (-1: any level), a clear mark.
int32_t CountChartsWithGrade(int32_t lowest_grade);
int32_t CountChartsAtLevel(int32_t lowest_clear_mark, int32_t level);
int32_t CountChartsWithClear(int32_t lowest_clear_mark);
// Musics with the tag and a playable difficulty cleared (best of both
// above 1); each music once.
int32_t CountTaggedMusicsCleared(int32_t tag);
// Loaded play counts of the music's playable difficulties (6: all of
// them); 0 for an unknown music.
int32_t SumMusicPlayCount(int32_t music_id, int32_t difficulty);

// ---- Folders ----
// The group of a folder kind 0..108; -1 for another kind.
int32_t GetFolderGroup(int32_t folder_kind);
// Whether music select offers a folder of the kind now.
bool IsFolderKindEnabled(int32_t folder_kind);
// The folders of generated tracks by MIX id: 105, 106, 107.
bool IsMixIdFolderKind(int32_t folder_kind);

// ---- Favourites ----
bool IsFavoriteMusic(int32_t music_id);
// Removes a favourite (true when it was there), or stores the music in
// the first free slot below the capacity ("FAVORITE_MUSIC_MAX", else
// 100); false when full, for a music without a playable difficulty and
// for the musics that cannot be favourites (840, 1219, 1259, 1438).
bool AddFavoriteMusic(int32_t music_id);

// ---- Marks of a music ----
// Some music of the base list, or this music, has a music bonus not yet
// earned.
bool HasAnyMusicBonusLeft();
bool HasMusicBonusLeft(int32_t music_id);
// The third stored set beats the best of the other two in score, grade
// or clear mark.
bool IsThirdRecordBetter(int32_t music_id, int32_t difficulty);
bool IsNewMusicById(int32_t music_id);
// The rival (index, or -1 for the best other slot of the chart's ranking)
// has a score at least the player's best on a chart the player played
// without a perfect score.
bool IsRivalAhead(int32_t music_id, int32_t difficulty, int32_t rival_index);
// The music is a target of in-store matching: the installed test (music
// select's target list, which exists only while music select runs), false
// without one.
bool IsMatchingTargetMusic(int32_t music_id);
void SetMatchingTargetTest(bool (*test)(int32_t music_id));
// The blaster entry can be offered: it exists, its chart is playable with
// a playable gate chart, every prerequisite chart that exists is owned,
// and its own chart is not owned yet unless kind is 4.
bool IsBlasterEntryOpenable(int32_t blaster_id, int32_t kind);
bool IsMusicSelectLocked();
// The chart's ZEMTRA value is not 0 and at least the player's entry
// threshold of the top 50.
bool IsChartInZemtraTop(int32_t music_id, int32_t difficulty);
// Every event-folder chart of the phase key on the difficulty is owned
// (its record value is 2), walking music select's panel grid of 9 pages
// of 9 cells; true for key 0, false while no grid is installed.
bool IsOmegaPhaseComplete(int32_t phase_key, int32_t difficulty);
// The grid lives with music select, above this floor; the shell installs
// its cell reader (page 0..8, cell 0..8: an event folder entry number when
// positive). Null takes it away.
void SetOmegaPanelGrid(int32_t (*cell)(int32_t page, int32_t cell));

#endif
