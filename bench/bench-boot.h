// Boots the library in its reduced form for a benchmark: a quiet log, the
// heap in a block of its own and, when asked, "/" on a fresh host folder.
#ifndef KZM_BENCH_BOOT_H
#define KZM_BENCH_BOOT_H

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"

inline void bench_quiet_writer(const void *, uint32_t, void *) {}

inline char *bench_align16(char *p) {
  return reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(p) + 15) & ~uintptr_t{15});
}

// root: host folder for "/" (no log file there), or null for the defaults.
inline void bench_boot_mini(size_t heap_size, const char *root) {
  static std::unique_ptr<char[]> memory;
  static std::vector<uint64_t> config_memory(512);
  property_node top = nullptr;
  if (root) {
    property config = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                      config_memory.data(), (uint32_t)(config_memory.size() * 8));
    top = property_node_create(config, nullptr, PROP_TYPE_VOID, "config");
    property_node_create(config, top, PROP_TYPE_BOOL, "log/file/enable", 0);
    property_node_create(config, top, PROP_TYPE_STR, "fs/root/device", root);
  }
  memory.reset(new char[heap_size + 16]);
  kzm_boot_mini(top, bench_align16(memory.get()), (int32_t)heap_size, nullptr, bench_quiet_writer,
                nullptr);
}

// A new folder "bench-<name>-XXXXXX" under KZM_BENCH_DIR (else /tmp), made
// by mkdtemp so that runs sharing a machine never meet in it; the program
// ends when none can be made.
inline std::string bench_fresh_folder(const char *name) {
  const char *base = std::getenv("KZM_BENCH_DIR");
  std::string folder = std::string(base && *base ? base : "/tmp") + "/bench-" + name + "-XXXXXX";
  if (!mkdtemp(folder.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return folder;
}

// Boots with "/" on a fresh folder, so the files a benchmark writes sit on
// the disk it means to measure; answers it.
inline std::string bench_boot_in_temp_root(const char *name, size_t heap_size) {
  std::string root = bench_fresh_folder(name);
  bench_boot_mini(heap_size, root.c_str());
  return root;
}

// Ends what bench_boot_mini started. A program that returns from main with
// the core still up has its threads (the alarm service among them) run on
// into the heap its statics free, and crashes now and then as it exits.
inline void bench_shutdown_mini() { kzm_shutdown(); }

inline void bench_shutdown_temp_root(const std::string &root) {
  kzm_shutdown();
  std::error_code error;
  std::filesystem::remove_all(root, error);
  if (error) std::fprintf(stderr, "cannot remove %s\n", root.c_str());
}

#endif
