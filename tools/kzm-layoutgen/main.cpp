// kzm-layoutgen: writes the graphics packages of the demo content.
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"
#include "layoutgen.h"

namespace {

constexpr size_t kHeapBytes = 64u << 20;
const char kDefaultFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-layoutgen CONTENT DATA [FONT]\n"
               "Writes DATA/graphics from CONTENT's packages.xml (the package table)\n"
               "and its package manifests (every other *.xml): one image package file\n"
               "for each file the table names, the completed table as\n"
               "DATA/graphics/package_table.xml, and the fixed files. Captions use FONT\n"
               "(default %s). The same manifests give the same bytes.\n",
               kDefaultFont);
}

void write_to_stderr(const void *data, uint32_t size, void *) { std::fwrite(data, 1, size, stderr); }

// Warnings only, and no log file, vexlo or network log.
std::vector<uint64_t> g_settings(1024);
property_node boot_settings() {
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, g_settings.data(),
                                  (uint32_t)(g_settings.size() * 8));
  property_node_create(prop, nullptr, PROP_TYPE_STR, "config/log/level", "warning");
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
  if (argc != 3 && argc != 4) {
    usage(stderr);
    return 2;
  }
  void *heap = mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-layoutgen: cannot map the heap: %s\n", std::strerror(errno));
    return 1;
  }
  kzm_boot_mini(boot_settings(), heap, (int32_t)kHeapBytes, nullptr, write_to_stderr, nullptr);
  layoutgen::Options options{argv[1], argv[2], argc == 4 ? argv[3] : kDefaultFont};
  std::string error;
  bool ok = layoutgen::WriteTree(options, &error);
  if (!ok) std::fprintf(stderr, "kzm-layoutgen: %s\n", error.c_str());
  kzm_shutdown();
  munmap(heap, kHeapBytes);
  return ok ? 0 : 1;
}
