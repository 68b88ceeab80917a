// Ending sessions and keeping them alive: the close by the owner or by the
// session thread, and the touch that the thread sends every five minutes.
#include "ov3-core.h"
#include "session.h"

namespace {

constexpr char kModule[] = "session";

void close_cb(void *, uint64_t status, void *answer_arg, wtrp_call *) {
  auto *s = static_cast<wtrp_session *>(answer_arg);
  session_lock guard;
  session_store_status(s, status);
  if (s->owner_close) s->request_in_flight = 0;
  s->closed = 1;
  s->close_in_flight = 0;
}

// A branched session whose touch the service refuses with 130 was taken
// over by another branch.
void touch_cb(void *, uint64_t status, void *answer_arg, wtrp_call *) {
  auto *s = static_cast<wtrp_session *>(answer_arg);
  session_lock guard;
  s->touch_in_flight = 0;
  int16_t st = (int16_t)(status & 0xffff), code = (int16_t)(status >> 32 & 0xffff);
  if (s->branched && st == -18 && code == 130) s->stolen = 1;
}

int32_t start_close(wtrp_session *s, int32_t cause, bool owner) {
  s->close_started = 1;
  if (!s->opened) return 0;
  ov3serv_sidmgr_close_args args = {s->sid, cause};
  int32_t rc = wtrp_apply(s->ctx, "sidmgr.close", nullptr, &s->close_req, close_cb, s, &args);
  if (rc) {
    log_warning(kModule, "%s: apply(sidmgr.close) failed: %d.", "wtrp_session_close_internal", (int)rc);
    s->st.status = 0;
    s->answered = s->closed = 1;
    return 0;
  }
  if (owner) s->request_in_flight = s->owner_close = 1;
  s->close_in_flight = 1;
  return 0;
}

}  // namespace

int32_t wtrp_session_close_internal(wtrp_session *s, int32_t cause, bool owner) {
  if (ov3_is_halted()) return WTRP_E_HALTED;
  if (!s) return log_warning(kModule, "%s: sp==NULL.", "wtrp_session_close_internal"), WTRP_E_INVAL;
  session_lock guard;
  if (owner && s->request_in_flight) return WTRP_E_SESSION_BUSY;
  if (s->close_in_flight) {
    if (owner) s->request_in_flight = s->owner_close = 1;
    return 0;
  }
  if (owner && !s->opened) return WTRP_E_SESSION_NOT_OPENED;
  if (!s->close_started) return start_close(s, cause, owner);
  return WTRP_E_SESSION_CLOSING;
}

void session_touch(wtrp_session *s, uint64_t now) {
  s->touched_ms = now;
  ov3serv_sidmgr_sid args = {s->sid};
  int32_t rc = wtrp_apply(s->ctx, "sidmgr.touch", nullptr, &s->touch_req, touch_cb, s, &args);
  if (rc)
    log_warning(kModule, "%s: apply(sidmgr.touch) failed: %d.", "wtrp_session_thread", (int)rc);
  else
    s->touch_in_flight = 1;
}
