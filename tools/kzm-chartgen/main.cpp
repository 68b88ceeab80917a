// kzm-chartgen: writes the demo charts, one per difficulty, beside the demo
// music from the track descriptions and the chart block.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chartgen.h"
#include "tool-boot.h"

namespace {

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-chartgen build SOUND CHARTS DATA SECONDS [--package]\n"
               "  writes DATA/music/NNNN_name/NNNN_name_{1n,2a,3e}.qel for every chart of the\n"
               "  chart block CHARTS, on the grid of the tracks in SOUND's tracks.xml (the\n"
               "  music kzm-synth renders SECONDS long), and the _1n chart of its tutorial\n"
               "  track with the tutorial's events; each chart is read back before it is\n"
               "  kept. --package also writes DATA/others/qel_ifs/qel_NN.ifs.\n"
               "       kzm-chartgen automa SOUND DATA\n"
               "  writes the wave information of the generated music's sources of SOUND's\n"
               "  automa.xml under DATA/sound/automa/waves, with the charts of every\n"
               "  source's wave beside it; each is read back before it is kept.\n"
               "The same descriptions give the same bytes.\n");
}

// Refuses an empty text and anything after the digits, such as "120s". A number too large for long
// comes back from strtol as its limit and fails the range test. On false, seconds is left as it
// was.
bool parse_seconds(const char *text, double *seconds) {
  char *end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 10 || v > 600) return false;
  *seconds = (double)v;
  return true;
}

// Needs argv[2] as SOUND and argv[3] as DATA, which main has made sure of. Sources are written
// only if the content loaded, so error belongs to the first step that failed.
int run_automa(char **argv) {
  synth::Content content;
  std::string error;
  bool ok = synth::LoadContent(argv[2], &content, &error) &&
            chartgen::WriteAutomaSources(content, argv[3], &error);
  if (!ok) std::fprintf(stderr, "kzm-chartgen: %s\n", error.c_str());
  return ok ? 0 : 1;
}

int run(int argc, char **argv) {
  double seconds = 0;
  // Checked before any loading. A bad argument exits with 2, while work that fails exits with 1.
  if (!parse_seconds(argv[5], &seconds)) {
    std::fprintf(stderr, "kzm-chartgen: SECONDS is a whole number from 10 to 600\n");
    return 2;
  }
  // The count alone is enough here: main accepts a seventh argument only when it is "--package".
  bool package = argc == 7;
  synth::Content content;
  chartgen::ChartBlock block;
  std::string error;
  // The content has to be loaded first, because the chart block is read against its tracks.
  bool ok = synth::LoadContent(argv[2], &content, &error) &&
            chartgen::LoadChartBlock(argv[3], content, &block, &error) &&
            chartgen::WriteCharts(content, block, argv[4], seconds, package, &error);
  if (!ok) std::fprintf(stderr, "kzm-chartgen: %s\n", error.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  // The counts are tested before argv[6] and argv[1] are compared, so no argument is read that was
  // not given.
  bool build = (argc == 6 || (argc == 7 && !std::strcmp(argv[6], "--package"))) && !std::strcmp(argv[1], "build");
  bool automa = argc == 4 && !std::strcmp(argv[1], "automa");
  // WriteCharts needs a booted core, so the work goes through RunInPlatformCore, while help and
  // usage return without it.
  if (automa) return RunInPlatformCore("kzm-chartgen", [&] { return run_automa(argv); });
  if (!build) {
    usage(stderr);
    return 2;
  }
  return RunInPlatformCore("kzm-chartgen", [&] { return run(argc, argv); });
}
