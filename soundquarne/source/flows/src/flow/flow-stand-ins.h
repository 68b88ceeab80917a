// What the flows call of modules this build does not have yet. Each stands
// in with the same interface and does nothing it cannot do; each goes when
// its module comes.
#ifndef APP_FLOW_STAND_INS_H
#define APP_FLOW_STAND_INS_H

#include <cstdint>

namespace app_flow {

// The story movie to show after the caution or the tutorial, 0 for none.
// No story module chooses one yet: the answer is the source's that
// SetStoryMovieNumberSource installed, 0 without one.
int32_t GetStoryMovieNumber();

}  // namespace app_flow

#endif
