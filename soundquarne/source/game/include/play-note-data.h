// Note data: one chart in the form the play engine plays it. Every object
// and event is already in play ticks (1/60 s, the play clock's unit), and
// the tempo map that made those conversions stays with it.
//
// Two time scales meet here: a chart position is (measure from 1, beat
// from 1, tick from 0) in chart ticks of 1/48 of a quarter note; a play
// tick is one 60 Hz frame, and a quarter note at tempo T lasts 3600 / T
// play ticks.
//
// After a load the lane and event lists are in chart order, the event list
// is sorted by tick, the tempo map is sorted by chart position with at least
// one counted segment, and a sentinel segment (measure, beat, start tick and
// start fraction at INT32_MAX) lies at segments[segmentCount]. The lanes
// write the records' position fields after loading; everything else is
// written only by the loader.
//
// A note data object serves one load. Main thread only.
#ifndef PLAY_NOTE_DATA_H
#define PLAY_NOTE_DATA_H

#include <cstdint>
#include <vector>

struct ChartData;

// Event kinds (a note record's kind in the event list). Positive kinds are
// sounds: 1..1000 the chart's bank (2), 1001..1999 the system bank (3),
// 2000 and more the chip bank (4); 0 and 255 play nothing.
enum {
  kNoteKindMusicStart = 1,
  kNoteKindChipSoundBase = 2000,
  kNoteKindTilt = -13,
  kNoteKindWorkCallback = -14,
  kNoteKindMeasureLine = -99
};
// Slam effects are -1..-12 in six pairs (-1,-2) .. (-11,-12): the even kind
// of a pair for a slam to the right, the odd kind for one to the left.
constexpr int kSlamEffectFirst = -12, kSlamEffectLast = -1;
// Measure lines are stored this many play ticks before their measure.
constexpr int kMeasureLineLead = 596;

// Tracks as the decoder names them while it fills the lists.
enum {
  kTrackLaserLeft = 1,
  kTrackFxLeft = 2,
  kTrackBtA = 3,  // .. kTrackBtA + 3 is BT D
  kTrackFxRight = 7,
  kTrackLaserRight = 8,
  kTrackEvents = 9
};

// One object or event.
struct NoteRecord {
  int32_t tick = 0;       // play tick of the start
  uint16_t length = 0;    // play ticks; 0 for chips and events
  uint16_t count = 0;     // chip 1, long note its judged ticks, event its parameter
  double position = 0;    // scroll position, written by the button lane
  double correction = 0;  // long note: -2..+2 play ticks; later the lane's scroll length
  int16_t kind = 0;       // chip: its sound; long note: its effect; event: its kind
  uint16_t flags = 0;     // kNoteFlagWithFx
};
// A BT chip with an FX chip at the same tick on its side.
constexpr uint16_t kNoteFlagWithFx = 1;

enum { kLaserNormal = 0, kLaserSlam = 1, kLaserLeadIn = 2, kLaserSlamTail = 3 };
// Laser point types of a chart.
enum { kLaserPointMiddle = 0, kLaserPointStart = 1, kLaserPointEnd = 2 };
constexpr int32_t kLaserPlaceMax = 127;
// From chart version 6 a slam effect of the left laser waits with this bit
// cleared until its slam's direction is known.
constexpr uint16_t kSlamEffectRightBit = 0x4000;

// One straight piece of a laser.
struct LaserSegment {
  int32_t tick = 0;
  uint16_t length = 0;
  uint16_t tickCount = 0;  // judged laser ticks
  double position = 0, position2 = 0;  // written by the laser lane
  int16_t effectType = 0;  // slam effect type of the opening point, 0..5
  uint16_t startPlace = 0, endPlace = 0;  // 0..127
  int32_t direction = 0;   // sign gives the side the segment moves to
  int16_t kind = kLaserNormal;
  int16_t sixthValue = 0;  // of the opening laser line
  uint8_t fourthValue = 0;
  uint8_t wide = 0;
};

// One stretch of constant tempo and metre.
struct TempoSegment {
  int32_t measure = 0, beat = 0, tick = 0;
  int32_t numerator = 0, denominator = 0;
  int32_t startTick = 0;
  int32_t startFraction = 0;  // millionths of a play tick
  double noteTempo = 0;       // counts long and laser ticks, measure lines, scroll; 0 after a "-" line
  int32_t scrollFactor = 0;   // scroll at noteTempo * scrollFactor / 4
  double timingTempo = 0;     // turns positions into play ticks
};

constexpr int kTempoSegmentMax = 128;     // counted segments
constexpr int kDistinctTempoMax = 64;     // tallied for the main tempo
constexpr int kLegacyDefinitionMax = 1024;

// A value of a parameter controller as the chart gave it: numbers in f,
// names and integer tokens in i.
union ParamWord {
  float f;
  int32_t i;
};

// Curves are the low 4 bits of mode; bits 4..15 a laser condition.
constexpr int32_t kParamCurveMask = 0xf;
constexpr int32_t kParamConditionMask = 0xfff0;
constexpr int32_t kParamConditionLeft = 0x20, kParamConditionRight = 0x30;

struct ParamControllerRecord {
  int32_t startTick = 0;
  int32_t duration = 0;
  double scrollPosition = 0;  // written by the play frame
  int32_t mode = 0;
  int32_t kind = 0;           // the chart's controller number
  ParamWord values[4] = {};   // A, B, C, D
};

// Up to but not including `to`; 65535 while a range is open.
struct HiddenMeasureRange {
  uint16_t from = 0, to = 0;
};

class cNoteData {
 public:
  cNoteData();
  ~cNoteData();
  cNoteData(const cNoteData &) = delete;
  cNoteData &operator=(const cNoteData &) = delete;

  // Loading (the chart loader). The caller sets musicId first when the
  // music's tempo rule applies. False when the chart cannot be read.
  bool Load(const char *path, bool mirrorOption, bool randomOption);
  void Clear();
  bool IsLoaded() const { return loaded; }
  // The random option shuffled the lanes (the lane order is set).
  bool IsShuffled() const { return laneOrder[0] != '\0'; }

  // Conversions.
  uint32_t TickOf(int32_t measure, int32_t beat, int32_t tick) const;
  int32_t LengthToTicks(int32_t length, int32_t measure, int32_t beat, int32_t tick,
                        double *correction) const;
  const TempoSegment &FindSegmentByMeasure(int32_t measure) const;
  const TempoSegment &FindSegmentByTick(int32_t tick) const;
  int32_t SegmentMeasureOfTick(int32_t tick) const;
  double NoteTempoAt(int32_t tick) const;
  int32_t TickToMeasurePos(const TempoSegment &segment, int32_t tick, bool *newMeasure) const;
  int32_t MeasureToTick(const TempoSegment &segment, int32_t measure) const;
  int32_t MeasureOfTick(int32_t tick) const;
  int32_t MeasureCount() const { return MeasureOfTick((int32_t)endTick); }
  uint32_t MeasureStartTick(int32_t measure) const { return TickOf(measure, 1, 0); }
  // 2.0 at 255 or more, else 8.0 for music 1269, else 4.0.
  double LongTickDivision(double tempo) const;
  // Play ticks per long-note or laser tick at a tempo, for this chart's
  // version; 0 for a tempo of 0.
  double PlayTicksPerJudgedTick(double tempo) const;

  // The tempo map.
  void AddTempoChange(int32_t measure, int32_t beat, int32_t tick, double tempo,
                      int32_t scrollFactor, bool dashMark);
  void AddBeatChange(int32_t measure, int32_t beat, int32_t tick, int32_t numerator,
                     int32_t denominator);
  void RebuildSegmentTimes();
  // Opens the segment of the chart's end position (tick 0 of its beat).
  void AddEndSegment(int32_t measure, int32_t beat);

  // Record decoding. A track selects the list and resets the lane's
  // previous chip and long-note ends.
  void BeginTrack(int track);
  void NoteDecodeCheckShort(std::vector<NoteRecord> *list, const char *text, bool counted,
                            double correction);
  void NoteDecodeCheckLaser(int side, int32_t tick, int32_t place, bool previousWasStart,
                            bool endPoint, int32_t range);
  void InsertLaserLeadIn(int side);
  void CountLaserTicks(LaserSegment *segment);
  int32_t LookupDefine(const char *name) const;
  // "tick length parameter kind" into the event list; the new event count.
  int32_t AddEventText(const char *text);
  void AddMeasureLine(int32_t tick, int32_t measure);
  void SortEvents();
  // Moves the measure lines out of the event list; their count. Called by
  // the button lane once it has written positions.
  int32_t ExtractMeasureLines();

  // Chart loading steps.
  void LoadParamControllers(const ChartData &chart);
  void FinishChart(const std::vector<HiddenMeasureRange> *hidden);
  void AddLaserPoint(int side, int32_t tick, int32_t place, int32_t pointType, int32_t effectType,
                     int32_t fourthValue, int32_t range, int32_t sixthValue);
  void ParseLaserLine(int side, const char *text);
  void ParseTextRecords(const char *line);
  int ReadHeaderLine(const char *line, int state);
  int16_t ResolveSlamEffect(int16_t kind, int32_t tick) const;
  int16_t TagLaserSide(int16_t kind, int side) const;
  void ApplyMirror();
  // Draws a row and the FX exchange, then ApplyLaneShuffle.
  void ApplyRandom();
  // Row 0..23 of the lane orders; the FX lanes are exchanged when fxDraw
  // is 2 or the row is 0.
  void ApplyLaneShuffle(int row, int fxDraw);
  void MarkChipsWithFx();

  // Lists: BT A..D, FX-L and FX-R, left and right laser.
  std::vector<NoteRecord> bt[4];
  std::vector<NoteRecord> fx[2];
  std::vector<NoteRecord> events;
  std::vector<LaserSegment> lasers[2];
  std::vector<NoteRecord> measureLines;
  std::vector<ParamControllerRecord> params;

  // The tempo map; one slot more for the sentinel.
  TempoSegment segments[kTempoSegmentMax + 1];
  int32_t segmentCount = 0;

  int32_t chipCount = 0, longTickCount = 0, laserTickCount = 0, slamCount = 0;
  int32_t objectCount = 0;    // chips + long ticks + laser ticks + slams: the score divisor
  int32_t lastObjectTick = 0; // largest end tick of any object

  bool loaded = false;
  int32_t version = 0;
  double lastTempo = 0;
  uint32_t endTick = 0;
  double longTickDivision = 4.0;
  double maxTempo = 0, minTempo = 9999, referenceTempo = 120, mainTempo = 120;

  bool mirror = false;
  char laneOrder[6] = {};  // "abcd" with "f" when the FX lanes were exchanged
  bool fxSwapped = false;  // the FX lanes sit exchanged from the mirror's view

  // The play's music, for the tempo rules of music 1269 and of old charts.
  int32_t musicId = -1;

 private:
  struct Definition {
    char name[128];
    int32_t value;
  };

  void LoadCurrentFormat(const ChartData &chart);
  bool LoadLegacyText(const char *path);
  void ReadLegacyLine(const char *line, int *headerState, int *tValue);
  void ReadDefinitionLine(const char *line);
  void ConvertNotes(const ChartData &chart, int slot, int track, std::vector<NoteRecord> *list);
  void OpenLaserSegment(int side, int32_t tick, int32_t place, int32_t effectType,
                        int32_t fourthValue, int32_t sixthValue);
  void AddEvent(const char *format, ...) __attribute__((format(printf, 2, 3)));
  void FinishLoad(bool mirrorOption, bool randomOption);
  void DecodeRecord(std::vector<NoteRecord> *list, int32_t tick, int32_t length,
                    int32_t parameter, int32_t value, bool counted, double correction);
  int SegmentIndexByMeasure(int32_t measure) const;
  int InsertSegmentAt(int32_t measure, int32_t beat, int32_t tick);
  double CountingTempoAt(int32_t tick) const;
  void TallyMainTempo();
  void RaiseLastObjectTick(int64_t end);
  void WarnOnce(int which, const char *format, ...) __attribute__((format(printf, 3, 4)));

  // Decoder state, only while loading.
  int track_ = kTrackEvents;
  int32_t previousChipEnd_ = -100, previousLongEnd_ = -100;
  int legacySection_ = -1;
  bool inSection_ = false;
  bool previousWasStart_ = false;
  int32_t chipSoundOffset_ = 0;
  bool fxShuffled_ = false;
  uint32_t warned_ = 0;  // a bit per table limit already logged this load
  std::vector<Definition> definitions_;
};

// Score adjustment in play ticks: shifts the whole chart at the next load
// (the timing adjustments set it; 0 by default). Process-wide.
void SetChartScoreAdjustment(double ticks);
double GetChartScoreAdjustment();

// The slam effect kind of a laser point's effect type at a place.
int16_t SlamEffectKind(int32_t effectType, int32_t place);

#endif
