/*
 * Range-checks a track number, prepares that track, then hands out the play record's address as an
 * integer.
 */
#include "flow/course-tracks.h"

#include "gamedata-skill.h"
#include "gamehelper-course-track.h"

namespace app_flow {

intptr_t BuildCourseTrackRequest(int32_t track) {
  if (track < 0 || track >= kSkillTracks || PrepareCourseTrack(track) == nullptr) return 0;
  return reinterpret_cast<intptr_t>(GetCourseTrackPlayRecord());
}

}  // namespace app_flow
