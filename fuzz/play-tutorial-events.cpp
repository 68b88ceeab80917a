// Any bytes as the tutorial events' section of a chart (further sections
// among them): every event read fits its record (measure and beat from 1),
// and once the chart has loaded the events join its own as callbacks, the
// list sorted by tick.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz-data-root.h"
#include "fuzz-support.h"
#include "play-note-data.h"
#include "play-tutorial.h"

namespace {

const char kTutorialFuzzChart[] =
    "#FORMAT VERSION\n11\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n#BPM INFO\n001,01,00\t120.0\t4\n"
    "#END\n#END POSITION\n004,01,00\n#END\n#TRACK3\n002,01,00\t0\t0\n003,01,00\t0\t0\n#END\n"
    "#TUTORIAL EVENT INFO\n";

std::string g_tutorialChart;  // host path of "/data/music/tutorial.qel"

void boot_once() {
  static bool booted = [] {
    std::string root = fuzz_boot_data_root(16u << 20, "/tmp/fuzz-play-tutorial-events-XXXXXX", {"music"});
    g_tutorialChart = root + "/music/tutorial.qel";
    return !root.empty();
  }();
  check(booted);
}

void write_tutorial_chart(const uint8_t *data, size_t size) {
  FILE *f = std::fopen(g_tutorialChart.c_str(), "wb");
  check(f != nullptr);
  check(std::fwrite(kTutorialFuzzChart, 1, sizeof kTutorialFuzzChart - 1, f) == sizeof kTutorialFuzzChart - 1);
  check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
}

// A movie's cue as far back as a long movie's way in.
int32_t long_cue(int32_t kind) { return kind >= 0 ? kind * 600 : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  write_tutorial_chart(data, size);
  std::vector<TutorialEventRecord> events;
  check(LoadTutorialEvents("/data/music/tutorial.qel", &events));
  for (const TutorialEventRecord &e : events) check(e.bar >= 1 && e.beat >= 1 && e.offset >= 0);
  cNoteData nd;
  if (!nd.Load("/data/music/tutorial.qel", false, false)) return 0;
  size_t before = nd.events.size();
  AddTutorialEvents(&nd, events, long_cue);
  check(nd.events.size() == before + events.size());
  for (size_t i = 1; i < nd.events.size(); ++i) check(nd.events[i - 1].tick <= nd.events[i].tick);
  return 0;
}
