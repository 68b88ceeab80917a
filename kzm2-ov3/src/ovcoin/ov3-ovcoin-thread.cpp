// The e-money thread: sends the queued requests one at a time, in the
// order the slots first asked, resends a failed transport up to four
// times and drops the rest of a group that failed.
#include <cstring>

#include "kzm-thread.h"
#include "ov3-client.h"
#include "ov3-core.h"
#include "ovcoin-core.h"
#include "servurl.h"

namespace {

constexpr const char *kThreadOp = "ovcoin_thread";
constexpr uint32_t kSendings = 4;

struct request_kind {
  const char *method;
  ovcoin_sender sender;
  ovcoin_receiver receiver;
  bool retry;
};

const request_kind kKinds[OVCOIN_REQ_KINDS] = {
    {"ovcoin.checkin", ovcoin_checkin_sender, ovcoin_checkin_receiver, true},
    {"ovcoin.checkout", ovcoin_checkout_sender, ovcoin_checkout_receiver, false},
    {"ovcoin.consume", ovcoin_consume_sender, ovcoin_consume_receiver, true},
    {"ovcoin.opchpass", ovcoin_opchpass_sender, ovcoin_opchpass_receiver, true},
    {"ovcoin.opcheckin", ovcoin_opcheckin_sender, ovcoin_opcheckin_receiver, true},
    {"ovcoin.opcheckout", ovcoin_opcheckout_sender, ovcoin_opcheckout_receiver, false},
    {"ovcoin.getlog", ovcoin_getlog_sender, ovcoin_getlog_receiver, true},
    {"ovcoin.getlog", ovcoin_getlog_sender, ovcoin_getlog_receiver, true},
    {"ovcoin.getlog", ovcoin_getlog_sender, ovcoin_getlog_receiver, true},
    {"ovcoin.getlog", ovcoin_getlog_sender, ovcoin_getlog_receiver, true},
    {"ovcoin.getlog", ovcoin_getlog_sender, ovcoin_getlog_receiver, true},
    {"ovcoin.getlog", ovcoin_getlog_sender, ovcoin_getlog_receiver, true},
    {"ovcoin.getlog", ovcoin_getlog_sender, ovcoin_getlog_receiver, true},
    {"ovcoin.getpricelist", ovcoin_getpricelist_sender, ovcoin_getpricelist_receiver, true},
};

// The method of the call in flight, for the completion callback's log.
const char *g_method = "";

bool running() { return __atomic_load_n(&g_ovcoin.running, __ATOMIC_ACQUIRE) != 0; }

bool sends_password(int16_t entry) {
  int32_t kind = entry & 255;
  return entry >= 0 && (kind == OVCOIN_REQ_CHECKIN || kind == OVCOIN_REQ_OPCHECKIN || kind == OVCOIN_REQ_OPCHPASS);
}

void leave_queue(ovcoin_vslot *slot) {
  for (ovcoin_vslot **at = &g_ovcoin.head; *at; at = &(*at)->next)
    if (*at == slot) {
      *at = slot->next;
      slot->next = nullptr;
      return;
    }
}

// The front request is over: it and, after a failure, the rest of its
// group leave the queue. Passwords live only while a request sends them.
void finish_request(ovcoin_vslot *slot, int32_t result) {
  int32_t drop = kOvcoinQueue;
  if (g_ovcoin.abort) {
    log_misc(kOvcoinLog, "%s: ABORT vsid %d.", kThreadOp, (int)slot->vsid);
  } else if (result >= 0) {
    drop = 1;
  } else {
    drop = slot->queue[0] >> 8;
    if (drop == 0 || drop >= kOvcoinQueue) drop = kOvcoinQueue;
  }
  int32_t consumes = 0;
  for (int32_t i = 0; i < drop && i < kOvcoinQueue; ++i)
    consumes += slot->queue[i] >= 0 && (slot->queue[i] & 255) == OVCOIN_REQ_CONSUME;
  ovcoin_forget_consumes(slot, consumes);
  for (int32_t i = 0; i < kOvcoinQueue; ++i) slot->queue[i] = i + drop < kOvcoinQueue ? slot->queue[i + drop] : -1;
  slot->stamped = 0;
  bool password_needed = false;
  for (int16_t entry : slot->queue) password_needed |= sends_password(entry);
  if (!password_needed) ovcoin_wipe_passwords(slot);
  if (slot->queue[0] < 0) leave_queue(slot);
}

// A pause between sendings, measured on the library clock.
void pause_seconds(uint32_t seconds) {
  uint64_t end = ov3_now_ms() + seconds * 1000ull;
  for (uint64_t now = ov3_now_ms(); running() && now < end; now = ov3_now_ms())
    kzm_event_wait(g_ovcoin.event, kOvcoinDone, KZM_EVENT_WAIT_ANY, nullptr, end - now < 100 ? end - now : 100);
}

void wait_for_url() {
  while (running() && !ov3_servurl_exists(kOvcoinModule))
    kzm_event_wait(g_ovcoin.event, kOvcoinDone, KZM_EVENT_WAIT_ANY, nullptr, 100);
  __atomic_store_n(&g_ovcoin.ready, 1, __ATOMIC_RELEASE);
}

ovcoin_vslot *first_slot() {
  ovcoin_lock();
  ovcoin_vslot *slot = g_ovcoin.head;
  ovcoin_unlock();
  return slot;
}

// Sends the slot's front request until it is final. False when the thread
// is to end (the mutex is then released).
bool serve(ovcoin_vslot *slot) {
  uint32_t sendings = 0, interval = 1;
  ovcoin_lock();
  if (slot->queue[0] < 0) {  // emptied since it was picked
    leave_queue(slot);
    ovcoin_unlock();
    return true;
  }
  for (;;) {
    int32_t result = 0;
    if (!g_ovcoin.abort) {
      const request_kind &kind = kKinds[slot->queue[0] & 255];
      slot->call = {-15, 0, 0, 0};
      g_method = kind.method;
      __atomic_store_n(&g_ovcoin.in_flight, 1, __ATOMIC_RELEASE);
      result = kind.sender(slot, &g_ovcoin.answer);
      if (result < 0) __atomic_store_n(&g_ovcoin.in_flight, 0, __ATOMIC_RELEASE);
      if (result >= 0) {
        ovcoin_unlock();
        kzm_event_wait(g_ovcoin.event, kOvcoinDone, KZM_EVENT_WAIT_ANY, nullptr, 0);
        if (!running()) return false;
        ovcoin_lock();
        ++sendings;
        bool final = g_ovcoin.abort || !kind.retry || sendings >= kSendings;
        result = kind.receiver(slot, &g_ovcoin.answer, final);
        if (!final && result == 1) {
          ovcoin_unlock();
          log_misc(kOvcoinLog, "%s: wait for retry: retry=%d/%d, interval=%d sec.", kThreadOp, (int)sendings,
                   (int)kSendings, (int)interval);
          pause_seconds(interval);
          if (!running()) return false;
          interval = interval * 2 < 3 ? interval * 2 : 3;
          ovcoin_lock();
          continue;
        }
      }
    }
    finish_request(slot, result);
    ovcoin_unlock();
    return true;
  }
}

}  // namespace

void ovcoin_cb(void *, uint64_t status, void *answer_arg, wtrp_call *);

int32_t ovcoin_apply(ovcoin_vslot *slot, const char *method, void *args) {
  ov3_target target{};
  uint32_t scheme = URL_SCHEME_OTHER;
  if (servurl_lookup(kOvcoinModule, &target) == 1) {
    url_get(target.url, URL_GET_SCHEME, &scheme);
    servurl_target_release(&target);
  }
  if (scheme != URL_SCHEME_HTTPS && !g_ovcoin.config.allow_plain) {
    log_warning(kOvcoinLog, "%s: vsid %d: %s refused: e-money calls need https.", "ovcoin_apply", (int)slot->vsid, method);
    return -16;
  }
  return wtrp_apply(g_ovcoin.client->wtrp, method, nullptr, &g_ovcoin.answer, ovcoin_cb, slot, args);
}

// Runs on the RPC context's thread: only the call status words change.
// Shutdown may free everything once the call is no longer in flight and
// no callback is still inside its signal of the event.
void ovcoin_cb(void *, uint64_t status, void *answer_arg, wtrp_call *) {
  __atomic_add_fetch(&g_ovcoin.answering, 1, __ATOMIC_ACQ_REL);
  auto *slot = static_cast<ovcoin_vslot *>(answer_arg);
  int32_t event = g_ovcoin.event;
  slot->call.status = (int16_t)(status & 0xffff);
  slot->call.subcode = (int16_t)((status >> 16) & 0xffff);
  slot->call.status_code = (int16_t)((status >> 32) & 0xffff);
  slot->call.fault_code = (int16_t)((status >> 48) & 0xffff);
  if (slot->call.status != 0) {
    log_warning(kOvcoinLog, "%s: vslot %d: %s: status: %d,%d,%d,%d.", "cb", (int)slot->vsid, g_method,
                (int)slot->call.status, (int)slot->call.status_code, (int)slot->call.fault_code, (int)slot->call.subcode);
  }
  uint32_t bit = slot->call.status != 0 ? 2 : 1;
  __atomic_store_n(&g_ovcoin.in_flight, 0, __ATOMIC_RELEASE);
  kzm_event_signal(event, bit);
  __atomic_sub_fetch(&g_ovcoin.answering, 1, __ATOMIC_RELEASE);
}

void ovcoin_wait_call_end(void) {
  while (__atomic_load_n(&g_ovcoin.in_flight, __ATOMIC_ACQUIRE) ||
         __atomic_load_n(&g_ovcoin.answering, __ATOMIC_ACQUIRE))
    kzm_event_wait(g_ovcoin.event, kOvcoinDone, KZM_EVENT_WAIT_ANY, nullptr, 100);
}

int32_t ovcoin_call_result(const ovcoin_vslot *slot, bool final, ovcoin_code_map map) {
  if (slot->call.status == 0) return 0;
  if (slot->call.status == -18) return map(slot->call.status_code);
  return final ? -16 : 1;
}

intptr_t ovcoin_thread(void *) {
  wait_for_url();
  while (running()) {
    ovcoin_vslot *slot = first_slot();
    if (!slot) {
      ovcoin_housekeeper();
      kzm_event_wait(g_ovcoin.event, kOvcoinQueued, KZM_EVENT_WAIT_ANY, nullptr, 1000);
      continue;
    }
    if (!serve(slot)) break;
  }
  __atomic_store_n(&g_ovcoin.ready, 0, __ATOMIC_RELEASE);
  return 0;
}
