// Any answer of a web server through a direct download into a cache entry:
// the handler ends with one of its results, and an entry becomes complete
// only with its listed size and a digest equal to the listed one.
//
// Input: one control byte (bit 0: part of the content is cached already,
// bit 1: the listing has no sum), then the bytes the server answers with.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "fuzz-support.h"
#include "kzm-mdigest.h"
#include "kzm-std.h"
#include "kzm-url.h"
#include "kzm-vfs.h"
#include "net/net.h"
#include "share-fuzz-boot.h"

namespace {

constexpr char kContent[] = "package bytes the listing names.";
constexpr int32_t kSize = sizeof kContent - 1;
constexpr int32_t kCached = 10;

int g_listener = -1;
uint16_t g_port;

void md5_of(const void *data, uint32_t size, uint8_t out[16]) {
  alignas(8) uint8_t memory[MDIGEST_LOCAL_SIZE];
  mdigest_ctx *ctx = mdigest_create_local(MDIGEST_MD5, memory, sizeof memory);
  mdigest_update(ctx, data, size);
  mdigest_finish(ctx, out, 16);
}

// A fresh entry with the listed size (and sum), optionally part-cached.
share_fscache_entry *listed_entry(bool cached, bool with_sum) {
  share_fid fid;
  share_fid_from_alias("fuzz/http", &fid);
  share_fscache_entry_reset_fid(&fid, false);
  char path[320];
  share_pool_path(&fid, path, sizeof path);
  if (path[0]) share_pool_unlink(path);
  share_fscache_entry *e = share_fscache_entry_find(&fid, true);
  if (!e) return nullptr;
  share_entry_lock(e);
  e->size = kSize;
  std::memset(e->sum, 0, 16);
  if (with_sum) md5_of(kContent, kSize, e->sum);
  share_entry_unlock(e);
  if (cached) {
    int32_t error;
    share_fileop *op = share_fileop_open(SHARE_FILEOP_WRITE, e, &error);
    if (op) {
      share_fileop_io(op, const_cast<char *>(kContent), kCached);
      share_fileop_close(op);
    }
  }
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  static bool booted = [] {
    ov3_fuzz_boot();
    kzm_net_boot(nullptr);  // the minimal boot has no network
    share_fuzz_boot("share-http-fuzz");
    g_listener = share_fuzz_listen(0, &g_port);
    return true;
  }();
  check(booted);
  bool cached = data[0] & 1, with_sum = !(data[0] & 2);
  share_fscache_entry *e = listed_entry(cached, with_sum);
  if (!e) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "http://127.0.0.1:%u/p.bin", (unsigned)g_port);
  url_object *url = url_parse(text, 0);
  check(url != nullptr);
  std::atomic<bool> over(false);
  std::thread server(share_fuzz_answer, g_listener, data + 1, size - 1, &over);
  share_worker w = {e};
  int32_t reason = -1;
  int32_t result = share_proto_http(&w, url, &reason);
  check(result >= SHARE_PROTO_DONE && result <= SHARE_PROTO_GIVE_UP && reason >= 0);
  over = true;
  server.join();
  url_release(url);

  share_entry_lock(e);
  bool complete = e->state == 5;
  int32_t listed = e->size;
  share_entry_unlock(e);
  if (complete) {
    check(listed == kSize);
    uint8_t content[kSize + 1];
    check(share_fuzz_read_cached(e, content, sizeof content) == kSize);
    if (with_sum) check(std::memcmp(content, kContent, kSize) == 0);
  }
  share_fscache_entry_release(e);
  return 0;
}
