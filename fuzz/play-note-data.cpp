// Any bytes through the note data's chart load: once as a chart file (the
// chart reader's formats, else the legacy text), once as the record lines
// of a legacy chart of version 3, each with mirror and random off and on.
// A loaded chart keeps its events sorted, a counted total above 0 and a
// lane order that names its lanes.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app-numbers.h"
#include "chart-qel.h"
#include "fuzz-support.h"
#include "kzm-boot.h"
#include "kzm-vfs.h"
#include "play-note-data.h"

namespace {

void quiet(const void *, uint32_t, void *) {}

std::string g_chart;  // host path of "/data/music/fuzz.qel"

void boot_once() {
  static bool booted = [] {
    // Never freed: the core's threads outlive the exit handlers.
    char *memory = new char[(16u << 20) + 16];
    char *block =
        reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(memory) + 15) & ~uintptr_t{15});
    kzm_boot_mini(nullptr, block, 16 << 20, nullptr, quiet, nullptr);
    static char root[] = "/tmp/fuzz-play-note-data-XXXXXX";
    if (!mkdtemp(root)) return false;
    std::string folder = std::string(root) + "/music";
    std::string command = "mkdir -p '" + folder + "'";
    if (std::system(command.c_str()) != 0) return false;
    g_chart = folder + "/fuzz.qel";
    return kzm_fs_mount("/data", root, "fs", nullptr) > 0;
  }();
  check(booted);
}

void write_chart(const std::string &head, const uint8_t *data, size_t size) {
  FILE *f = std::fopen(g_chart.c_str(), "wb");
  check(f != nullptr);
  check(std::fwrite(head.data(), 1, head.size(), f) == head.size());
  check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
}

void check_loaded(const cNoteData &nd) {
  for (size_t i = 1; i < nd.events.size(); ++i) check(nd.events[i - 1].tick <= nd.events[i].tick);
  check(nd.objectCount > 0);
  check(nd.segmentCount >= 0 && nd.segmentCount <= kTempoSegmentMax);
  size_t order = std::strlen(nd.laneOrder);
  check(order == 0 || order == 4 || order == 5);
  for (size_t i = 0; i < order && i < 4; ++i) check(std::strchr(nd.laneOrder, 'a' + (int)i));
}

void load_all_ways(uint32_t seed) {
  for (int options = 0; options < 4; ++options) {
    SeedRandom(seed + options);
    cNoteData nd;
    if (nd.Load("/data/music/fuzz.qel", options & 1, options & 2)) check_loaded(nd);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  write_chart("", data, size);
  load_all_ways((uint32_t)size);
  write_chart("3\n#END\n", data, size);
  load_all_ways((uint32_t)size);
  return 0;
}
