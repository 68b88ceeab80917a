// Any bytes on either side of the peer transfer protocol. At the server:
// the bytes as a request; it answers or closes, and keeps serving. At the
// client: the bytes as a peer's response and stream; the listed size and
// sum of the entry never change, and the entry is complete only with the
// listed content.
//
// Input: one control byte (bit 0: server side; bit 1: part of the content
// is cached already), then the bytes.
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "fuzz-support.h"
#include "kzm-mdigest.h"
#include "net/net.h"
#include "share-fuzz-boot.h"

namespace {

constexpr char kContent[] = "content a peer cabinet holds whole.";
constexpr int32_t kSize = sizeof kContent - 1;

uint16_t g_server_port;
int g_peer = -1;
uint16_t g_peer_port;
uint8_t g_sum[16];

// The alias's entry with the listed size and sum; whole or part-cached.
share_fscache_entry *entry_of(const char *alias, int32_t cached) {
  share_fid fid;
  share_fid_from_alias(alias, &fid);
  share_fscache_entry_reset_fid(&fid, false);
  char path[320];
  share_pool_path(&fid, path, sizeof path);
  if (path[0]) share_pool_unlink(path);
  share_fscache_entry *e = share_fscache_entry_find(&fid, true);
  check(e != nullptr);
  share_entry_lock(e);
  e->size = kSize;
  std::memcpy(e->sum, g_sum, 16);
  share_entry_unlock(e);
  int32_t error;
  share_fileop *op = cached ? share_fileop_open(SHARE_FILEOP_WRITE, e, &error) : nullptr;
  if (op) {
    share_fileop_io(op, const_cast<char *>(kContent), cached);
    share_fileop_close(op);
  }
  return e;
}

void at_server(const uint8_t *data, size_t size) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  timeval tv = {20, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(g_server_port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  check(connect(fd, (sockaddr *)&addr, sizeof addr) == 0);
  send(fd, data, size, MSG_NOSIGNAL);
  shutdown(fd, SHUT_WR);  // the server sees the end of what came
  char buffer[4096];
  ssize_t total = 0;
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) total += n;
  close(fd);
  // Nothing beyond one response and the whole content.
  check(total <= 8 + 28 + kSize);
}

void at_client(const uint8_t *data, size_t size, bool cached) {
  share_fscache_entry *e = entry_of("fuzz/peer-client", cached ? 10 : 0);
  share_entry_lock(e);
  e->source.address = htonl(INADDR_LOOPBACK);
  share_entry_unlock(e);
  std::atomic<bool> over(false);
  std::thread peer(share_fuzz_answer, g_peer, data, size, &over);
  share_worker w = {e};
  int32_t reason = -1;
  int32_t result = share_proto_fscache(&w, nullptr, &reason);
  over = true;
  peer.join();
  check((result == SHARE_PROTO_DONE || result == SHARE_PROTO_RETRY) && reason >= 0);
  share_entry_lock(e);
  bool complete = e->state == 5;
  check(e->size == kSize && std::memcmp(e->sum, g_sum, 16) == 0);
  share_entry_unlock(e);
  char content[kSize + 1];
  if (complete) check(share_fuzz_read_cached(e, content, sizeof content) == kSize &&
                      std::memcmp(content, kContent, kSize) == 0);
  share_fscache_entry_release(e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  static bool ready = [] {
    ov3_fuzz_boot();
    kzm_net_boot(nullptr);  // the minimal boot has no network
    share_fuzz_boot("share-peer-fuzz", true);
    g_server_port = share_fscache_server_port();
    check(g_server_port != 0);
    alignas(8) uint8_t memory[MDIGEST_LOCAL_SIZE];
    mdigest_ctx *ctx = mdigest_create_local(MDIGEST_MD5, memory, sizeof memory);
    mdigest_update(ctx, kContent, kSize);
    mdigest_finish(ctx, g_sum, 16);
    share_addr_register(htonl(INADDR_LOOPBACK));
    share_fscache_entry_release(entry_of("fuzz/peer-served", kSize));
    g_peer = share_fuzz_listen(0, &g_peer_port);
    g_share.proxy_port = g_peer_port;  // the client side connects to the scripted peer
    return true;
  }();
  check(ready);
  // A peer that failed is denied for a while; every input starts allowed.
  share_clock_advance(g_share.retry_time_server + 1);
  if (data[0] & 1) at_server(data + 1, size - 1);
  else at_client(data + 1, size - 1, data[0] & 2);
  return 0;
}
