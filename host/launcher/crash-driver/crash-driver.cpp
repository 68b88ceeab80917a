#include "crash-driver.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "memory-document.h"

namespace {

constexpr char kStoreMountLine[] = "/dev/nvram nvram/a nvram2";
constexpr size_t kHeapSize = 32u << 20;
constexpr uint32_t kConfigFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                  PROP_FLAG_APPEND;

std::atomic<bool> g_store_mounted{false};

// Passes the log on to stderr and notes the store's line in the mount list.
void watch_log(const void *data, uint32_t size, void *) {
  std::fwrite(data, 1, size, stderr);
  if (std::string(static_cast<const char *>(data), size).find(kStoreMountLine) !=
      std::string::npos)
    g_store_mounted = true;
}

// The "config" node of the document at path; the file system is not booted
// yet, so the bytes are read here.
property_node load_config(const char *path, memory_document *document) {
  std::string bytes;
  if (host_file_read(path, HOST_CONFIG_MAX_SIZE, &bytes) != 0) return nullptr;
  if (memory_document_read(bytes.data(), bytes.size(), kConfigFlags, document) != 0) return nullptr;
  return property_search(document->prop, nullptr, "/config");
}

// The mount list goes out through the logger's thread: wait for its line.
bool store_mounted() {
  kzm_fs_print_mountpoints();
  for (int tries = 0; tries < 1000 && !g_store_mounted; ++tries) {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    usleep(10000);
  }
  return g_store_mounted;
}

// Loads the stored round and prints "read N" for the test script.
int report_read(const crash_rounds &rounds, uint32_t *counter) {
  int rc = rounds.load(counter);
  if (rc == 0) std::printf("read %u\n", *counter);
  std::fflush(stdout);
  return rc;
}

int save_until_killed(const crash_rounds &rounds) {
  uint32_t counter = 0;
  int rc = report_read(rounds, &counter);
  if (rc != 0) return rc;
  for (;;) {
    if ((rc = rounds.save(++counter)) != 0) return rc;
    std::printf("wrote %u\n", counter);
    std::fflush(stdout);
  }
}

int run(const crash_rounds &rounds, const std::string &mode, uint32_t counter) {
  if (!store_mounted()) return std::fprintf(stderr, "%s: store not mounted\n", rounds.name), 3;
  if (mode == "write") return rounds.save(counter);
  if (mode == "read") return report_read(rounds, &counter);
  return save_until_killed(rounds);
}

}  // namespace

int crash_driver_main(int argc, char **argv, const crash_rounds &rounds) {
  std::string mode = argc >= 3 ? argv[2] : "";
  bool good = (mode == "write" && argc == 4) || ((mode == "read" || mode == "cycle") && argc == 3);
  if (!good) {
    std::fprintf(stderr, "usage: %s CONFIG write N | read | cycle\n", rounds.name);
    return 2;
  }
  memory_document document;
  property_node config = load_config(argv[1], &document);
  if (!config) return std::fprintf(stderr, "%s: bad configuration %s\n", rounds.name, argv[1]), 2;
  void *heap = mmap(nullptr, kHeapSize, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) return 2;
  kzm_boot(config, heap, (int32_t)kHeapSize, nullptr, watch_log, nullptr);
  int rc = run(rounds, mode, mode == "write" ? (uint32_t)std::strtoul(argv[3], nullptr, 10) : 0);
  kzm_shutdown();
  munmap(heap, kHeapSize);
  return rc;
}
