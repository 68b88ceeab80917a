// Calls of other modules that carry an open session's id; the waiting form
// lends one of the session layer's own 32 wait bits.
#include "ov3-core.h"
#include "session.h"

namespace {

struct wait_record {
  uint32_t bit;
  wtrp_status *out;
};

// The lowest bit not lent; 0 when all are.
uint32_t sess_bit_get() {
  session_lock guard;
  for (uint32_t b = 0; b < 32; ++b) {
    uint32_t bit = 1u << b;
    if (g_sessions.lent_bits & bit) continue;
    g_sessions.lent_bits |= bit;
    return bit;
  }
  return 0;
}

void sess_bit_put(uint32_t bit) {
  session_lock guard;
  if (!(g_sessions.lent_bits & bit))
    log_warning("wc", "%s: bit not set: 0x%08x, 0x%08x", "sess_bit_put", (unsigned)g_sessions.lent_bits,
                (unsigned)bit);
  g_sessions.lent_bits &= ~bit;
}

void wait_cb(void *, uint64_t status, void *answer_arg, wtrp_call *) {
  auto *wait = static_cast<wait_record *>(answer_arg);
  wtrp_status st = {(int16_t)(status & 0xffff), (int16_t)(status >> 16 & 0xffff),
                    (int16_t)(status >> 32 & 0xffff), (int16_t)(status >> 48 & 0xffff)};
  if (st.status) log_misc("wtrp_call_cb", "st: %d,%d,%d,%d.", st.status, st.subcode, st.status_code, st.fault_code);
  if (wait->out) *wait->out = st;
  kzm_event_signal(g_sessions.wait_event, wait->bit);
}

}  // namespace

extern "C" {

int32_t wtrp_session_apply(wtrp_session *s, const char *name, void *user, wtrp_answer_func answer,
                           void *answer_arg, void *init_arg) {
  OV3_API_TRY {
    if (ov3_is_halted()) return WTRP_E_HALTED;
    if (!s) return WTRP_E_INVAL;
    session_lock guard;
    if (!s->opened || s->close_started) return WTRP_E_SESSION_CLOSING;
    return wtrp_apply_sid(s->ctx, s->sid, name, user, answer, answer_arg, init_arg);
  }
  OV3_API_CATCH("ov3-wtrp-session")
}

int32_t wtrp_session_apply_wait(wtrp_session *s, const char *name, void *user, wtrp_status *out,
                                void *init_arg) {
  OV3_API_TRY {
    if (ov3_is_halted()) return WTRP_E_HALTED;
    if (!s) return WTRP_E_INVAL;
    uint32_t bit = sess_bit_get();
    if (!bit) return WTRP_E_NO_WAIT_BIT;
    wait_record wait = {bit, out};
    int32_t rc = wtrp_session_apply(s, name, user, wait_cb, &wait, init_arg);
    if (rc == 0) kzm_event_wait(g_sessions.wait_event, bit, KZM_EVENT_WAIT_ANY, nullptr, 0);
    sess_bit_put(bit);
    return rc;
  }
  OV3_API_CATCH("ov3-wtrp-session")
}

}  // extern "C"
