// Targets that read through the platform's file system: the core booted
// small, once, with a fresh host folder served as "/data".
#ifndef KZM_FUZZ_DATA_ROOT_H
#define KZM_FUZZ_DATA_ROOT_H

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "kzm-boot.h"
#include "kzm-vfs.h"

inline void fuzz_quiet_log(const void *, uint32_t, void *) {}

// Boots a core of `heap_bytes` and serves a new folder named after
// `pattern` ("/tmp/...-XXXXXX") as "/data" (with the host driver's
// `options`), with the given subfolders made; the host path of that
// folder, or "" when any step failed.
inline std::string fuzz_boot_data_root(size_t heap_bytes, std::string pattern,
                                       std::initializer_list<const char *> folders,
                                       const char *options = nullptr) {
  // Never freed: the core's threads outlive the exit handlers.
  char *memory = new char[heap_bytes + 16];
  char *block = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(memory) + 15) & ~uintptr_t{15});
  kzm_boot_mini(nullptr, block, static_cast<int32_t>(heap_bytes), nullptr, fuzz_quiet_log, nullptr);
  if (!mkdtemp(pattern.data())) return "";
  std::error_code error;
  for (const char *folder : folders)
    if (!std::filesystem::create_directories(pattern + "/" + folder, error)) return "";
  if (kzm_fs_mount("/data", pattern.c_str(), "fs", options) <= 0) return "";
  return pattern;
}

#endif
