// Card sessions: the record, the layer's globals shared by the exported
// calls and the session thread, and the layer's boot.
#ifndef OV3_SESSION_INTERNAL_H
#define OV3_SESSION_INTERNAL_H

#include <atomic>
#include <cstdint>

#include "kzm-property.h"
#include "kzm-thread.h"
#include "ov3-session.h"
#include "serv.h"
#include "wtrp.h"

struct wtrp_session {
  wtrp_session *next;
  wtrp_context *ctx;
  uint64_t created_ms, checked_ms, touched_ms;
  uint32_t warned;  // one bit per warning kind
  uint8_t touch_limit, touch_in_flight, request_in_flight, close_started, close_in_flight,
      owner_close, created, opened, branched, closed, stolen;
  wtrp_status st;
  char refid[41];
  char refid2[41];  // the open answer's
  char sid[129];
  uint8_t cardid_status, e_count;
  uint32_t last_login, penalty_time;
  uint8_t answered, created_well, has_refid, has_cardid_status, has_e_count, has_last_login,
      has_penalty_time;
  ov3serv_sidmgr_create create_req;
  ov3serv_sidmgr_open open_req;
  ov3serv_sidmgr_sid touch_req;
  ov3serv_sidmgr_sid branch_req;
  ov3serv_sidmgr_close close_req;
};

// Warning kinds, each logged once per session.
enum { kWarnNotOpen = 1, kWarnClosed = 2, kWarnStolen = 3, kWarnTouchLimit = 4 };

// The owner must check at least this often; the thread touches this often.
constexpr uint64_t kSessionCheckLimitMs = 4999;
constexpr uint64_t kSessionTouchMs = 299999;

struct session_layer {
  char model[4];
  char cardgid[16];
  int32_t mutex;
  int32_t event;       // the session thread's
  int32_t wait_event;  // waiting callers'
  uint32_t lent_bits;
  int32_t thread;
  std::atomic<uint8_t> finishing;
  wtrp_session *head;
  std::atomic<uint64_t> touch_ms;  // kSessionTouchMs unless a test lowers it
  std::atomic<uint64_t> check_limit_ms;  // kSessionCheckLimitMs unless a test lowers it
};

extern session_layer g_sessions;

struct session_lock {
  session_lock() { kzm_mutex_lock(g_sessions.mutex); }
  ~session_lock() { kzm_mutex_unlock(g_sessions.mutex); }
};

// node: the "ov3" configuration node. Failures are fatal.
void wtrp_session_boot(property_node node);
void wtrp_session_shutdown(void *unused = nullptr);
// Tests shorten the touch interval; 0 restores it.
void wtrp_session_set_touch_interval(uint64_t ms);
// Tests shorten the owner's check limit as well; 0 restores it.
void wtrp_session_set_check_limit(uint64_t ms);

// Keeps an answer's packed status as the session's last; under the mutex.
void session_store_status(wtrp_session *s, uint64_t packed);
// Logs a warning kind once for the session (under the session mutex).
void session_warn(wtrp_session *s, int kind, const char *function, uint64_t now);
// Starts the close; cause 0 from the owner, 1 from the thread.
int32_t wtrp_session_close_internal(wtrp_session *s, int32_t cause, bool owner);
// Submits sidmgr.touch; under the session mutex.
void session_touch(wtrp_session *s, uint64_t now);

#endif
