// Cache load at boot: every file of the pool is checked (by MD5 when the
// configuration asks for the full check) and a bad one removed. Entries are
// made on first use and read their header then.
#include <sys/stat.h>

#include "kzm-log.h"
#include "share.h"

namespace {

constexpr const char *kModule = "fscache-load";

int hex_value(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

bool load_one(const char *path, const char *name, const struct stat *) {
  uint8_t fid[16];
  for (int i = 0; i < 16; ++i) fid[i] = (uint8_t)(hex_value(name[2 * i]) << 4 | hex_value(name[2 * i + 1]));
  share_fscache_info info;
  int32_t length = share_fscache_check_path(path, !g_share.cache_full_check, &info);
  if (length < 0) {
    share_pool_unlink(path);
    SHARE_LOG(SHARE_LOG_ENTRY, kModule, "bad cache file '%s', remove", path);
    return false;
  }
  SHARE_LOG(SHARE_LOG_ENTRY, kModule, "%13{md5}: %s(%s) %14{timestamp} sz=%u/%u", fid,
             length == info.size ? "OK" : "loading", info.verified ? "checked" : "nocheck",
             info.timestamp, (unsigned)length, (unsigned)info.size);
  return true;
}

}  // namespace

void share_fscache_load(void) {
  for (int segment = 0; segment < 16; ++segment) share_pool_scan(segment, load_one);
  share_fscache_entry_dump(kModule);
}
