// The flows' stand-ins as the tests script and watch them: once either
// call below is made, the main flow's story-movie question goes to a source
// that writes "story-movie" into the journal, in call order, and answers
// the scripted number once (0 after it).
#ifndef FLOW_STAND_IN_SCRIPT_H
#define FLOW_STAND_IN_SCRIPT_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app-flow.h"

namespace app_flow {

inline int32_t &ScriptedStoryMovieNumber() {
  static int32_t number = 0;
  return number;
}

inline std::vector<std::string> &JournalOfStandIns() {
  static std::vector<std::string> journal;
  return journal;
}

inline int32_t AnswerStoryMovieNumber() {
  JournalOfStandIns().push_back("story-movie");
  return std::exchange(ScriptedStoryMovieNumber(), 0);
}

inline std::vector<std::string> &StandInJournal() {
  SetStoryMovieNumberSource(AnswerStoryMovieNumber);
  return JournalOfStandIns();
}

inline void ScriptStoryMovieNumber(int32_t number) {
  SetStoryMovieNumberSource(AnswerStoryMovieNumber);
  ScriptedStoryMovieNumber() = number;
}

}  // namespace app_flow

#endif
