// Transfers from a peer cabinet. Until the peer protocol is in place an
// attempt fails as a peer transfer does, and the entry waits for another
// source or its direct location.
#include "share.h"

int32_t share_proto_fscache(share_worker *, url_object *, int32_t *reason) {
  *reason = SHARE_REASON_PEER;
  return SHARE_PROTO_RETRY;
}
