// What the music queries ask of parts of the game this build does not have
// yet: the music bonus entries of the server's extend data. It answers as
// the game does before that part has run: nothing listed, nothing earned.
#include "charts/chart-record.h"
#include "gamehelper-charts.h"
#include "gamehelper-music.h"

// No music bonus entry is read from the extend data yet, so none is left.
bool HasMusicBonusLeft(int32_t /*music_id*/) { return false; }
