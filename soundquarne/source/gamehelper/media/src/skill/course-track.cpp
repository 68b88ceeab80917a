// The course track's play request, built over the music database's paths.
#include "gamedata-manager.h"
#include "gamehelper-course-track.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-skill.h"

namespace {

// Refilled by each successful PrepareCourseTrack, so a pointer handed out earlier shows the latest
// track.
PlayMusicRecord g_courseTrackRecord = {};

}  // namespace

const PlayMusicRecord *GetCourseTrackPlayRecord() { return &g_courseTrackRecord; }

// Returns null and leaves the record as it was when there is no selected course, no music database
// or no music for the chart's id.
const char *PrepareCourseTrack(int32_t track) {
  const SkillCourseDefinition *course = GetSelectedSkillCourse();
  CMusicInfoGameData *musics = GetMusicInfo();
  if (course == nullptr || musics == nullptr) return nullptr;
  // An out-of-range track falls back to the first instead of failing.
  if (track < 0 || track >= kSkillTracks) track = 0;
  const SkillCourseTrack &chart = course->tracks[track];
  const MusicInfoData *music = musics->FindMusic(chart.musicId);
  if (music == nullptr) return nullptr;
  PlayMusicRecord *record = &g_courseTrackRecord;
  SetupPlayMusicRecord(record, music->music_id, GetSoundFilePath(music, chart.musicType),
                       GetChartFilePath(music, chart.musicType), track, chart.musicType, true, GetPlayMode(),
                       GetPlayStyle(), course->matchingAssist);
  // Set last, so the setup call cannot overwrite it.
  record->permissive = true;
  return record->chartPath;
}
