// What the flows call of modules this build does not have yet. Each stands
// in with the same interface, does nothing it cannot do and writes every
// call into one journal, in call order, for the tests to read; each goes
// when its module comes.
#ifndef APP_FLOW_STAND_INS_H
#define APP_FLOW_STAND_INS_H

#include <cstdint>
#include <string>
#include <vector>

namespace app_flow {

// The story movie to show after the caution or the tutorial, 0 for none
// ("story-movie"). No story module chooses one yet.
int32_t GetStoryMovieNumber();

// The journal, and the answers the tests script (both start empty).
std::vector<std::string> &StandInJournal();
void ScriptStoryMovieNumber(int32_t number);

}  // namespace app_flow

#endif
