// Cache files as they lie on disk: the header check, the check of a whole
// file (quick and full) and a read operation through its entry never fail
// in any other way than with an error code.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "kzm-std.h"
#include "kzm-vfs.h"
#include "share-fuzz-boot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  share_fuzz_boot("share-cache-fuzz");
  if (size >= kShareHeaderSize) {
    share_fscache_info info;
    share_header_decode(data, &info);
  }
  share_fid fid;
  share_fid_from_alias("fuzz", &fid);
  char path[320];
  share_pool_path(&fid, path, sizeof path);
  static char fallback[64];
  if (!path[0]) {
    // No pool in this boot: the checks run on a file of their own.
    if (!fallback[0]) std::snprintf(fallback, sizeof fallback, "/tmp/share-cache-file-%d", (int)getpid());
    std::strcpy(path, fallback);
  }
  FILE *f = std::fopen(path, "wb");
  check(f != nullptr);
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  share_fscache_info info;
  int32_t quick = share_fscache_check_path(path, true, &info);
  check(quick < 0 || quick == (int32_t)size - (int32_t)kShareHeaderSize);
  if (access(path, F_OK) == 0) share_fscache_check_path(path, false, &info);
  share_fscache_entry *e = share_fscache_entry_find(&fid, true);
  if (e) {
    int32_t error = 0;
    share_fileop *op = share_fileop_open(SHARE_FILEOP_READ, e, &error);
    if (op) {
      uint8_t buffer[256];
      while (share_fileop_io(op, buffer, sizeof buffer) > 0) {
      }
      share_fileop_close(op);
    }
    share_fscache_entry_release(e);
    share_fscache_entry_release(e);
  }
  unlink(path);
  return 0;
}
