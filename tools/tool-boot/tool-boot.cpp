#include "tool-boot.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"

namespace {

constexpr size_t kHeapBytes = 64u << 20;

void write_to_stderr(const void *data, uint32_t size, void *) { std::fwrite(data, 1, size, stderr); }

// The core keeps reading its settings while it runs: they live as long as it.
std::vector<uint64_t> g_settings(1024);

property_node boot_settings(const char *log_level) {
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                  g_settings.data(), (uint32_t)(g_settings.size() * 8));
  property_node_create(prop, nullptr, PROP_TYPE_STR, "config/log/level", log_level);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/vexlo/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/enable_netlog", 0);
  return property_search(prop, nullptr, "/config");
}

}  // namespace

int RunInPlatformCore(const char *tool, const std::function<int()> &work, const char *log_level) {
  void *heap = mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "%s: cannot map the heap: %s\n", tool, std::strerror(errno));
    return 1;
  }
  kzm_boot_mini(boot_settings(log_level), heap, (int32_t)kHeapBytes, nullptr, write_to_stderr, nullptr);
  int rc = work();
  kzm_shutdown();
  munmap(heap, kHeapBytes);
  return rc;
}
