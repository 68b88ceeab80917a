// The cabinet tracker: every client reports itself with
// "pcbtracker.alive"; the answer gives the server time, a validity limit,
// the e-money flags and tells whether the shop is in maintenance. The same
// module carries the bodiless "pcbtracker.keepalive" of the prober.
#include <cstring>

#include "control.h"
#include "kzm-std.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "pcbtracker.h"
#include "stm-service.h"
#include "services.h"
#include "wtrp.h"

namespace {

constexpr char kModule[] = "pcbtracker";
constexpr uint32_t kDefaultExpire = 259200;
constexpr uint32_t kBitRefresh = 8, kBitAnswer = 9, kBitLimit = 10, kBitForce = 11;
constexpr uint32_t kInFlightMask = 0xd80;  // reset, refresh, limit and forced request
constexpr uint32_t kOwnBits = 0xfc0;
constexpr uint32_t kLimitPassed = 6000, kExpired = 5000;

struct alive_args {
  const char *model, *hardid, *softid, *accountid;
  int32_t ecflag;
};

template <typename T> T load(const T &field) { return __atomic_load_n(&field, __ATOMIC_ACQUIRE); }
template <typename T> void store(T &field, T value) { __atomic_store_n(&field, value, __ATOMIC_RELEASE); }

tracker_record *record_of(ov3_stm *stm) { return reinterpret_cast<tracker_record *>(stm); }
tracker_record *record_of(ov3_client *client) {
  return client ? reinterpret_cast<tracker_record *>(client->stm[OV3_SLOT_PCBTRACKER]) : nullptr;
}

// ---- The RPC methods ----

uint8_t alive_initializer(void *user, void *init_arg) {
  auto *call = static_cast<alive_call *>(user);
  auto *args = static_cast<const alive_args *>(init_arg);
  std::memset(call, 0, sizeof *call);
  call->model = args->model;
  call->hardid = args->hardid;
  call->softid = args->softid;
  call->accountid = args->accountid;
  call->ecflag = args->ecflag;
  return 1;
}

uint8_t alive_sender(void *user, property_node node) {
  auto *call = static_cast<const alive_call *>(user);
  if (call->model) property_node_create(nullptr, node, PROP_TYPE_ATTR, "model@", call->model);
  property_node_create(nullptr, node, PROP_TYPE_ATTR, "hardid@", call->hardid);
  property_node_create(nullptr, node, PROP_TYPE_ATTR, "softid@", call->softid);
  property_node_create(nullptr, node, PROP_TYPE_ATTR, "accountid@", call->accountid);
  if (call->ecflag) {
    char text[4];
    std_snprintf(text, sizeof text, "%d", (int)call->ecflag);
    property_node_create(nullptr, node, PROP_TYPE_ATTR, "ecflag@", text);
  }
  return 1;
}

uint8_t alive_receiver(void *user, property_node node) {
  auto *call = static_cast<alive_call *>(user);
  call->expire = (uint32_t)service_attr_number(node, "expire@");
  call->time = (int32_t)service_attr_number(node, "time@");
  call->limit = (int32_t)service_attr_number(node, "limit@");
  call->ecenable = (int32_t)service_attr_number(node, "ecenable@");
  call->eclimit = (int32_t)service_attr_number(node, "eclimit@");
  return 1;
}

// The prober's call carries no body and any answer will do; its user
// value is the prober's own, so the initializer leaves it alone.
uint8_t keepalive_initializer(void *, void *) { return 1; }
uint8_t keepalive_sender(void *, property_node) { return 1; }
uint8_t keepalive_receiver(void *, property_node) { return 1; }

const wtrp_methods kMethods[] = {
    {"alive", alive_initializer, alive_sender, alive_receiver, WTRP_METHOD_POST, 1, 0, 1, 0, 1, nullptr},
    {"keepalive", keepalive_initializer, keepalive_sender, keepalive_receiver, WTRP_METHOD_POST, 1, 0, 1, 0, 1,
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

// ---- The machine ----

int32_t send_alive(ov3_stm *stm) {
  tracker_record *r = record_of(stm);
  const ov3_identity &id = stm->owner->identity;
  alive_args args{nullptr, id.hardid, id.softid, id.accountid, load(r->ecflag)};
  return service_apply(stm, "pcbtracker.alive", &r->call, &args, kInFlightMask);
}

bool refusal_ends_tracker(int16_t code) {
  return code == 100 || code == 101 || code == 121 || (code >= 133 && code <= 137);
}

void accept(tracker_record *r, uint64_t now) {
  const alive_call &call = r->call;
  ov3_client *client = r->head.stm.owner;
  uint32_t seconds = (uint32_t)(now / 1000);
  store(r->head.expire, now + (uint64_t)(call.expire ? call.expire : kDefaultExpire) * 1000);
  store(r->svr_time, (uint32_t)call.time);
  // A validity that is no longer given must not fail the tracker later.
  stm_timer_cancel(client, &r->limit_timer);
  store(r->limit, call.limit ? seconds + (uint32_t)call.limit : 0u);
  if (r->limit) stm_timer_arm(client, &r->limit_timer, (uint64_t)r->limit * 1000, 1u << kBitLimit);
  store(r->ecenable, call.ecenable);
  store(r->eclimit, call.eclimit ? seconds + (uint32_t)call.eclimit : 0u);
  store(r->mainte, (uint8_t)0);
  store(r->last_time, seconds);
}

int32_t examine(ov3_stm *stm, bool first) {
  tracker_record *r = record_of(stm);
  ov3_client *client = stm->owner;
  stm_timer_cancel(client, &r->head.refresh);
  const wtrp_status st = r->head.answer;
  uint64_t now = ov3_now_ms();
  uint32_t failure = 0;
  bool mainte = false;
  if (st.status == 0) {
    accept(r, now);
  } else if (first) {
    failure = stm_service_failure(st);
  } else if (st.status == -18 && refusal_ends_tracker(st.status_code)) {
    failure = (uint32_t)st.status_code;
  } else if (st.status == -18 && st.status_code == 128) {
    mainte = true;
    store(r->mainte, (uint8_t)1);
  }
  if (!failure && !first && r->head.expire <= now) failure = kExpired;
  if (failure) stm_timer_cancel(client, &r->limit_timer);
  return service_examined(stm, failure != 0, failure, mainte, 1u << kBitRefresh, kInFlightMask);
}

int32_t examine_first(ov3_stm *stm) { return examine(stm, true); }
int32_t examine_refresh(ov3_stm *stm) { return examine(stm, false); }

int32_t limit_passed(ov3_stm *stm) {
  tracker_record *r = record_of(stm);
  stm_timer_cancel(stm->owner, &r->head.refresh);
  stm_timer_cancel(stm->owner, &r->limit_timer);
  __atomic_store_n(&stm->ustatus, kLimitPassed, __ATOMIC_RELEASE);
  return 0;
}

// Events: start, reset, refresh timer, answer, limit timer, forced request.
const stm_rule kRules[] = {
    {'a', 1, -1, 0, 0, STM_IF_AT_LEAST_0, kStmActionNone, send_alive},
    {'b', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, nullptr},
    {'c', 2, -1, 0, kStmFlagError, STM_IF_AT_LEAST_0, kStmActionRunning, examine_first},
    {'e', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, service_cancel_refresh},
    {'f', -1, -1, 0, 0, STM_IF_AT_LEAST_0, kStmActionNone, send_alive},
    {'h', 2, -1, 0, kStmFlagError, STM_IF_AT_LEAST_0, kStmActionRunning, examine_refresh},
    {'i', -1, -1, 0, 0, STM_ALWAYS, kStmActionNone, send_pcbtracker_alive_force},
    {'j', 0, -1, 0, kStmFlagError, STM_ALWAYS, kStmActionFailed, limit_passed},
};
const char *const kTable[3 * 6] = {
    "ab", "", "", "", "", "",       // idle
    "", "", "", "cb", "", "",       // first request in flight
    "", "e", "fb", "hb", "j", "i",  // running
};

}  // namespace

int32_t ov3_pcbtracker_add(void) { return wtrp_module_add("pcbtracker", "pcbtracker", nullptr, kMethods); }

int32_t send_pcbtracker_alive_force(ov3_stm *stm) {
  tracker_record *r = record_of(stm);
  service_force_schedule(stm->owner, &r->head.refresh, 1u << kBitRefresh, &r->head.expire, load(r->last_time), r->head.force,
                         kModule, "send_pcbtracker_alive_force");
  return 0;
}

void ov3_pcbtracker_set_force(uint32_t start_in, uint32_t end_in, int32_t code) {
  ov3_client *main = ov3_get_main();
  tracker_record *r = record_of(main);
  if (r && service_force_set(&r->head.force, start_in, end_in, code)) kzm_event_signal(main->event, 1u << kBitForce);
}

int32_t ov3_pcbtracker_ec_status(void) {
  tracker_record *r = record_of(ov3_get_main());
  if (!r || __atomic_load_n(&r->head.stm.ustate, __ATOMIC_ACQUIRE) != STM_RUNNING) return -15;
  if (load(r->mainte)) return -17;
  return load(r->ecenable);
}

uint32_t ov3_pcbtracker_eclimit(void) {
  tracker_record *r = record_of(ov3_get_main());
  return r ? load(r->eclimit) : 0;
}

void ov3_pcbtracker_set_ecflag(int32_t ecflag) {
  tracker_record *r = record_of(ov3_get_main());
  if (r) store(r->ecflag, ecflag);
}

int32_t ov3_pcbtracker_svr_time(ov3_client *client, uint32_t *svr_time) {
  tracker_record *r = record_of(client);
  if (!r || !load(r->last_time)) return -1;
  *svr_time = load(r->svr_time);
  return 0;
}

int32_t ov3_stm_result_pcbtracker(ov3_client *client, int32_t *detail) {
  if (!client || !client->stm[OV3_SLOT_PCBTRACKER]) return -1;
  uint32_t d = 0;
  int32_t result = serv_poll(client, 1, &d);
  if (detail) *detail = (int32_t)d;
  return result;
}

int32_t ov3_pcbtracker_init(ov3_client *client, ov3_core_callback core) {
  const service_machine machine = {kTable, 6, kRules, sizeof kRules / sizeof kRules[0], OV3_SLOT_PCBTRACKER, kOwnBits,
                                   1u << kBitAnswer, kModule};
  return service_make(client, core, machine, sizeof(tracker_record));
}

void ov3_pcbtracker_free(ov3_client *client) {
  tracker_record *r = record_of(client);
  service_free(client, OV3_SLOT_PCBTRACKER, r ? &r->limit_timer : nullptr);
}

int32_t ov3_pcbtracker_dump(ov3_client *client, property_node node) {
  tracker_record *r = record_of(client);
  if (!r) return 0;
  if (service_dump_head(&r->head, node) < 0) return -1;
  ov3_node_add_time(nullptr, node, "svr_time", load(r->svr_time));
  ov3_node_add_time(nullptr, node, "limit", load(r->limit));
  ov3_node_add_s32(nullptr, node, "mainte", load(r->mainte));
  ov3_node_add_s32(nullptr, node, "ecflag", load(r->ecflag));
  ov3_node_add_s32(nullptr, node, "ecenable", load(r->ecenable));
  ov3_node_add_time(nullptr, node, "eclimit", load(r->eclimit));
  ov3_node_add_time(nullptr, node, "last_time", load(r->last_time));
  return 0;
}
