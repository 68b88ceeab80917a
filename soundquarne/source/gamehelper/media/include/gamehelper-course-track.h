// The play request of a track of the selected skill course: one record
// for the whole program, filled anew for each track the course plays.
// Main thread only.
#ifndef GAMEHELPER_COURSE_TRACK_H
#define GAMEHELPER_COURSE_TRACK_H

#include <cstdint>

#include "chart-play-record.h"

// Fills the record for track 0..2 (any other as 0): the track's music and
// difficulty, the track as its stage, counted, the current play mode and
// style, the course's matching assist as its gauge level, and the
// permissive gauge. The record's chart path; null, the record untouched,
// without a selected course or when the track's music is not in the music
// database.
const char *PrepareCourseTrack(int32_t track);
// The record PrepareCourseTrack fills; all zeros before the first.
const PlayMusicRecord *GetCourseTrackPlayRecord();

#endif
