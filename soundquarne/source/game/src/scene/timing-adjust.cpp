// The timing adjustments and their key table. The service's lines are
// outside input: values are read with strtol/strtod, never used as a
// format, and bounded before they reach the play.
#include "play-timing.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device-monitor.h"
#include "device-table.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-extend.h"
#include "kzm-log.h"
#include "kzm-std.h"
#include "play-clock.h"
#include "play-note-data.h"
#include "tlsound-effects.h"

namespace {

// Sets the play's timing, first from a built-in draw offset and then from the service's setting
// lines. ApplyTimingAdjustments puts the default in place on its first call, then sends the string
// parameters of the timing entries through ApplyTimingAdjustLine to the shared interpreter
// together with kTimingTable. The AdjCond functions test a line against this cabinet, and the
// AdjKey functions parse and bound its value. Accepted values land in the two judge offsets held
// here or leave through SetDefaultDrawOffset and SetChartScoreAdjustment. The default has to come
// first, or it would overwrite what a line has set.
const char kTimingModule[] = "TimingAdjust";
constexpr int32_t kDrawRows = 5, kDrawColumns = 6;
constexpr double kDefaultDrawOffsets[kDrawRows][kDrawColumns] = {
    {-0.7, -0.9, -1.0, -0.7, -0.7, -0.7},       {-0.7, -0.9, -1.0, -0.7, -0.7, -0.7},
    {-0.45, -0.65, -0.75, -0.45, -0.45, -0.45}, {-0.45, -0.65, -0.75, -0.45, -0.45, -0.45},
    {0, 0, 0, 0, 0, 0},
};
constexpr double kExpectedDriverShift = 0.25;
// The id is split by position: bytes 0 to 8 are the type, byte 9 belongs to neither part, and the
// code starts at byte 10.
constexpr int32_t kSoftTypeLength = 9, kSoftCodeStart = 10, kSoftIdBytes = 32;
constexpr size_t kConditionTextMax = 127, kRomTextMax = 126;

int32_t g_buttonJudgeOffset = kDefaultButtonJudgeOffset;
int32_t g_laserJudgeOffset = 0;
bool g_defaultApplied = false;

int32_t MonitorType() {
  CMonitorDevice *monitor = GetMonitorDevice();
  return monitor ? monitor->GetMonitorType() : 0;
}

std::string SoftIdCode() {
  char code[kSoftIdBytes] = {};
  // A result of 0 or less counts as no id and becomes an empty string, which the conditions below
  // compare like any other text.
  if (std_getenv("/env/profile/soft_id_code", code, (int32_t)sizeof code) <= 0) return "";
  code[sizeof code - 1] = '\0';
  return code;
}

// The text up to the first "]" (or, with stopAtBlank, a byte below "!").
std::string ConditionText(const char *text, size_t limit, bool stopAtBlank) {
  size_t n = 0;
  while (n < limit && text[n] && text[n] != ']' && !(stopAtBlank && (unsigned char)text[n] < '!')) ++n;
  return std::string(text, n);
}

// Text after the number is ignored, so "12]" reads as 12, while text that holds no number at its
// start fails. errno is cleared first because strtol sets it on overflow but does not reset it on
// success.
bool ReadInt(const char *text, long *value) {
  char *end = nullptr;
  errno = 0;
  *value = std::strtol(text, &end, 10);
  return end != text && errno == 0;
}

bool ReadDouble(const char *text, double *value) {
  char *end = nullptr;
  errno = 0;
  *value = std::strtod(text, &end);
  return end != text && errno == 0;
}

// A value the player could not set himself stays out of the play.
bool ReadTicks(const char *key, const char *text, long *value) {
  if (!ReadInt(text, value)) return false;
  // The callers narrow the value to int32_t, so the bound must be tested on the long beforehand.
  if (*value >= -kTimingTickLimit && *value <= kTimingTickLimit) return true;
  log_warning(kTimingModule, "%s%ld refused: outside -%d..%d", key, *value, (int)kTimingTickLimit,
              (int)kTimingTickLimit);
  return false;
}

bool ReadBounded(const char *key, const char *text, double limit, double *value) {
  if (!ReadDouble(text, value)) return false;
  // strtod also accepts "nan", which fails both comparisons and is refused here. The inverted
  // test, below -limit or above limit, would let it through.
  if (*value >= -limit && *value <= limit) return true;
  log_warning(kTimingModule, "%s%g refused: outside -%g..%g", key, *value, limit, limit);
  return false;
}

const SettingRow kTimingKeys[] = {
    {"drawadjtime:", AdjKeyDrawAdjTime},
    {"geohitadjtime:", AdjKeyGeoHitAdjTime},
    {"airhitadjtime:", AdjKeyAirHitAdjTime},
    {"scoreadjtime:", AdjKeyScoreAdjTime},
};

const SettingRow kTimingConditions[] = {
    {"MONITOR=", AdjCondMonitor},           {"SOFTCODECODE>=", AdjCondSoftCodeAtLeast},
    {"SOFTCODECODE<", AdjCondSoftCodeBelow}, {"SOFTCODETYPE=", AdjCondSoftTypeEquals},
    {"SOFTCODETYPE!=", AdjCondSoftTypeNotEquals}, {"PC=", AdjCondPcNumber},
    {"ROMNUMBER=", AdjCondRomNumber},
};

const SettingKeyTable kTimingTable = {kTimingKeys, (int32_t)(sizeof kTimingKeys / sizeof *kTimingKeys),
                                      kTimingConditions,
                                      (int32_t)(sizeof kTimingConditions / sizeof *kTimingConditions)};

void ApplyDefaultDrawOffset() {
  int32_t pc = GetPcNumber();
  // Cabinets 1 to 5 use rows 0 to 4; another number falls to the last row, whose offsets are all
  // 0. A monitor type outside the columns uses column 0.
  int32_t row = pc - 1 >= 0 && pc - 1 < kDrawRows ? pc - 1 : kDrawRows - 1;
  int32_t monitor = MonitorType();
  int32_t column = monitor >= 0 && monitor < kDrawColumns ? monitor : 0;
  // Cabinet 3 with monitor type 2 reads row 2, column 2, which is -0.75; when the driver check
  // answers 0 the offset becomes -1.0.
  double offset = kDefaultDrawOffsets[row][column];
  // The check answers 0 only for the driver the third cabinet was tuned on.
  if (pc == 3 && TLSoundLib2017::CheckAudioDriverVersion() == 0) offset -= kExpectedDriverShift;
  SetDefaultDrawOffset(offset);
}

}  // namespace

// Without a monitor device the type counts as 0, so "MONITOR=0" holds then.
bool AdjCondMonitor(const char *text) {
  long value = 0;
  return ReadInt(text, &value) && value == MonitorType();
}

bool AdjCondSoftCodeBelow(const char *text) {
  std::string code = SoftIdCode();
  std::string rest = code.size() > (size_t)kSoftCodeStart ? code.substr(kSoftCodeStart) : "";
  // The comparison is by bytes, not by number: "9" is not below "10", so codes compare as expected
  // only at equal width. A missing or short id leaves rest empty, which is below any text that is
  // not empty.
  return rest < ConditionText(text, kConditionTextMax, false);
}

bool AdjCondSoftCodeAtLeast(const char *text) { return !AdjCondSoftCodeBelow(text); }

bool AdjCondSoftTypeEquals(const char *text) {
  // At most 9 characters of the id take part, so a longer condition text never matches.
  return SoftIdCode().substr(0, kSoftTypeLength) == ConditionText(text, kConditionTextMax, false);
}

bool AdjCondSoftTypeNotEquals(const char *text) { return !AdjCondSoftTypeEquals(text); }

bool AdjCondPcNumber(const char *text) {
  long value = 0;
  return ReadInt(text, &value) && value == GetPcNumber();
}

bool AdjCondRomNumber(const char *text) {
  const char *rom = GetRomIdText();
  // The text must equal the whole ROM id, and without a ROM id the condition fails.
  return rom && ConditionText(text, kRomTextMax, true) == rom;
}

// Returns true for a refused value as well; the draw offset then keeps what it had. The other
// three keys behave the same way.
bool AdjKeyDrawAdjTime(const char *text) {
  double value = 0.0;
  if (ReadBounded("drawadjtime:", text, kTimingDrawLimit, &value)) SetDefaultDrawOffset(value);
  return true;
}

bool AdjKeyGeoHitAdjTime(const char *text) {
  long value = 0;
  if (ReadTicks("geohitadjtime:", text, &value)) g_buttonJudgeOffset = (int32_t)value;
  return true;
}

bool AdjKeyAirHitAdjTime(const char *text) {
  long value = 0;
  if (ReadTicks("airhitadjtime:", text, &value)) g_laserJudgeOffset = (int32_t)value;
  return true;
}

bool AdjKeyScoreAdjTime(const char *text) {
  double value = 0.0;
  if (ReadBounded("scoreadjtime:", text, kTimingTickLimit, &value)) SetChartScoreAdjustment(value);
  return true;
}

// The shared interpreter reads conditions after the value; groups written
// before the key move behind it.
void ApplyTimingAdjustLine(const char *line) {
  if (!line || line[0] != '[') {
    ApplyConditionalSettingLine(line, &kTimingTable);
    return;
  }
  // Walks over the leading groups to the key. A group that is never closed drops the whole line,
  // so its value cannot be applied without its condition.
  const char *rest = line;
  while (*rest == '[') {
    const char *close = std::strchr(rest, ']');
    if (!close) return;
    rest = close + 1;
  }
  // "[PC=3]drawadjtime:-0.5" becomes "drawadjtime:-0.5[PC=3]"; several leading groups keep their
  // order.
  std::string moved = std::string(rest) + std::string(line, (size_t)(rest - line));
  ApplyConditionalSettingLine(moved.c_str(), &kTimingTable);
}

void ApplyTimingAdjustLines(const ExtendData &entry) {
  for (int32_t k = 0; k < kExtendParams; ++k) ApplyTimingAdjustLine(entry.GetString(k));
}

void ApplyTimingAdjustments() {
  // Later calls skip the default, so a draw offset set by an earlier line stays until another line
  // replaces it.
  if (!g_defaultApplied) ApplyDefaultDrawOffset();
  g_defaultApplied = true;
  CExtendGameData *extend = GetExtendGameData();
  if (!extend) return;
  // Entries run in index order, so for the judge offsets the last accepted line wins.
  for (int32_t i = 0; i < extend->GetCount(kTimingExtendType); ++i)
    if (const ExtendData *entry = extend->GetEntry(kTimingExtendType, i)) ApplyTimingAdjustLines(*entry);
}

int32_t GetButtonJudgeOffset() { return g_buttonJudgeOffset; }
int32_t GetLaserJudgeOffset() { return g_laserJudgeOffset; }
