// The track sections: per part its mirroring and drop flag, then its lanes
// in a fixed order (lasers first, since the notes look at the lasers
// already written), and at the end one section per output lane.
#include "writer/track-builder.h"

namespace QelDj {
namespace {

// Output lanes and the track sections they are written to.
struct LaneSection {
  int lane;
  int track;  // 0: the auto-tab section
};
// The row order is the order of the sections in the output, so the auto-tab section comes last.
constexpr LaneSection kSections[] = {{kLaneLaserL, 1}, {kLaneFxL, 2}, {kLaneA, 3},
                                     {kLaneB, 4},      {kLaneC, 5},   {kLaneD, 6},
                                     {kLaneFxR, 7},    {kLaneLaserR, 8}, {kLaneAutoTab, 0}};

// The match is exact. A chip lying on the tick counts as well, since its length is 0.
bool LastEndsAt(const std::vector<NoteElement> &lane, int64_t tick) {
  return !lane.empty() && lane.back().tick + lane.back().length == tick;
}

// Ends the line even without a comment; the element lines rely on it for their line break.
void WriteComment(std::string *out, const std::string &comment) {
  if (!comment.empty()) *out += "\t// " + comment;
  *out += "\n";
}

}  // namespace

// The lane value indexes the tables, so their columns must follow the lane constants. Mirroring
// swaps slots 0 and 7, swaps 1 and 6, and reverses 2 to 5: index 2 reads slot 2 plain and slot 5
// mirrored.
int SourceSlotOf(int lane, bool mirrored) {
  static const int kSlots[kLaneCount] = {0, 7, 2, 3, 4, 5, 1, 6, 7};
  static const int kMirrored[kLaneCount] = {7, 0, 5, 4, 3, 2, 6, 1, 7};
  return mirrored ? kMirrored[lane] : kSlots[lane];
}

void QelDjVer1::WriteTracks(std::string *out) const {
  TrackBuilder b;
  b.writer = this;
  b.comments = commentFlag_ != 0;
  b.totalCharts = TotalCharts();
  bool state = false;
  // The low bit of the first key's first byte seeds the mirroring: '1' (0x31) gives true, '0'
  // (0x30) false. It stays false without charts or with an empty key.
  if (!sourceCharts_.empty() && !sourceCharts_.begin()->first.empty())
    state = (sourceCharts_.begin()->first[0] & 1) != 0;
  for (size_t i = 0; i < PartCount(); ++i) {
    PartView part = ViewOfPart(i);
    const bool fill = part.record->routeFlag == 1;
    const int64_t start = part.record->outTick;
    // Both must be read before this part is copied, as CopyNotes adds to these lanes and may
    // remove their last note.
    const bool e = LastEndsAt(b.notes[kLaneFxL], start);
    const bool f = LastEndsAt(b.notes[kLaneFxR], start);
    // If just one FX lane ends on the fill's start, that side decides: left mirrors, right does
    // not. Otherwise each fill flips the state left by the fill before.
    if (fill) state = e != f ? e : !state;
    b.mirrored = fill && state;
    b.dropFlag = false;
    if (fill) {
      // Looks for a laser whose last but one point lies exactly on the fill's start. With the flag
      // set, CopyNotes drops a first note on the start in the FX lanes too.
      for (const auto &lane : b.lasers)
        if (lane.size() >= 2 && lane[lane.size() - 2].tick == start) b.dropFlag = true;
      if (e && f) b.dropFlag = true;
    }
    // Comes after the state update, so a fill without a chart still counts in the alternation.
    if (!part.chart) continue;
    b.CopyLaser(part, kLaneLaserL, SourceSlotOf(kLaneLaserL, b.mirrored));
    b.CopyLaser(part, kLaneLaserR, SourceSlotOf(kLaneLaserR, b.mirrored));
    for (int lane : {kLaneA, kLaneB, kLaneC, kLaneD, kLaneFxL, kLaneFxR})
      b.CopyNotes(part, lane, SourceSlotOf(lane, b.mirrored));
    b.CopyAutoTab(part);
  }
  *out += "//====================================\n// TRACK INFO\n//====================================\n\n";
  // Written only after the last part, because a later part can still take back a note of an
  // earlier one.
  for (const LaneSection &s : kSections) {
    if (s.track)
      Append(out, "#TRACK%d\n", s.track);
    else
      *out += "#TRACK AUTO TAB\n";
    if (s.lane == kLaneLaserL || s.lane == kLaneLaserR) {
      for (const LaserElement &p : b.lasers[s.lane])
        Append(out, "%03d,%02d,%02d\t%d\t%d\t%d\t%d\t%d\t%d", p.pos.measure, p.pos.beat, p.pos.tick,
               p.value, p.kind, p.effect, p.tabEffect, p.side, p.extra),
            WriteComment(out, p.comment);
    } else {
      for (const NoteElement &n : b.notes[s.lane])
        Append(out, "%03d,%02d,%02d\t%d\t%d", n.pos.measure, n.pos.beat, n.pos.tick, n.length,
               n.effect),
            WriteComment(out, n.comment);
    }
    *out += kEnd;
  }
}

// Walks the point pairs from the newest back, and needs at least two points to find anything. Both
// ends of a segment count as inside it, and a value change of 1 or less counts as standing still.
bool TrackBuilder::LaserMoving(int lane, int64_t tick) const {
  const std::vector<LaserElement> &l = lasers[lane];
  for (size_t k = l.size(); k-- > 1;) {
    const LaserElement &first = l[k - 1], &second = l[k];
    // Stops at the start of the newest laser, so older ones are not searched. A laser starting
    // exactly on the tick lets the walk go on to what came before it.
    if (second.kind == kLaserStart && second.tick != tick) return false;
    if (first.tick <= tick && tick <= second.tick && first.kind != kLaserEnd &&
        std::abs(first.value - second.value) > 1)
      return true;
  }
  return false;
}

}  // namespace QelDj
