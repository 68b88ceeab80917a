// The output lanes while the track sections are built, part by part. A
// part copies from its source lanes (swapped when it is mirrored) into the
// output lanes and mends where it meets the part before: a note or laser
// that would overlap or dangle is cut, closed or removed.
#ifndef CHART_WRITER_TRACK_BUILDER_H
#define CHART_WRITER_TRACK_BUILDER_H

#include "writer/qel-dj.h"

namespace QelDj {

// Ticks a part's end is pulled back by so the next part can begin.
constexpr int kRoomPullBack = 48;

struct TrackBuilder {
  const QelDjVer1 *writer = nullptr;
  bool comments = false;
  int totalCharts = 0;
  std::vector<NoteElement> notes[kLaneCount];
  std::vector<LaserElement> lasers[2];  // kLaneLaserL, kLaneLaserR

  // Per part.
  bool mirrored = false;
  bool dropFlag = false;

  bool LaserMoving(int lane, int64_t tick) const;
  void CopyNotes(const PartView &part, int lane, int sourceSlot);
  void CopyAutoTab(const PartView &part);
  void CopyLaser(const PartView &part, int lane, int sourceSlot);
};

// The source slot of an output lane.
int SourceSlotOf(int lane, bool mirrored);

}  // namespace QelDj

#endif
