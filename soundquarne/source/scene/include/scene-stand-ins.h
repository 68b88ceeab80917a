// What the movie scene calls of modules this build does not have yet,
// each the smallest stand-in with the same interface. They record every
// call into one journal, in call order, for the tests to read; each goes
// when its module comes.
#ifndef SCENE_STAND_INS_H
#define SCENE_STAND_INS_H

#include <cstdint>
#include <string>
#include <vector>

namespace scene_standin {

std::vector<std::string> &Journal();
// The story data's movie numbers of its two entries (0: no story data).
void ScriptStoryMovieNumbers(int32_t first, int32_t second);

}  // namespace scene_standin

// The movie number of story entry 0 or 1 ("story-movie-number <entry>").
int32_t GetStoryEntryMovieNumber(int32_t entry);

#endif
