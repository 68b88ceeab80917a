// Any bytes as the chart package "qel_13.ifs" through the chart loader: the
// package is mounted and searched for the chart, and whatever it holds is
// parsed; a broken package falls back to the (missing) plain file.
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "chart-qel.h"
#include "fuzz-data-root.h"
#include "fuzz-support.h"
#include "kzm-boot.h"
#include "kzm-vfs.h"

namespace {

std::string g_package;

void boot_once() {
  static bool booted = [] {
    std::string root = fuzz_boot_data_root(16u << 20, "/tmp/fuzz-chart-package-XXXXXX", {"others/qel_ifs"});
    g_package = root + "/others/qel_ifs/qel_13.ifs";
    return !root.empty();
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
