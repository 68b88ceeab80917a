// Card sessions: create, open, query, check, branch and destroy, and the
// answers of the session manager that move a session along. One mutex
// guards every session; answers arrive on the context's call thread.
#include <cstring>

#include "kzm-time.h"
#include "ov3-core.h"
#include "session.h"

namespace {

constexpr char kModule[] = "session";

// A refusal of the service: the answer's state stands in the status.
void store_refusal(wtrp_session *s, const char *function, int32_t state) {
  log_misc(kModule, "%s: failed.", function);
  s->st.status = -18;
  s->st.status_code = (int16_t)state;
}

void create_cb(void *, uint64_t status, void *answer_arg, wtrp_call *) {
  auto *s = static_cast<wtrp_session *>(answer_arg);
  session_lock guard;
  s->request_in_flight = 0;
  session_store_status(s, status);
  if (s->st.status != 0) return;
  const ov3serv_sidmgr_create &w = s->create_req;
  if (w.state != 0) {
    store_refusal(s, "create_cb", w.state);
    s->e_count = w.e_count;
    s->last_login = w.last;
    s->penalty_time = w.locked;
    log_misc(kModule, "%s: e_count: %d.", "create_cb", (int)s->e_count);
    log_misc(kModule, "%s: last_login: %d.", "create_cb", (int)s->last_login);
    log_misc(kModule, "%s: penalty_time: %d.", "create_cb", (int)s->penalty_time);
    s->has_e_count = s->has_last_login = s->has_penalty_time = 1;
    return;
  }
  log_misc(kModule, "%s: successfully done.", "create_cb");
  s->created = 1;
  s->cardid_status = w.cardid_status;
  log_misc(kModule, "%s: sid: %s", "create_cb", wtrp_mask_session_id(s->sid).c_str());
  log_misc(kModule, "%s: cardid_status: %d.", "create_cb", (int)s->cardid_status);
  if (s->cardid_status) {
    log_misc(kModule, "%s: refid: %s", "create_cb", s->refid);
    s->has_refid = 1;
  } else {
    log_misc(kModule, "%s: new card.", "create_cb");
  }
  s->created_well = s->has_cardid_status = 1;
}

void open_cb(void *, uint64_t status, void *answer_arg, wtrp_call *) {
  auto *s = static_cast<wtrp_session *>(answer_arg);
  session_lock guard;
  session_store_status(s, status);
  if (s->st.status == 0 && s->open_req.state != 0) {
    store_refusal(s, "open_cb", s->open_req.state);
    s->penalty_time = s->open_req.locked;
    log_misc(kModule, "%s: penalty_time: %d.", "open_cb", (int)s->penalty_time);
    s->has_penalty_time = 1;
  } else if (s->st.status == 0) {
    s->opened = 1;
    if (s->cardid_status == 0) {
      std_strlcpy(s->refid, s->refid2, sizeof s->refid);
      log_misc(kModule, "%s: refid: %s", "open_cb", s->refid);
      s->has_refid = 1;
    } else if (std::strcmp(s->refid, s->refid2)) {
      log_misc(kModule, "%s: refid(%s) != refid2(%s)", "open_cb", s->refid, s->refid2);
    }
    s->checked_ms = kzm_time_get_msec();
  }
  s->request_in_flight = 0;
}

void branch_cb(void *, uint64_t status, void *answer_arg, wtrp_call *) {
  auto *s = static_cast<wtrp_session *>(answer_arg);
  session_lock guard;
  session_store_status(s, status);
  if (s->st.status == 0) s->branched = 1;
  s->request_in_flight = 0;
}

bool unlink(wtrp_session *s) {
  for (wtrp_session **link = &g_sessions.head; *link; link = &(*link)->next) {
    if (*link != s) continue;
    *link = s->next;
    return true;
  }
  return false;
}

// The value of a query type and its size; null when not available.
const void *query_value(wtrp_session *s, int32_t type, int32_t *size, const char **name) {
  switch (type) {
    case WTRP_SESSION_Q_STATUS:
      *size = 8, *name = "status";
      return s->answered && !(s->closed && s->touch_in_flight) ? &s->st : nullptr;
    case WTRP_SESSION_Q_CARDID_STATUS:
      *size = 1, *name = "cardid_status";
      return s->has_cardid_status ? &s->cardid_status : nullptr;
    case WTRP_SESSION_Q_REFID:
      *size = sizeof s->refid, *name = "refid";
      return s->has_refid ? s->refid : nullptr;
    case WTRP_SESSION_Q_LAST_LOGIN:
      *size = 4, *name = "last_login";
      return s->has_last_login ? &s->last_login : nullptr;
    case WTRP_SESSION_Q_PENALTY_TIME:
      *size = 4, *name = "penalty_time";
      return s->has_penalty_time ? &s->penalty_time : nullptr;
    case WTRP_SESSION_Q_E_COUNT:
      *size = 1, *name = "e_count";
      return s->has_e_count ? &s->e_count : nullptr;
    default:
      *size = -1;
      return nullptr;
  }
}

}  // namespace

void session_store_status(wtrp_session *s, uint64_t packed) {
  s->st.status = (int16_t)(packed & 0xffff);
  s->st.subcode = (int16_t)(packed >> 16 & 0xffff);
  s->st.status_code = (int16_t)(packed >> 32 & 0xffff);
  s->st.fault_code = (int16_t)(packed >> 48 & 0xffff);
  s->answered = 1;
}

void session_warn(wtrp_session *s, int kind, const char *function, uint64_t now) {
  if (kind < kWarnNotOpen || kind > kWarnTouchLimit) {
    log_warning(kModule, "%s: unknown msgid.%d.", "warn_touch", kind);
    return;
  }
  uint32_t bit = 1u << kind;
  if (s->warned & bit) return;
  s->warned |= bit;
  if (kind == kWarnNotOpen) log_warning(kModule, "%s: open not done.", function);
  if (kind == kWarnClosed) log_warning(kModule, "%s: already closed.", function);
  if (kind == kWarnStolen) log_warning(kModule, "%s: already stealed.", function);
  if (kind == kWarnTouchLimit)
    log_warning(kModule, "%s: touch limit exceeded. %ld, %ld, %s.", function, (long)now,
                (long)s->checked_ms, wtrp_mask_session_id(s->sid).c_str());
}

extern "C" {

wtrp_session *wtrp_session_create(wtrp_context *ctx, const char *cardtype, const char *cardid,
                                  uint8_t steal) {
  OV3_API_TRY {
    if (ov3_is_halted()) return nullptr;
    if (!ctx) return log_warning(kModule, "%s: zod==NULL.", "wtrp_session_create"), nullptr;
    auto *s = static_cast<wtrp_session *>(ov3_malloc(sizeof(wtrp_session)));
    if (!s) return log_warning(kModule, "no more memory."), nullptr;
    std::memset(static_cast<void *>(s), 0, sizeof *s);
    s->ctx = ctx;
    s->created_ms = kzm_time_get_msec();
    ov3serv_sidmgr_create_args args = {cardtype, cardid, g_sessions.cardgid, steal,
                                       s->sid,   sizeof s->sid, s->refid, sizeof s->refid};
    session_lock guard;
    s->request_in_flight = 1;
    int32_t rc = wtrp_apply(ctx, "sidmgr.create", nullptr, &s->create_req, create_cb, s, &args);
    if (rc) {
      log_warning(kModule, "%s: apply(sidmgr.create) failed: %d.", "wtrp_session_create", (int)rc);
      ov3_free(s);
      return nullptr;
    }
    s->next = g_sessions.head;
    g_sessions.head = s;
    ctx->sessions.fetch_add(1);
    return s;
  }
  OV3_API_CATCH("ov3-wtrp-session")
}

int32_t wtrp_session_query(wtrp_session *s, int32_t type, void *out, int32_t size) {
  OV3_API_TRY {
    if (ov3_is_halted()) return 0;
    if (!s) return log_warning(kModule, "%s: sp==NULL", "wtrp_session_query"), 0;
    session_lock guard;
    int32_t need = 0;
    const char *name = "";
    const void *value = query_value(s, type, &need, &name);
    if (need < 0) return log_warning(kModule, "%s: unknown type: %d.", "wtrp_session_query", (int)type), 0;
    if (!value) return 0;
    if (!out || size < need)
      return log_warning(kModule, "%s: not enough buf for %s.", "wtrp_session_query", name), 0;
    std::memcpy(out, value, (size_t)need);
    return 1;
  }
  OV3_API_CATCH("ov3-wtrp-session")
}

int32_t wtrp_session_open(wtrp_session *s, int32_t pass) {
  OV3_API_TRY {
    if (ov3_is_halted()) return WTRP_E_HALTED;
    if (!s) return log_warning(kModule, "%s: sp==NULL.", "wtrp_session_open"), WTRP_E_INVAL;
    if (pass < 0 || pass > 9999) return log_warning(kModule, "%s: bad pass.", "wtrp_session_open"), WTRP_E_INVAL;
    session_lock guard;
    if (s->request_in_flight)
      return log_warning(kModule, "%s: calling other request.", "wtrp_session_open"), WTRP_E_SESSION_BUSY;
    if (!s->created)
      return log_warning(kModule, "%s: create not done.", "wtrp_session_open"), WTRP_E_SESSION_NOT_CREATED;
    if (s->close_started) return WTRP_E_SESSION_CLOSING;
    char code[8];
    std_snprintf(code, sizeof code, "%04d", (int)pass);
    ov3serv_sidmgr_open_args args = {s->sid, code, s->refid2, sizeof s->refid2};
    int32_t rc = wtrp_apply(s->ctx, "sidmgr.open", nullptr, &s->open_req, open_cb, s, &args);
    std::memset(code, 0, sizeof code);
    if (rc) return log_warning(kModule, "%s: apply(sidmgr.open) failed: %d.", "wtrp_session_open", (int)rc), rc;
    s->request_in_flight = 1;
    return 0;
  }
  OV3_API_CATCH("ov3-wtrp-session")
}

int32_t wtrp_session_check(wtrp_session *s) {
  OV3_API_TRY {
    if (ov3_is_halted()) return WTRP_E_HALTED;
    if (!s) return -5;
    const char *function = "wtrp_session_check";
    session_lock guard;
    uint64_t now = kzm_time_get_msec();
    if (!s->opened) return session_warn(s, kWarnNotOpen, function, now), WTRP_SESSION_NOT_OPEN;
    if (s->closed) return session_warn(s, kWarnClosed, function, now), WTRP_SESSION_CLOSED;
    if (s->stolen) return session_warn(s, kWarnStolen, function, now), WTRP_SESSION_STOLEN;
    if (!s->touch_limit && now - s->checked_ms > g_sessions.check_limit_ms) {
      s->touch_limit = 1;
      session_warn(s, kWarnTouchLimit, function, now);
    }
    if (s->touch_limit) return WTRP_SESSION_TOUCH_LIMIT;
    s->checked_ms = now;
    return 0;
  }
  OV3_API_CATCH("ov3-wtrp-session")
}

int32_t wtrp_session_branch(wtrp_session *s) {
  OV3_API_TRY {
    if (ov3_is_halted()) return WTRP_E_HALTED;
    const char *function = "wtrp_session_branch";
    if (!s) return log_warning(kModule, "%s: sp==NULL.", function), WTRP_E_INVAL;
    session_lock guard;
    if (!s->opened) return log_warning(kModule, "%s: open not done.", function), WTRP_E_SESSION_NOT_OPENED;
    if (s->request_in_flight) return log_warning(kModule, "%s: calling other request.", function), WTRP_E_SESSION_BUSY;
    if (s->close_started) return WTRP_E_SESSION_CLOSING;
    ov3serv_sidmgr_sid args = {s->sid};
    int32_t rc = wtrp_apply(s->ctx, "sidmgr.branch", nullptr, &s->branch_req, branch_cb, s, &args);
    if (rc) return log_warning(kModule, "%s: apply(sidmgr.branch) failed: %d.", function, (int)rc), rc;
    s->request_in_flight = 1;
    return 0;
  }
  OV3_API_CATCH("ov3-wtrp-session")
}

int32_t wtrp_session_close(wtrp_session *s) {
  OV3_API_TRY { return wtrp_session_close_internal(s, 0, true); }
  OV3_API_CATCH("ov3-wtrp-session")
}

// An answer still due would land in freed memory: such a session stays
// until it has arrived.
void wtrp_session_destroy(wtrp_session *s) {
  OV3_API_TRY {
    if (ov3_is_halted() || !s) return;
    const char *function = "wtrp_session_destroy";
    session_lock guard;
    if (s->opened && !s->closed) return log_warning(kModule, "%s: not closed.", function);
    if (s->request_in_flight || s->touch_in_flight || s->close_in_flight)
      return log_warning(kModule, "%s: answer pending.", function);
    if (!unlink(s)) log_warning(kModule, "%s: no such session in list: %p", function, (void *)s);
    wtrp_context *ctx = s->ctx;
    std::memset(static_cast<void *>(s), 0, sizeof *s);
    ov3_free(s);
    ctx->sessions.fetch_sub(1);
  }
  OV3_API_CATCH("ov3-wtrp-session")
}

}  // extern "C"
