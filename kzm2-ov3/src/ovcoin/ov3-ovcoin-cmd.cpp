// ov3_ovcoin_cmd: the command table, and the commands that read or set
// slot values, the supplied extra, the notch values and the abort.
#include <cstring>

#include "ov3-client.h"
#include "ov3-control.h"
#include "ov3-core.h"
#include "ovcoin-core.h"
#include "pos.h"
#include "services.h"

namespace {

// Callers enter through ov3_ovcoin_cmd, which uses the command number as an index into kCommands
// and hands the handler that number and the address of the argument list. One handler can thus
// serve several numbers, and the arguments it takes are its own affair. Handlers that name a slot
// go through query_slot, which yields either the slot or the error to return, and then touch the
// slot's fields under the mutex. An abort spans two commands: one raises a flag, the other is
// polled and finishes the work once the request list is empty.
typedef int32_t (*command)(uint32_t cmd, va_list *ap);

// INT32_MIN stands for a value that could not be read: the query must deliver exactly 4 bytes. The
// three public readers below each turn it into their own fallback.
int32_t share_value(const char *path) {
  int32_t value = 0;
  return ov3_query(8, path, &value, sizeof value) == (int32_t)sizeof value ? value : INT32_MIN;
}

bool message_active(const char *name) { return ov3_message_check(name, 0, nullptr, nullptr, nullptr, 0, nullptr) == 1; }

// Answers 0, 1 or 2. -17 is odd, so it passes the test of bit 0 and gives 1, while any other
// negative word gives 2 unless a maintenance message is active. A limit of 0 means no time limit;
// with a limit of 500, second 500 is already too late.
int32_t query_state(uint32_t, va_list *) {
  if (!ov3_option(OV3_OPT_SERVICE) || !(g_ovcoin.config.enable & 1) || !ovcoin_ready() || ov3_is_halted()) return 2;
  int32_t word = ovcoin_status_word();
  uint32_t limit = ov3_pcbtracker_eclimit();
  if (!(word & 1) || (limit && ovcoin_now() >= limit)) return 2;
  if (message_active("sys.mainte") || message_active("sys.ovcoin.mainte") || word == -17) return 1;
  if (word < 0) return 2;
  int32_t status[3] = {};
  // 0 is reached only with a first status value of 3 and no free play; a failed query gives 1.
  if (ov3_query(17, nullptr, status, sizeof status) >= 0 && status[0] == 3) return ov3_posev_is_freeplay() ? 1 : 0;
  return 1;
}

// The running check and the slot named by the next argument: 0 with *out,
// else the result to return.
int32_t query_slot(const char *op, va_list *ap, ovcoin_vslot **out) {
  // The path is taken through the pointer, so the handler's next va_arg yields the argument after
  // it.
  return ovcoin_running_slot(op, va_arg(*ap, const char *), out);
}

// A slot value read under the mutex.
int32_t slot_value(uint32_t cmd, va_list *ap) {
  ovcoin_vslot *slot;
  int32_t r = query_slot("cmd_ov3_ovcoin_query", ap, &slot);
  if (r != 0) return r;
  ovcoin_lock();
  switch (cmd) {
    case 1: r = slot->state; break;
    case 5: r = slot->session_status; break;
    case 7: r = slot->autocharge; break;
    case 8: r = slot->inshopcharge; break;
    case 9:
      // A balance is reported only for an open slot; a negative one, such as the -1 set by a
      // reset, also becomes -10.
      r = slot->state != OVCOIN_OPEN || slot->balance < 0 ? -10 : slot->balance;
      break;
    case 10: r = slot->point; break;
    default: r = slot->extra; break;  // 13
  }
  ovcoin_unlock();
  return r;
}

// Commands 17 to 20 need an open session.
int32_t notch_value(uint32_t cmd, va_list *ap) {
  const char *op = "cmd_ov3_ovcoin_query_notch";
  ovcoin_vslot *slot;
  int32_t r = query_slot(op, ap, &slot);
  if (r != 0) return r;
  ovcoin_lock();
  // Command 18 gives the largest multiple of the amount that is below the total: with 3000, a
  // total of 7000 gives 7000 - 999 - 1 = 6000, and 6000 gives 3000.
  int32_t total = slot->total, amount = ovcoin_notch_amount();
  // Commands 19 and 20 compare strictly: with 3 notches of 3000, a total of 12000 gives 0 and
  // 12001 gives 1.
  if (slot->state != OVCOIN_OPEN)
    r = ovcoin_wrong_state(op, "slot", slot);
  else if (cmd == 17)
    r = total;
  else if (cmd == 18)
    r = total - (total - 1) % amount - 1;
  else if (cmd == 19)
    r = (ovcoin_notch_count() + 1) * amount < total ? 1 : 0;
  else
    r = (slot->reauth + 1) * amount < total ? 1 : 0;
  ovcoin_unlock();
  return r;
}

int32_t consume_status(uint32_t, va_list *ap) {
  const char *op = "cmd_ov3_ovcoin_query_consume_status";
  const char *articlepath = va_arg(*ap, const char *);
  if (!articlepath) return ovcoin_missing(op, __LINE__, "articlepath != NULL");
  int32_t r = ovcoin_check_running();
  if (r == -15) return -15;
  ovcoin_consume_param p;
  // An article that can't be resolved gives -16 even when the status word is negative too; only
  // -15 comes before it.
  if (ovcoin_get_consume_param(op, articlepath, &p) < 0) return -16;
  if (r < 0) return r;
  ovcoin_lock();
  r = g_ovcoin.vstab[p.slot]->consume_status;
  ovcoin_unlock();
  return r;
}

int32_t query_price(uint32_t, va_list *ap) {
  const char *articlepath = va_arg(*ap, const char *);
  ovcoin_article article;
  int32_t r = ovcoin_query_article(articlepath, &article);
  return r < 0 ? r : article.price;
}

int32_t supply_extra(uint32_t, va_list *ap) {
  ovcoin_vslot *slot;
  int32_t r = query_slot("cmd_ov3_ovcoin_supply_extra", ap, &slot);
  // Taken before the result is tested, and cut to 16 bits: 65536 becomes 0.
  int32_t amount = (uint16_t)va_arg(*ap, int);
  if (r != 0) return r;
  // An unreadable limit is -1, which refuses every amount, even 0.
  if (ovcoin_supply_limit() < amount) return -20;
  ovcoin_lock();
  slot->extra = amount;
  ovcoin_unlock();
  return 0;
}

int32_t service_values(uint32_t cmd, va_list *) {
  return cmd == 14 ? ovcoin_notch_amount() : cmd == 15 ? ovcoin_notch_count() : ovcoin_supply_limit();
}

// Only raises the flag, and returns 0 also when the client is not running. The slots are cleaned
// up by abort_status.
int32_t abort_requests(uint32_t, va_list *) {
  int32_t r = ovcoin_check_running();
  if (r < 0) return 0;
  ovcoin_lock();
  g_ovcoin.abort = 1;
  ovcoin_unlock();
  log_misc(kOvcoinLog, "%s: ABORT start.", "cmd_ov3_ovcoin_abort");
  return 0;
}

// Has a side effect: the first call that finds the flag raised and the request list empty resets
// the slots and lowers the flag. 1 means that requests are still listed, so the caller has to ask
// again.
int32_t abort_status(uint32_t, va_list *) {
  if (!(g_ovcoin.config.enable & 1)) return 0;
  ovcoin_lock();
  int32_t r = 0;
  if (!g_ovcoin.abort) {
    r = 0;
  } else if (g_ovcoin.head) {
    r = 1;
  } else {
    for (uint32_t i = 0; i < g_ovcoin.config.nr_vslot + 2; ++i) {
      ovcoin_vslot *slot = g_ovcoin.vstab[i];
      // The reset zeroes the status fields, so -22 has to be stored after it.
      ovcoin_reset_slot(slot);
      slot->last_status = slot->operation_status = slot->session_status = slot->consume_status = -22;
    }
    // The reset cleared the hold times without lowering the page counts, so the counts are zeroed
    // here.
    g_ovcoin.pages[0].refcount = g_ovcoin.pages[1].refcount = 0;
    g_ovcoin.abort = 0;
    log_misc(kOvcoinLog, "%s: ABORT complete.", "cmd_ov3_ovcoin_query_abort_status");
  }
  ovcoin_unlock();
  return r;
}

int32_t internal_status(uint32_t, va_list *) { return ovcoin_status_word(); }

// The enable bit is tested before locking, because a disabled client has no mutex. An expiry of 0
// counts as none set.
int32_t wait_flag(uint32_t, va_list *) {
  int32_t word = ovcoin_status_word();
  if (word < 0 || !(word & 2) || !(g_ovcoin.config.enable & 1)) return 0;
  ovcoin_lock();
  uint32_t expiry = g_ovcoin.expiretime;
  ovcoin_unlock();
  return expiry && expiry > ovcoin_now() ? 1 : 0;
}

int32_t last_status(uint32_t, va_list *ap) {
  ovcoin_vslot *slot;
  int32_t r = query_slot("cmd_ov3_ovcoin_query_last_status", ap, &slot);
  auto *out = va_arg(*ap, ovcoin_last_status *);
  if (r != 0) return r;
  ovcoin_lock();
  // A non-zero session status hides the consume status in the result; the record, which may be
  // null, receives both.
  r = slot->session_status ? slot->session_status : slot->consume_status;
  if (out) {
    out->session_status = slot->session_status;
    out->consume_status = slot->consume_status;
    out->balance = slot->balance_kept;
    out->autocharge = slot->autocharge_kept == 1 ? 1 : 0;
    out->inshopcharge = slot->inshopcharge_kept == 1 ? 1 : 0;
    out->point = slot->point_kept;
  }
  ovcoin_unlock();
  return r;
}

// The position is the command number, so an entry must not be moved; 28 to 43 all go to
// ovcoin_pricelist_cmd, which tells them apart by cmd.
const command kCommands[47] = {
    query_state,         slot_value,          ovcoin_session_cmd,  ovcoin_session_cmd,  ovcoin_session_cmd,
    slot_value,          consume_status,      slot_value,          slot_value,          slot_value,
    slot_value,          query_price,         supply_extra,        slot_value,          service_values,
    service_values,      service_values,      notch_value,         notch_value,         notch_value,
    notch_value,         ovcoin_session_cmd,  ovcoin_operator_cmd, ovcoin_operator_cmd,       abort_requests,
    abort_status,        internal_status,     wait_flag,           ovcoin_pricelist_cmd, ovcoin_pricelist_cmd,
    ovcoin_pricelist_cmd, ovcoin_pricelist_cmd, ovcoin_pricelist_cmd, ovcoin_pricelist_cmd, ovcoin_pricelist_cmd,
    ovcoin_pricelist_cmd, ovcoin_pricelist_cmd, ovcoin_pricelist_cmd, ovcoin_pricelist_cmd, ovcoin_pricelist_cmd,
    ovcoin_pricelist_cmd, ovcoin_pricelist_cmd, ovcoin_pricelist_cmd, ovcoin_pricelist_cmd, ovcoin_session_cmd,
    ovcoin_session_cmd,  last_status,
};

}  // namespace

// The result is always positive, which notch_value needs as it divides by it.
int32_t ovcoin_notch_amount(void) {
  int32_t v = share_value("share/ovcoin/notchamount");
  return v > 0 ? v : 3000;
}

int32_t ovcoin_notch_count(void) {
  int32_t v = share_value("share/ovcoin/notchcount");
  return v > 0 ? v : 3;
}

int32_t ovcoin_supply_limit(void) {
  int32_t v = share_value("share/ovcoin/supplylimit");
  return v == INT32_MIN ? -1 : v;
}

extern "C" int32_t ov3_ovcoin_cmd(uint32_t cmd, ...) {
  if (cmd >= sizeof kCommands / sizeof kCommands[0]) {
    log_warning(kOvcoinLog, "%s: unknown cmd %d.", "ov3_ovcoin_cmd", (int)cmd);
    return -1;
  }
  va_list ap;
  va_start(ap, cmd);
  int32_t r = kCommands[cmd](cmd, &ap);
  va_end(ap);
  return r;
}
