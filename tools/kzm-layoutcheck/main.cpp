// kzm-layoutcheck: checks the graphics packages of a data folder against
// the package table and the manifests, one line per fault.
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "layoutcheck.h"

namespace {

constexpr size_t kHeapBytes = 64u << 20;

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-layoutcheck DATA [MANIFESTS]\n"
               "Mounts the folder DATA at /data and loads every package that\n"
               "DATA/graphics/package_table.xml names (each language of a localised row)\n"
               "and every package loaded by path, through the 2D engine's package slots.\n"
               "For each package of the manifests in MANIFESTS (default %s) it places\n"
               "every movie as a player layer and checks its labels (frames and order),\n"
               "its placeholders (they resolve, wider and taller than 0) and the\n"
               "package's images by name. One line per fault; exit status 1 when any.\n",
               KZM_LAYOUTCHECK_MANIFESTS);
}

void write_to_stderr(const void *data, uint32_t size, void *) { std::fwrite(data, 1, size, stderr); }

std::vector<uint64_t> g_settings(1024);

// Errors only: a broken package is a fault line, not a log line.
property_node boot_settings() {
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, g_settings.data(),
                                  (uint32_t)(g_settings.size() * 8));
  property_node_create(prop, nullptr, PROP_TYPE_STR, "config/log/level", "fatal");
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/vexlo/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/enable_netlog", 0);
  return property_search(prop, nullptr, "/config");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  if (argc != 2 && argc != 3) {
    usage(stderr);
    return 2;
  }
  void *heap = mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-layoutcheck: cannot map the heap: %s\n", std::strerror(errno));
    return 2;
  }
  kzm_boot_mini(boot_settings(), heap, (int32_t)kHeapBytes, nullptr, write_to_stderr, nullptr);
  int rc = 2;
  if (kzm_fs_mount("/data", argv[1], "fs", nullptr) <= 0) {
    std::fprintf(stderr, "kzm-layoutcheck: cannot mount %s at /data\n", argv[1]);
  } else {
    std::vector<std::string> faults;
    bool read = layoutcheck::CheckTree(argv[1], argc == 3 ? argv[2] : KZM_LAYOUTCHECK_MANIFESTS, &faults);
    for (const std::string &fault : faults) std::printf("kzm-layoutcheck: %s\n", fault.c_str());
    rc = !read ? 2 : faults.empty() ? 0 : 1;
    kzm_fs_umount("/data");
  }
  kzm_shutdown();
  munmap(heap, kHeapBytes);
  return rc;
}
