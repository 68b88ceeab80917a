// Access-point manager: every client keeps asking for the state of its
// access point. A refused refresh only changes ustatus, which the status
// thread reports; codes 134 and 136 stop the machine.
#include <cstring>

#include "ov3-core.h"
#include "serv.h"
#include "services.h"
#include "stm-service.h"

namespace {

constexpr uint32_t kBitRefresh = 0x4000000;
constexpr uint32_t kBitAnswer = 0x8000000;
constexpr uint32_t kOwnBits = 0xe000000;
constexpr uint32_t kDefaultExpire = 1800;

struct aps_call {
  const char *model;
  uint32_t expire;
  wtrp_status st;
};

struct aps_record {
  stm_refresh_head head;
  aps_call call;
};

aps_record *record_of(ov3_stm *stm) { return reinterpret_cast<aps_record *>(stm); }

uint8_t getstat_initializer(void *user, void *) {
  std::memset(user, 0, sizeof(aps_call));
  return 1;
}

uint8_t getstat_sender(void *user, property_node node) {
  auto *call = static_cast<aps_call *>(user);
  if (call->model) ov3serv_attr_text(node, "model@", call->model);
  return 1;
}

uint8_t getstat_receiver(void *user, property_node node) {
  static_cast<aps_call *>(user)->expire = stm_read_decimal(node, "expire@");
  return 1;
}

const wtrp_methods kMethods[] = {
    {"getstat", getstat_initializer, getstat_sender, getstat_receiver, WTRP_METHOD_POST, 0, 0, 1, 0, 1,
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};

void answered(void *user, uint64_t status, void *answer_arg, wtrp_call *) {
  stm_service_answered(&static_cast<aps_call *>(user)->st, status,
                       static_cast<ov3_client *>(answer_arg), kBitAnswer);
}

int32_t send(ov3_stm *stm) {
  ov3_client *client = stm->owner;
  return wtrp_apply(client->wtrp, "apsmanager.getstat", nullptr, &record_of(stm)->call, answered, client,
                    nullptr) < 0
             ? -1
             : 0;
}

// A refused refresh: -1 only for the codes that stop the access point.
int32_t refresh_refused(aps_record *r, const wtrp_status &st, uint64_t now) {
  if (st.status == -18) {
    uint32_t code = (uint32_t)(uint16_t)st.status_code;
    stm_set_ustatus(&r->head.stm, code);
    return code == 134 || code == 136 ? -1 : 0;
  }
  // A lost refresh counts only once the last answer has expired.
  if (st.status == -11) {
    if (now >= r->head.deadline) stm_set_ustatus(&r->head.stm, (uint32_t)(uint16_t)st.subcode);
    return 0;
  }
  stm_set_ustatus(&r->head.stm, (uint32_t)(900 - st.status));
  return 0;
}

int32_t examine(ov3_stm *stm, bool first) {
  aps_record *r = record_of(stm);
  const wtrp_status st = r->call.st;
  uint64_t now = ov3_now_ms();
  int32_t result = stm_refresh_judge(&r->head, first, st, r->call.expire, kDefaultExpire, now);
  if (st.status == 0)
    stm_set_ustatus(stm, 0);
  else if (!first)
    result = refresh_refused(r, st, now);
  stm_refresh_rearm(&r->head, result, now);
  return result;
}

const stm_refresh_ops kOps = {send, examine, kBitRefresh, kBitRefresh};

// Event indexes: start, refresh timer, answer.
const char *const kTable[] = {
    "ab", "", "",    // idle
    "", "", "cd",    // first request in flight
    "", "e", "fg",   // running
};

const stm_rule kRules[] = {
    {'a', 1, -1, 0, 0, STM_IF_AT_LEAST_0, kStmActionNone, stm_refresh_send},
    {'b', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, nullptr},
    {'c', 2, -1, 0, kStmFlagError, STM_IF_AT_LEAST_0, kStmActionRunning, stm_refresh_examine_first},
    {'d', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, nullptr},
    {'e', -1, -1, 0, 0, STM_ALWAYS, kStmActionNone, stm_refresh_send_or_retry},
    {'f', -1, -1, 0, kStmFlagError, STM_IF_AT_LEAST_0, kStmActionRunning, stm_refresh_examine_again},
    {'g', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, nullptr},
};

}  // namespace

int32_t ov3_apsmanager_add(void) {
  return wtrp_module_add("apsmanager", "apsmanager", nullptr, kMethods);
}

int32_t ov3_apsmanager_init(ov3_client *client, ov3_core_callback core) {
  return stm_refresh_create(client, OV3_SLOT_APSMANAGER, sizeof(aps_record), kTable, 3, kRules,
                            (int32_t)(sizeof kRules / sizeof kRules[0]), &kOps, core, kOwnBits,
                            "ov3_apsmanager_init");
}

void ov3_apsmanager_free(ov3_client *client) { stm_refresh_free(client, OV3_SLOT_APSMANAGER); }

int32_t ov3_apsmanager_dump(ov3_client *client, property_node node) {
  return stm_refresh_dump(client, OV3_SLOT_APSMANAGER, node);
}
