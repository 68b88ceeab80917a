// Any bytes as a chart text through every reader and the parse dispatch in
// both modes, then the sample timelines of what was read. A chart the
// dispatch accepts has a beat and a tempo, and every FX note gives one
// range.
#include <cstdlib>

#include "chart-qel.h"
#include "fuzz-support.h"
#include "kzm-boot.h"

namespace {

void quiet(const void *, uint32_t, void *) {}

void boot_once() {
  static bool booted = [] {
    // Never freed: the core's threads outlive the exit handlers.
    char *memory = new char[(8u << 20) + 16];
    char *block =
        reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(memory) + 15) & ~uintptr_t{15});
    kzm_boot_mini(nullptr, block, 8 << 20, nullptr, quiet, nullptr);
    return true;
  }();
  check(booted);
}

using Reader = bool (*)(ChartData *, const char *, size_t);

void build(CQelFile *chart) {
  chart->BuildSampleTimelines();
  const ChartData &d = chart->GetData();
  check(d.timelines.leftFx.size() == d.slots[1].notes.size());
  check(d.timelines.rightFx.size() == d.slots[6].notes.size());
  check(d.timelines.tempo.size() == d.tempos.size());
  for (const auto &s : d.timelines.sweep) check(s.tabEffect >= 0 && s.tabEffect < 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  const char *text = reinterpret_cast<const char *>(data);
  const Reader readers[] = {ParseQelDataLegacy, ParseQelData_ver06, ParseQelData_ver10,
                            ParseQelDataOldest};
  for (Reader read : readers) {
    CQelFile chart;
    read(&chart.GetData(), text, size);
    build(&chart);
  }
  for (int mode : {0, -1}) {
    CQelFile chart;
    if (ParseQelData(&chart.GetData(), text, size, mode)) {
      check(!chart.GetData().beats.empty() && !chart.GetData().tempos.empty());
    }
    build(&chart);
  }
  return 0;
}
