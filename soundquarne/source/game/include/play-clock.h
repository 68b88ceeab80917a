// The play clock: each frame the music voice's play position becomes an
// audio tick at 60 Hz (with the player's judge adjustment), which the play
// work's tick follows smoothly (Update of the play work). Also the draw
// offset the lanes add when they place objects: a monitor part, a default
// part from the timing adjustments and the player's own part.
//
// The shell's render step reads the position once a frame after the move
// pass; a headless caller reads it once a frame itself. Main thread only.
#ifndef PLAY_CLOCK_H
#define PLAY_CLOCK_H

#include <cstdint>

// What the sound control reports for the music (bank 2, voice 0), in ms,
// less the 28 ms the charts are timed ahead of it.
void ReadMusicChannelPosition();
int32_t GetAudioPosition();

// The chart cursor's once-a-frame step of the audio tick; nothing while
// the tick is stopped (negative).
void UpdateAudioTick();
int32_t GetTargetTick();
// -1 stops the audio tick, 0 arms it.
void SetTargetTick(int32_t tick);

// The player's adjustment in ten-thousandths, -40000..40000; answers the
// draw offset.
double SetPlayerDrawAdjust(int32_t value);
int32_t GetPlayerDrawAdjust();
void SetDrawDelay(int32_t value);
void SetDefaultDrawOffset(double value);
double GetDefaultDrawOffset();
double GetDrawOffset();

#endif
