// Chart positions of tempo segments, compared as (measure, beat, tick).
#ifndef PLAY_NOTEDATA_SEGMENT_POSITION_H
#define PLAY_NOTEDATA_SEGMENT_POSITION_H

#include "play-note-data.h"

inline bool SegmentStartsAfter(const TempoSegment &s, int32_t measure, int32_t beat, int32_t tick) {
  if (s.measure != measure) return s.measure > measure;
  if (s.beat != beat) return s.beat > beat;
  return s.tick > tick;
}

#endif
