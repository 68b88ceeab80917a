// kzm-synth: renders the default sound banks and the demo tracks from the
// sound descriptions, or small fuzzing seeds from the same sounds.
#include <sys/mman.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"
#include "synth.h"

namespace {

constexpr size_t kHeapBytes = 64u << 20;

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-synth build CONTENT DATA SECONDS\n"
               "       kzm-synth seeds CONTENT DIR\n"
               "  build  writes the default sound banks under DATA/sound (each with its .def)\n"
               "         and the demo tracks, SECONDS long, with their previews under\n"
               "         DATA/music, from CONTENT's styles.xml, banks.xml and tracks.xml\n"
               "  seeds  writes a small bank and Vorbis file of the same sounds into DIR\n"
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
  std::string command = argv[1], error;
  double seconds = 0;
  if (command == "build" && (argc != 5 || !parse_seconds(argv[4], &seconds))) {
    std::fprintf(stderr, "kzm-synth: SECONDS is a whole number from 10 to 600\n");
    return 2;
  }
  synth::Content content;
  bool ok = synth::LoadContent(argv[2], &content, &error) &&
            (command == "build" ? synth::WriteContent(content, argv[3], seconds, &error)
                                : synth::WriteSeeds(content, argv[3], &error));
  if (!ok) std::fprintf(stderr, "kzm-synth: %s\n", error.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  bool build = argc == 5 && !std::strcmp(argv[1], "build");
  bool seeds = argc == 4 && !std::strcmp(argv[1], "seeds");
  if (!build && !seeds) {
    usage(stderr);
    return 2;
  }
  void *heap = mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-synth: cannot map the heap: %s\n", std::strerror(errno));
    return 1;
  }
  kzm_boot_mini(boot_settings(), heap, (int32_t)kHeapBytes, nullptr, write_to_stderr, nullptr);
  int rc = run(argc, argv);
  kzm_shutdown();
  munmap(heap, kHeapBytes);
  return rc;
}
