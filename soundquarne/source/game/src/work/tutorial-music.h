// The tutorial's own music record (music 9001), which the music database
// does not hold.
#ifndef PLAY_WORK_TUTORIAL_MUSIC_H
#define PLAY_WORK_TUTORIAL_MUSIC_H

struct MusicInfoData;

const MusicInfoData *GetTutorialMusicRecord();

#endif
