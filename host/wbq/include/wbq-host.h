/* Where the credit library keeps its state and how its start-up answers.
 * Called before wbq_init; a later call replaces the configuration (the
 * library is stopped first). */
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
  WBQ_FAIL_CREDIT_UPDATE = 32 /* wbq_credit_update_option_blocking: options refused */
};

/* One log line without its newline; called with the library's lock held,
 * so it must not call back into the library. */
typedef void (*wbq_log_fn)(const char *line);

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
  /* The online update wbq_get_pp_application_status reports (0: none),
   * and the state and percent wbq_ov3_get_online_update_status answers. */
  int update_pending;
  int update_state;
  float update_percent;
  /* How many wbq_ovcoin_query_abort_status calls after an abort still
   * answer busy. */
  int abort_busy_queries;
};

int wbq_host_configure(const struct wbq_host_config *config);

/* The record of the service calls wbq_ovcoin_abort,
 * wbq_ovcoin_query_abort_status, wbq_get_pp_application_status,
 * wbq_ov3_get_online_update_status and wbq_ov3_download_unlimit, one line
 * each, oldest first ("wbq_ov3_download_unlimit(1)"), since the last
 * configuration or take; past 64 KiB only the newest lines are kept. Copies at most size - 1 bytes and a terminator
 * and empties the record; answers the length of the whole record. */
int wbq_host_take_calls(char *buffer, int size);

#ifdef __cplusplus
}
#endif

#endif
