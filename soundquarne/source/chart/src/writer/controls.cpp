// The control section: the camera controls of the parts' source ranges,
// bridged from part to part so the camera never jumps, then the crew
// placement lines that follow the plan's track states.
#include "writer/qel-dj.h"

namespace QelDj {
namespace {

constexpr int kTrackedIds[] = {3, 4};  // CAM_Radi, CAM_RotX
float DefaultOf(int id) { return id == 3 ? 60.12f : 0.720472f; }

float ValueOf(const SpValue &v) { return v.isFloat ? v.f : (float)v.i; }

// An output control entry: the chart's fields with its output tick.
struct OutControl {
  // pos is what gets printed, while tick serves to work out lengths, so the two must be moved
  // together.
  Position pos;
  int64_t tick = 0;
  int id = 0, mode = 0, length = 0;
  float values[4] = {};
};

}  // namespace

void QelDjVer1::WriteControls(std::string *out, const std::vector<TrackStateEntry> &crewEvents) const {
  *out += "#SPCONTROLER\n";
  *out += "001,01,00\tAIRL_ScaX\t1\t0\t0.00\t1.00\t0.00\t0.00\n";
  *out += "001,01,00\tAIRR_ScaX\t1\t0\t0.00\t2.00\t0.00\t0.00\n";
  // Kept over all parts, so list.back() below can be an entry of an earlier part, whose end value
  // the next entry starts from.
  std::map<int, std::vector<OutControl>> written;
  bool partWritten = false;
  for (size_t i = 0; i < PartCount(); ++i) {
    PartView part = ViewOfPart(i);
    if (!part.chart) continue;
    std::map<int, std::vector<const SpControl *>> byId;
    for (const SpControl &c : part.chart->controls)
      if (c.parameterId == 3 || c.parameterId == 4) byId[c.parameterId].push_back(&c);
    if (part.record->routeFlag != 1) {
      for (int id : kTrackedIds) {
        // With fewer than two controls of this id, counted over the whole chart, the part returns
        // to the default: a ramp over 384 ticks, two 4/4 measures, then a level hold. In a part of
        // 8 measures the hold lasts 8 * 192 - 384 = 1152 ticks.
        if (byId[id].size() >= 2) continue;
        std::vector<OutControl> &list = written[id];
        OutControl ramp;
        ramp.pos = part.record->out;
        ramp.tick = part.record->outTick;
        ramp.id = id;
        ramp.mode = 2;
        ramp.length = 384;
        ramp.values[0] = list.empty() ? DefaultOf(id) : list.back().values[1];
        ramp.values[1] = DefaultOf(id);
        OutControl hold = ramp;
        hold.pos.measure += 2;
        hold.tick += 384;
        hold.values[0] = DefaultOf(id);
        hold.length = part.measures * 192 - 384;
        list.push_back(ramp);
        list.push_back(hold);
      }
    }
    for (int id : kTrackedIds) {
      std::vector<OutControl> &list = written[id];
      bool first = true;
      for (const SpControl *c : byId[id]) {
        int64_t tick = c->pos.absoluteTick;
        if (tick < part.sourceStartTick) continue;
        // The source range excludes its end, and the break relies on the controls standing in tick
        // order.
        if (tick >= part.sourceEndTick) break;
        if (first && partWritten && !list.empty()) {
          OutControl &last = list.back();
          // With the last entry at measure 5 and the part at 9, the last entry is set to end at
          // measure 8 and a one-measure bridge moves from its end value to the new one. In the
          // else branch the gap is shorter, and the last entry itself runs to the part's start and
          // ends on the new value.
          if (part.record->out.measure > last.pos.measure + 2) {
            OutControl bridge = last;
            bridge.pos = part.record->out;
            bridge.pos.measure -= 1;
            bridge.tick = part.record->outTick - 192;
            bridge.length = 192;
            bridge.values[0] = last.values[1];
            bridge.values[1] = ValueOf(c->values[0]);
            // Must come before push_back, which may move the list's storage and leave last
            // dangling.
            last.length = (int)(bridge.tick - last.tick);
            list.push_back(bridge);
          } else {
            last.values[1] = ValueOf(c->values[0]);
            last.length = (int)(part.record->outTick - last.tick);
          }
          // A first control 96 ticks into the source range leaves 96 ticks open; this entry fills
          // them from the part's start, level because the entry before it already ends on the
          // control's value.
          if (tick != part.sourceStartTick) {
            OutControl hold;
            hold.pos = part.record->out;
            hold.tick = part.record->outTick;
            hold.id = id;
            hold.mode = c->mode;
            hold.values[0] = list.back().values[1];
            hold.values[1] = ValueOf(c->values[0]);
            hold.values[2] = ValueOf(c->values[2]);
            hold.values[3] = ValueOf(c->values[3]);
            hold.length = (int)(tick - part.sourceStartTick);
            list.push_back(hold);
          }
        }
        first = false;
        OutControl e;
        e.pos = MoveToOutput(Position{c->pos.measure, c->pos.beat, c->pos.tick}, part);
        e.tick = OutputTick(e.pos);
        e.id = id;
        e.mode = c->mode;
        e.length = c->length;
        for (int k = 0; k < 4; ++k) e.values[k] = ValueOf(c->values[k]);
        list.push_back(e);
      }
    }
    // Set only once both ids are done, so that the first part's second id isn't treated as
    // following an earlier part.
    partWritten = true;
  }
  for (int id : kTrackedIds)
    for (const OutControl &c : written[id])
      Append(out, "%03d,%02d,%02d\t%d\t%d\t%d\tf%.2f\tf%.2f\tf%.2f\tf%.2f\n", c.pos.measure,
             c.pos.beat, c.pos.tick, c.id, c.mode, c.length, (double)c.values[0],
             (double)c.values[1], (double)c.values[2], (double)c.values[3]);
  *out += "\n\n// APC\n\n";
  WriteCrewPlacement(out, crewEvents);
  *out += kEnd;
}

}  // namespace QelDj
