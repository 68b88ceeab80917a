// What the movie scene calls of modules this build does not have yet,
// each the smallest stand-in with the same interface; each goes when its
// module comes.
#ifndef SCENE_STAND_INS_H
#define SCENE_STAND_INS_H

#include <cstdint>

// The movie number of story entry 0 or 1: no story data exists yet, so the
// answer is the installed source's, 0 (no movie) by default.
int32_t GetStoryEntryMovieNumber(int32_t entry);
// Where the answer comes from (tests install their own); null restores
// the default.
void SetStoryEntryMovieNumberSource(int32_t (*source)(int32_t entry));

#endif
