// Card sessions on player slots: check-in, consume, check-out, the one-shot
// z-consume and re-authentication. The operations queue; the e-money
// thread sends and applies the answers.
#include <cstdio>
#include <cstring>

#include "ov3-client.h"
#include "ov3-core.h"
#include "ovcoin-core.h"
#include "serv.h"
#include "services.h"

namespace {

// Both ends count as valid: 1 and the configured limit pass, 0 does not.
bool price_ok(int32_t price) { return price >= 1 && price <= g_ovcoin.config.consume_limit; }

int32_t illegal_price(const char *op, int32_t price) {
  return ovcoin_refuse(OVCOIN_WARN, "%s: %d: illegal price.", op, (int)price);
}

// The kept values are copies that close_session leaves alone, so the last balance and point remain
// readable after the check-out. They are dropped when the next card is taken. -1 stands for no
// value, since 0 is a real balance.
void reset_kept(ovcoin_vslot *slot) {
  slot->autocharge_kept = slot->inshopcharge_kept = 0;
  slot->balance_kept = slot->point_kept = -1;
}

// Empties the consume being sent, not the pending ones in the consumes array.
void clear_consume(ovcoin_vslot *slot) {
  slot->price = slot->service = 0;
  slot->detail[0] = slot->event[0] = slot->itemtype[0] = 0;
}

// Shared end of a card session, reached from a failed check-out sending as well as from its
// answer. It resets the live values and wipes the session id, but leaves the kept copies and the
// statuses for later reading.
void close_session(ovcoin_vslot *slot, const char *op) {
  slot->state = OVCOIN_CLOSE;
  slot->sequence = 0;
  slot->acstatus = slot->autocharge = slot->inshopcharge = 0;
  slot->balance = slot->point = -1;
  slot->acid[0] = slot->acname[0] = 0;
  explicit_bzero(slot->sessid, sizeof slot->sessid);
  slot->has_digest = 0;
  ovcoin_clear_card(slot);  // a group's check-out ends the card's stay as well
  log_misc(kOvcoinLog, "%s: vsid %d: change session state to CLOSE", op, (int)slot->vsid);
}

// Called after the consume was queued, so there is room for it.
void fill_consume(ovcoin_vslot *slot, const ovcoin_consume_param &p, int32_t price, const char *detail) {
  // The price is passed separately because commands 4 and 45 can replace the option's own. Entries
  // are added at the end and take_consume reads the first, so they must stay in the order of the
  // queued consume requests.
  ovcoin_pending_consume &c = slot->consumes[slot->nr_consumes++];
  c.price = price;
  ov3serv_cut(c.detail, sizeof c.detail, detail);
  ov3serv_cut(c.event, sizeof c.event, p.event);
  ov3serv_cut(c.itemtype, sizeof c.itemtype, p.itemtype);
}

// The front consume's values, taken at its first sending.
void take_consume(ovcoin_vslot *slot) {
  // The copies use the sizes of the slot's fields, so the matching fields of a pending consume
  // must be at least as long.
  const ovcoin_pending_consume &c = slot->consumes[0];
  slot->price = c.price;
  std::memcpy(slot->detail, c.detail, sizeof slot->detail);
  std::memcpy(slot->event, c.event, sizeof slot->event);
  std::memcpy(slot->itemtype, c.itemtype, sizeof slot->itemtype);
}

// The caller holds the lock and has already checked the price and the open state. A refused
// request becomes -16 and leaves the statuses as they were.
int32_t queue_consume(ovcoin_vslot *slot, const ovcoin_consume_param &p, int32_t price, const char *detail) {
  if (ovcoin_order_request(slot, OVCOIN_REQ_CONSUME, -1) < 0) return -16;
  fill_consume(slot, p, price, detail);
  slot->consume_status = slot->last_status = 1;
  return 0;
}

// Several service codes share one result: 10, 11, 15, 16 and 23 all become -1, and a code not
// listed becomes -16.
int32_t checkin_code(int32_t code) {
  switch (code) {
    case 10: case 11: case 15: case 16: case 23: return -1;
    case 17: return -5;
    case 21: return -7;
    case 27: return -27;
    case 116: return -6;
    case 128: return -17;
    default: return -16;
  }
}

int32_t consume_code(int32_t code) {
  switch (code) {
    case 18: return -4;
    case 20: return -1;
    // This result has an effect beyond the status: ovcoin_consume_receiver clears the slot's extra
    // amount when it sees it.
    case 26: return -26;
    case 128: return -17;
    default: return -16;
  }
}

void accept_checkin(ovcoin_vslot *slot, const ovcoin_checkin &a) {
  const char *op = "checkin_receiver";
  // The service's number starts the count that each answered consume then raises by one.
  slot->sequence = (uint16_t)a.sequence;
  slot->acstatus = a.acstatus;
  slot->inshopcharge = slot->inshopcharge_kept = a.inshopcharge;
  slot->balance = slot->balance_kept = a.balance;
  ov3serv_cut(slot->acid, sizeof slot->acid, a.acid);
  ov3serv_cut(slot->acname, sizeof slot->acname, a.acname);
  ov3serv_cut(slot->sessid, sizeof slot->sessid, a.sessid);
  slot->point = slot->point_kept = a.point;
  // The check-in answer supplies no autocharge here, so it starts at 0 and is first filled by a
  // consume answer.
  slot->autocharge = slot->autocharge_kept = 0;
  slot->state = OVCOIN_OPEN;
  char hidden[6];
  log_misc(kOvcoinLog, "%s: vsid %d: change session state to OPEN", op, (int)slot->vsid);
  log_misc(kOvcoinLog, "%s: sequence = %d", op, (int)slot->sequence);
  log_misc(kOvcoinLog, "%s: acstatus = %d", op, (int)slot->acstatus);
  log_misc(kOvcoinLog, "%s: balance  = %d", op, (int)slot->balance);
  log_misc(kOvcoinLog, "%s: acid     = %s", op, slot->acid);
  log_misc(kOvcoinLog, "%s: acname   = %s", op, slot->acname);
  log_misc(kOvcoinLog, "%s: sessid   = %s", op, ovcoin_hidden_id(slot->sessid, hidden));
  log_misc(kOvcoinLog, "%s: inshopcharge = %d", op, (int)slot->inshopcharge);
  log_misc(kOvcoinLog, "%s: point = %d", op, (int)slot->point);
}

void accept_consume(ovcoin_vslot *slot, const ovcoin_consume &a, int32_t *result) {
  const char *op = "consume_receiver";
  slot->acstatus = a.acstatus;
  slot->autocharge = slot->autocharge_kept = a.autocharge;
  // The call itself has succeeded at this point, but the account status decides whether the
  // payment did. Statuses 1 and 2 become -8 and -7, other non-zero ones -16, and the total stays
  // as it was.
  if (a.acstatus == 0) {
    // The total grows by the full price even when part of it was covered by the extra amount. With
    // a price of 100 and an extra of 30 the total gains 100 and the extra drops to 0.
    slot->total += slot->price;
    slot->extra -= slot->service;
    if (ov3_option(OV3_OPT_PCBEVENT)) ov3_pcbevent_put(g_ovcoin.client, slot->event, 1);
    *result = 0;
  } else {
    *result = a.acstatus == 1 ? -8 : a.acstatus == 2 ? -7 : -16;
  }
  log_misc(kOvcoinLog, "%s: vsid %d: seq %d: CONSUMED", op, (int)slot->vsid, (int)slot->sequence);
  slot->count++;
  // The number moves on after a refused payment too, because the service has answered this one. A
  // consume that fails as a call does not get here and leaves the number unchanged.
  slot->sequence++;
  // A negative balance means that the answer has none, so the last known one stays.
  if (a.balance >= 0) slot->balance = slot->balance_kept = a.balance;
  log_misc(kOvcoinLog, "%s: acstatus   = %d", op, (int)slot->acstatus);
  log_misc(kOvcoinLog, "%s: autocharge = %d", op, (int)slot->autocharge);
  log_misc(kOvcoinLog, "%s: balance    = %d", op, (int)slot->balance);
}

// The card data of a session about to be opened on the slot.
void take_card(ovcoin_vslot *slot, const char *ectype, const char *cardtype, const char *cardid, const char *passwd) {
  ov3serv_cut(slot->ectype, sizeof slot->ectype, ectype);
  ov3serv_cut(slot->cardtype, sizeof slot->cardtype, cardtype);
  ov3serv_cut(slot->cardid, sizeof slot->cardid, cardid);
  // The password goes through ovcoin_keep_password and not a plain copy. Command 21 later checks
  // against it with ovcoin_password_matches.
  ovcoin_keep_password(slot, passwd);
  // Total and reauth restart together, since command 21 derives the one from the other.
  slot->total = slot->count = slot->reauth = 0;
  ovcoin_drop_hold(slot);
  reset_kept(slot);
}

// The usable check and the option at articlepath: *usable gets the
// check's result, *slot the paying slot; -15 or -16 when neither is there.
int32_t usable_option(const char *op, const char *articlepath, ovcoin_consume_param *p, ovcoin_vslot **slot,
                      int32_t *usable) {
  *usable = ovcoin_check_usable();
  // This case returns before any slot is looked up. Other negative check results still lead to the
  // option lookup, so that the caller has a slot to record them on.
  if (*usable == -15) return -15;
  if (ovcoin_get_consume_param(op, articlepath, p) < 0) return -16;
  *slot = g_ovcoin.vstab[p->slot];
  return 0;
}

// Serves commands 2 and 3, which differ in the kind they demand. Return 0 means that the consume
// is queued, and its result comes later in consume_status.
int32_t consume_body(const char *op, const char *articlepath, uint8_t kind) {
  if (!articlepath) return ovcoin_missing(op, __LINE__, "articlepath != NULL");
  ovcoin_consume_param p;
  ovcoin_vslot *slot;
  int32_t r, found = usable_option(op, articlepath, &p, &slot, &r);
  if (found < 0) return found;
  ovcoin_lock();
  if (r < 0) {
    slot->consume_status = slot->last_status = r;
  } else if (p.kind != kind) {
    r = -16;
  } else if (kind == 1) {
    ovcoin_article article;
    // An iconsume is priced by the article held on this slot, so it is read under the lock. If
    // none is held, the result skips the rest and is returned.
    if ((r = ovcoin_held_article(slot, p.ref, &article)) == 0) {
      p.price = article.price;
      p.seq = article.seq;
      ov3serv_cut(p.itemtype, sizeof p.itemtype, article.type);
    }
  }
  if (r >= 0) {
    // The article's sequence number is appended when there is one, so path "a/b" with number 12
    // becomes "a/b#12". The text is cut at 64 characters, which can cost the suffix of a long
    // path.
    char detail[65];
    if (p.seq)
      std::snprintf(detail, sizeof detail, "%s#%d", articlepath, (int)p.seq);
    else
      std::snprintf(detail, sizeof detail, "%s", articlepath);
    if (!price_ok(p.price))
      r = illegal_price(op, p.price);
    else if (slot->state != OVCOIN_OPEN)
      r = ovcoin_wrong_state(op, articlepath, slot);
    else
      r = queue_consume(slot, p, p.price, detail);
  }
  ovcoin_unlock();
  if (r == 0) ovcoin_signal();
  return r;
}

}  // namespace

// Queues the check-in and returns. The outcome appears in session_status, which is 1 until the
// sender fails or the answer is applied.
extern "C" int32_t ov3_ovcoin_checkin(const char *slotpath, const char *ectype, const char *cardtype,
                                      const char *cardid, const char *passwd) {
  const char *op = "ov3_ovcoin_checkin";
  if (!slotpath) return ovcoin_missing(op, __LINE__, "slotpath != NULL");
  if (ovcoin_missing_card(op, ectype, cardtype, cardid, passwd) < 0) return -23;
  int32_t r = ovcoin_check_usable();
  if (r == -15) return -15;
  // The slot lookup also receives the result, which is what is returned when no slot is found.
  // With a slot, a negative value is recorded on it below.
  ovcoin_vslot *slot = ovcoin_get_vslot(op, slotpath, &r);
  if (!slot) return r;
  ovcoin_lock();
  if (r < 0) {
    slot->session_status = slot->last_status = r;
  } else if (!ovcoin_may_begin(slot)) {
    r = ovcoin_wrong_state(op, slotpath, slot);
  } else if ((r = ovcoin_order_request(slot, OVCOIN_REQ_CHECKIN, -1)) == 0) {
    // Card data goes in after the request was accepted, so a refused check-in does not overwrite
    // the card already on the slot.
    take_card(slot, ectype, cardtype, cardid, passwd);
    slot->session_status = slot->last_status = 1;
  }
  ovcoin_unlock();
  if (r != 0) return r;
  ovcoin_signal();
  ovcoin_dump_if_pricelists(slot->vsid);
  return 0;
}

extern "C" int32_t ov3_ovcoin_checkout(const char *slotpath) {
  const char *op = "ov3_ovcoin_checkout";
  ovcoin_vslot *slot;
  int32_t r = ovcoin_running_slot(op, slotpath, &slot);
  if (r != 0) return r;
  ovcoin_lock();
  // A negative first queue entry means an empty queue. A check-out is therefore refused while a
  // consume is still waiting or under way.
  if (slot->state != OVCOIN_OPEN || slot->queue[0] >= 0) {
    r = ovcoin_wrong_state(op, slotpath, slot);
  } else if ((r = ovcoin_order_request(slot, OVCOIN_REQ_CHECKOUT, -1)) == 0) {
    // The visit's totals, held article and card are dropped at once, not when the answer comes.
    // The session id stays, because the check-out sender needs it.
    slot->total = slot->count = slot->reauth = 0;
    ovcoin_drop_hold(slot);
    ovcoin_clear_card(slot);
    clear_consume(slot);
    // Set here and not first in the sender, so that a consume called right after this one finds
    // the slot no longer open.
    slot->state = OVCOIN_CLOSING;
  }
  ovcoin_unlock();
  if (r != 0) return r;
  ovcoin_signal();
  ovcoin_dump_if_pricelists(slot->vsid);
  return 0;
}

// Commands 2 to 4, 21, 44 and 45.
int32_t ovcoin_session_cmd(uint32_t cmd, va_list *ap) {
  if (cmd == 2) return consume_body("ov3_ovcoin_consume_body", va_arg(*ap, const char *), 0);
  if (cmd == 3) return consume_body("ov3_ovcoin_consume_body", va_arg(*ap, const char *), 1);
  if (cmd == 4) {
    const char *op = "cmd_ov3_ovcoin_consume_with_price";
    const char *articlepath = va_arg(*ap, const char *);
    // A 16-bit argument is promoted to int in a variable argument list, so it must be read as int
    // and then narrowed.
    int32_t price = (uint16_t)va_arg(*ap, int);
    if (!articlepath) return ovcoin_missing(op, __LINE__, "articlepath != NULL");
    if (!price_ok(price)) return illegal_price(op, price);
    ovcoin_consume_param p;
    ovcoin_vslot *slot;
    int32_t r, found = usable_option(op, articlepath, &p, &slot, &r);
    if (found < 0) return found;
    ovcoin_lock();
    if (r < 0)
      slot->consume_status = slot->last_status = r;
    else if (p.kind != 0)
      r = ovcoin_refuse(OVCOIN_WARN, "%s: %s: %d: different type (%d != %d).", op, articlepath, (int)p.slot,
                        (int)p.kind, 0);
    else if (slot->state != OVCOIN_OPEN)
      r = ovcoin_wrong_state(op, articlepath, slot);
    else
      r = queue_consume(slot, p, price, articlepath);
    ovcoin_unlock();
    if (r == 0) ovcoin_signal();
    return r;
  }
  if (cmd == 21) {
    const char *op = "cmd_ov3_ovcoin_reauth";
    const char *slotpath = va_arg(*ap, const char *);
    const char *passwd = va_arg(*ap, const char *);
    if (!passwd) return ovcoin_missing(op, __LINE__, "passwd != NULL");
    ovcoin_vslot *slot;
    int32_t r = ovcoin_running_slot(op, slotpath, &slot);
    if (r != 0) return r;
    ovcoin_lock();
    // The result counts the full notches below the total. With a notch of 500, a total of 1000
    // gives 999 / 500 = 1 and 1001 gives 2, so reaching a notch exactly does not count as passing
    // it. A total of 0 gives 0, because the division rounds towards zero. The check is done on the
    // spot, with nothing queued and no signal.
    if (slot->state != OVCOIN_OPEN)
      r = ovcoin_wrong_state(op, slotpath, slot);
    else if (ovcoin_password_matches(slot, passwd))
      slot->reauth = (slot->total - 1) / ovcoin_notch_amount(), r = 0;
    else
      r = -6;
    ovcoin_unlock();
    return r;
  }
  // 44 and 45: check-in, consume and check-out as one group.
  const char *op = "cmd_ov3_ovcoin_zconsume_body";
  const char *articlepath = va_arg(*ap, const char *);
  const char *ectype = va_arg(*ap, const char *);
  const char *cardtype = va_arg(*ap, const char *);
  const char *cardid = va_arg(*ap, const char *);
  const char *passwd = va_arg(*ap, const char *);
  // The price is the last argument and is read for command 45 alone, since 44 does not pass one.
  // -1 marks it as not given. A given 0 still replaces the option's price and is then refused by
  // price_ok.
  int32_t given = cmd == 45 ? (uint16_t)va_arg(*ap, int) : -1;
  if (!articlepath) return ovcoin_missing(op, __LINE__, "articlepath != NULL");
  if (ovcoin_missing_card(op, ectype, cardtype, cardid, passwd) < 0) return -23;
  ovcoin_consume_param p;
  ovcoin_vslot *slot;
  int32_t r, found = usable_option(op, articlepath, &p, &slot, &r);
  if (found < 0) return found;
  int32_t price = given >= 0 ? given : p.price;
  ovcoin_lock();
  if (r < 0) {
    // One call covers a session and a payment, so both statuses take the failure, as both take the
    // pending value below.
    slot->consume_status = slot->session_status = slot->last_status = r;
  } else if (p.kind != 0) {
    r = -16;
  } else if (!ovcoin_may_begin(slot)) {
    r = ovcoin_wrong_state(op, articlepath, slot);
  } else if (!price_ok(price)) {
    r = illegal_price(op, price);
  } else if ((r = ovcoin_order_request(slot, OVCOIN_REQ_CHECKIN, 0x200 | OVCOIN_REQ_CONSUME, OVCOIN_REQ_CHECKOUT, -1)) == 0) {
    take_card(slot, ectype, cardtype, cardid, passwd);
    fill_consume(slot, p, price, articlepath);
    slot->consume_status = slot->session_status = slot->last_status = 1;
  }
  ovcoin_unlock();
  if (r != 0) return r;
  ovcoin_signal();
  ovcoin_dump_if_pricelists(slot->vsid);
  return 0;
}

int32_t ovcoin_checkin_sender(ovcoin_vslot *slot, ovcoin_answer *) {
  slot->state = OVCOIN_OPENING;
  ovcoin_checkin_args args = {slot->cardtype, slot->cardid, slot->passwd, slot->ectype};
  int32_t r = ovcoin_apply(slot, "ovcoin.checkin", &args);
  char hidden[6];
  log_misc(kOvcoinLog, "%s: wtrp_apply(%s, %s, %s, %s, %s) returns %d", "checkin_sender", "ovcoin.checkin", slot->cardtype,
           ovcoin_hidden_id(slot->cardid, hidden), ovcoin_hidden_password(slot->passwd), slot->ectype, (int)r);
  // With no request under way no receiver will clean up, so the statuses, the state and the card
  // data are settled here.
  if (r < 0) {
    slot->session_status = slot->last_status = slot->operation_status = -16;
    slot->state = OVCOIN_CLOSE;
    ovcoin_clear_card(slot);
  }
  return r;
}

int32_t ovcoin_checkin_receiver(ovcoin_vslot *slot, ovcoin_answer *answer, bool final) {
  int32_t r = ovcoin_call_result(slot, final, checkin_code);
  if (r == 1) return 1;
  // The answer is applied before the status leaves 1, so a reader who sees 0 under the lock finds
  // balance and session id in place.
  if (r == 0) accept_checkin(slot, answer->checkin);
  slot->session_status = slot->last_status = r;
  if (r < 0) {
    slot->state = OVCOIN_CLOSE;
    slot->operation_status = r;
    // A failed check-in drops the password digest flag and the card, so nothing of the refused
    // card is matched later.
    slot->has_digest = 0;
    ovcoin_clear_card(slot);
  }
  return r;
}

int32_t ovcoin_checkout_sender(ovcoin_vslot *slot, ovcoin_answer *) {
  slot->state = OVCOIN_CLOSING;
  // For a one-shot group this publishes the consume's result before the check-out runs. If the
  // consume ended with -8, operation_status is -8 whatever the check-out brings.
  slot->operation_status = slot->last_status;
  int32_t r = ovcoin_apply(slot, "ovcoin.checkout", slot->sessid);
  char hidden[6];
  log_misc(kOvcoinLog, "%s: wtrp_apply(%s, %s) returns %d", "checkout_sender", "ovcoin.checkout",
           ovcoin_hidden_id(slot->sessid, hidden), (int)r);
  // The session ends on this side even if the service could not be told.
  if (r < 0) close_session(slot, "checkout_sender");
  return r;
}

int32_t ovcoin_checkout_receiver(ovcoin_vslot *slot, ovcoin_answer *, bool) {
  close_session(slot, "checkout_receiver");
  return 0;
}

int32_t ovcoin_consume_sender(ovcoin_vslot *slot, ovcoin_answer *) {
  // While the stamp is set, a repeated sending reuses the values and the time of the first one, so
  // the same payment is not presented as a new one.
  if (!slot->stamped) {
    take_consume(slot);
    ovcoin_stamp_now(&slot->stamp);
    slot->stamped = 1;
  }
  int32_t payment = slot->price;
  slot->service = 0;
  // The extra amount pays first. With an extra of 30 and a price of 100, the service part is 30
  // and the payment 70. With an extra of 300 they are 100 and 0. The extra itself is reduced in
  // accept_consume, so a failed call does not use it up.
  if (slot->extra > 0) {
    slot->service = slot->extra < slot->price ? slot->extra : slot->price;
    payment = slot->price - slot->service;
  }
  ovcoin_consume_args args = {slot->sessid, (int16_t)slot->sequence, payment, slot->service,
                              slot->itemtype, slot->detail, &slot->stamp};
  int32_t r = ovcoin_apply(slot, "ovcoin.consume", &args);
  char hidden[6];
  log_misc(kOvcoinLog, "%s: wtrp_apply(%s, %s, %d, %d, %d, %s, %s) returns %d", "consume_sender", "ovcoin.consume",
           ovcoin_hidden_id(slot->sessid, hidden), (int)slot->sequence, (int)payment, (int)slot->service,
           slot->itemtype, slot->detail, (int)r);
  if (r < 0) {
    slot->consume_status = slot->last_status = -16;
    clear_consume(slot);
  }
  return r;
}

int32_t ovcoin_consume_receiver(ovcoin_vslot *slot, ovcoin_answer *answer, bool final) {
  int32_t r = ovcoin_call_result(slot, final, consume_code);
  if (r == 1) return 1;
  if (r == 0) accept_consume(slot, answer->consume, &r);
  // After this result the extra amount is gone, and later consumes are charged at their full
  // price.
  if (r == -26) slot->extra = 0;
  slot->consume_status = slot->last_status = r;
  // Must come after accept_consume, which still reads the price, the service part and the event of
  // this consume.
  clear_consume(slot);
  return r;
}
