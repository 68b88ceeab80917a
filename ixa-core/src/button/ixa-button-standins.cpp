// STAND-INS: entries of modules not built yet, each answering an error.
// Delete this file when the sound system lands.
#include "ixa-button.h"

// The sound system starts sound characters; until it exists nothing plays.
int32_t ixa_sound_play_character(int32_t, ixa_data *) { return -18; }
