// The play requests of a skill course's later tracks.
#ifndef APP_FLOW_COURSE_TRACKS_H
#define APP_FLOW_COURSE_TRACKS_H

#include <cstdint>

namespace app_flow {

// The request of track 0..2 of the selected course; 0 for a track past
// the third, without a selected course or when its music is missing.
intptr_t BuildCourseTrackRequest(int32_t track);

}  // namespace app_flow

#endif
