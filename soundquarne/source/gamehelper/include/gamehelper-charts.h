// Chart availability: whether a chart (music id 0..1535, difficulty 0..4)
// exists, can be played, can be chosen now or is capped by the level caps,
// read from the music database and the player's music records; the level
// cap table; and the operations that open charts for the player.
#ifndef GAMEHELPER_CHARTS_H
#define GAMEHELPER_CHARTS_H

#include <cstdint>

#include "gamedata-game-rules.h"
#include "gamedata-music-records.h"

const MusicInfoData *FindMusicInfo(int32_t music_id);
bool HasDifficultyById(int32_t music_id, int32_t difficulty);

// Open by the music database, or forced open for the player.
bool IsMusicDifficultyPlayable(const MusicInfoData *music, int32_t difficulty);
bool IsMusicDifficultyPlayableById(int32_t music_id, int32_t difficulty);
bool IsAnyDifficultyPlayableInfo(const MusicInfoData *music);
bool IsAnyDifficultyPlayable(int32_t music_id);

// Bit 31 alone outside 0..4 or for a null music; 0 without a record or
// when forced open; else the record's status word.
uint32_t GetChartStatus(const MusicInfoData *music, int32_t difficulty);
bool IsChartSelectable(const MusicInfoData *music, int32_t difficulty);
bool IsChartSelectableById(int32_t music_id, int32_t difficulty);
bool IsAnyChartSelectable(const MusicInfoData *music);
bool IsAnyChartSelectableById(int32_t music_id);
bool IsDifficultySelectableAnywhere(int32_t difficulty);
bool IsChartLevelCapped(const MusicInfoData *music, int32_t difficulty);
bool IsChartLevelCappedById(int32_t music_id, int32_t difficulty);
// 1 or 2 for a capped chart, else the current stage index.
int32_t GetChartRequiredStage(const MusicInfoData *music, int32_t difficulty);
bool IsChartFullyOpen(const MusicInfoData *music, int32_t difficulty);
bool IsChartInCatalogState3ById(int32_t music_id, int32_t difficulty);
bool IsChartInCatalogState2ById(int32_t music_id, int32_t difficulty);
// Mode 1: the chart exists; any other mode: it is selectable.
bool IsDifficultyAvailable(int32_t music_id, int32_t difficulty, int32_t mode);
bool IsDifficultyAvailableInfo(const MusicInfoData *music, int32_t difficulty, int32_t mode);
int32_t GetMusicRecordValue(int32_t music_id, int32_t difficulty);

// The highest 0-based level a rank (0..12) may play on a stage index
// (0..3), never below the floor of the stage.
int32_t GetLevelCap(int32_t rank, int32_t stage_index);
void UpdateFreeFirstPlayFlag();
bool IsFreeFirstPlayCredit();
// Lets a test or the card entry set the flag the update computes.
void SetFreeFirstPlayCredit(bool on);

void RaiseOpenState(int32_t music_id, int32_t difficulty, int32_t state);
void OpenChart(int32_t music_id, int32_t difficulty, bool force);
// Raises to 2 and marks the player's music item; 0 without an item.
int32_t SetMusicItemFlag(int32_t music_id, int32_t difficulty);
bool ApplyMusicItemFlags();
bool ApplyChainedUnlocks();
bool IsChainedUnlockMusic(int32_t music_id);
bool IsExcludedCountMusic(int32_t music_id);  // 1259, 1438

// Some playable difficulty of the music inside [lowest, highest] (6: no
// bound) has kind-0 values reaching the clear mark and grade, or, with a
// play count above 0, that kind-0 play count.
bool HasReachedChart(int32_t lowest_difficulty, int32_t highest_difficulty, int32_t clear_mark,
                     int32_t grade, int32_t music_id, int32_t play_count);

// A random fully open chart whose 0-based level is wanted_level (-1: any)
// within the level cap of the player's skill level on the next stage;
// failing that one of any level within the cap; failing that music 4's
// novice (null when the database lacks it).
const MusicInfoData *PickRandomChart(int32_t *out_difficulty, int32_t wanted_level);
// A music of the base list with a playable difficulty, each equally
// likely; null when there is none.
const MusicInfoData *PickRandomPlayableMusic();
// Moves steps places along 0, 1, 2, 4, 3, stopping at either end; with a
// music id (not -1) goes on to the nearest difficulty available to it by
// IsDifficultyAvailable (mode) in the step's direction, then back towards
// start; start when none is.
int32_t StepDifficulty(int32_t start, int32_t steps, int32_t music_id, int32_t mode);

// Installs the helpers' answers for the game data's rules (play mode and
// style, stages, level caps, chart availability, event flags). The shell
// calls it once at start, before the game data is created.
void InstallGameHelperRules();

#endif
