// The play clock's stored music position, set by the reader; the tests set
// it directly to play a voice's positions.
#ifndef PLAY_CLOCK_CLOCK_H
#define PLAY_CLOCK_CLOCK_H

#include <cstdint>

void SetAudioPosition(int32_t ms);

#endif
