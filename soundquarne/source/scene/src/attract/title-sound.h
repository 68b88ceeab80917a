// The title's music (voices 0 to 2 of the attract bank, the second and
// third silent) and the system voices, at attach, at START and at detach.
#ifndef SCENE_ATTRACT_TITLE_SOUND_H
#define SCENE_ATTRACT_TITLE_SOUND_H

constexpr int kTitleMusicBank = 6, kTitleSystemBank = 3;

// Full gain for the system voices, the music's gains, the music and the
// title voice started.
void StartTitleSound();
// The decision voice; the music at the operator's attract volume (0..1)
// and the master volume full, for what the player hears next.
void SetTitleStartVolumes(float attractVolume);
// The music's filter off and its gains as they were.
void EndTitleSound();

#endif
