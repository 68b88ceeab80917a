// Crash helper for the stored-settings test: boots from a configuration
// document like the launcher, in the current directory, and writes or reads
// the settings document "/dev/nvram/settings.xml". Each document carries a
// counter and a note made from it, so a read tells a written document from
// a torn or mixed one.
//   kzm-nvram-crash CONFIG write N   write document N, shut down
//   kzm-nvram-crash CONFIG read      print "read N", shut down
//   kzm-nvram-crash CONFIG cycle     print "read N", then write N+1, N+2,
//                                    ... printing "wrote K" after each,
//                                    until killed
// Exit codes: 0 done, 2 usage, 3 the store is not mounted, 4 no readable
// document, 5 a document that was never written, 6 a write failed.
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "memory-document.h"

namespace {

constexpr char kSettingsPath[] = "/dev/nvram/settings.xml";
constexpr char kStoreMountLine[] = "/dev/nvram nvram/a nvram2";
constexpr size_t kHeapSize = 32u << 20;
constexpr uint32_t kDocumentBuffer = 64 * 1024;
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

// About 3 KB that differ from one counter to the next.
std::string note_for(uint32_t counter) {
  std::string note;
  while (note.size() < 3000) note += "round " + std::to_string(counter) + "; ";
  return note;
}

int write_settings(uint32_t counter) {
  std::vector<uint64_t> buffer(kDocumentBuffer / sizeof(uint64_t));
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                  buffer.data(), kDocumentBuffer);
  std::string note = note_for(counter);
  if (!prop || !property_node_create(prop, nullptr, PROP_TYPE_U32, "settings/counter", counter) ||
      !property_node_create(prop, nullptr, PROP_TYPE_STR, "settings/note", note.c_str()))
    return 6;
  int32_t rc = property_file_write(prop, kSettingsPath);
  property_destroy(prop);
  if (rc <= 0) std::fprintf(stderr, "nvram-crash: write %u failed (%08x)\n", counter, (unsigned)rc);
  return rc > 0 ? 0 : 6;
}

// 0 with *counter set when the stored document is one this helper wrote.
int read_settings(uint32_t *counter) {
  std::vector<uint64_t> buffer(kDocumentBuffer / sizeof(uint64_t));
  property prop = property_file_read(kSettingsPath, PROP_FLAG_READ, buffer.data(), kDocumentBuffer);
  if (!prop) return 4;
  std::vector<char> note(kDocumentBuffer);
  property_node counter_node = property_search(prop, nullptr, "/settings/counter");
  property_node note_node = property_search(prop, nullptr, "/settings/note");
  bool whole = counter_node && note_node &&
               property_node_read(counter_node, PROP_TYPE_U32, counter, sizeof *counter) >= 0 &&
               property_node_read(note_node, PROP_TYPE_STR, note.data(), (uint32_t)note.size()) >= 0;
  property_destroy(prop);
  if (!whole || note_for(*counter) != note.data()) return 5;
  return 0;
}

int report_read() {
  uint32_t counter = 0;
  int rc = read_settings(&counter);
  if (rc == 0) std::printf("read %u\n", counter);
  std::fflush(stdout);
  return rc;
}

int write_until_killed() {
  uint32_t counter = 0;
  int rc = read_settings(&counter);
  if (rc != 0) return rc;
  std::printf("read %u\n", counter);
  std::fflush(stdout);
  for (;;) {
    if ((rc = write_settings(++counter)) != 0) return rc;
    std::printf("wrote %u\n", counter);
    std::fflush(stdout);
  }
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

int run(const std::string &mode, uint32_t counter) {
  if (!store_mounted()) return std::fprintf(stderr, "nvram-crash: store not mounted\n"), 3;
  if (mode == "write") return write_settings(counter);
  if (mode == "read") return report_read();
  return write_until_killed();
}

}  // namespace

int main(int argc, char **argv) {
  std::string mode = argc >= 3 ? argv[2] : "";
  bool good = (mode == "write" && argc == 4) || ((mode == "read" || mode == "cycle") && argc == 3);
  if (!good) {
    std::fprintf(stderr, "usage: kzm-nvram-crash CONFIG write N | read | cycle\n");
    return 2;
  }
  memory_document document;
  property_node config = load_config(argv[1], &document);
  if (!config) return std::fprintf(stderr, "nvram-crash: bad configuration %s\n", argv[1]), 2;
  void *heap = mmap(nullptr, kHeapSize, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) return 2;
  kzm_boot(config, heap, (int32_t)kHeapSize, nullptr, watch_log, nullptr);
  int rc = run(mode, mode == "write" ? (uint32_t)std::strtoul(argv[3], nullptr, 10) : 0);
  kzm_shutdown();
  munmap(heap, kHeapSize);
  return rc;
}
