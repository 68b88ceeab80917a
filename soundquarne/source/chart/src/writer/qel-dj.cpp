// The writer object: its version map, its inputs and the order of the
// sections, with the position helpers every section shares.
#include <cstdarg>
#include <cstdio>

#include "writer/qel-dj.h"

namespace QelDj {
namespace {

// Turns a route of parts into the text of one chart: WriteChartText parses the sources, lays the
// route out as part records and appends section after section to one string. ViewOfPart pairs a
// record with the one after it, and the writers that copy from a source use that view to move
// positions to the output. A view points into the parsed sources and the part list, so it holds
// only until Setup or the next WriteChartText. The free functions compare positions, interpolate
// and convert between ticks and positions.
constexpr const char *kWriterVersion1 = "20180222";

}  // namespace

// An unknown version text becomes 0 in GetVersionNumber and so ends here as null.
std::shared_ptr<IQelDj> CreateQelDj(uint32_t version) {
  if (version != 1) return nullptr;
  return std::make_shared<QelDjVer1>();
}

std::string GetVersionString(uint32_t number) { return number == 1 ? kWriterVersion1 : "none"; }

uint32_t GetVersionNumber(const std::string &text) { return text == kWriterVersion1 ? 1 : 0; }

bool operator<(const Position &a, const Position &b) {
  if (a.measure != b.measure) return a.measure < b.measure;
  if (a.beat != b.beat) return a.beat < b.beat;
  return a.tick < b.tick;
}

bool operator==(const Position &a, const Position &b) {
  return a.measure == b.measure && a.beat == b.beat && a.tick == b.tick;
}

void Append(std::string *out, const char *format, ...) {
  char line[512];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  // vsnprintf returns the length the whole line would have had, so the count is clamped: a longer
  // line is cut at 511 characters, and a formatting error appends nothing.
  if (n > 0) out->append(line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
}

int Interpolate(int64_t a, int va, int64_t b, int vb, int64_t t) {
  // Equal ticks would divide by zero below. The change is truncated toward va: from 0 at tick 0 to
  // 127 at tick 48, tick 12 gives 31; falling from 127 to 0 it gives 96.
  if (b == a) return va;
  return (int)(uint8_t)(va + (int64_t)(vb - va) * (t - a) / (b - a));
}

int64_t SourceTickOf(const ChartData &chart, const Position &pos) {
  return chart.TickOfPosition(pos.measure, pos.beat, pos.tick);
}

Position SourcePositionOfTick(const ChartData &chart, int64_t tick) {
  Position pos;
  if (chart.beats.empty()) return pos;
  // The last entry at or before the tick wins, so the list must be in rising order. A tick ahead
  // of the whole list is counted back from the first entry.
  const BeatInfo *governing = &chart.beats[0];
  for (const BeatInfo &e : chart.beats)
    if ((int64_t)e.pos.absoluteTick <= tick) governing = &e;
  int beatTicks = kQelTicksPerWhole / governing->denominator;
  int numerator = governing->numerator ? governing->numerator : 4;
  int64_t diff = tick - governing->pos.absoluteTick + governing->pos.tick;
  // Rounds down, not toward zero, so the rest stays within a beat for negative distances too. One
  // tick before a 4/4 row at beat 1, with 48 ticks to a beat, gives beats -1 and rest 47; the
  // measure step below then yields beat 4 of the measure before.
  int64_t beats = diff >= 0 ? diff / beatTicks : -((-diff + beatTicks - 1) / beatTicks);
  int64_t inBeat = diff - beats * beatTicks;
  int64_t beatIndex = governing->pos.beat - 1 + beats;
  int64_t measures = beatIndex >= 0 ? beatIndex / numerator : -((-beatIndex + numerator - 1) / numerator);
  pos.measure = (int)(governing->pos.measure + measures);
  pos.beat = (int)(beatIndex - measures * numerator + 1);
  pos.tick = (int)inBeat;
  return pos;
}

QelDjVer1::~QelDjVer1() { Setup(); }

// Keeps what SetSource stored, so WriteChartText can call this first and still find the music id
// and grades. The part list is cleared by BuildPartList instead.
void QelDjVer1::Setup() {
  sourceCharts_.clear();
  text_.clear();
}

void QelDjVer1::SetSource(uint64_t musicId, std::map<std::string, SourcePart> sources) {
  musicId_ = musicId;
  sources_ = std::move(sources);
}

int QelDjVer1::TotalCharts() const {
  int total = 0;
  for (const auto &source : sourceCharts_) total += (int)source.second.charts.size();
  return total;
}

int64_t QelDjVer1::OutputTick(const Position &pos) const {
  if (parts_.empty()) return 0;
  const PartRecord *r = &parts_[0];
  // The last record at or before the position governs, and records with equal positions yield to
  // the later one. BuildPartList calls this before it adds the next record, so that record's tick
  // is measured from the part it closes.
  for (const PartRecord &p : parts_)
    if (!(pos < p.out)) r = &p;
  return (int64_t)((pos.measure - r->out.measure) * r->numerator + pos.beat - r->out.beat) *
             kQelTicksPerWhole / r->denominator +
         pos.tick + r->outTick - r->out.tick;
}

Position QelDjVer1::MoveToOutput(const Position &source, const PartView &part) const {
  Position out = source;
  out.measure -= part.measureOffset;
  return out;
}

// The index must be below PartCount(), because the record after it is read too. A part from output
// measure 5 to 9 with source measure 21 has 4 measures, offset 16 and source end 25.
PartView QelDjVer1::ViewOfPart(size_t index) const {
  PartView v;
  v.index = index;
  v.record = &parts_[index];
  v.next = &parts_[index + 1];
  v.measures = v.next->out.measure - v.record->out.measure;
  v.measureOffset = v.record->source.measure - v.record->out.measure;
  v.sourceEnd = v.record->source;
  v.sourceEnd.measure += v.measures;
  int ordinal = 0;
  for (const auto &source : sourceCharts_) {
    if (source.first == v.record->sourceName) {
      const SourceRecord &s = source.second;
      int chart = v.record->chartIndex;
      // A route item may name a source or chart the texts lack: it copies nothing.
      if (chart >= 0 && chart < (int)s.charts.size()) v.chart = s.charts[(size_t)chart].get();
      // Counts the charts of all sources ahead in map order, the order WriteEffects lists them in:
      // after sources with 3 charts, chart 1 gets 4.
      v.chartOrdinal = ordinal + chart;
      break;
    }
    ordinal += (int)source.second.charts.size();
  }
  if (v.chart) {
    v.sourceStartTick = SourceTickOf(*v.chart, v.record->source);
    v.sourceEndTick = SourceTickOf(*v.chart, v.sourceEnd);
  }
  return v;
}

bool QelDjVer1::HasStartActivity(const PartView &part) const {
  if (!part.chart) return false;
  const int64_t s = part.sourceStartTick;
  // Slots 0 and 7 carry lasers, and just their points count, within 12 ticks on either side. Slots
  // 1 to 6 carry notes, and a held note counts when it reaches the start.
  for (int slot : {0, 7})
    for (const LaserPoint &p : part.chart->slots[slot].lasers)
      if (p.pos.absoluteTick + 12 >= s && p.pos.absoluteTick <= s + 12) return true;
  for (int slot = 1; slot <= 6; ++slot)
    for (const ButtonNote &n : part.chart->slots[slot].notes)
      if (n.pos.absoluteTick <= s + 12 && n.pos.absoluteTick + n.length >= s) return true;
  return false;
}

bool QelDjVer1::NextNeedsRoom(const PartView &part) const {
  // The last part has no follower, and viewing one would read past the closing record.
  if (part.index + 1 >= PartCount()) return false;
  PartView next = ViewOfPart(part.index + 1);
  return next.record->sourceName != part.record->sourceName && next.record->routeFlag != 1 &&
         HasStartActivity(next);
}

std::string QelDjVer1::PartComment(const PartRecord &part) const {
  std::string out;
  if (commentFlag_)
    Append(&out, "\t\t// %8.1f %20s-%d %8.1f\n", (double)part.outStartBeats,
           part.sourceName.c_str(), part.chartIndex, (double)part.sourceStartBeats);
  else
    out = "\n";
  return out;
}

void QelDjVer1::WriteChartText(const std::map<std::string, std::vector<std::string>> &sourceTexts,
                               const std::vector<SectionEntry> &route,
                               const std::vector<TrackStateEntry> &crewEvents, float fixedTempo,
                               int32_t commentFlag) {
  commentFlag_ = commentFlag;
  // The order matters: the part list looks up the parsed charts, and the sections read both.
  Setup();
  ParseSources(sourceTexts);
  BuildPartList(route);
  std::string out;
  WriteHeader(&out);
  WriteBeatAndTempo(&out, fixedTempo);
  WriteTilts(&out);
  out += "#LYRIC INFO\n//未実装\n";
  out += kEnd;
  WriteEndPosition(&out);
  WriteEffects(&out);
  out += "#REVERB EFFECT PARAM\n//未実装\n";
  out += kEnd;
  WriteTracks(&out);
  WriteControls(&out, crewEvents);
  text_ = std::move(out);
}

void QelDjVer1::ParseSources(const std::map<std::string, std::vector<std::string>> &sourceTexts) {
  for (const auto &source : sourceTexts) {
    auto inserted = sourceCharts_.emplace(source.first, SourceRecord());
    SourceRecord &record = inserted.first->second;
    if (inserted.second) {
      // Both maps are sorted by name and this one starts empty, so ordinals follow its iteration
      // order.
      record.ordinal = (int)sourceCharts_.size() - 1;
      record.monitor = record.ordinal + 1;
    }
    for (const std::string &text : source.second) {
      auto chart = std::make_unique<ChartData>();
      ParseQelData(chart.get(), text.data(), text.size(), -1);
      // Table and chart are pushed as a pair, so one chart index serves both lists.
      record.beatTables.push_back(BuildBeatTable(*chart));
      record.charts.push_back(std::move(chart));
    }
  }
}

}  // namespace QelDj
