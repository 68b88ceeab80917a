// Cabinet events: coin, credit and e-money events of a client are queued
// and reported in batches; a batch waits a little for more events, goes at
// once when enough have gathered and is retried with a doubling back-off.
#include <algorithm>
#include <cstring>
#include <new>

#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-core.h"
#include "pcbevent.h"
#include "stm-service.h"

namespace {

constexpr char kLog[] = "ov3-pcbevent";
constexpr char kBootName[] = "boot";
constexpr uint32_t kBitQueued = 0x4;
constexpr uint32_t kBitSend = 0x8;
constexpr uint32_t kBitAnswer = 0x10;
constexpr uint32_t kBitStuck = 0x20;
constexpr uint32_t kBitsWhileSending = 0x2 | kBitSend;  // reset and send
constexpr uint32_t kOwnBits = 0x3b;  // all but "events queued" until the first answer
constexpr uint32_t kRunning = 2;     // state 2, no flag
constexpr int32_t kFirstNames = 32;
constexpr uint32_t kMaxBackoffShift = 10;

ov3_evt_record *record_of(ov3_stm *stm) { return reinterpret_cast<ov3_evt_record *>(stm); }

uint64_t now_ms() { return ov3_now_ms(); }
uint32_t now_seconds() { return (uint32_t)(ov3_now_ms() / 1000); }

// ---- "pcbevent.put" ----

uint8_t put_initializer(void *user, void *init_arg) {
  *static_cast<ov3_evt_call *>(user) = *static_cast<const ov3_evt_call *>(init_arg);
  return 1;
}

bool write_item(property_node node, const ov3_evt_entry &entry) {
  property_node item = property_node_create(nullptr, node, PROP_TYPE_VOID, "item");
  if (!item) return false;
  if (property_node_create(nullptr, item, PROP_TYPE_STR, "name", entry.name) &&
      property_node_create(nullptr, item, PROP_TYPE_S32, "value", entry.value) &&
      property_node_create(nullptr, item, PROP_TYPE_TIME, "time", (int)entry.time))
    return true;
  property_node_remove(item);
  return false;
}

uint8_t put_sender(void *user, property_node node) {
  auto *call = static_cast<ov3_evt_call *>(user);
  call->sent = 0;
  uint32_t now = (uint32_t)(kzm_time_clock_get(1) / 1000);
  if (!property_node_create(nullptr, node, PROP_TYPE_TIME, "time", (int)now) ||
      !property_node_create(nullptr, node, PROP_TYPE_U32, "seq", (int)call->seq))
    return 0;
  for (int32_t i = 0; i < call->count; ++i)
    if (!write_item(node, call->queue[(call->start + i) % call->capacity])) break;
    else ++call->sent;
  property_clear_error(property_node_get_desc(node));
  return call->sent > 0;
}

uint8_t put_receiver(void *, property_node) { return 1; }

const wtrp_methods kMethods[] = {
    {"put", put_initializer, put_sender, put_receiver, WTRP_METHOD_POST, 1, 0, 1, 0, 1, nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};

void answered(void *user, uint64_t status, void *answer_arg, wtrp_call *) {
  stm_service_answered(&static_cast<ov3_evt_call *>(user)->st, status,
                       static_cast<ov3_client *>(answer_arg), kBitAnswer);
}

// ---- Machine work, on the client's thread ----

int32_t send_locked(ov3_evt_record *r) {
  ov3_client *client = r->stm.owner;
  stm_timer_cancel(client, &r->send_timer);
  r->evtq_slen = r->evtq_len;
  ov3_evt_call args{};
  args.queue = r->queue;
  args.start = r->evtq_tail;
  args.count = r->evtq_slen;
  args.capacity = r->evtq_size;
  args.seq = r->evtq_seq;
  if (wtrp_apply(client->wtrp, "pcbevent.put", nullptr, &r->call, answered, client, &args) < 0)
    return -1;
  if (r->retry == 0)
    stm_timer_arm(client, &r->stuck_timer, now_ms() + (uint64_t)client->identity.stuck_timeout * 1000,
                  kBitStuck);
  stm_mask_disable(client, kBitsWhileSending);
  r->sending = 1;
  return 0;
}

int32_t send(ov3_stm *stm) {
  ov3_evt_record *r = record_of(stm);
  kzm_mutex_lock(r->mutex);
  int32_t result = send_locked(r);
  kzm_mutex_unlock(r->mutex);
  return result;
}

// Every start reports "boot" afresh; the sequence starts from the
// tracker's service time once.
int32_t boot_and_send(ov3_stm *stm) {
  ov3_evt_record *r = record_of(stm);
  kzm_mutex_lock(r->mutex);
  r->queue[0] = {kBootName, 1, now_seconds()};
  r->evtq_head = 1 % r->evtq_size;
  r->evtq_tail = 0;
  r->evtq_len = 1;
  r->evtq_slen = 0;
  uint32_t svr_time = 0;
  if (!r->evtq_seqset && ov3_pcbtracker_svr_time(stm->owner, &svr_time) == 0) {
    r->evtq_seq = svr_time * 128;
    r->evtq_seqset = 1;
  }
  int32_t result = send_locked(r);
  kzm_mutex_unlock(r->mutex);
  return result;
}

int32_t examine(ov3_evt_record *r, bool first) {
  ov3_client *client = r->stm.owner;
  const wtrp_status st = r->call.st;
  int32_t result = 0;
  kzm_mutex_lock(r->mutex);
  if (st.status == 0) {
    stm_timer_cancel(client, &r->stuck_timer);
    int32_t sent = r->call.sent;
    r->evtq_tail = (r->evtq_tail + sent) % r->evtq_size;
    r->evtq_len -= sent;
    r->evtq_slen -= sent;
    r->evtq_seq += (uint32_t)sent;
    if (r->evtq_len > 0) {
      stm_raise(client, kBitSend);
    } else {
      r->evtq_alert = 0;
      r->evtq_stuck = 0;
      r->sending = 0;
    }
    if (first) stm_mask_enable(client, kBitQueued);
    r->retry = 0;
  } else if (first) {
    stm_set_ustatus(&r->stm, stm_service_failure(st));
    r->sending = 0;
    result = -1;
  } else {
    uint32_t shift = std::min((uint32_t)r->retry, kMaxBackoffShift);
    uint32_t wait = client->identity.retry_basetime << shift;
    wait = std::min(wait, client->identity.retry_maxtime);
    stm_timer_arm(client, &r->send_timer, now_ms() + (uint64_t)wait * 1000, kBitSend);
    r->retry += 1;
  }
  stm_mask_enable(client, kBitsWhileSending);
  kzm_mutex_unlock(r->mutex);
  return result;
}

int32_t examine_first(ov3_stm *stm) { return examine(record_of(stm), true); }
int32_t examine_refresh(ov3_stm *stm) { return examine(record_of(stm), false); }

// A new event pushes the batch out by report_delay, never past
// report_maxdelay after the batch's first event.
int32_t schedule(ov3_stm *stm) {
  ov3_evt_record *r = record_of(stm);
  ov3_client *client = stm->owner;
  kzm_mutex_lock(r->mutex);
  if (!r->sending) {
    uint64_t now = now_ms();
    if (stm_timer_armed(&r->send_timer))
      stm_timer_cancel(client, &r->send_timer);
    else
      r->report_time = now + (uint64_t)client->identity.report_maxdelay * 1000;
    uint64_t due = now;
    if ((uint32_t)r->evtq_len < client->identity.send_level)
      due = std::min(now + (uint64_t)client->identity.report_delay * 1000, r->report_time);
    stm_timer_arm(client, &r->send_timer, due, kBitSend);
  }
  kzm_mutex_unlock(r->mutex);
  return 0;
}

int32_t reset(ov3_stm *stm) {
  stm_timer_cancel(stm->owner, &record_of(stm)->send_timer);
  return 0;
}

int32_t stuck(ov3_stm *stm) {
  ov3_evt_record *r = record_of(stm);
  kzm_mutex_lock(r->mutex);
  r->evtq_stuck = 1;
  kzm_mutex_unlock(r->mutex);
  return 0;
}

// Event indexes: start, reset, events queued, send, answer, stuck timer.
const char *const kTable[] = {
    "ab", "", "", "", "", "",       // idle
    "", "", "", "", "cd", "",       // first request in flight
    "", "e", "f", "gh", "i", "j",  // running
};

const stm_rule kRules[] = {
    {'a', 1, -1, 0, 0, STM_IF_AT_LEAST_0, kStmActionNone, boot_and_send},
    {'b', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, nullptr},
    {'c', 2, -1, 0, kStmFlagError, STM_IF_AT_LEAST_0, kStmActionRunning, examine_first},
    {'d', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, nullptr},
    {'e', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, reset},
    {'f', -1, -1, 0, 0, STM_ALWAYS, kStmActionNone, schedule},
    {'g', -1, -1, 0, 0, STM_IF_AT_LEAST_0, kStmActionNone, send},
    {'h', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, nullptr},
    {'i', -1, -1, 0, kStmFlagError, STM_ALWAYS, kStmActionRunning, examine_refresh},
    {'j', -1, -1, 0, 0, STM_ALWAYS, kStmActionNone, stuck},
};

// Keeps the state word where the put can read it, then tells the core.
void action(ov3_stm *stm, int32_t act) {
  ov3_evt_record *r = record_of(stm);
  r->state.store(stm->state, std::memory_order_release);
  if (r->core) r->core(stm, act);
}

void release(ov3_evt_record *r) {
  if (r->names)
    for (int32_t i = 0; i < r->evt_len; ++i) ov3_free(r->names[i]);
  ov3_free(r->names);
  ov3_free(r->queue);
  if (r->mutex > 0) kzm_mutex_destroy(r->mutex);
  r->~ov3_evt_record();
  ov3_free(r);
}

// Present, or appended (the table doubling when full); under the mutex.
int32_t add_name(ov3_evt_record *r, const char *name) {
  constexpr char kName[] = "ov3_evt_add_event";
  for (int32_t i = 0; i < r->evt_len; ++i)
    if (!std::strcmp(r->names[i], name)) return 0;
  if (r->evt_len == r->evt_size) {
    uint32_t bytes = (uint32_t)(r->evt_size * 2) * (uint32_t)sizeof(char *);
    auto **grown = static_cast<char **>(ov3_malloc(bytes));
    if (!grown) {
      log_warning(kLog, "%s: failed to realloc %d bytes for event table.", kName, (int)bytes);
      return -1;
    }
    std::memcpy(grown, r->names, (size_t)r->evt_len * sizeof(char *));
    ov3_free(r->names);
    r->names = grown;
    r->evt_size *= 2;
  }
  uint32_t bytes = (uint32_t)std::strlen(name) + 1;
  auto *copy = static_cast<char *>(ov3_malloc(bytes));
  if (!copy) {
    log_warning(kLog, "%s: failed to allocate %d bytes for event name.", kName, (int)bytes);
    return -1;
  }
  std::memcpy(copy, name, bytes);
  r->names[r->evt_len++] = copy;
  return 0;
}

const char *find_name(const ov3_evt_record *r, const char *name) {
  for (int32_t i = 0; i < r->evt_len; ++i)
    if (!std::strcmp(r->names[i], name)) return r->names[i];
  return nullptr;
}

}  // namespace

int32_t ov3_pcbevent_add(void) { return wtrp_module_add("pcbevent", "pcbevent", nullptr, kMethods); }

int32_t ov3_evt_init(ov3_client *client, ov3_core_callback core) {
  constexpr char kName[] = "ov3_evt_init";
  void *memory = ov3_malloc(sizeof(ov3_evt_record));
  if (!memory) return log_warning(kLog, "%s: p_malloc() failed.", kName), -1;
  std::memset(memory, 0, sizeof(ov3_evt_record));
  auto *r = new (memory) ov3_evt_record();
  r->core = core;
  r->evt_size = kFirstNames;
  r->names = static_cast<char **>(ov3_malloc(kFirstNames * (uint32_t)sizeof(char *)));
  r->evtq_size = (int32_t)std::max<uint32_t>(client->identity.sz_evt_queue, 1);
  r->queue = static_cast<ov3_evt_entry *>(ov3_malloc((uint32_t)r->evtq_size * (uint32_t)sizeof(ov3_evt_entry)));
  r->report_time = ov3_now_ms();
  if (!r->names || !r->queue) {
    log_warning(kLog, "%s: p_malloc() failed.", kName);
    return release(r), -1;
  }
  r->mutex = kzm_mutex_create();
  if (r->mutex <= 0) {
    log_warning(kLog, "%s: kzm_mutex_create() <= 0", kName);
    return release(r), -1;
  }
  if (stm_service_init(&r->stm, kTable, 6, kRules, (int32_t)(sizeof kRules / sizeof kRules[0]), action,
                       client) < 0) {
    log_warning(kLog, "%s: stm_init() failed.", kName);
    return release(r), -1;
  }
  r->state.store(r->stm.state);
  client->stm[OV3_SLOT_PCBEVENT] = &r->stm;
  stm_mask_enable(client, kOwnBits);
  return 0;
}

void ov3_evt_free(ov3_client *client) {
  ov3_evt_record *r = ov3_evt_of(client);
  if (!r) return;
  stm_timer_cancel(client, &r->send_timer);
  stm_timer_cancel(client, &r->stuck_timer);
  client->stm[OV3_SLOT_PCBEVENT] = nullptr;
  release(r);
}

int32_t ov3_evt_dump(ov3_client *client, property_node node) {
  ov3_evt_record *r = ov3_evt_of(client);
  if (!r) return 0;
  if (stm_dump(&r->stm, node) < 0) return -1;
  kzm_mutex_lock(r->mutex);
  bool made = property_node_create(nullptr, node, PROP_TYPE_S32, "retry", r->retry) &&
              property_node_create(nullptr, node, PROP_TYPE_U8, "sending", (int)r->sending) &&
              property_node_create(nullptr, node, PROP_TYPE_U64, "report_time", (int64_t)r->report_time) &&
              property_node_create(nullptr, node, PROP_TYPE_S32, "evt_size", r->evt_size) &&
              property_node_create(nullptr, node, PROP_TYPE_S32, "evt_len", r->evt_len) &&
              property_node_create(nullptr, node, PROP_TYPE_S32, "evtq_size", r->evtq_size) &&
              property_node_create(nullptr, node, PROP_TYPE_S32, "evtq_head", r->evtq_head) &&
              property_node_create(nullptr, node, PROP_TYPE_S32, "evtq_tail", r->evtq_tail) &&
              property_node_create(nullptr, node, PROP_TYPE_S32, "evtq_len", r->evtq_len) &&
              property_node_create(nullptr, node, PROP_TYPE_S32, "evtq_slen", r->evtq_slen) &&
              property_node_create(nullptr, node, PROP_TYPE_U32, "evtq_seq", (int)r->evtq_seq) &&
              property_node_create(nullptr, node, PROP_TYPE_S32, "evtq_seqset", r->evtq_seqset) &&
              property_node_create(nullptr, node, PROP_TYPE_U8, "evtq_alert", (int)r->evtq_alert) &&
              property_node_create(nullptr, node, PROP_TYPE_U8, "evtq_stuck", (int)r->evtq_stuck);
  kzm_mutex_unlock(r->mutex);
  return made ? 0 : -1;
}

int32_t ov3_evt_add_event(ov3_client *client, const char *name) {
  ov3_evt_record *r = client ? ov3_evt_of(client) : nullptr;
  if (!r || !name) return -1;
  kzm_mutex_lock(r->mutex);
  int32_t result = add_name(r, name);
  kzm_mutex_unlock(r->mutex);
  return result;
}

int32_t ov3_pcbevent_put(ov3_client *client, const char *name, int32_t value) {
  ov3_evt_record *r = client ? ov3_evt_of(client) : nullptr;
  if (!r || !name || r->state.load(std::memory_order_acquire) != kRunning) return -1;
  if (!*name) return 0;
  int32_t result = -1;
  kzm_mutex_lock(r->mutex);
  const char *registered = find_name(r, name);
  if (registered && r->evtq_len < r->evtq_size) {
    r->queue[r->evtq_head] = {registered, value, now_seconds()};
    r->evtq_head = (r->evtq_head + 1) % r->evtq_size;
    r->evtq_len += 1;
    if ((uint32_t)r->evtq_len >= client->identity.alert_level) r->evtq_alert = 1;
    if (!r->sending) stm_raise(client, kBitQueued);
    result = 0;
  }
  kzm_mutex_unlock(r->mutex);
  return result;
}

int32_t ov3_stm_result_pcbevent(ov3_client *client, int32_t *detail) {
  if (!client || !client->stm[OV3_SLOT_PCBEVENT]) return -1;
  uint32_t d = 0;
  int32_t result = serv_wait_events(client, &d);
  if (detail) *detail = (int32_t)d;
  return result;
}
