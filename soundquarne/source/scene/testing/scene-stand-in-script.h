// The movie scene's stand-ins as the tests script and watch them: once
// either call below is made, the story data's movie numbers come from the
// script, and every question is written into the journal, in call order
// ("story-movie-number <entry>").
#ifndef SCENE_STAND_IN_SCRIPT_H
#define SCENE_STAND_IN_SCRIPT_H

#include <cstdint>
#include <string>
#include <vector>

#include "scene-stand-ins.h"

namespace scene_standin {

inline int32_t *ScriptedStoryMovieNumbers() {
  static int32_t numbers[2] = {0, 0};
  return numbers;
}

inline std::vector<std::string> &JournalOfStandIns() {
  static std::vector<std::string> journal;
  return journal;
}

inline int32_t AnswerStoryEntryMovieNumber(int32_t entry) {
  JournalOfStandIns().push_back("story-movie-number " + std::to_string(entry));
  return entry == 0 || entry == 1 ? ScriptedStoryMovieNumbers()[entry] : 0;
}

inline std::vector<std::string> &Journal() {
  SetStoryEntryMovieNumberSource(AnswerStoryEntryMovieNumber);
  return JournalOfStandIns();
}

// The story data's movie numbers of its two entries (0: no story data).
inline void ScriptStoryMovieNumbers(int32_t first, int32_t second) {
  SetStoryEntryMovieNumberSource(AnswerStoryEntryMovieNumber);
  ScriptedStoryMovieNumbers()[0] = first;
  ScriptedStoryMovieNumbers()[1] = second;
}

}  // namespace scene_standin

#endif
