// Online-service client fuzz targets boot the platform core once, quietly,
// in a minimal boot: descriptors, threads, heap and memory files.
#ifndef KZM_FUZZ_OV3_BOOT_H
#define KZM_FUZZ_OV3_BOOT_H

#include <vector>

#include "fuzz-support.h"
#include "kzm-boot.h"

inline void ov3_fuzz_quiet(const void *, uint32_t, void *) {}

// The platform's threads (the alarm service, the logger's commits) run until
// the process ends, so its heap is never given back: a heap freed by the
// static destructors at exit would be read by them after the free.
inline void ov3_fuzz_boot() {
  static std::vector<char> &heap = *new std::vector<char>(64u << 20);
  static bool booted = [] {
    kzm_boot_mini(nullptr, heap.data(), (int32_t)heap.size(), nullptr, ov3_fuzz_quiet, nullptr);
    log_ctl(nullptr, LOG_CTL_SET_LEVEL, (uint32_t)LOG_LEVEL_FATAL);
    return true;
  }();
  check(booted);
}

#endif
