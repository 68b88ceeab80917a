// Transfers from a peer cabinet: one request to the entry's source over
// the peer protocol, the stream appended to the cache file, the result
// checked against the entry's sum.
#include "kzm-net.h"
#include "share.h"

namespace {

constexpr const char *kModule = "share-proto-fscache";
constexpr uint64_t kConnectTimeout = 30000, kTimeout = 10000;

#define DETAIL(...) SHARE_LOG(SHARE_LOG_MISC, kModule, __VA_ARGS__)

struct peer_stream {
  int32_t fd;
  share_fileop *op;
};

// Follows the step contract of share_proto_copy(): bytes handled, 0 at the end of the stream,
// negative on error. A short cache write becomes SC_IO, which share_proto_fscache() does not hold
// against the peer.
int32_t stream_step(void *ctx, uint8_t *buffer, int32_t size) {
  peer_stream *s = static_cast<peer_stream *>(ctx);
  int32_t r = kzm_net_recv(s->fd, buffer, (uint32_t)size);
  if (r <= 0) return r;
  int32_t w = share_fileop_io(s->op, buffer, r);
  if (w == r) return w;
  DETAIL("copy_op: r=%x%{errstr}, w=%x%{errstr}", (unsigned)r, r, (unsigned)w, w);
  return SHARE_ERR(SC_IO);
}

bool stream_go_on(void *) { return share_worker_check(true) >= 0; }

// A connected socket to the peer, or -1 with the peer marked failed.
int32_t connect_to(uint32_t peer, share_fscache_entry *e) {
  DETAIL("connect ... %{ip4}", peer);
  // A stop seen here, or a socket that cannot be created, returns -1 without marking the peer; a
  // failed connect does mark it.
  if (share_worker_check(true) < 0) {
    DETAIL("download abort.");
    return -1;
  }
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  if (fd < 0) return -1;
  kzm_net_bind(fd, 0, 0);
  DETAIL("server=%{ip4}:%d entry=%p", peer, (int)g_share.proxy_port, e);
  // Connecting gets the longer limit, and the shorter one replaces it once the peer has answered.
  share_peer_timeouts(fd, kConnectTimeout);
  int32_t r = kzm_net_connect(fd, peer, g_share.proxy_port);
  if (r < 0) {
    kzm_net_close(fd);
    DETAIL("connect(%{ip4}, %u) failed. 0x%08x.", peer, (unsigned)g_share.proxy_port, (unsigned)r);
    share_addr_failed(peer);
    return -1;
  }
  share_peer_timeouts(fd, kTimeout);
  return fd;
}

// The stream into the cache file: the final count or an error.
int32_t receive(int32_t fd, share_fscache_entry *e, uint32_t peer, share_fileop **op) {
  int32_t error;
  *op = share_fileop_open(SHARE_FILEOP_APPEND, e, &error);
  if (!*op) return error;
  // Count and size are read under one lock hold so that they belong together when the copy loop
  // works out what is left.
  share_entry_lock(e);
  int32_t downloaded = e->downloaded, size = e->size;
  share_entry_unlock(e);
  peer_stream s = {fd, *op};
  int32_t r = share_proto_copy(&s, kModule, stream_step, stream_go_on, &g_share.max_bps_server, downloaded, size);
  DETAIL("copy r=%x%{errstr}", (unsigned)r, r);
  // The copy loop stops as soon as the expected size is reached and does not look further. A peer
  // that still has data after that disagrees about the file, so the transfer counts as a protocol
  // error.
  if (r >= 0 && !share_peer_ended(fd)) {
    DETAIL("stream is not end.");
    r = SHARE_ERR(SC_PROTO);
  }
  DETAIL("recvdata %{ip4} %d%{errstr}", peer, (int)r, r);
  return r;
}

}  // namespace

int32_t share_proto_fscache(share_worker *w, url_object *, int32_t *reason) {
  share_fscache_entry *e = w->entry;
  share_entry_lock(e);
  uint32_t peer = e->source.address;
  share_entry_unlock(e);
  *reason = SHARE_REASON_PEER;
  int32_t fd = connect_to(peer, e);
  if (fd < 0) return SHARE_PROTO_RETRY;
  int32_t r = share_peer_fetch(fd, e);
  DETAIL("request %{ip4} s=%x%{errstr}", peer, (unsigned)r, r);
  share_fileop *op = nullptr;
  bool opened = true;
  // A reply of 1 means a stream follows. A 0 means there is nothing to receive and ends below as
  // done, while other values end as a retry.
  if (r == 1) {
    r = receive(fd, e, peer, &op);
    // An open failure and a network failure both come back as negative numbers; the empty op is
    // what tells them apart.
    opened = op != nullptr;
  }
  kzm_net_close(fd);
  if (!opened) {
    *reason = SHARE_REASON_CACHE_OPEN;
    return SHARE_PROTO_RETRY;
  }
  // share_proto_eval() closes op itself, so this path must not reach the close below.
  if (op && r >= 0) return share_proto_eval(e, op, reason);
  share_fileop_close(op);
  // These two errors mark the peer as failed; other errors ask for a retry and leave its standing
  // alone.
  if (r == SHARE_ERR(SC_PROTO) || r == SHARE_ERR(SC_CONNABORTED)) share_addr_failed(peer);
  if (r != 0) return SHARE_PROTO_RETRY;
  *reason = SHARE_REASON_DONE;
  return SHARE_PROTO_DONE;
}
