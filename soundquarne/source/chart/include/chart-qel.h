// Charts: the parsed chart of one music and difficulty, its four text
// readers, the timing of its entries, its sample timelines and the opening
// of chart files from their packages or the plain tree.
//
// Timing is integer ticks, 192 to a whole note; times are float
// milliseconds computed in double; sample positions are at 44.1 kHz,
// truncated toward zero. Every list keeps its entries in the order read.
#ifndef CHART_QEL_H
#define CHART_QEL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tlsound-effected.h"

constexpr int kQelTicksPerWhole = 192;
constexpr int kQelTrackSlots = 10;
// Slot (zero-based) whose note list holds the automatic FX ranges.
constexpr int kQelAutoTabSlot = 7;

struct ChartPosition {
  uint16_t measure = 0;
  uint8_t beat = 0;
  uint8_t tick = 0;
  uint32_t absoluteTick = 0;
  float ms = 0.0f;
  uint32_t sample = 0;
};

struct BeatInfo {
  ChartPosition pos;
  uint8_t numerator = 0, denominator = 0;
};

struct TempoInfo {
  ChartPosition pos;
  float tempo = 0.0f;  // quarter notes per minute
  uint8_t count = 0;
  bool marker = false;
};

struct TiltInfo {
  ChartPosition pos;
  int32_t mode = 0;
};

struct TabEffect {
  int32_t type = 0;
  float group1[4] = {};
  float group2[4] = {};
  float group3Float = 0.0f;
  int32_t group3Int = 0;
};

struct FxFourFloats {
  float f[4];
};

// One parameter group per effect type; both slots share them.
struct FxButtonEffect {
  int32_t typeA = 0, typeB = 0;
  struct { int32_t i; float f[5]; } type1 = {};
  struct { int32_t i; float f[6]; } type8 = {};
  struct { float f0; int32_t i; float f1; } type2 = {};
  struct { float f[3]; int32_t i; float f3; } type3 = {};
  struct { float f[3]; } type4 = {};
  struct { float f[5]; } type10 = {};
  struct { float f[2]; int32_t i[3]; } type5 = {};
  struct { int32_t i[2]; float f[5]; } type6 = {};
  struct { float f; int32_t i; } type7 = {};
  struct { float f[2]; } type9 = {};
  FxFourFloats type11 = {};
  FxFourFloats type12 = {};
};

struct TabParamAssign {
  int32_t first = 0, second = 0;
  float third = 0.0f, fourth = 0.0f;
};

struct ReverbParam {
  ChartPosition pos;
  int32_t values[4] = {};
};

struct LyricInfo {
  ChartPosition pos;
  int32_t number = 0;
  std::string text;
};

// A control value is an integer or a float, as its token gave it.
struct SpValue {
  bool isFloat = false;
  int32_t i = 0;
  float f = 0.0f;
};

struct SpControl {
  ChartPosition pos;
  int32_t parameterId = 0;
  SpValue values[4];
  int32_t length = 0;  // ticks
  int32_t mode = 0;
};

// Measures without bar lines; an open range ends at -1.
struct BarOffRange {
  int16_t first = 0, end = -1;
};

struct LaserPoint {
  ChartPosition pos;
  uint8_t value = 0, kind = 0, effect = 0, tabEffect = 0, side = 0, extra = 0;
};

struct ButtonNote {
  ChartPosition pos;
  int32_t length = 0;  // ticks; 0 is a chip
  int16_t effect = 0;
};

struct TrackSlot {
  std::vector<LaserPoint> lasers;
  std::vector<ButtonNote> notes;
};

struct BeatSample {
  uint32_t sample = 0;
  uint8_t numerator = 0, denominator = 0;
};

struct ChartData {
  uint8_t formatVersion = 0;
  ChartPosition endPosition;
  std::vector<BeatInfo> beats;
  std::vector<TempoInfo> tempos;
  std::vector<TiltInfo> tilts;
  std::vector<TabEffect> tabEffects;
  std::vector<FxButtonEffect> fxEffects;
  std::vector<TabParamAssign> paramAssigns;
  std::vector<ReverbParam> reverbs;
  std::vector<LyricInfo> lyrics;
  std::vector<SpControl> controls;
  std::vector<BarOffRange> barOffRanges;
  TrackSlot slots[kQelTrackSlots];
  // Filled only by BuildSampleTimelines.
  TLSoundLib2017::EffectTimelines timelines;
  std::vector<BeatSample> beatSamples;
  // The text ended inside a section (a file cut short): the byte offset of
  // that section's header; -1 when every section was closed.
  int64_t openSectionOffset = -1;

  void Reset();
  // Needs at least one beat entry (0 without).
  uint32_t TickOfPosition(int measure, int beat, int tick) const;
  float TimeOfTick(uint32_t tick) const;
};

// Lane kinds of the ten slots.
enum { kQelLaneLaser = 0, kQelLaneFx = 1, kQelLaneButton = 2 };
// Zero-based slot 0..9; -1 outside.
int GetTrackLaneKind(int slot);

// The parse dispatch: the legacy reader first, then the reader of the
// text's format version. A negative mode asks for the oldest reader when
// that fails (the result stays false). Runs under the chart lock.
bool ParseQelData(ChartData *data, const char *text, size_t length, int mode);
bool ParseQelDataLegacy(ChartData *data, const char *text, size_t length);
bool ParseQelData_ver06(ChartData *data, const char *text, size_t length);
bool ParseQelData_ver10(ChartData *data, const char *text, size_t length);
bool ParseQelDataOldest(ChartData *data, const char *text, size_t length);

// Chart files. Only paths under "/data/music/", the previous tree's charts
// under "/data/oldqel/" (never taken from a package, where the current
// chart of the same name lives) and the generated music's memory chart are
// opened; a ".." component or a control byte is refused.
constexpr const char *kQelMusicRoot = "/data/music/";
constexpr const char *kQelOldRoot = "/data/oldqel/";
constexpr const char *kQelGeneratedChartPath = "/mnt/vavodovevo_zizeruzu.qel";
constexpr const char *kQelPackageFolder = "/data/others/qel_ifs/";
constexpr const char *kQelMountPoint = "qel_mp";
constexpr int32_t kQelOpenRefused = -1;
constexpr size_t kQelPathMax = 259;

// The package number of a chart path (1 for a name without a number).
int QelPackageNumber(const char *path);
// A descriptor (positive), else 0 or negative; kQelOpenRefused for a path
// outside the safe forms.
int32_t OpenQelFile(const char *path);
bool LoadQelFile(ChartData *data, const char *path);

class CQelFile {
 public:
  CQelFile();
  virtual ~CQelFile();
  CQelFile(const CQelFile &) = delete;
  CQelFile &operator=(const CQelFile &) = delete;

  bool Load(const char *path);
  void Reset();
  ChartData &GetData() { return data_; }
  const ChartData &GetData() const { return data_; }
  void BuildSampleTimelines();

 private:
  ChartData data_;
};

#endif
