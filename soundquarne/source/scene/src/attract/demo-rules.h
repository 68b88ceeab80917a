// The demo plays' rules that are plain values: the music's fade before the
// end, a passer-by taking over the play, the tutorial movie's frame.
#ifndef SCENE_ATTRACT_DEMO_RULES_H
#define SCENE_ATTRACT_DEMO_RULES_H

#include <cstdint>

// The demo game ends at play tick 2400.
constexpr int32_t kDemoGameLength = 2400;

// The play music fades out from 180 ticks before the demo's end.
bool IsDemoMusicFadeDue(int32_t position, int32_t length);

// The online service lets a passer-by take over with "DEMOGAME_PLAY",
// unless "DISDEMOGAME_PLAY" holds it back.
bool IsDemoTakeOverAllowed(bool demoGamePlay, bool disDemoGamePlay);
// A BT button or both FX buttons held, or a knob turned, takes it over.
bool IsDemoTakenOver(bool allowed, bool anyBtHeld, bool bothFxHeld, bool knobTurned);

// The tutorial movie stands on frame 0 until the play starts, then follows
// the time since, at 60 frames a second.
int32_t GetTutorialMovieFrame(bool started, int64_t microsecondsSinceStart);

#endif
