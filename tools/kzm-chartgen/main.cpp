// kzm-chartgen: writes the demo charts, one per difficulty, beside the demo
// music from the track descriptions and the chart block.
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chartgen.h"
#include "kzm-boot.h"
#include "kzm-property.h"

namespace {

constexpr size_t kHeapBytes = 64u << 20;

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-chartgen build SOUND CHARTS DATA SECONDS [--package]\n"
               "  writes DATA/music/NNNN_name/NNNN_name_{1n,2a,3e}.qel for every chart of the\n"
               "  chart block CHARTS, on the grid of the tracks in SOUND's tracks.xml (the\n"
               "  music kzm-synth renders SECONDS long); each chart is read back before it\n"
               "  is kept. --package also writes DATA/others/qel_ifs/qel_NN.ifs.\n"
               "The same descriptions give the same bytes.\n");
}

void write_to_stderr(const void *data, uint32_t size, void *) { std::fwrite(data, 1, size, stderr); }

std::vector<uint64_t> g_settings(1024);

// Warnings only, and no log file, vexlo or network log.
property_node boot_settings() {
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                  g_settings.data(), (uint32_t)(g_settings.size() * 8));
  property_node_create(prop, nullptr, PROP_TYPE_STR, "config/log/level", "warning");
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/vexlo/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/enable_netlog", 0);
  return property_search(prop, nullptr, "/config");
}

bool parse_seconds(const char *text, double *seconds) {
  char *end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 10 || v > 600) return false;
  *seconds = (double)v;
  return true;
}

int run(int argc, char **argv) {
  double seconds = 0;
  if (!parse_seconds(argv[5], &seconds)) {
    std::fprintf(stderr, "kzm-chartgen: SECONDS is a whole number from 10 to 600\n");
    return 2;
  }
  bool package = argc == 7;
  synth::Content content;
  std::vector<chartgen::ChartDesc> charts;
  std::string error;
  bool ok = synth::LoadContent(argv[2], &content, &error) &&
            chartgen::LoadChartBlock(argv[3], content, &charts, &error) &&
            chartgen::WriteCharts(content, charts, argv[4], seconds, package, &error);
  if (!ok) std::fprintf(stderr, "kzm-chartgen: %s\n", error.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  bool build = (argc == 6 || (argc == 7 && !std::strcmp(argv[6], "--package"))) && !std::strcmp(argv[1], "build");
  if (!build) {
    usage(stderr);
    return 2;
  }
  void *heap = mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-chartgen: cannot map the heap: %s\n", std::strerror(errno));
    return 1;
  }
  kzm_boot_mini(boot_settings(), heap, (int32_t)kHeapBytes, nullptr, write_to_stderr, nullptr);
  int rc = run(argc, argv);
  kzm_shutdown();
  munmap(heap, kHeapBytes);
  return rc;
}
