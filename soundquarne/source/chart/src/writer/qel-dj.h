// The generated-chart writer. A route of parts, each a stretch of one
// source chart, becomes one chart in format version 11 at the generated
// music's tempo: the part list maps every part's output measures onto its
// source's, each section copies what lies inside each part's source range,
// and the track and control writers join neighbouring parts so the result
// stays playable (cut notes, closed lasers, mirrored parts, crew places).
//
// Output positions are 4/4 throughout: a part record's output beat and tick
// are those of the opening record, 01 and 00.
#ifndef CHART_WRITER_QEL_DJ_H
#define CHART_WRITER_QEL_DJ_H

#include <memory>

#include "chart-generator.h"
#include "chart-qel.h"

namespace QelDj {

struct Position {
  int measure = 1, beat = 1, tick = 0;
};

bool operator<(const Position &a, const Position &b);
bool operator==(const Position &a, const Position &b);

// One row of a source chart's beat table.
struct BeatRow {
  Position pos;
  int64_t absoluteTick = 0;
  float time = 0;
  int32_t timeDiv60 = 0;
  int numerator = 4, denominator = 4;
  float tempo = 120.0f;
  bool marker = false;
  float beatCount = 0;
};

std::vector<BeatRow> BuildBeatTable(const ChartData &chart);

struct PartRecord {
  Position out;
  int64_t outTick = 0;
  float outStartBeats = 0;
  int numerator = 4, denominator = 4;
  float tempo = 180.0f;
  bool marker = false;
  std::string sourceName;
  int sourceOrdinal = 0;
  int chartIndex = 0;
  Position source;
  int64_t sourceTick = 0;
  float sourceTime = 0;
  int32_t sourceTimeDiv60 = 0;
  float sourceStartBeats = 0;
  bool newSection = false;
  int32_t routeFlag = 0;
};

// The source start s of a chart: its position, tick and time.
void FindSourceStart(const std::vector<BeatRow> &table, float s, PartRecord *record);

struct SourceRecord {
  std::vector<std::unique_ptr<ChartData>> charts;
  std::vector<std::vector<BeatRow>> beatTables;
  int ordinal = 0;
  int monitor = 1;
};

struct NoteElement {
  Position pos;
  int64_t tick = 0;
  int32_t length = 0;
  int32_t effect = 0;
  std::string comment;
};

struct LaserElement {
  Position pos;
  int64_t tick = 0;
  int value = 0, kind = 0, effect = 0, tabEffect = 0, side = 0, extra = 0;
  std::string comment;
};

enum LaserKind { kLaserMiddle = 0, kLaserStart = 1, kLaserEnd = 2 };

// Output lanes, in the order the track writer builds them.
enum Lane {
  kLaneLaserL,
  kLaneLaserR,
  kLaneA,
  kLaneB,
  kLaneC,
  kLaneD,
  kLaneFxL,
  kLaneFxR,
  kLaneAutoTab,
  kLaneCount
};

// What every section writer of one part knows.
struct PartView {
  size_t index = 0;
  const PartRecord *record = nullptr;
  const PartRecord *next = nullptr;  // the following record (the last part's is the closing one)
  const ChartData *chart = nullptr;  // null: the source has no such chart
  int measures = 0;                  // output measures of the part
  int measureOffset = 0;             // source measure - output measure
  Position sourceEnd;
  int64_t sourceStartTick = 0, sourceEndTick = 0;
  int chartOrdinal = 0;
};

class QelDjVer1 : public IQelDj {
 public:
  ~QelDjVer1() override;
  void Setup() override;
  void WriteChartText(const std::map<std::string, std::vector<std::string>> &sourceTexts,
                      const std::vector<SectionEntry> &route,
                      const std::vector<TrackStateEntry> &crewEvents, float fixedTempo,
                      int32_t commentFlag) override;
  void SetSource(uint64_t musicId, std::map<std::string, SourcePart> sources) override;
  std::string GetLog() const override { return std::string(); }
  std::string GetChartText() const override { return text_; }

  // Shared by the section writers.
  int64_t OutputTick(const Position &pos) const;
  Position MoveToOutput(const Position &source, const PartView &part) const;
  PartView ViewOfPart(size_t index) const;
  bool HasStartActivity(const PartView &part) const;
  // The next part starts with activity, from another source, not as a fill.
  bool NextNeedsRoom(const PartView &part) const;
  std::string PartComment(const PartRecord &part) const;
  size_t PartCount() const { return parts_.empty() ? 0 : parts_.size() - 1; }
  int TotalCharts() const;

 private:
  void ParseSources(const std::map<std::string, std::vector<std::string>> &sourceTexts);
  void BuildPartList(const std::vector<SectionEntry> &route);
  void WriteHeader(std::string *out) const;
  void WriteBeatAndTempo(std::string *out, float fixedTempo) const;
  void WriteTilts(std::string *out) const;
  void WriteEndPosition(std::string *out) const;
  void WriteEffects(std::string *out) const;
  void WriteTracks(std::string *out) const;
  void WriteControls(std::string *out, const std::vector<TrackStateEntry> &crewEvents) const;
  void WriteCrewPlacement(std::string *out, const std::vector<TrackStateEntry> &crewEvents) const;

  int32_t commentFlag_ = 0;
  uint64_t musicId_ = 0;
  std::map<std::string, SourceRecord> sourceCharts_;
  std::vector<PartRecord> parts_;
  std::map<std::string, SourcePart> sources_;
  std::string text_;
};

// Line formatting into the growing text.
void Append(std::string *out, const char *format, ...) __attribute__((format(printf, 2, 3)));
constexpr const char *kEnd = "#END\n\n";
// Integer interpolation at t between (a, va) and (b, vb), truncated.
int Interpolate(int64_t a, int va, int64_t b, int vb, int64_t t);
// The source position of a source tick, by the chart's beat list.
Position SourcePositionOfTick(const ChartData &chart, int64_t tick);
int64_t SourceTickOf(const ChartData &chart, const Position &pos);

}  // namespace QelDj

#endif
