// What the music queries ask of parts of the game this build does not have
// yet: the music bonus entries of the server's extend data, the generated-
// music system's source lists and music select's event-folder panel grid. Each answers as the game does before that part
// has run: nothing listed, nothing earned.
#include "charts/chart-record.h"
#include "gamehelper-charts.h"
#include "gamehelper-music.h"

// No music bonus entry is read from the extend data yet, so none is left.
bool HasMusicBonusLeft(int32_t /*music_id*/) { return false; }

// No music is in the generated-music source list 8 without that system.
bool IsGeneratedPartOpen(int32_t /*music_id*/) { return false; }

// Key 0 asks for no phase; the panel grid of the other keys is music
// select's and not built yet, so no phase counts as complete.
bool IsOmegaPhaseComplete(int32_t phase_key, int32_t /*difficulty*/) { return phase_key == 0; }
