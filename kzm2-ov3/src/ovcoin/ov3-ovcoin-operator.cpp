// Operator operations on the operator slot: the password change, the
// operator's six logs and a card holder's own log, each one group of
// requests between a check-in and a check-out.
#include <cstring>

#include "ov3-client.h"
#include "ovcoin-core.h"
#include "serv.h"

namespace {

// One row for each kind of log request. ovcoin_getlog_sender finds its row by position, so a row
// holds no request number and the order of the table carries that meaning.
struct log_type {
  int32_t index;       // "last7days" .. "lastmonths"
  size_t offset;       // of the part in ovcoin_log
  int32_t sesstype;
  int32_t perpage;     // -1: the detail record's capacity
};

// The order must follow the request numbers, since the row is the request's low byte minus
// OVCOIN_REQ_LOG_FIRST. ov3_ovcoin_op_getlog queues low bytes 6 to 10 and then 12. Counted from 6
// these are rows 0 to 4 and 6, and the row stepped over is the card holder's.
const log_type kLogTypes[] = {
    {OVCOIN_LOG_LAST7DAYS, offsetof(ovcoin_log, last7days), 0, 0},
    {OVCOIN_LOG_LAST52WEEKS, offsetof(ovcoin_log, last52weeks), 0, 0},
    {OVCOIN_LOG_EACHDAY, offsetof(ovcoin_log, eachday), 0, 0},
    {OVCOIN_LOG_EACHHOUR, offsetof(ovcoin_log, eachhour), 0, 0},
    {OVCOIN_LOG_DETAIL, offsetof(ovcoin_log, detail), 0, -1},
    {OVCOIN_LOG_DETAIL, 0, 1, -1},  // the card holder's record is the detail part itself
    {OVCOIN_LOG_LASTMONTHS, offsetof(ovcoin_log, lastmonths), 0, OVCOIN_LOG_MONTHS},
};

// The three mappings differ in which service codes they single out. Code 116 is -6 here but falls
// to -16 for a password change, and 18 is -4 for a log but -16 in the other two.
int32_t operator_code(int32_t code) { return code == 12 || code == 15 || code == 116 ? -6 : code == 128 ? -17 : -16; }
int32_t chpass_code(int32_t code) { return code == 12 || code == 15 ? -6 : code == 128 ? -17 : -16; }
int32_t getlog_code(int32_t code) { return code == 18 ? -4 : code == 128 ? -17 : -16; }

// The operator slot, locked and free for a new group; else the result.
int32_t lock_operator_slot(const char *op, ovcoin_vslot **out) {
  // On 0 the lock is still held and the caller must pass on to group_queued, which releases it. On
  // a negative result the lock is free again or was not taken at all.
  int32_t r = ovcoin_check_usable();
  // This result returns before the slot table is touched. Other failures go on, so that they can
  // be recorded on the slot.
  if (r == -15) return -15;
  ovcoin_vslot *slot = g_ovcoin.vstab[0];
  ovcoin_lock();
  // The failure is stored as well as returned, so that command 23 reports it later too.
  if (r < 0)
    slot->operation_status = slot->last_status = r;
  else if (!ovcoin_may_begin(slot))
    r = ovcoin_wrong_state(op, nullptr, slot);
  if (r < 0) {
    ovcoin_unlock();
    return r;
  }
  *out = slot;
  return 0;
}

// Second half of lock_operator_slot: it ends the locked section for a queued and for a refused
// group alike. Status 1 means the group is pending. It is set before the unlock, so a reader that
// takes the lock after a successful queueing finds no stale result of an earlier group.
int32_t group_queued(ovcoin_vslot *slot, int32_t r) {
  if (r == 0) slot->operation_status = slot->last_status = 1;
  ovcoin_unlock();
  if (r == 0) ovcoin_signal();
  return r;
}

// Ends the session on this side whatever the service said. explicit_bzero is used because a plain
// memset of a value not read again may be optimised away. The statuses are left alone, so the
// group's outcome stays readable after the close.
void close_operator(ovcoin_vslot *slot, const char *op) {
  slot->state = OVCOIN_CLOSE;
  explicit_bzero(slot->sessid, sizeof slot->sessid);
  log_misc(kOvcoinLog, "%s: vsid %d: change session state to CLOSE (opcheckout)", op, (int)slot->vsid);
}

}  // namespace

// A return of 0 means that the group is queued, not that the logs are there. The caller's record
// is kept by pointer, so it must stay in place until the group has ended, and its detail capacity
// must be set beforehand because ovcoin_getlog_sender reads it as the page size.
extern "C" int32_t ov3_ovcoin_op_getlog(const char *ectype, const char *passwd, ovcoin_log *log) {
  const char *op = "ov3_ovcoin_op_getlog";
  if (!ectype) return ovcoin_missing(op, __LINE__, "ectype != NULL");
  if (!passwd) return ovcoin_missing(op, __LINE__, "passwd != NULL");
  if (!log) return ovcoin_missing(op, __LINE__, "log != NULL");
  ovcoin_vslot *slot;
  int32_t r = lock_operator_slot(op, &slot);
  if (r < 0) return r;
  // The list ends at -1. The six log requests run inside one operator session, between the
  // check-in that yields the session id and the check-out.
  r = ovcoin_order_request(slot, OVCOIN_REQ_OPCHECKIN, 0x706, 0x707, 0x708, 0x709, 0x70a, 0x70c, OVCOIN_REQ_OPCHECKOUT,
                           -1);
  // The slot's fields are written after the queueing has succeeded, so a refused call leaves them
  // unchanged. They must be complete before group_queued unlocks and signals, because the senders
  // read them from the slot.
  if (r == 0) {
    ov3serv_cut(slot->ectype, sizeof slot->ectype, ectype);
    ov3serv_cut(slot->passwd, sizeof slot->passwd, passwd);
    slot->log = log;
  }
  return group_queued(slot, r);
}

// Runs on the operator slot but opens the session with a card check-in, not the operator's. The
// record passed in is the detail part itself, which is why its table row has offset 0, and it must
// outlive the group just as in ov3_ovcoin_op_getlog.
extern "C" int32_t ov3_ovcoin_getlog(const char *ectype, const char *cardtype, const char *cardid, const char *passwd,
                                     ovcoin_log_detail *log) {
  const char *op = "ov3_ovcoin_getlog";
  if (ovcoin_missing_card(op, ectype, cardtype, cardid, passwd) < 0) return -23;
  if (!log) return ovcoin_missing(op, __LINE__, "log != NULL");
  ovcoin_vslot *slot;
  int32_t r = lock_operator_slot(op, &slot);
  if (r < 0) return r;
  r = ovcoin_order_request(slot, OVCOIN_REQ_CHECKIN, 0x200 | OVCOIN_REQ_CARDLOG, OVCOIN_REQ_CHECKOUT, -1);
  if (r == 0) {
    ov3serv_cut(slot->ectype, sizeof slot->ectype, ectype);
    ov3serv_cut(slot->cardtype, sizeof slot->cardtype, cardtype);
    ov3serv_cut(slot->cardid, sizeof slot->cardid, cardid);
    ov3serv_cut(slot->passwd, sizeof slot->passwd, passwd);
    slot->log = log;
  }
  return group_queued(slot, r);
}

// Commands 22 (password change) and 23 (the operator slot's outcome).
int32_t ovcoin_operator_cmd(uint32_t cmd, va_list *ap) {
  // The value is 1 while a group is pending. It becomes final when the check-out is sent, or
  // earlier when the check-in fails.
  if (cmd == 23) {
    int32_t r = ovcoin_check_running();
    if (r < 0) return r;
    ovcoin_lock();
    r = g_ovcoin.vstab[0]->operation_status;
    ovcoin_unlock();
    return r;
  }
  const char *op = "cmd_ov3_ovcoin_opchpass";
  // The order of the two reads is fixed by the caller's argument list: the current password first,
  // then the new one.
  const char *passwd = va_arg(*ap, const char *);
  const char *newpasswd = va_arg(*ap, const char *);
  if (!passwd) return ovcoin_missing(op, __LINE__, "passwd != NULL");
  if (!newpasswd) return ovcoin_missing(op, __LINE__, "newpasswd != NULL");
  ovcoin_vslot *slot;
  int32_t r = lock_operator_slot(op, &slot);
  if (r < 0) return r;
  r = ovcoin_order_request(slot, OVCOIN_REQ_OPCHECKIN, 0x200 | OVCOIN_REQ_OPCHPASS, OVCOIN_REQ_OPCHECKOUT, -1);
  if (r == 0) {
    ov3serv_cut(slot->passwd, sizeof slot->passwd, passwd);
    ov3serv_cut(slot->newpasswd, sizeof slot->newpasswd, newpasswd);
  }
  return group_queued(slot, r);
}

// A check-in that cannot be sent fails the whole group, so operation_status is set here and does
// not wait for the check-out sender to copy it.
int32_t ovcoin_opcheckin_sender(ovcoin_vslot *slot, ovcoin_answer *) {
  slot->state = OVCOIN_OPENING;
  int32_t r = ovcoin_apply(slot, "ovcoin.opcheckin", slot->passwd);
  log_misc(kOvcoinLog, "%s: wtrp_apply(%s, %s) returns %d", "opcheckin_sender", "ovcoin.opcheckin",
           ovcoin_hidden_password(slot->passwd), (int)r);
  if (r < 0) {
    slot->session_status = slot->last_status = slot->operation_status = -16;
    slot->state = OVCOIN_CLOSE;
  }
  return r;
}

int32_t ovcoin_opcheckin_receiver(ovcoin_vslot *slot, ovcoin_answer *answer, bool final) {
  int32_t r = ovcoin_call_result(slot, final, operator_code);
  // Still waiting: state and statuses stay as they are until a later call brings a result.
  if (r == 1) return 1;
  if (r == 0) {
    char hidden[6];
    slot->state = OVCOIN_OPEN;
    // The log requests and the check-out pass this copy of the session id, so it has to be in the
    // slot before they are sent.
    ov3serv_cut(slot->sessid, sizeof slot->sessid, answer->opcheckin.sessid);
    log_misc(kOvcoinLog, "%s: vsid %d: change session state to OPEN (opcheckin)", "opcheckin_receiver",
             (int)slot->vsid);
    log_misc(kOvcoinLog, "%s: sessid   = %s", "opcheckin_receiver", ovcoin_hidden_id(slot->sessid, hidden));
  }
  slot->session_status = slot->last_status = r;
  // On success operation_status is left at its pending value, because the group's real work is
  // still to come. A failure ends the group's outcome here.
  if (r < 0) {
    slot->state = OVCOIN_CLOSE;
    slot->operation_status = r;
  }
  return r;
}

// Both passwords are sent and the session id is not. A failure goes to last_status, from where the
// check-out sender publishes it.
int32_t ovcoin_opchpass_sender(ovcoin_vslot *slot, ovcoin_answer *) {
  ovcoin_opchpass_args args = {slot->passwd, slot->newpasswd};
  int32_t r = ovcoin_apply(slot, "ovcoin.opchpass", &args);
  log_misc(kOvcoinLog, "%s: wtrp_apply(%s, %s, %s) returns %d", "opchpass_sender", "ovcoin.opchpass",
           ovcoin_hidden_password(slot->passwd), ovcoin_hidden_password(slot->newpasswd), (int)r);
  if (r < 0) slot->last_status = -16;
  return r;
}

int32_t ovcoin_opchpass_receiver(ovcoin_vslot *slot, ovcoin_answer *, bool final) {
  int32_t r = ovcoin_call_result(slot, final, chpass_code);
  if (r != 1) slot->last_status = r;
  return r;
}

int32_t ovcoin_opcheckout_sender(ovcoin_vslot *slot, ovcoin_answer *) {
  slot->state = OVCOIN_CLOSING;
  // Publishes the outcome of the request before the check-out, and must come before the
  // check-out's own result can matter. If the last log ended with -4, operation_status becomes -4,
  // and a failed check-out does not change that.
  slot->operation_status = slot->last_status;
  int32_t r = ovcoin_apply(slot, "ovcoin.opcheckout", slot->sessid);
  char hidden[6];
  log_misc(kOvcoinLog, "%s: wtrp_apply(%s, %s) returns %d", "opcheckout_sender", "ovcoin.opcheckout",
           ovcoin_hidden_id(slot->sessid, hidden), (int)r);
  if (r < 0) close_operator(slot, "opcheckout_sender");
  return r;
}

// The answer is not looked at. The session counts as closed here even when the service refused or
// did not reply.
int32_t ovcoin_opcheckout_receiver(ovcoin_vslot *slot, ovcoin_answer *, bool) {
  close_operator(slot, "opcheckout_receiver");
  return 0;
}

int32_t ovcoin_getlog_sender(ovcoin_vslot *slot, ovcoin_answer *) {
  // The request at the head of the queue selects the row, and its higher bits are masked off:
  // 0x707 gives 7 before the first log number is subtracted.
  const log_type &type = kLogTypes[(slot->queue[0] & 255) - OVCOIN_REQ_LOG_FIRST];
  void *part = static_cast<char *>(slot->log) + type.offset;
  int32_t perpage = type.perpage;
  // A negative page size marks the detail record, whose size is chosen by the caller through
  // capacity. The cast is valid for those rows alone.
  if (perpage < 0) {
    auto *detail = static_cast<ovcoin_log_detail *>(part);
    // The card holder's record also gets the balance that the card check-in left in the slot. It
    // is filled in before the log request is sent.
    if (type.sesstype == 1) detail->balance = slot->balance;
    perpage = detail->capacity;
  }
  const char *target = g_ovcoin.client->identity.pcbid;
  ovcoin_getlog_args args = {part, slot->sessid, target, slot->ectype, type.index, type.sesstype, perpage, 0};
  int32_t r = ovcoin_apply(slot, "ovcoin.getlog", &args);
  char hidden[6];
  log_misc(kOvcoinLog, "%s: wtrp_apply(%s, %s, %s, %s, %d, %d, %d, %d) returns %d", "getlog_sender", "ovcoin.getlog",
           ovcoin_hidden_id(slot->sessid, hidden), target, slot->ectype, (int)type.index, (int)type.sesstype,
           (int)perpage, 0, (int)r);
  if (r < 0) slot->last_status = -16;
  return r;
}

// Stores the result in last_status without touching operation_status, so command 23 keeps its
// earlier value until the check-out is sent.
int32_t ovcoin_getlog_receiver(ovcoin_vslot *slot, ovcoin_answer *, bool final) {
  int32_t r = ovcoin_call_result(slot, final, getlog_code);
  if (r != 1) slot->last_status = r;
  return r;
}
