// Any bytes as the chart package "qel_13.ifs" through the chart loader: the
// package is mounted and searched for the chart, and whatever it holds is
// parsed; a broken package falls back to the (missing) plain file.
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "chart-qel.h"
#include "fuzz-support.h"
#include "kzm-boot.h"
#include "kzm-vfs.h"

namespace {

void quiet(const void *, uint32_t, void *) {}

std::string g_package;

void boot_once() {
  static bool booted = [] {
    // Never freed: the core's threads outlive the exit handlers.
    char *memory = new char[(16u << 20) + 16];
    char *block =
        reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(memory) + 15) & ~uintptr_t{15});
    kzm_boot_mini(nullptr, block, 16 << 20, nullptr, quiet, nullptr);
    static char root[] = "/tmp/fuzz-chart-package-XXXXXX";
    if (!mkdtemp(root)) return false;
    std::string folder = std::string(root) + "/others/qel_ifs";
    std::string command = "mkdir -p '" + folder + "'";
    if (std::system(command.c_str()) != 0) return false;
    g_package = folder + "/qel_13.ifs";
    return kzm_fs_mount("/data", root, "fs", nullptr) > 0;
  }();
  check(booted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  kzm_fs_umount(kQelMountPoint);
  FILE *f = std::fopen(g_package.c_str(), "wb");
  check(f != nullptr);
  check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
  CQelFile chart;
  if (chart.Load("/data/music/0101_1234/0101_1234_1n.qel")) chart.BuildSampleTimelines();
  return 0;
}
