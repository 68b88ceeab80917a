// Targets that read through the platform's file system: the core booted
// small, once, with a fresh host folder served as "/data".
#ifndef KZM_FUZZ_DATA_ROOT_H
#define KZM_FUZZ_DATA_ROOT_H

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "fuzz-core-boot.h"
#include "kzm-vfs.h"

// Boots a core of `heap_bytes` and serves a new folder named after
// `pattern` ("/tmp/...-XXXXXX") as "/data" (with the host driver's
// `options`), with the given subfolders made; the host path of that
// folder, or "" when any step failed.
inline std::string fuzz_boot_data_root(size_t heap_bytes, std::string pattern,
                                       std::initializer_list<const char *> folders,
                                       const char *options = nullptr) {
  fuzz_boot_core(heap_bytes);
  if (!mkdtemp(pattern.data())) return "";
  std::error_code error;
  for (const char *folder : folders)
    if (!std::filesystem::create_directories(pattern + "/" + folder, error)) return "";
  if (kzm_fs_mount("/data", pattern.c_str(), "fs", options) <= 0) return "";
  return pattern;
}

#endif
