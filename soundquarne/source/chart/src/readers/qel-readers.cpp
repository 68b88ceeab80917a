// The four readers and the parse dispatch. Every reader starts from an
// empty chart; the legacy reader also runs first on every text to learn
// its format version. A chart without a beat or a tempo entry, or of a
// version its reader does not take, is refused before the timing pass.
#include "app-debug-trace.h"
#include "lock/chart-lock.h"
#include "readers/qel-reader.h"
#include "text/qel-text.h"
#include "timing/qel-timing.h"

namespace {

bool HasBeatAndTempo(const ChartData &data) { return !data.beats.empty() && !data.tempos.empty(); }

void ReadLayout(ChartData *data, const char *text, size_t length, QelLayout layout,
                const char *trace) {
  std::vector<char> buffer;
  std::vector<char *> lines = SplitQelLines(text, length, &buffer);
  if (trace) SetLastMessageF("%s::lineStrList%d", trace, (int)lines.size());
  QelReadState state;
  state.data = data;
  state.layout = layout;
  ReadQelSections(&state, lines);
  if (state.openHeader) data->openSectionOffset = state.openHeader - buffer.data();
}

bool ReadVersioned(ChartData *data, const char *text, size_t length, QelLayout layout) {
  const bool v10 = layout == QelLayout::Version10;
  const char *trace = v10 ? "Pv10" : "Pv06";
  SetLastMessageF("%s::%zx", v10 ? "ParseQelData_ver10" : "ParseQelData_ver06", (size_t)text);
  data->Reset();
  ReadLayout(data, text, length, layout, trace);
  SetLastMessageF("%s::errcheck", trace);
  if (data->formatVersion > 11 || !HasBeatAndTempo(*data)) return false;
  SetLastMessageF("%s::no-err", trace);
  TimeQelEntries(data, true, trace);
  SetLastMessageF("%s::success end", trace);
  return true;
}

}  // namespace

bool ParseQelDataLegacy(ChartData *data, const char *text, size_t length) {
  data->Reset();
  ReadLayout(data, text, length, QelLayout::Legacy, nullptr);
  int version = data->formatVersion;
  if (version < 4 || version > 6 || !HasBeatAndTempo(*data)) return false;
  TimeQelEntries(data, false, nullptr);
  return true;
}

bool ParseQelData_ver06(ChartData *data, const char *text, size_t length) {
  return ReadVersioned(data, text, length, QelLayout::Version6);
}

bool ParseQelData_ver10(ChartData *data, const char *text, size_t length) {
  return ReadVersioned(data, text, length, QelLayout::Version10);
}

// The oldest reader checks nothing: it always fills the data and answers
// true, with five empty laser effects and twelve empty FX effects.
bool ParseQelDataOldest(ChartData *data, const char *text, size_t length) {
  data->Reset();
  std::string expanded = ExpandQelDefinitions(text, length);
  ReadLayout(data, expanded.data(), expanded.size(), QelLayout::Oldest, nullptr);
  data->tabEffects.assign(5, TabEffect());
  data->fxEffects.assign(12, FxButtonEffect());
  TimeQelEntries(data, false, nullptr);
  return true;
}

bool ParseQelData(ChartData *data, const char *text, size_t length, int mode) {
  std::lock_guard<std::recursive_mutex> guard(ChartLock());
  ResetControlCurves();
  bool ok = ParseQelDataLegacy(data, text, length);
  int version = data->formatVersion;
  if (version >= 10)
    ok = ParseQelData_ver10(data, text, length);
  else if (version >= 6)
    ok = ParseQelData_ver06(data, text, length);
  if (!ok && mode < 0) ParseQelDataOldest(data, text, length);
  return ok;
}
