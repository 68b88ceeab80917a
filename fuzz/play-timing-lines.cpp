// Any bytes as the online service's timing lines: up to five texts (split
// at line ends) of one extension entry of type 5 through the timing
// adjustments, then a chart load. Whatever the lines say, the offsets stay
// within the player's own ranges and the chart still loads with its
// objects.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz-data-root.h"
#include "fuzz-support.h"
#include "gamedata-fixed-tables.h"
#include "play-clock.h"
#include "play-note-data.h"
#include "play-timing.h"

namespace {

const char kChart[] =
    "#FORMAT VERSION\n11\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n#BPM INFO\n001,01,00\t120.0\t4\n"
    "#END\n#END POSITION\n004,01,00\n#END\n#TRACK3\n002,01,00\t0\t0\n003,01,00\t0\t0\n#END\n";

void boot_once() {
  static bool booted = [] {
    std::string root = fuzz_boot_data_root(16u << 20, "/tmp/fuzz-play-timing-lines-XXXXXX", {"music"});
    if (root.empty()) return false;
    FILE *f = std::fopen((root + "/music/timing.qel").c_str(), "wb");
    if (!f) return false;
    bool written = std::fwrite(kChart, 1, sizeof kChart - 1, f) == sizeof kChart - 1;
    std::fclose(f);
    return written;
  }();
  check(booted);
}

void reset_values() {
  AdjKeyDrawAdjTime("0");
  AdjKeyGeoHitAdjTime("3");
  AdjKeyAirHitAdjTime("0");
  AdjKeyScoreAdjTime("0");
}

ExtendData entry_of(const uint8_t *data, size_t size) {
  ExtendData entry = {};
  size_t at = 0;
  for (int32_t k = 0; k < kExtendParams && at < size; ++k) {
    const uint8_t *end = static_cast<const uint8_t *>(std::memchr(data + at, '\n', size - at));
    size_t length = (end ? (size_t)(end - data) : size) - at;
    std::memcpy(entry.paramStr[k], data + at, std::min(length, (size_t)kExtendTextSize - 1));
    at += length + 1;
  }
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  reset_values();
  ApplyTimingAdjustLines(entry_of(data, size));
  check(GetButtonJudgeOffset() >= -kTimingTickLimit && GetButtonJudgeOffset() <= kTimingTickLimit);
  check(GetLaserJudgeOffset() >= -kTimingTickLimit && GetLaserJudgeOffset() <= kTimingTickLimit);
  check(GetDefaultDrawOffset() >= -kTimingDrawLimit && GetDefaultDrawOffset() <= kTimingDrawLimit);
  double score = GetChartScoreAdjustment(), limit = kTimingTickLimit;
  check(score >= -limit && score <= limit);
  cNoteData nd;
  check(nd.Load("/data/music/timing.qel", false, false));
  check(nd.objectCount == 2);
  return 0;
}
