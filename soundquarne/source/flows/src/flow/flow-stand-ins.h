// What the flows ask of the story data through a source the tests can
// replace.
#ifndef APP_FLOW_STAND_INS_H
#define APP_FLOW_STAND_INS_H

#include <cstdint>

namespace app_flow {

// The story movie to show after the caution or the tutorial, 0 for none.
// The game never starts a story, so the story data points at no entry and
// the answer is 0, unless SetStoryMovieNumberSource installed a source.
int32_t GetStoryMovieNumber();

}  // namespace app_flow

#endif
