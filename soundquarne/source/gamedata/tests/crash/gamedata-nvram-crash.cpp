// Crash helper for the stored records: boots from a configuration document
// like the launcher, in the current directory, and saves or loads the
// bookkeeping record "book" and the coin settings file. Each saved round
// carries a counter: the bookkeeping bytes are made from it, and the coin
// file's card print value is the counter too, so a load tells a whole
// record from a torn or mixed one.
//   gamedata-nvram-crash CONFIG write N   save round N, shut down
//   gamedata-nvram-crash CONFIG read      print "read N", shut down
//   gamedata-nvram-crash CONFIG cycle     print "read N", then save N+1,
//                                         N+2, ... printing "wrote K"
//                                         after each, until killed
// Exit codes: 0 done, 2 usage, 3 the store is not mounted, 4 no readable
// record, 5 a record that was never written, 6 a save failed.
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "memory-document.h"

namespace {

constexpr char kStoreMountLine[] = "/dev/nvram nvram/a nvram2";
constexpr size_t kHeapSize = 32u << 20;
constexpr uint32_t kConfigFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                  PROP_FLAG_APPEND;

std::atomic<bool> g_store_mounted{false};

void watch_log(const void *data, uint32_t size, void *) {
  std::fwrite(data, 1, size, stderr);
  if (std::string(static_cast<const char *>(data), size).find(kStoreMountLine) !=
      std::string::npos)
    g_store_mounted = true;
}

property_node load_config(const char *path, memory_document *document) {
  std::string bytes;
  if (host_file_read(path, HOST_CONFIG_MAX_SIZE, &bytes) != 0) return nullptr;
  if (memory_document_read(bytes.data(), bytes.size(), kConfigFlags, document) != 0) return nullptr;
  return property_search(document->prop, nullptr, "/config");
}

void fill_book(CabinetBookkeeping *book, uint32_t counter) {
  std::memset(book, 0, sizeof *book);
  book->enabled = (int32_t)counter;
  for (size_t i = 0; i < sizeof book->data; ++i)
    book->data[i] = (uint8_t)(counter * 31 + i * 7 + (i >> 8));
}

int save_round(uint32_t counter) {
  CabinetBookkeeping book;
  fill_book(&book, counter);
  if (!SaveCabinetBlob("book", &book, CabinetBookkeeping::kStoredBytes)) return 6;
  CabinetCoinSettings coin{};
  coin.SetDefaults(kSoftRegionJ);
  coin.cardPrintCredits = (int32_t)counter;
  SaveCoinSettings(coin);  // no credit service here: the file alone counts
  CKzmProperty check("/dev/nvram/qn_coin.xml", 17, 0);
  return check.GetTree() ? 0 : 6;
}

// 0 with *counter set when both stored records are ones this helper wrote,
// the coin file of the same round or of the one before.
int load_round(uint32_t *counter) {
  CabinetBookkeeping book{};
  if (!LoadCabinetBlob("book", &book, CabinetBookkeeping::kStoredBytes)) return 4;
  CabinetBookkeeping expected;
  fill_book(&expected, (uint32_t)book.enabled);
  if (std::memcmp(&book, &expected, CabinetBookkeeping::kStoredBytes) != 0) return 5;
  *counter = (uint32_t)book.enabled;
  CKzmProperty coin("/dev/nvram/qn_coin.xml", 17, 0);
  int32_t card = -1;
  if (!coin.GetTree() ||
      ReadPropertyS32(coin.GetTree(), nullptr, "/coin/genesis_card", &card) <= 0)
    return 4;
  if ((uint32_t)card != *counter && (uint32_t)card + 1 != *counter) return 5;
  return 0;
}

int report_read() {
  uint32_t counter = 0;
  int rc = load_round(&counter);
  if (rc == 0) std::printf("read %u\n", counter);
  std::fflush(stdout);
  return rc;
}

int save_until_killed() {
  uint32_t counter = 0;
  int rc = load_round(&counter);
  if (rc != 0) return rc;
  std::printf("read %u\n", counter);
  std::fflush(stdout);
  for (;;) {
    if ((rc = save_round(++counter)) != 0) return rc;
    std::printf("wrote %u\n", counter);
    std::fflush(stdout);
  }
}

bool store_mounted() {
  kzm_fs_print_mountpoints();
  for (int tries = 0; tries < 1000 && !g_store_mounted; ++tries) {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    usleep(10000);
  }
  return g_store_mounted;
}

int run(const std::string &mode, uint32_t counter) {
  if (!store_mounted()) return std::fprintf(stderr, "gamedata-nvram-crash: no store\n"), 3;
  if (mode == "write") return save_round(counter);
  if (mode == "read") return report_read();
  return save_until_killed();
}

}  // namespace

int main(int argc, char **argv) {
  std::string mode = argc >= 3 ? argv[2] : "";
  bool good = (mode == "write" && argc == 4) || ((mode == "read" || mode == "cycle") && argc == 3);
  if (!good) {
    std::fprintf(stderr, "usage: gamedata-nvram-crash CONFIG write N | read | cycle\n");
    return 2;
  }
  memory_document document;
  property_node config = load_config(argv[1], &document);
  if (!config) return std::fprintf(stderr, "gamedata-nvram-crash: bad configuration\n"), 2;
  void *heap = mmap(nullptr, kHeapSize, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) return 2;
  kzm_boot(config, heap, (int32_t)kHeapSize, nullptr, watch_log, nullptr);
  int rc = run(mode, mode == "write" ? (uint32_t)std::strtoul(argv[3], nullptr, 10) : 0);
  kzm_shutdown();
  munmap(heap, kHeapSize);
  return rc;
}
