// Stored record files from outside (a damaged or foreign nvram store) read
// by the loaders as a start-up does: the first byte picks the file, the
// rest are its bytes. A load never writes past its record, a failed load
// leaves the record alone, and what the coin file gives is in range.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz-support.h"
#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-last-boot.h"
#include "kzm-boot.h"
#include "kzm-vfs.h"

namespace {

const char *const kFiles[] = {"/dev/nvram/rb_book.xml", "/dev/nvram/rb_game.xml",
                              "/dev/nvram/qn_coin.xml", "/dev/nvram/qn_lb.xml",
                              "/dev/nvram/rb_vcoin.xml"};
const uint8_t kCanary = 0x5a;

void quiet(const void *, uint32_t, void *) {}

void boot_store() {
  // The core's threads outlive static destructors: the heap is never freed.
  static uint64_t *heap = new uint64_t[(32u << 20) / 8];
  kzm_boot_mini(nullptr, heap, (int32_t)(32u << 20), nullptr, quiet, nullptr);
  static char dir[64];
  std::snprintf(dir, sizeof dir, "/tmp/gamedata-records-%d", (int)getpid());
  check(mkdir(dir, 0755) == 0);
  check(kzm_fs_mount("/dev/nvram", dir, "fs", "posix=1") > 0);
  std::atexit([] {
    for (const char *file : kFiles) unlink((std::string(dir) + (file + 10)).c_str());
    rmdir(dir);
  });
}

void put(const char *path, const uint8_t *data, size_t size) {
  int32_t fd = kzm_fs_open(path, 50, 0644);
  check(fd >= 0);
  if (size) check(kzm_fs_write(fd, data, (uint32_t)size) == (int32_t)size);
  kzm_fs_close(fd);
}

// A record of `length` bytes in a guarded buffer: whatever happens, nothing
// past it changes, and a failed load changes nothing at all.
void load_guarded(const char *name, uint32_t length) {
  std::vector<uint8_t> bytes(length + 32, kCanary);
  bool loaded = LoadCabinetBlob(name, bytes.data(), length);
  for (size_t i = loaded ? length : 0; i < bytes.size(); ++i) check(bytes[i] == kCanary);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot_store(), true);
  (void)booted;
  if (size < 1) return 0;
  uint8_t pick = data[0] % 5;
  put(kFiles[pick], data + 1, size - 1);
  switch (pick) {
    case 0: load_guarded("book", CabinetBookkeeping::kStoredBytes); break;
    case 1:
      load_guarded("game", 8);
      load_guarded("game", 2);
      break;
    case 2: {
      CabinetCoinSettings coin{};
      coin.SetDefaults(data[0] & 0x80 ? 1 : kSoftRegionJ);
      LoadCoinFile(&coin, data[0] & 0x80 ? 1 : kSoftRegionJ);
      check(coin.freeFirstPlay == 0 || coin.freeFirstPlay == 1);
      check(coin.cardPrintCredits >= 0 && coin.cardPrintCredits <= 9);
      break;
    }
    case 3: {
      CLastBootRecordCache cache;
      const LastBootRecord &record = cache.Load();
      check(record.soft_id_code[sizeof record.soft_id_code - 1] == '\0');
      break;
    }
    default: {
      std::vector<uint8_t> bytes(sizeof(CabinetVirtualCoinSettings) + 32, kCanary);
      int32_t rc = LoadVirtualCoinBlob(bytes.data(), sizeof(CabinetVirtualCoinSettings));
      check(rc <= (int32_t)sizeof(CabinetVirtualCoinSettings));
      for (size_t i = sizeof(CabinetVirtualCoinSettings); i < bytes.size(); ++i)
        check(bytes[i] == kCanary);
      break;
    }
  }
  return 0;
}
