// The tutorial music's record. The tutorial scene owns it; until that
// scene exists the record names only its id, and the play reads no more of
// it than that.
#include "work/tutorial-music.h"

#include "gamedata-music-info.h"
#include "play-work.h"

const MusicInfoData *GetTutorialMusicRecord() {
  static MusicInfoData record = [] {
    MusicInfoData r = {};
    r.music_id = kTutorialMusicId;
    return r;
  }();
  return &record;
}
