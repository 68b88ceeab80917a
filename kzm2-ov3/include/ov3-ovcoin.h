/* E-money client: the records handed to callers of the e-money exports
 * and commands, and the log records they create. Fields keep the order and
 * widths the callers were built against; texts are terminated. */
#ifndef OV3_OVCOIN_H
#define OV3_OVCOIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One article of the held price list. */
typedef struct ovcoin_article {
  char id[40]; /* showcase id, "/", article name */
  int32_t mask;
  uint16_t price;
  uint16_t value;
  char name[121];
  char type[2];
  int32_t seq;
  int32_t cpno;
} ovcoin_article;

typedef struct ovcoin_showcase {
  char id[9];
  char name[121];
  char areacode[9];
  char areaname[121];
} ovcoin_showcase;

typedef struct ovcoin_campaign {
  int32_t cpno;
  char name[121];
  char desc[361];
  uint32_t stime; /* seconds since 1970 */
  uint32_t etime;
  int32_t fhour;
  int32_t thour;
} ovcoin_campaign;

typedef struct ovcoin_pricelist_info {
  uint32_t recvtime;
  uint32_t basetime;
  int32_t expire;
  int32_t refresh;
  int32_t revision;
  char hash[49];
} ovcoin_pricelist_info;

#define OVCOIN_MAX_SHOWCASE 10
#define OVCOIN_MAX_CAMPAIGN 31
#define OVCOIN_MAX_PERIOD 31

typedef struct ovcoin_showcaseid_array {
  char ids[OVCOIN_MAX_SHOWCASE][9];
  int32_t count;
} ovcoin_showcaseid_array;

typedef struct ovcoin_campaignno_array {
  int32_t numbers[OVCOIN_MAX_CAMPAIGN];
  int32_t count;
} ovcoin_campaignno_array;

typedef struct ovcoin_period_array {
  int32_t starts[OVCOIN_MAX_PERIOD]; /* seconds after the list was received */
  int32_t count;
} ovcoin_period_array;

/* The outcome of a slot's last session, kept after its check-out. */
typedef struct ovcoin_last_status {
  int32_t session_status;
  int32_t consume_status;
  int32_t balance;
  uint8_t autocharge;   /* 1 or 0 */
  uint8_t inshopcharge; /* 1 or 0 */
  int32_t point;
} ovcoin_last_status;

/* Summary logs: the dates the service summed over, then the values. */
typedef struct ovcoin_log_last7days {
  uint8_t processing;
  char sumdate[23];
  char sumfrom[23];
  char sumto[23];
  int32_t today;
  int32_t average;
  int32_t total;
  int32_t items[7];
} ovcoin_log_last7days;

typedef struct ovcoin_log_last52weeks {
  uint8_t processing;
  char sumdate[23];
  char sumfrom[23];
  char sumto[23];
  int32_t items[52];
} ovcoin_log_last52weeks;

typedef struct ovcoin_log_eachday {
  uint8_t processing;
  char sumdate[23];
  char sumfrom[23];
  char sumto[23];
  int32_t items[7];
} ovcoin_log_eachday;

typedef struct ovcoin_log_eachhour {
  uint8_t processing;
  char sumdate[23];
  char sumfrom[23];
  char sumto[23];
  int32_t items[24];
} ovcoin_log_eachhour;

#define OVCOIN_LOG_HISTORY 20

typedef struct ovcoin_log_history {
  char date[23];
  int32_t consume;
  int32_t service;
  char cardtype[4];
  char cardno[41];
  char title[17];
  char systemid[41];
} ovcoin_log_history;

/* The detail log; also the whole record of a card holder's log. */
typedef struct ovcoin_log_detail {
  uint8_t processing;
  char sumdate[23];
  int32_t balance;  /* the card's balance at its check-in; -1 unknown */
  int32_t capacity; /* history entries wanted, at most OVCOIN_LOG_HISTORY */
  int32_t count;
  ovcoin_log_history items[OVCOIN_LOG_HISTORY];
} ovcoin_log_detail;

#define OVCOIN_LOG_MONTHS 2

typedef struct ovcoin_log_month {
  int32_t year;
  int32_t month;
  int32_t n;
  int32_t items[31]; /* -1 beyond n */
} ovcoin_log_month;

typedef struct ovcoin_log_lastmonths {
  uint8_t processing;
  char sumdate[23];
  char sumfrom[23];
  char sumto[23];
  int32_t capacity;
  int32_t count;
  ovcoin_log_month entries[OVCOIN_LOG_MONTHS];
} ovcoin_log_lastmonths;

/* The operator's log record. */
typedef struct ovcoin_log {
  ovcoin_log_last7days last7days;
  ovcoin_log_last52weeks last52weeks;
  ovcoin_log_eachday eachday;
  ovcoin_log_eachhour eachhour;
  ovcoin_log_detail detail;
  ovcoin_log_lastmonths lastmonths;
} ovcoin_log;

/* Card sessions on the slot at slotpath: 0 queued, or a negative result. */
int32_t ov3_ovcoin_checkin(const char *slotpath, const char *ectype, const char *cardtype,
                           const char *cardid, const char *passwd);
int32_t ov3_ovcoin_checkout(const char *slotpath);
/* "/ovcoin/reset" or "/ovcoin/reload_opt": 0, -15 off, -23 no path. */
int32_t ov3_ovcoin_ctl(const char *reportpath);
/* Log requests; the record stays allocated while command 23 reports 1. */
int32_t ov3_ovcoin_op_getlog(const char *ectype, const char *passwd, ovcoin_log *log);
int32_t ov3_ovcoin_getlog(const char *ectype, const char *cardtype, const char *cardid,
                          const char *passwd, ovcoin_log_detail *log);
/* Command 0 to 46 with its own arguments; -1 for any other number. */
int32_t ov3_ovcoin_cmd(uint32_t cmd, ...);

/* Zeroed records with the detail capacity OVCOIN_LOG_HISTORY; null when
 * memory is short. Either goes back through ov3_ovcoin_log_destroy (null is
 * ignored). */
ovcoin_log *ov3_ovcoin_log_create(void);
ovcoin_log_detail *ov3_ovcoin_log_create2(void);
void ov3_ovcoin_log_destroy(void *log);

#ifdef __cplusplus
}
#endif

#endif
