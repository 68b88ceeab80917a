// The record the music select hands the play scene: the chart's paths,
// music, stage and difficulty, the options read from the play settings,
// for a blaster gate its id and level, and for an event folder's play the
// event's value and barrier level. One static record for ordinary
// charts and one for generated MIXes, each valid until the next music
// select fills it again.
#ifndef MUSICSELECT_START_DATA_H
#define MUSICSELECT_START_DATA_H

#include <cstdint>

#include "chart-play-record.h"
#include "musicselect-selection.h"

using GameStartData = PlayMusicRecord;

// The chart of the selection, normalised; a chart the music lacks falls
// back to its first playable difficulty, then to music 4 difficulty 0.
// Never null: a music the database lacks hands over a zeroed record
// (music -1, empty paths), which the play ends at once. A blaster gate or
// an event entry may name a chart the player has not opened: a special
// folder opens it for this play.
GameStartData *BuildGameStartData(const MusicSelection &selection, bool special_folder, int32_t event_value);
// The generated music as the generated-music system built it, with the
// selection's music, difficulty and MIX id; a music not built hands over
// a zeroed record (music -1), which the play ends at once.
GameStartData *BuildGeneratedGameStartData(const MusicSelection &selection);
// The value an event folder's play carries: the decided music's entry in
// the event folder table when the folder is the event folder of that
// entry's phase; 0 for any other folder or music.
int32_t EventFolderValue(int32_t folder_id, int32_t music_id);
// The gate pair is stored only for a non-zero id, a level 1..10 and an
// open gate; anything else clears both.
void SetBlasterSelection(GameStartData *record, int32_t gate_id, int32_t level, bool gate_open);

// What the play settings keep of the list: sort 1..5 (else 0) and the
// folder (-1 as 0, 1..107 kept, 108 as 104, anything else 0).
int32_t StoredSortType(int32_t sort_index);
int32_t StoredFolderId(int32_t folder_id);

#endif
