/* Where the credit library keeps its state, how its start-up answers, and
 * how the services behind it (card manager, e-money, update service,
 * network) behave. Called before wbq_init; a later call replaces the
 * configuration (the library is stopped first and the shop network's
 * sockets are closed). A zeroed field keeps the default. */
#ifndef WBQ_HOST_H
#define WBQ_HOST_H

#ifdef __cplusplus
extern "C" {
#endif

enum { WBQ_MAX_INIT_ANSWERS = 16 };

/* Calls a test can make fail (fail_calls bits): they answer WBQ_ERR_IO. */
enum {
  WBQ_FAIL_OVCOIN_GET = 1,
  WBQ_FAIL_OVCOIN_SET = 2,
  WBQ_FAIL_OVCOIN_STATUS = 4,
  WBQ_FAIL_NET_PROPERTY = 8,
  WBQ_FAIL_INIT = 16, /* wbq_init: a library that cannot start */
  WBQ_FAIL_CREDIT_UPDATE = 32, /* wbq_credit_update_option_blocking: options refused */
  WBQ_FAIL_OV3_STATUS = 64     /* wbq_ov3_get_status answers 1 */
};

enum { WBQ_MAX_HOST_CARDS = 8 };

/* A card the card manager's inquiry calls unusable (status 4 or 5). */
struct wbq_host_card {
  const char *card_id;
  int status;
};

/* One log line without its newline; called with the library's lock held,
 * so it must not call back into the library. */
typedef void (*wbq_log_fn)(const char *line);

/* A keep-alive target, host order; address 0: none, never connected. */
struct wbq_host_target {
  unsigned address;
  unsigned short port;
};

struct wbq_host_config {
  const char *folder; /* holds "credit.state" and "eventlog.txt"; must exist */
  /* What the wbq_init_wait polls answer, the last one staying; count 0:
   * 1 once, then 0. */
  int init_answers[WBQ_MAX_INIT_ANSWERS];
  int init_answer_count;
  /* The last error set when a poll answers WBQ_INIT_FAILED: a status name
   * (NULL: "COMSERV") and its number. */
  const char *error_name;
  int error_number;
  wbq_log_fn log; /* NULL: standard error */
  int ovcoin_status;            /* what wbq_ovcoin_get_status answers */
  unsigned fail_calls;          /* WBQ_FAIL_* bits */
  unsigned net_address[2];      /* address and gateway of wbq_net_property_get */
  unsigned net_mask;
  unsigned short net_ports[2];  /* the ports of the two addresses */
  /* The online update wbq_get_pp_application_status reports (0: none),
   * and the state and percent wbq_ov3_get_online_update_status answers. */
  int update_pending;
  int update_state;
  float update_percent;
  /* How many wbq_ovcoin_query_abort_status calls after an abort still
   * answer busy. */
  int abort_busy_queries;
  /* The ov3 status triple: the service state and status (the pending flag
   * is update_pending). */
  int ov3_state;
  int ov3_service_status;
  /* How many card-manager waits and check-in status polls still answer
   * busy before each outcome. */
  int busy_polls;
  struct wbq_host_card unusable_cards[WBQ_MAX_HOST_CARDS]; /* ends at a NULL id */
  /* E-money: the service in maintenance (check-ins answer -17), the
   * balance a newly registered card starts with, the notch amount (0:
   * 3000) and the notch count (0: 3). */
  int ovcoin_maintenance;
  int ovcoin_start_balance;
  int ovcoin_notch_amount;
  int ovcoin_notch_count;
  /* How many connect waits answer busy before the socket is looked at. */
  int tcp_connect_busy_polls;
  /* What the keep-alive test connects to: ROUTER, CENTER, SERVER. */
  struct wbq_host_target keepalive_targets[3];
  /* The largest extra value wbq_ovcoin_supply_extra takes. */
  int ovcoin_supply_limit;
  /* The shop's operator password (8 digits) until it is first changed;
   * NULL: none, and no password opens the income log. */
  const char *operator_password;
  /* A file each line of the call record below is also appended to, as
   * the record writes it, so that a run can be checked after it ended;
   * it is never cut, so only for runs of a known length. NULL: none. A
   * line that cannot be written is logged once. */
  const char *calls_trace;
};

int wbq_host_configure(const struct wbq_host_config *config);

/* The record of the service calls wbq_ovcoin_abort,
 * wbq_ovcoin_query_abort_status, wbq_get_pp_application_status,
 * wbq_ov3_get_status, wbq_ov3_get_online_update_status,
 * wbq_ov3_download_pause, wbq_ov3_download_unlimit,
 * wbq_reget_net_property, the card-manager starts and the e-money
 * operations (not their queries), one line each, oldest first
 * ("wbq_ov3_download_unlimit(1)"; a PIN shows as "****"), since the last
 * configuration or take; past 64 KiB only the newest lines are kept.
 * Copies at most size - 1 bytes and a terminator and empties the record;
 * answers the length of the whole record. */
int wbq_host_take_calls(char *buffer, int size);

#ifdef __cplusplus
}
#endif

#endif
