// The header and the sections before the tracks. Each part contributes the
// signature and tempo of the generated music and what its source range
// holds of tilts; the effect definitions of all source charts are listed
// source by source, their references renumbered by the track writer.
#include "kzm-std-number.h"
#include "kzm-time.h"
#include "writer/qel-dj.h"

namespace QelDj {
namespace {

// Writes the sections that come before the tracks, from the title comment and format number to the
// effect definitions. Signature, tempo and tilt lines come from the part list, in output order,
// while effects come from the source charts whether or not a part uses them. Effect order is
// shared knowledge: the laser writer computes new effect numbers from a chart's place in the
// source map, so the loops here must keep that order. The clock is one pointer for the whole
// program and affects just the time line of the header.
ChartClock g_clock = nullptr;

void CurrentTime(std_tm *now) {
  if (g_clock) {
    g_clock(now);
    return;
  }
  std_gmtime(now, (uint32_t)(kzm_time_clock_get(0) / 1000));
}

// Writes one definition without a line end, since the caller decides what follows it. The type is
// passed in because an entry carries both typeA and typeB; it selects the parameter group and is
// written as the first number. An unlisted type becomes a lone 0.
void WriteFxSlot(std::string *out, const FxButtonEffect &e, int type) {
  switch (type) {
    case 1: {
      const auto &g = e.type1;
      Append(out, "%d, \t%d, \t%f, \t%f, \t%f, \t%f, \t%f", 1, g.i, g.f[0], g.f[1], g.f[2], g.f[3],
             g.f[4]);
      break;
    }
    case 2: Append(out, "%d,\t%f,\t%d,\t%f", 2, e.type2.f0, e.type2.i, e.type2.f1); break;
    case 3: {
      const auto &g = e.type3;
      Append(out, "%d,\t%f,\t%f,\t%f,\t%d,\t%f", 3, g.f[0], g.f[1], g.f[2], g.i, g.f3);
      break;
    }
    case 4: Append(out, "%d,\t%f,\t%f,\t%f", 4, e.type4.f[0], e.type4.f[1], e.type4.f[2]); break;
    case 5: {
      const auto &g = e.type5;
      Append(out, "%d,\t%f,\t%f,\t%d,\t%d,\t%d", 5, g.f[0], g.f[1], g.i[0], g.i[1], g.i[2]);
      break;
    }
    case 6: {
      const auto &g = e.type6;
      Append(out, "%d,\t%d,\t%d,\t%f,\t%f,\t%f,\t%f,\t%f", 6, g.i[0], g.i[1], g.f[0], g.f[1], g.f[2],
             g.f[3], g.f[4]);
      break;
    }
    case 7: Append(out, "%d,\t%f,\t%d", 7, e.type7.f, e.type7.i); break;
    case 8: {
      const auto &g = e.type8;
      Append(out, "%d,\t%d,\t%f,\t%f,\t%f,\t%f,\t%f,\t%f", 8, g.i, g.f[0], g.f[1], g.f[2], g.f[3],
             g.f[4], g.f[5]);
      break;
    }
    case 9: Append(out, "%d,\t%f,\t%f", 9, e.type9.f[0], e.type9.f[1]); break;
    case 10: {
      const auto &g = e.type10;
      Append(out, "%d,\t%f,\t%f,\t%f,\t%f,\t%f", 10, g.f[0], g.f[1], g.f[2], g.f[3], g.f[4]);
      break;
    }
    case 11:
    case 12: {
      // Both types have the same four floats but their own storage, so the group is chosen by type
      // and the number is written from the variable.
      const FxFourFloats &g = type == 11 ? e.type11 : e.type12;
      Append(out, "%d,\t%f,\t%f,\t%f,\t%f", type, g.f[0], g.f[1], g.f[2], g.f[3]);
      break;
    }
    default: *out += "0"; break;
  }
}

// Unlike WriteFxSlot, this ends its own line.
void WriteTabEffect(std::string *out, const TabEffect &e) {
  switch (e.type) {
    case 1:
    case 2: {
      const float *g = e.type == 1 ? e.group1 : e.group2;
      Append(out, "%d,\t%f,\t%f,\t%f,\t%f", e.type, g[0], g[1], g[2], g[3]);
      break;
    }
    case 3: Append(out, "%d,\t%f,\t%d", 3, e.group3Float, e.group3Int); break;
    default: Append(out, "%d", 0); break;
  }
  *out += "\n";
}

void AppendTilt(std::vector<std::pair<Position, int>> *tilts, const Position &pos, int mode) {
  // Keeps mode changes only. Parts are visited in output order, so the last entry is the mode in
  // force, and repeating it at a part start would add nothing.
  if (!tilts->empty() && tilts->back().second == mode) return;
  tilts->push_back({pos, mode});
}

}  // namespace

// Passing null brings back the default clock.
void SetChartClock(ChartClock clock) { g_clock = clock; }

void QelDjVer1::WriteHeader(std::string *out) const {
  *out += "// ==================================\n// SOUND QUARNE OUTPUT TEXT FILE\n";
  for (const auto &source : sourceCharts_) {
    // Sources with an empty name or one starting with '~' are left out of the title list, though
    // their charts still take part in the other sections.
    if (source.first.empty() || source.first[0] == '~') continue;
    Append(out, "// %20s", source.first.c_str());
    auto found = sources_.find(source.first);
    if (found != sources_.end()) Append(out, " %d", found->second.grade);
    *out += "\n";
  }
  if (musicId_ != 0) Append(out, "// AP MusicID = %lu\n", (unsigned long)musicId_);
  // The time is tied to the comment flag, so without it the header does not change from run to
  // run.
  if (commentFlag_) {
    std_tm now = {};
    CurrentTime(&now);
    Append(out, "// %02d' %2d/%2d %2d:%02d:%02d\n", (int)(now.year % 100), (int)now.mon + 1,
           (int)now.mday, (int)now.hour, (int)now.min, (int)now.sec);
  }
  *out += "//====================================\n\n#FORMAT VERSION\n";
  Append(out, "%d", 11);
  *out += "\n#END\n\n";
}

// Every record the writer makes starts a new section, so every part gets
// its signature line (and, without a fixed tempo, its tempo line).
void QelDjVer1::WriteBeatAndTempo(std::string *out, float fixedTempo) const {
  *out += "#BEAT INFO\n";
  // PartCount() leaves out the closing record, which gets no signature line. PartComment supplies
  // the line end even when comments are off.
  for (size_t i = 0; i < PartCount(); ++i) {
    const PartRecord &p = parts_[i];
    Append(out, "%03d,%02d,%02d\t%d\t%d", p.out.measure, p.out.beat, p.out.tick, p.numerator,
           p.denominator);
    *out += PartComment(p);
  }
  *out += kEnd;
  *out += "#BPM INFO\n";
  // A fixed tempo replaces all part tempos with a single line at the opening position.
  if (fixedTempo > 0) {
    Append(out, "001,01,00\t%.4f\t%d\n", (double)fixedTempo, 4);
  } else {
    for (size_t i = 0; i < PartCount(); ++i) {
      const PartRecord &p = parts_[i];
      // Both formats take the same arguments; a marker only adds a dash in the last column.
      Append(out, p.marker ? "%03d,%02d,%02d\t%.4f\t%d\t-\t" : "%03d,%02d,%02d\t%.4f\t%d\t\t",
             p.out.measure, p.out.beat, p.out.tick, (double)p.tempo, 4);
      *out += PartComment(p);
    }
  }
  *out += kEnd;
}

void QelDjVer1::WriteTilts(std::string *out) const {
  *out += "#TILT MODE INFO\n";
  std::vector<std::pair<Position, int>> tilts;
  for (size_t i = 0; i < PartCount(); ++i) {
    PartView v = ViewOfPart(i);
    // Without tilts to copy, the part is set to mode 0, so the mode of the part before does not
    // run on into it.
    if (!v.chart || v.chart->tilts.empty()) {
      AppendTilt(&tilts, v.record->out, 0);
      continue;
    }
    // Finds the mode already in force at the source start, which may have been set measures
    // earlier, and restates it at the part's first output position.
    const TiltInfo *before = nullptr;
    for (const TiltInfo &t : v.chart->tilts)
      if ((int64_t)t.pos.absoluteTick <= v.sourceStartTick) before = &t;
    if (before) AppendTilt(&tilts, v.record->out, before->mode);
    for (const TiltInfo &t : v.chart->tilts) {
      int64_t tick = t.pos.absoluteTick;
      // Both bounds are exclusive: a tilt on the start tick was taken above, and one on the end
      // tick belongs to what follows the part.
      if (tick > v.sourceStartTick && tick < v.sourceEndTick)
        AppendTilt(&tilts, MoveToOutput(Position{t.pos.measure, t.pos.beat, t.pos.tick}, v), t.mode);
    }
  }
  for (const auto &t : tilts)
    Append(out, "%03d,%02d,%02d\t%d\n", t.first.measure, t.first.beat, t.first.tick, t.second);
  *out += kEnd;
}

void QelDjVer1::WriteEndPosition(std::string *out) const {
  *out += "#END POSITION\n";
  // BuildPartList puts in an opening record even for an empty route, so back() exists. The closing
  // record of a route ending at measure 9 prints as "  9,1,00", padded with spaces, not zeros.
  const Position &end = parts_.back().out;
  Append(out, "%3d,%1d,%02d", end.measure, end.beat, end.tick);
  *out += "\n";
  *out += kEnd;
}

void QelDjVer1::WriteEffects(std::string *out) const {
  auto sourceComment = [&](const std::string &name, size_t chart) {
    if (commentFlag_)
      Append(out, "// %s-%d\n", name.c_str(), (int)chart);
    else
      *out += "//\n";
  };
  *out += "#TAB EFFECT INFO\n";
  for (const auto &source : sourceCharts_)
    for (size_t c = 0; c < source.second.charts.size(); ++c) {
      // CopyLaser shifts tab effect numbers by 5 for each chart ahead of its own, so this loop and
      // the count in ViewOfPart must go through the charts in the same order.
      const ChartData &chart = *source.second.charts[c];
      if (chart.tabEffects.empty()) continue;
      sourceComment(source.first, c);
      for (const TabEffect &e : chart.tabEffects) WriteTabEffect(out, e);
    }
  *out += kEnd;
  *out += "#FXBUTTON EFFECT INFO\n";
  for (const auto &source : sourceCharts_)
    for (size_t c = 0; c < source.second.charts.size(); ++c) {
      const ChartData &chart = *source.second.charts[c];
      if (chart.fxEffects.empty()) continue;
      sourceComment(source.first, c);
      const auto &fx = chart.fxEffects;
      // More than 12 entries means the two lines of a button effect are separate entries: even
      // ones give the first line from typeA, odd ones the second from typeB and the blank line. 24
      // entries thus make 12 pairs.
      if (fx.size() > 12) {
        for (size_t k = 0; k < fx.size(); ++k) {
          bool slotB = k % 2 == 1;
          WriteFxSlot(out, fx[k], slotB ? fx[k].typeB : fx[k].typeA);
          *out += slotB ? "\n\n" : "\n";
        }
      } else {
        // Here an entry fills the first line alone, and a 0 stands in as the second, so the reader
        // meets the same pairs in both layouts.
        for (const FxButtonEffect &e : fx) {
          WriteFxSlot(out, e, e.typeA);
          *out += "\n0\n\n";
        }
      }
    }
  *out += kEnd;
  *out += "#TAB PARAM ASSIGN INFO\n";
  for (const auto &source : sourceCharts_)
    for (size_t c = 0; c < source.second.charts.size(); ++c) {
      // Works on a copy, so that the 24 default rows for a chart without assignments do not enter
      // the parsed chart.
      std::vector<TabParamAssign> assigns = source.second.charts[c]->paramAssigns;
      if (assigns.empty()) assigns.assign(24, TabParamAssign());
      sourceComment(source.first, c);
      // The first number moves up by 12 for each source ahead: 3 in the source with ordinal 2 is
      // written as 27.
      for (const TabParamAssign &a : assigns)
        Append(out, "%d,%d,\t%f,\t%f\n", a.first + 12 * source.second.ordinal, a.second,
               (double)a.third, (double)a.fourth);
    }
  *out += kEnd;
}

}  // namespace QelDj
