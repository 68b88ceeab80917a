// The beat tables of the source charts and the part list. A beat table row
// holds a signature and tempo valid from its position on, with the running
// beat count, so a source start given in beats finds its row and position.
// A tempo change between signature rows gets a row of its own, in position
// order, with the signature of the row before it; a chart without beat
// entries, and a start before the first row, count from 001,01,00 in 4/4.
#include "writer/qel-dj.h"

namespace QelDj {
namespace {

Position PositionOf(const ChartPosition &p) { return Position{p.measure, p.beat, p.tick}; }

void InsertTempoRow(std::vector<BeatRow> *rows, const TempoInfo &t) {
  Position at = PositionOf(t.pos);
  size_t k = 0;
  while (k < rows->size() && (*rows)[k].pos < at) ++k;
  if (k < rows->size() && (*rows)[k].pos == at) return;
  BeatRow row = k > 0 ? (*rows)[k - 1] : BeatRow();
  row.pos = at;
  rows->insert(rows->begin() + (long)k, row);
}

void CountRows(std::vector<BeatRow> *rows) {
  for (size_t k = 1; k < rows->size(); ++k) {
    const BeatRow &p = (*rows)[k - 1];
    BeatRow &r = (*rows)[k];
    int64_t d = (int64_t)(r.pos.measure - p.pos.measure) * p.numerator + r.pos.beat - p.pos.beat;
    r.absoluteTick = p.absoluteTick + d * kQelTicksPerWhole / p.denominator + r.pos.tick - p.pos.tick;
    r.beatCount = p.beatCount + (float)d;
    r.time = p.tempo > 0 ? p.time + (float)((double)d * 60000.0 / p.tempo) : p.time;
    r.timeDiv60 = (int32_t)(r.time / 60.0f);
  }
}

}  // namespace

std::vector<BeatRow> BuildBeatTable(const ChartData &chart) {
  std::vector<BeatRow> rows;
  for (const BeatInfo &b : chart.beats) {
    BeatRow row;
    row.pos = PositionOf(b.pos);
    row.numerator = b.numerator ? b.numerator : 4;
    row.denominator = b.denominator ? b.denominator : 4;
    rows.push_back(row);
  }
  if (rows.empty()) rows.push_back(BeatRow());
  for (const TempoInfo &t : chart.tempos) {
    InsertTempoRow(&rows, t);
    Position at = PositionOf(t.pos);
    for (BeatRow &row : rows)
      if (!(row.pos < at)) row.tempo = t.tempo, row.marker = t.marker;
  }
  Position end = PositionOf(chart.endPosition);
  if (rows.back().pos < end) {
    BeatRow row = rows.back();
    row.pos = end;
    rows.push_back(row);
  }
  rows[0].beatCount = 0;
  CountRows(&rows);
  return rows;
}

void FindSourceStart(const std::vector<BeatRow> &table, float s, PartRecord *record) {
  record->sourceStartBeats = s;
  const BeatRow *row = nullptr;
  for (const BeatRow &r : table)
    if (r.beatCount <= s) row = &r;
  if (!row || s < 0) {
    record->source = Position();
    record->sourceTick = 0;
    record->sourceTime = 0;
    record->sourceTimeDiv60 = 0;
    return;
  }
  const int n = (int)(s - row->beatCount);
  const int N = row->numerator, D = row->denominator;
  record->source.measure = row->pos.measure + n / N + (row->pos.beat + n % N - 1) / N;
  record->source.beat = (row->pos.beat + n % N - 1) % N + 1;
  record->source.tick = row->pos.tick;
  record->sourceTick = row->absoluteTick + (int64_t)n * kQelTicksPerWhole / D;
  record->sourceTime =
      row->tempo > 0 ? row->time + (float)((double)n * 60.0 * 1000.0 / row->tempo) : row->time;
  record->sourceTimeDiv60 = (int32_t)(record->sourceTime / 60.0f);
}

void QelDjVer1::BuildPartList(const std::vector<SectionEntry> &route) {
  parts_.clear();
  parts_.push_back(PartRecord());
  std::string name;
  int chartIndex = 0;
  float previousStart = 0, previousSource = 0;
  for (size_t h = 0; h < route.size(); ++h) {
    const SectionEntry &item = route[h];
    const float t = h + 1 < route.size() ? route[h + 1].position : item.position;
    float s = item.sourceStart;
    if (item.musicName.empty()) {
      s = previousSource + (item.position - previousStart);
    } else {
      name = item.musicName;
      chartIndex = item.wave;
    }
    previousStart = item.position;
    previousSource = s;
    PartRecord &r = parts_.back();
    r.numerator = 4, r.denominator = 4, r.tempo = 180.0f, r.marker = false;
    r.sourceName = name;
    r.chartIndex = chartIndex;
    r.newSection = true;
    r.routeFlag = item.kind;
    r.sourceOrdinal = -1;
    r.sourceStartBeats = s;
    r.source = Position();
    auto found = sourceCharts_.find(name);
    if (found != sourceCharts_.end()) {
      r.sourceOrdinal = found->second.ordinal;
      const auto &tables = found->second.beatTables;
      if (chartIndex >= 0 && chartIndex < (int)tables.size())
        FindSourceStart(tables[(size_t)chartIndex], s, &r);
    }
    PartRecord next = r;
    next.outStartBeats = t;
    next.out.measure = (int)(t / 4.0f + 1.0f);
    next.outTick = OutputTick(next.out);
    parts_.push_back(next);
  }
}

}  // namespace QelDj
