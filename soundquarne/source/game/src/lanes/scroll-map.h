// Scroll positions of play ticks, as both lanes place their objects: 192
// units a beat at each tempo segment's note tempo, from the segments'
// start positions that each lane keeps.
#ifndef PLAY_LANES_SCROLL_MAP_H
#define PLAY_LANES_SCROLL_MAP_H

#include <cstdint>

class cNoteData;

// The y of the judgement line in both lanes' textures.
constexpr int32_t kJudgeLine = 1458;

// starts holds one entry per tempo segment.
void BuildSegmentStarts(const cNoteData &nd, double *starts);
// A tick and a fraction of a tick (normalised here; before 0 counts as 0),
// walking the segment cursor from where it stands.
double ScrollPositionOf(const cNoteData &nd, const double *starts, int32_t tick, double fraction,
                        int32_t *segment);

#endif
