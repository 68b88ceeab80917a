// Notes of a part: the source range, pulled back before a part that needs
// room to begin, with notes cut at both ends of the range. A fill's first
// note on the start is left out, and a note that would start on a note
// still held from the part before replaces it. Effect references are
// renumbered into the list of all source charts' effects.
#include "writer/track-builder.h"

namespace QelDj {
namespace {

// Copies one part's notes in two stages: NotesInRange picks and clips them in source ticks, then
// CopyNotes or CopyAutoTab moves each kept note to its output position and appends it. Both append
// to the lanes the builder shares across parts, so parts have to be copied in output order.
// CopyNotes also asks LaserMoving about the output lasers, so a part's lasers must be in place
// before its buttons. The auto-tab path uses the same clipping but never looks at the lasers or at
// the note before.
constexpr int kMovingPullBack = 23;

bool IsFxLane(int lane) { return lane == kLaneFxL || lane == kLaneFxR; }

// Values 201 to 999 and -1 become 0 whatever the length. For a long note, 2 to 13 is a block of
// twelve per chart: effect 5 of chart ordinal 2 becomes 29. Other values, and 2 to 13 on a chip,
// pass unchanged.
int NoteEffect(int effect, bool isLong, int chartOrdinal) {
  if ((effect > 200 && effect < 1000) || effect == -1) return 0;
  if (isLong && effect >= 2 && effect <= 13) return effect + 12 * chartOrdinal;
  return effect;
}

// Unlike NoteEffect this shifts without asking for a long note, and lets 201 to 999 and -1
// through.
int AutoTabEffect(int effect, int chartOrdinal) {
  return effect >= 2 && effect <= 13 ? effect + 12 * chartOrdinal : effect;
}

// Points into the chart's own note list, so the chart must outlive it. The other fields hold the
// clipped values, while source keeps the uncut ones for the comment text.
struct KeptNote {
  const ButtonNote *source;
  Position pos;
  int64_t tick;
  int32_t length;
  std::string cuts;
};

// The notes of the slot inside [start, end), cut to fit.
std::vector<KeptNote> NotesInRange(const PartView &part, int slot, int64_t end, bool skipAtStart) {
  std::vector<KeptNote> kept;
  const int64_t start = part.sourceStartTick;
  for (const ButtonNote &n : part.chart->slots[slot].notes) {
    int64_t tick = n.pos.absoluteTick;
    if (tick >= end) continue;
    // Also drops notes held over the start, not just those beginning on it.
    if (skipAtStart && tick <= start) continue;
    KeptNote k{&n, Position{n.pos.measure, n.pos.beat, n.pos.tick}, tick, n.length, std::string()};
    if (tick < start) {
      // A note ending exactly on the start is out, and so is any chip before it, its length being
      // 0.
      if (tick + n.length <= start) continue;
      // With start 960, a note at 900 of length 100 keeps 40 and begins at 960.
      k.length -= (int32_t)(start - tick);
      k.tick = start;
      k.pos = part.record->source;
      k.cuts += " 前を削った";
    }
    // Runs after the front cut, so a note spanning the whole range is cut twice and carries both
    // marks. Chips have nothing to cut.
    if (k.length > 0 && k.tick + k.length > end) {
      k.length = (int32_t)(end - k.tick);
      k.cuts += " 後ろを削った";
    }
    kept.push_back(std::move(k));
  }
  return kept;
}

}  // namespace

void TrackBuilder::CopyNotes(const PartView &part, int lane, int sourceSlot) {
  const bool fill = part.record->routeFlag == 1;
  const int64_t outStart = part.record->outTick;
  int pullBack = 0;
  if (!fill && writer->NextNeedsRoom(part)) {
    pullBack = kRoomPullBack;
    // LaserMoving works on output ticks, so the test point is taken from the next part's output
    // start, not from the source range.
    int64_t at = part.next->outTick - pullBack;
    if (LaserMoving(kLaneLaserL, at) && LaserMoving(kLaneLaserR, at)) pullBack += kMovingPullBack;
  }
  const int64_t end = part.sourceEndTick - pullBack;
  const bool skipAtStart = LaserMoving(kLaneLaserL, outStart) && LaserMoving(kLaneLaserR, outStart);
  std::vector<KeptNote> kept = NotesInRange(part, sourceSlot, end, skipAtStart);
  std::vector<NoteElement> &outLane = notes[lane];
  if (fill && !kept.empty() && kept.front().tick == part.sourceStartTick &&
      (!IsFxLane(lane) || dropFlag))
    kept.erase(kept.begin());
  // Only the last written note is looked at, and one ending exactly on the start counts too: 900
  // with length 60 is removed for a part starting at 960. It goes entirely instead of being
  // shortened.
  if (!kept.empty() && kept.front().tick == part.sourceStartTick && !outLane.empty() &&
      outLane.back().tick + outLane.back().length >= outStart) {
    outLane.pop_back();
    kept.front().cuts += " 一つ前を削った";
  }
  for (const KeptNote &k : kept) {
    NoteElement e;
    e.pos = writer->MoveToOutput(k.pos, part);
    // Recomputed from the output position, because later parts compare these ticks with their own
    // output start.
    e.tick = writer->OutputTick(e.pos);
    e.length = k.length;
    // Clipping never brings a long note down to 0, so the cut length still tells long notes from
    // chips.
    e.effect = NoteEffect(k.source->effect, k.length != 0, part.chartOrdinal);
    if (comments) {
      Append(&e.comment, "%20s-%d.%2d %03d,%02d,%02d\t%d\t%d", part.record->sourceName.c_str(),
             part.record->chartIndex, part.record->out.measure, k.source->pos.measure,
             k.source->pos.beat, k.source->pos.tick, k.source->length, k.source->effect);
      e.comment += k.cuts;
    }
    outLane.push_back(std::move(e));
  }
}

void TrackBuilder::CopyAutoTab(const PartView &part) {
  // The extra pull-back for moving lasers is not applied here.
  int pullBack = part.record->routeFlag != 1 && writer->NextNeedsRoom(part) ? kRoomPullBack : 0;
  std::vector<KeptNote> kept =
      NotesInRange(part, kQelAutoTabSlot, part.sourceEndTick - pullBack, false);
  for (const KeptNote &k : kept) {
    NoteElement e;
    e.pos = writer->MoveToOutput(k.pos, part);
    e.tick = writer->OutputTick(e.pos);
    e.length = k.length;
    e.effect = AutoTabEffect(k.source->effect, part.chartOrdinal);
    if (comments) {
      Append(&e.comment, "%20s-%d.%2d %03d,%02d,%02d\t%d\t%d", part.record->sourceName.c_str(),
             part.record->chartIndex, part.record->out.measure, k.source->pos.measure,
             k.source->pos.beat, k.source->pos.tick, k.source->length, k.source->effect);
      e.comment += k.cuts;
    }
    notes[kLaneAutoTab].push_back(std::move(e));
  }
}

}  // namespace QelDj
