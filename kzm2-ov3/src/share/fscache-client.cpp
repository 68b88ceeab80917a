// The client side of one peer request: asks for the entry from its
// downloaded count on and compares the peer's copy with the local one. A
// peer never changes what the entry already knows of its content.
#include <cstring>

#include "share.h"

namespace {

constexpr const char *kModule = "fscache-client";

#define DETAIL(...) SHARE_LOG(SHARE_LOG_MISC, kModule, __VA_ARGS__)

struct peer_copy {
  int32_t size;
  uint8_t sum[16];
  uint8_t compressed;
  uint32_t timestamp;
};

// With the entry locked: 1 fetch, 0 nothing to fetch, or EPROTO.
int32_t compare_locked(share_fscache_entry *e, const peer_copy *p) {
  bool whole = e->size != kShareSizeUnknown && e->downloaded == e->size && e->state == 5;
  if (p->timestamp < e->timestamp) {
    DETAIL("older cache(s:%{timestamp},d:%{timestamp}). no change", p->timestamp, e->timestamp);
    // Only checked, whole content may end the attempt as done.
    return whole ? 0 : SHARE_ERR(SC_PROTO);
  }
  if (e->size == p->size && std::memcmp(e->sum, p->sum, 16) == 0) {
    e->timestamp = e->source.timestamp = p->timestamp;
    if (whole) {
      DETAIL("same cache. no change. sz=%u/%u,sum=%13{md5},stamp(s:%{timestamp},d:%{timestamp})",
             (unsigned)e->downloaded, (unsigned)e->size, e->sum, p->timestamp, e->timestamp);
      return 0;
    }
    DETAIL("local is small %u/%u", (unsigned)e->downloaded, (unsigned)e->size);
    return 1;
  }
  if (e->size == kShareSizeUnknown && share_is_zero(e->sum, 16)) {
    DETAIL("initial set. sz=%u, %13{md5}", (unsigned)p->size, p->sum);
    e->timestamp = e->source.timestamp = p->timestamp;
    e->size = p->size;
    std::memcpy(e->sum, p->sum, 16);
    e->compressed = p->compressed;
    return 1;
  }
  DETAIL("mismatch cache. sz=%u/%u, sum=%13{md5}/%13{md5}", (unsigned)p->size, (unsigned)e->size, p->sum, e->sum);
  return SHARE_ERR(SC_PROTO);
}

}  // namespace

int32_t share_peer_fetch(int32_t fd, share_fscache_entry *e) {
  if (share_worker_check(true) < 0) {
    DETAIL("download abort.");
    return SHARE_ERR(SC_CONNABORTED);
  }
  uint8_t request[20];
  share_entry_lock(e);
  std::memcpy(request, e->fid.b, 16);
  share_put_le32(request + 16, (uint32_t)e->downloaded);
  share_entry_unlock(e);
  if (!share_peer_send(fd, g_share.model, request, sizeof request)) {
    DETAIL("send request failed.");
    return SHARE_ERR(SC_PROTO);
  }
  if (share_worker_check(true) < 0) {
    DETAIL("download abort.");
    return SHARE_ERR(SC_CONNABORTED);
  }
  uint8_t response[28];
  if (share_peer_recv(fd, g_share.model, response, sizeof response) != (int32_t)sizeof response) {
    DETAIL("recv response failed.");
    return SHARE_ERR(SC_PROTO);
  }
  peer_copy p = {(int32_t)share_le32(response), {}, (uint8_t)(response[20] ? 1 : 0), share_le32(response + 24)};
  std::memcpy(p.sum, response + 4, 16);
  share_entry_lock(e);
  int32_t r = compare_locked(e, &p);
  share_entry_touch(e);
  share_entry_unlock(e);
  return r;
}
