/* Card sessions with the service's session manager: a session id for a
 * card, opened with the player's pass code, kept alive while its owner
 * checks it, and calls of other modules that carry it. */
#ifndef OV3_SESSION_H
#define OV3_SESSION_H

#include <stdint.h>

#include "ov3-wtrp.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct wtrp_session wtrp_session;

#define WTRP_E_SESSION_BUSY ((int32_t)0x800d28a0)      /* another request in flight */
#define WTRP_E_SESSION_NOT_CREATED ((int32_t)0x800d28a1)
#define WTRP_E_SESSION_NOT_OPENED ((int32_t)0x800d28a2)
#define WTRP_E_SESSION_CLOSING ((int32_t)0x800d28a3)   /* close started or request refused */

/* What wtrp_session_check answers besides 0 (usable). */
enum {
  WTRP_SESSION_TOUCH_LIMIT = 252,
  WTRP_SESSION_STOLEN = 253,
  WTRP_SESSION_CLOSED = 254,
  WTRP_SESSION_NOT_OPEN = 255
};

/* What wtrp_session_query copies: 0 the last answer's status (8 bytes),
 * 1 card id status (1), 2 reference id (41), 3 last log-in (4), 4 penalty
 * time (4), 5 entry count (1). */
enum {
  WTRP_SESSION_Q_STATUS = 0,
  WTRP_SESSION_Q_CARDID_STATUS = 1,
  WTRP_SESSION_Q_REFID = 2,
  WTRP_SESSION_Q_LAST_LOGIN = 3,
  WTRP_SESSION_Q_PENALTY_TIME = 4,
  WTRP_SESSION_Q_E_COUNT = 5
};

wtrp_session *wtrp_session_create(wtrp_context *ctx, const char *cardtype, const char *cardid,
                                  uint8_t steal);
/* 1 when copied; 0 when not available, too small a buffer or unknown type. */
int32_t wtrp_session_query(wtrp_session *session, int32_t type, void *out, int32_t size);
/* pass: 0 to 9999, sent as four digits. */
int32_t wtrp_session_open(wtrp_session *session, int32_t pass);
int32_t wtrp_session_check(wtrp_session *session);
int32_t wtrp_session_branch(wtrp_session *session);
int32_t wtrp_session_close(wtrp_session *session);
/* An open session that is not closed stays (and is logged). */
void wtrp_session_destroy(wtrp_session *session);
int32_t wtrp_session_apply(wtrp_session *session, const char *name, void *user,
                           wtrp_answer_func answer, void *answer_arg, void *init_arg);
int32_t wtrp_session_apply_wait(wtrp_session *session, const char *name, void *user,
                                wtrp_status *out, void *init_arg);

#ifdef __cplusplus
}
#endif

#endif
