// The tutorial's own music record (music 9001), which the music database
// does not hold: read once from a built-in music entry with the database's
// entry reader. Main thread only.
#ifndef GAMEDATA_TUTORIAL_MUSIC_H
#define GAMEDATA_TUTORIAL_MUSIC_H

struct MusicInfoData;

// The record, or null when its entry cannot be read.
const MusicInfoData *GetTutorialMusicRecord();

#endif
