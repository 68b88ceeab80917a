/* The cabinet's credit and service library, part one: start-up, the last
 * error, credits, the event log, the service clock and the software text.
 * Calls return 0 on success and a negative WBQ_ERR_* code otherwise; every
 * call is safe from any thread. Credit state survives restarts: each change
 * is on disk before the call returns. */
#ifndef WBQ_H
#define WBQ_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  WBQ_OK = 0,
  WBQ_ERR_INACTIVE = -1, /* not started, or still starting */
  WBQ_ERR_ARGUMENT = -2,
  WBQ_ERR_IO = -3,       /* the state or event log could not be written */
  WBQ_ERR_CREDIT = -4,   /* not enough credit for the play */
  WBQ_ERR_CONFIG = -5    /* no state folder configured */
};

/* Answers of wbq_init_wait. */
enum {
  WBQ_INIT_READY = 0,
  WBQ_INIT_STARTING = 1,
  WBQ_INIT_FAILED = 4 /* wbq_get_last_error tells why */
};

enum { WBQ_ERROR_NAME_SIZE = 16, WBQ_CREDIT_OPTIONS_SIZE = 64, WBQ_KIND_COUNT = 63 };

struct wbq_error {
  char name[WBQ_ERROR_NAME_SIZE]; /* a status name, "" when none */
  int32_t number;
};

/* The credit options, one byte a field: byte 0 free play (0/1), byte n
 * (1..62) the credits one play of kind n costs, byte 59 the coin slot
 * code; byte 63 is unused. */
struct wbq_credit_options {
  uint8_t bytes[WBQ_CREDIT_OPTIONS_SIZE];
};

/* The e-money options: byte 0 enabled, byte 1 basic rate, byte 3
 * reference mode, 16-bit prices at bytes 4 and 10..36; the rest the
 * service's own. Kept in the state file like the credit options. */
enum { WBQ_OVCOIN_OPTIONS_SIZE = 64 };
struct wbq_ovcoin_options {
  uint8_t bytes[WBQ_OVCOIN_OPTIONS_SIZE];
};

/* The cabinet's network as the service sees it; 0 where unknown. */
struct wbq_net_property {
  uint32_t address;
  uint32_t gateway;
};

struct wbq_credit_status {
  int32_t credits;     /* credits available */
  int32_t coins;       /* coins towards the next credit */
  int32_t services;    /* service credits given */
  int32_t coin_total;  /* coins ever thrown in */
};

int wbq_init(int mode);
int wbq_init_wait(void *reserved);
bool wbq_is_active(void);
void wbq_term(void);
int wbq_get_last_error(struct wbq_error *error);
void wbq_init_error(void);

int wbq_credit_reset(void);
int wbq_credit_get_option_blocking(struct wbq_credit_options *options);
int wbq_credit_update_option_blocking(const struct wbq_credit_options *options);
int wbq_credit_coin_throw(int kind, int coins);
int wbq_credit_service(void);
int wbq_credit_get_status(int kind, struct wbq_credit_status *status);
/* shortfall: the credits still missing for plays of the kind, 0 when
 * they are covered (always in free play). */
int wbq_credit_confirm(int kind, int plays, int *shortfall);
/* Takes one play of the kind; option and reserved are 0. */
int wbq_credit_consume(int kind, int option, int reserved);

int wbq_ovcoin_get_option(struct wbq_ovcoin_options *options);
int wbq_ovcoin_set_option(const struct wbq_ovcoin_options *options);
/* The e-money service's status as the host configured it. */
int wbq_ovcoin_get_status(int *status);
int wbq_net_property_get(struct wbq_net_property *property);
/* Asks for the abort of a pending e-money operation; the status query
 * answers 1 while the abort is still busy, then 0. */
int wbq_ovcoin_abort(void);
int wbq_ovcoin_query_abort_status(void);

int wbq_eventlog_request_game_start(void);
int wbq_eventlog_request_game_end(void);
int wbq_eventlog_request_otdemo(void);
int wbq_ov3_send_pp_event(int kind, int count);
/* The partner application's status; the second output is non-zero while
 * an online update is pending. Any output may be NULL. */
int wbq_get_pp_application_status(int *status, int *update_pending, int *reserved1,
                                  int *reserved2, int *reserved3);
/* The pending online update: its number, its state (3 complete) and its
 * download progress in percent. */
int wbq_ov3_get_online_update_status(int *update, int *state, float *percent);
/* 1 lifts the background download's bandwidth limit, 0 restores it. */
int wbq_ov3_download_unlimit(int unlimit);

/* Clock 0: monotonic, 1: calendar time (UTC); milliseconds. */
int wbq_time_get_clock(int clock, uint64_t *milliseconds);
int wbq_soft_info_get(int device, char *buffer, int size);

#ifdef __cplusplus
}
#endif

#endif
