// What the movie scene asks of the story data, through a source the tests
// can replace.
#ifndef SCENE_STAND_INS_H
#define SCENE_STAND_INS_H

#include <cstdint>

// The movie number of story entry 0 or 1: the game never starts a story,
// so the story data points at no entry and the answer is 0 (no movie),
// unless a source is installed.
int32_t GetStoryEntryMovieNumber(int32_t entry);
// Where the answer comes from (tests install their own); null restores
// the default.
void SetStoryEntryMovieNumberSource(int32_t (*source)(int32_t entry));

#endif
