// The e-money client's shared state: configuration, virtual slots, the
// request queue and the thread that sends one request at a time.
#ifndef OV3_OVCOIN_CORE_H
#define OV3_OVCOIN_CORE_H

#include <cstdarg>
#include <cstdint>

#include "kzm-hstr.h"
#include "kzm-property.h"
#include "ov3-ovcoin.h"
#include "ov3-wtrp.h"
#include "ovcoin-option.h"
#include "ovcoin.h"

struct ov3_client;

constexpr const char *kOvcoinLog = "ov3-ovcoin";
constexpr int32_t kOvcoinQueue = 10;

// Session states.
enum { OVCOIN_CLOSE = 0, OVCOIN_OPENING = 1, OVCOIN_OPEN = 2, OVCOIN_CLOSING = 3 };

// Request kinds.
enum {
  OVCOIN_REQ_CHECKIN = 0,
  OVCOIN_REQ_CHECKOUT = 1,
  OVCOIN_REQ_CONSUME = 2,
  OVCOIN_REQ_OPCHPASS = 3,
  OVCOIN_REQ_OPCHECKIN = 4,
  OVCOIN_REQ_OPCHECKOUT = 5,
  OVCOIN_REQ_LOG_FIRST = 6,  // 6 to 12: the log types of the log table
  OVCOIN_REQ_CARDLOG = 11,
  OVCOIN_REQ_LOG_LAST = 12,
  OVCOIN_REQ_PRICELIST = 13,
  OVCOIN_REQ_KINDS = 14
};

struct ovcoin_config {
  uint8_t enable;  // bit 0 client, bit 1 price lists
  char control_ref[64];
  uint32_t nr_vslot;
  uint32_t sz_opt_buf;
  uint16_t consume_limit;
  uint32_t sz_pricerep_buf;
  uint8_t allow_plain;  // e-money calls over plain http
};

// A consume waiting in the queue: its own price and texts, so that a
// consume queued behind another keeps what it was asked for.
struct ovcoin_pending_consume {
  int32_t price;
  char detail[65], event[50], itemtype[2];
};

struct ovcoin_vslot {
  uint32_t vsid;
  int32_t state;
  int16_t queue[kOvcoinQueue];
  int32_t extra, total, count, reauth;
  uint32_t holdtime;
  int32_t holdpage;
  uint32_t holdmask;
  uint8_t filter, isopened, iseof, isabort;
  uint32_t refmask;
  property_node parent, child;
  char showcaseid[9];
  ovcoin_article article;
  ovcoin_vslot *next;
  int32_t last_status, operation_status, session_status, consume_status;
  wtrp_status call;
  char ectype[4], cardtype[4], cardid[41];
  char passwd[17], newpasswd[17];  // clear text only while a queued request sends it
  int32_t price, service;
  char detail[65], event[50], itemtype[2];
  void *log;
  uint16_t sequence;
  uint8_t acstatus, autocharge, autocharge_kept, inshopcharge, inshopcharge_kept;
  int32_t balance, balance_kept;
  char acid[41], acname[81], sessid[129];
  int32_t point, point_kept;
  // The card password's salted digest, kept for re-authentication.
  uint8_t salt[16], digest[32];
  uint8_t has_digest;
  // The pending consume's stamp, made at its first sending.
  ovcoin_stamp stamp;
  uint8_t stamped;
  // Consumes of the queue in queue order.
  ovcoin_pending_consume consumes[kOvcoinQueue];
  int32_t nr_consumes;
};

// Where one call's answer is read; the method's record.
union ovcoin_answer {
  ovcoin_checkin checkin;
  ovcoin_session_call session;
  ovcoin_consume consume;
  ovcoin_opchpass opchpass;
  ovcoin_opcheckin opcheckin;
  ovcoin_getlog getlog;
  ovcoin_getpricelist getpricelist;
};

struct ovcoin_work {
  ov3_client *client;
  ovcoin_config config;
  ovcoin_option_docs docs;
  void *def_memory, *opt_memory;
  ovcoin_vslot **vstab;
  int32_t mutex, event, thread;
  uint8_t running;  // read and cleared atomically
  ovcoin_vslot *head;
  uint8_t ready;
  uint8_t abort;
  uint8_t in_flight;  // a call's answer may still be written (read and set atomically)
  uint32_t answering;  // answer callbacks not yet past their signal (atomic)
  ovcoin_pricerep pages[2];
  int32_t holdpage;
  uint32_t expiretime;
  int32_t refresh;
  hashmap *articles;
  int32_t hk_state;
  uint32_t hk_next;
  ovcoin_answer answer;
};

extern ovcoin_work g_ovcoin;

constexpr uint32_t kOvcoinQueued = 0x80000000u;
constexpr uint32_t kOvcoinDone = 0x7fffffffu;  // bits 0 to 30

// Seconds of clock 0.
uint32_t ovcoin_now(void);
uint8_t ovcoin_ready(void);
// The service status word of the tracker.
int32_t ovcoin_status_word(void);
// 0 or the status word, or a result code (-15 running, -21, -17).
int32_t ovcoin_check_usable(void);
int32_t ovcoin_check_running(void);
// The slot at slotpath, null with *result -23 or -16.
ovcoin_vslot *ovcoin_get_vslot(const char *op, const char *slotpath, int32_t *result);
// The running check and the slot at slotpath: 0 with *out, else the result.
int32_t ovcoin_running_slot(const char *op, const char *slotpath, ovcoin_vslot **out);
int32_t ovcoin_get_consume_param(const char *op, const char *articlepath, ovcoin_consume_param *out);
// Appends kinds (ended by -1) to the slot's queue; -16 when they don't fit.
int32_t ovcoin_order_request(ovcoin_vslot *slot, ...);
// Logs the refusal of a call in a wrong state; -16.
int32_t ovcoin_wrong_state(const char *op, const char *path, const ovcoin_vslot *slot);
// Closed with nothing queued, or closing with only its check-out queued.
bool ovcoin_may_begin(const ovcoin_vslot *slot);
void ovcoin_signal(void);
void ovcoin_lock(void);
void ovcoin_unlock(void);
void ovcoin_dump_plstate(uint32_t vsid);
void ovcoin_dump_if_pricelists(uint32_t vsid);
// A held page let go (counted down).
void ovcoin_drop_hold(ovcoin_vslot *slot);
// Keeps the card password's salted digest; the clear text stays until sent.
void ovcoin_keep_password(ovcoin_vslot *slot, const char *passwd);
bool ovcoin_password_matches(const ovcoin_vslot *slot, const char *passwd);
void ovcoin_wipe_passwords(ovcoin_vslot *slot);
void ovcoin_reset_slot(ovcoin_vslot *slot);
// The first n queued consumes left the queue.
void ovcoin_forget_consumes(ovcoin_vslot *slot, int32_t n);
void ovcoin_clear_card(ovcoin_vslot *slot);
// The argument assertion of a missing argument; -23.
int32_t ovcoin_missing(const char *op, int32_t line, const char *condition);
// -23 for the first card argument missing, else 0.
int32_t ovcoin_missing_card(const char *op, const char *ectype, const char *cardtype, const char *cardid,
                            const char *passwd);

// Sends a call of the module for the slot, refused (-16) over plain http
// unless allowed.
int32_t ovcoin_apply(ovcoin_vslot *slot, const char *method, void *args);
// Result of a receiver's call status: 0 success, the service code's
// result, 1 to retry, -16 final transport failure.
typedef int32_t (*ovcoin_code_map)(int32_t code);
int32_t ovcoin_call_result(const ovcoin_vslot *slot, bool final, ovcoin_code_map map);

// Senders and receivers of the request kinds (the thread holds the mutex).
typedef int32_t (*ovcoin_sender)(ovcoin_vslot *slot, ovcoin_answer *answer);
typedef int32_t (*ovcoin_receiver)(ovcoin_vslot *slot, ovcoin_answer *answer, bool final);
int32_t ovcoin_checkin_sender(ovcoin_vslot *, ovcoin_answer *);
int32_t ovcoin_checkin_receiver(ovcoin_vslot *, ovcoin_answer *, bool);
int32_t ovcoin_checkout_sender(ovcoin_vslot *, ovcoin_answer *);
int32_t ovcoin_checkout_receiver(ovcoin_vslot *, ovcoin_answer *, bool);
int32_t ovcoin_consume_sender(ovcoin_vslot *, ovcoin_answer *);
int32_t ovcoin_consume_receiver(ovcoin_vslot *, ovcoin_answer *, bool);
int32_t ovcoin_opchpass_sender(ovcoin_vslot *, ovcoin_answer *);
int32_t ovcoin_opchpass_receiver(ovcoin_vslot *, ovcoin_answer *, bool);
int32_t ovcoin_opcheckin_sender(ovcoin_vslot *, ovcoin_answer *);
int32_t ovcoin_opcheckin_receiver(ovcoin_vslot *, ovcoin_answer *, bool);
int32_t ovcoin_opcheckout_sender(ovcoin_vslot *, ovcoin_answer *);
int32_t ovcoin_opcheckout_receiver(ovcoin_vslot *, ovcoin_answer *, bool);
int32_t ovcoin_getlog_sender(ovcoin_vslot *, ovcoin_answer *);
int32_t ovcoin_getlog_receiver(ovcoin_vslot *, ovcoin_answer *, bool);
int32_t ovcoin_getpricelist_sender(ovcoin_vslot *, ovcoin_answer *);
int32_t ovcoin_getpricelist_receiver(ovcoin_vslot *, ovcoin_answer *, bool);

intptr_t ovcoin_thread(void *arg);
// Returns once no call's answer can still be written into the work.
void ovcoin_wait_call_end(void);
void ovcoin_housekeeper(void);

// The service's values "share/ovcoin/notchamount" (3000 unless positive),
// "notchcount" (3 unless positive) and "supplylimit" (-1 when missing).
int32_t ovcoin_notch_amount(void);
int32_t ovcoin_notch_count(void);
int32_t ovcoin_supply_limit(void);

// Commands by number; va_list holds the command's arguments.
int32_t ovcoin_session_cmd(uint32_t cmd, va_list *ap);
int32_t ovcoin_pricelist_cmd(uint32_t cmd, va_list *ap);
int32_t ovcoin_operator_cmd(uint32_t cmd, va_list *ap);
int32_t ovcoin_query_slot_status(void);
// Command 11 and 31's iconsume price under the mutex: 0 or -14/-24/-25.
int32_t ovcoin_held_article(ovcoin_vslot *slot, const char *article_id, ovcoin_article *out);
int32_t ovcoin_query_article(const char *articlepath, ovcoin_article *out);

void ov3_ovcoin_boot(ov3_client *client, property_node config);
void ov3_ovcoin_shutdown(void *unused);

#endif
