// Lasers of a part. The points of the source range become one laser that
// starts at the range's start and ends at its end: a laser running into the
// range gets a start at its interpolated value, one running out of it is
// closed there, and its last point slams to an edge. Where a part begins on
// a laser point, the laser written before is cut one beat earlier and
// closed with a slam, so the two never touch.
#include <cstdio>

#include "writer/track-builder.h"

namespace QelDj {
namespace {


// Copies the lasers of one part into an output lane and joins them to what the lane already holds.
// CopyLaser gathers the source points in range, and StartAtRange, EndAtRange and SlamAtEnd reshape
// that list in this order, still in source positions. Then the lane's older points are cut back
// where needed, and the new ones are moved to output positions and appended. Two points at one
// position form a slam, the sideways jump used to close a laser. The lane must be filled in part
// order, since cutting works from its back.
struct Point {
  LaserElement e;       // position and tick are the source's
  std::string comment;  // start or end text
};

// The format must take the three position numbers and then the value.
std::string PositionText(const char *format, const LaserElement &p) {
  std::string text;
  Append(&text, format, p.pos.measure, p.pos.beat, p.pos.tick, p.value);
  return text;
}

LaserElement OfSource(const LaserPoint &p, bool mirrored) {
  LaserElement e;
  e.pos = Position{p.pos.measure, p.pos.beat, p.pos.tick};
  e.tick = p.pos.absoluteTick;
  // Mirroring flips the value within 0 to 127, so 30 becomes 97. The swap of left and right comes
  // from the slot the caller passes.
  e.value = mirrored ? 127 - p.value : p.value;
  e.kind = p.kind;
  e.effect = p.effect;
  e.tabEffect = p.tabEffect;
  e.side = p.side;
  e.extra = p.extra;
  return e;
}

// Picks the far edge, so the jump spans at least 64: 63 goes to 127, and 64 goes to 0.
int SlamValue(int value) { return value < 64 ? 127 : 0; }

// The first point becomes, or is preceded by, a start at the range's start.
void StartAtRange(std::vector<Point> *points, const PartView &part, int lane,
                  const LaserElement *before) {
  // Needs two points in the list. Both references die once the vector is changed, so each branch
  // reads them before it erases or inserts.
  LaserElement &first = (*points)[0].e;
  if (first.kind == kLaserStart) return;
  const int64_t s = part.sourceStartTick;
  const LaserElement &second = (*points)[1].e;
  if (first.tick == s && second.tick == first.tick) {
    // The range opens on a slam, whose first point becomes the start. w is the distance of the
    // slam's target from the lane's own edge. A left slam to 127 starts at 0; one to 2 is already
    // at the edge and starts at 63. On the right lane, 125 gives w 2 and a start at 64.
    int w = lane == kLaneLaserL ? second.value : 127 - second.value;
    first.kind = kLaserStart;
    first.value = w < 4 ? (lane == kLaneLaserL ? 63 : 64) : (lane == kLaneLaserL ? 0 : 127);
    if (second.kind == kLaserEnd) first.side = (*points)[1].e.side = 1;
  } else if (first.tick == s && first.kind == kLaserEnd) {
    // A laser that ends exactly here belongs to the stretch before. This can leave one point, so
    // CopyLaser checks the count again.
    points->erase(points->begin());
  } else if (first.tick == s) {
    first.kind = kLaserStart;
  } else {
    Point start;
    start.e = first;
    start.e.pos = part.record->source;
    start.e.tick = s;
    start.e.kind = kLaserStart;
    if (before) {
      // The laser was already running, so its start takes the value it had at s: from 20 at tick 0
      // to 100 at tick 80, s = 60 gives 80. Without an earlier point, the first point's value is
      // kept.
      start.e.value = Interpolate(before->tick, before->value, first.tick, first.value, s);
      start.comment = PositionText(" 強制始点開始 %3d,%d,%2d %d ", *before);
    }
    points->insert(points->begin(), std::move(start));
  }
}

// The last point becomes, or is followed by, an end at the range's end.
void EndAtRange(std::vector<Point> *points, int64_t end,
                const Position &endPos, const LaserElement *after) {
  Point &last = points->back();
  if (last.e.kind == kLaserEnd) return;
  const std::string text = PositionText(" 強制直角終了 %3d,%d,%2d %d ", last.e);
  const LaserElement &beforeLast = (*points)[points->size() - 2].e;
  // The laser already slams on the end tick, so its last point just changes kind and no third
  // point is stacked there.
  if (last.e.tick == end && beforeLast.tick == end) {
    last.e.kind = kLaserEnd;
    last.comment += text;
    return;
  }
  // A copy, because push_back may move the points that last and beforeLast refer to.
  LaserElement closing = last.e;
  if (end > last.e.tick) {
    closing.pos = endPos;
    closing.tick = end;
    closing.kind = kLaserMiddle;
    closing.effect = 0;
    // Follows the line toward the next source point: from 40 at tick 0 to 100 at tick 96, an end
    // at 48 gives 70. The end point added below has the same position and value until SlamAtEnd
    // moves it.
    if (after) closing.value = Interpolate(last.e.tick, last.e.value, after->tick, after->value, end);
    points->push_back(Point{closing, std::string()});
  }
  closing.kind = kLaserEnd;
  points->push_back(Point{closing, text});
}

void SlamAtEnd(std::vector<Point> *points, const PartView &part, int lane, bool nextOther) {
  if (points->size() < 2) return;
  LaserElement &last = points->back().e;
  LaserElement &beforeLast = (*points)[points->size() - 2].e;
  if (!(last.pos == beforeLast.pos)) return;
  const int endMeasure = part.sourceEnd.measure;
  // Also covers slams of the source itself if they fall in the last measure or on the end measure;
  // an earlier one keeps its value unless it is flat.
  if (!(last.value == beforeLast.value || last.pos.measure == endMeasure ||
        last.pos.measure == endMeasure - 1))
    return;
  const int d = beforeLast.value;
  const int startValue = (*points)[0].e.value;
  const bool wide = last.side == 2 && startValue >= 31 && startValue <= 97;
  const int high = wide ? 96 : 127, low = wide ? 32 : 0;
  // Around the centre neither side is farther, so each lane goes to its own edge, right up and
  // left down. Otherwise the laser crosses over: 70 goes to 0 and 40 to 127, or to 96 when wide.
  if (d >= 63 && d <= 65)
    last.value = lane == kLaneLaserR ? high : low;
  else
    last.value = d < 64 ? high : low;
  if (nextOther) last.effect = beforeLast.effect = 0;
}

}  // namespace

// The part must have a chart; it is dereferenced without a test.
void TrackBuilder::CopyLaser(const PartView &part, int lane, int sourceSlot) {
  int64_t end = part.sourceEndTick;
  if (part.record->routeFlag != 1 && writer->NextNeedsRoom(part)) end -= kRoomPullBack;
  const Position endPos = SourcePositionOfTick(*part.chart, end);
  const int startMeasure = part.record->source.measure;
  std::vector<Point> points;
  const LaserElement *before = nullptr, *after = nullptr;
  LaserElement beforePoint, afterPoint;
  for (const LaserPoint &p : part.chart->slots[sourceSlot].lasers) {
    LaserElement e = OfSource(p, mirrored);
    // Keeps the nearest point before the start measure and the first one past the end, as copies
    // that outlive the loop, for interpolation at the two borders.
    if (p.pos.measure < startMeasure) {
      beforePoint = e;
      before = &beforePoint;
    } else if (e.tick <= end) {
      points.push_back(Point{e, std::string()});
    } else if (!after) {
      afterPoint = e;
      after = &afterPoint;
    }
  }
  // A start on the very end has no length inside this part.
  if (!points.empty() && points.back().e.kind == kLaserStart && points.back().e.tick == end)
    points.pop_back();
  // The helpers below index the second and the second-to-last point, so two are required.
  if (points.size() < 2) return;
  // Must be read before StartAtRange, which may insert a point on the start tick and make this
  // true for any laser.
  const bool beginsAtStart = points[0].e.tick == part.sourceStartTick;
  StartAtRange(&points, part, lane, before);
  if (points.size() < 2) return;
  EndAtRange(&points, end, endPos, after);
  bool nextOther = false;
  if (part.index + 1 < writer->PartCount()) {
    PartView next = writer->ViewOfPart(part.index + 1);
    nextOther = next.record->sourceName != part.record->sourceName && writer->HasStartActivity(next);
  }
  SlamAtEnd(&points, part, lane, nextOther);
  std::vector<LaserElement> &out = lasers[lane];
  if (beginsAtStart && !out.empty()) {
    // Cut the laser written before one beat ahead of this part.
    const int64_t cut = part.record->outTick - 48;
    Position cutPos{part.record->out.measure - 1, 4, part.record->out.tick};
    const LaserElement *removedLast = nullptr;
    LaserElement removed;
    while (!out.empty() && out.back().tick > cut) {
      if (!removedLast) removed = out.back(), removedLast = &removed;
      out.pop_back();
    }
    if (!out.empty()) {
      LaserElement &last = out.back();
      if (last.kind == kLaserStart) {
        out.pop_back();
      } else if (last.kind == kLaserEnd) {
        last.comment += " 削られて丁度お仕舞い";
      } else if (out.size() >= 2 && out[out.size() - 2].tick == cut) {
        last.kind = kLaserEnd;
        last.comment += " 切断面で垂直だったのでここでお仕舞い";
      } else if (last.tick == cut) {
        LaserElement closing = last;
        closing.kind = kLaserEnd;
        closing.value = SlamValue(last.value);
        closing.comment = " 強制垂直";
        out.push_back(closing);
      } else {
        LaserElement middle = last;
        middle.pos = cutPos;
        middle.tick = cut;
        middle.kind = kLaserMiddle;
        if (removedLast)
          middle.value = Interpolate(last.tick, last.value, removedLast->tick, removedLast->value, cut);
        middle.comment = " 強制垂直挿入";
        LaserElement closing = middle;
        closing.kind = kLaserEnd;
        closing.value = SlamValue(middle.value);
        closing.comment.clear();
        out.push_back(middle);
        out.push_back(closing);
      }
    }
  }
  for (size_t k = 0; k < points.size(); ++k) {
    const Point &p = points[k];
    LaserElement e = p.e;
    Position source = e.pos;
    e.pos = writer->MoveToOutput(source, part);
    e.tick = writer->OutputTick(e.pos);
    if (e.tabEffect == 6)
      e.tabEffect = 5 * totalCharts + 1;
    else if (e.tabEffect > 0)
      e.tabEffect += 5 * part.chartOrdinal;
    if (comments) {
      Append(&e.comment, "%20s-%d.%03d %03d,%02d,%02d\t%3d %1d", part.record->sourceName.c_str(),
             part.record->chartIndex, part.record->out.measure, source.measure, source.beat,
             source.tick, p.e.value, p.e.kind);
      e.comment += p.comment;
    }
    out.push_back(std::move(e));
  }
}

}  // namespace QelDj
