// Message board: the main client fetches the service's named messages into
// the message buffer, whole answers only, and opens the forced-request
// windows the two callback messages ask for.
#include <cstdlib>
#include <cstring>
#include <string>

#include "kzm-time.h"
#include "msgbuf.h"
#include "ov3-core.h"
#include "serv.h"
#include "services.h"
#include "stm-service.h"

namespace {

constexpr char kWtrpLog[] = "wtrp";
constexpr uint32_t kBitsWhileSending = 0xc0000;  // reset and refresh timer
constexpr uint32_t kBitRefresh = 0x80000;
constexpr uint32_t kBitAnswer = 0x100000;
constexpr uint32_t kOwnBits = 0x1e0000;
constexpr uint32_t kDefaultExpire = 1800;
constexpr uint32_t kLookahead = 3600;
// A window the service leaves without an end after its start.
constexpr uint32_t kDefaultForceSpan = 900;

struct message_call {
  const char *model;
  uint32_t base;
  uint32_t expire;
  wtrp_status st;
};

struct message_record {
  stm_refresh_head head;
  message_call call;
};

message_record *record_of(ov3_stm *stm) { return reinterpret_cast<message_record *>(stm); }

// ---- "message.get" ----

uint8_t get_initializer(void *user, void *) {
  std::memset(user, 0, sizeof(message_call));
  return 1;
}

uint8_t get_sender(void *user, property_node node) {
  auto *call = static_cast<message_call *>(user);
  call->base = 0;
  if (call->model) ov3serv_attr_text(node, "model@", call->model);
  return 1;
}

bool read_offset(property_node item, const char *name, uint32_t base, int32_t *out) {
  char text[24];
  if (!ov3serv_read_attr(item, name, text, sizeof text) || !text[0]) return false;
  char *end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end) return false;
  *out = (int32_t)(base + (uint32_t)value);
  return true;
}

// The data text in place; messages never outgrow the buffer's half.
std::string data_of(property_node item) {
  property_node attr = ov3_property_search(item, "data@");
  const char *text = attr ? static_cast<const char *>(property_node_refdata(attr)) : nullptr;
  if (!text) return std::string();
  return std::string(text, strnlen(text, (size_t)property_node_datasize(attr)));
}

bool add_item(property_node item, uint32_t base) {
  char name[32];
  int32_t start = 0, end = 0;
  const char *fault = nullptr;
  if (!ov3serv_read_attr(item, "name@", name, sizeof name))
    fault = "message: no name attr.";
  else if (!read_offset(item, "start@", base, &start))
    fault = "message: no start attr.";
  else if (!read_offset(item, "end@", base, &end))
    fault = "message: no end attr.";
  else if (ov3_msgbuf_add(name, start, end, data_of(item).c_str()) < 0)
    fault = "message: failed to add into msgbuf.";
  if (fault) log_misc(kWtrpLog, "%s", fault);
  return !fault;
}

uint8_t get_receiver(void *user, property_node node) {
  auto *call = static_cast<message_call *>(user);
  call->base = (uint32_t)(kzm_time_clock_get(0) / 1000);
  call->expire = stm_read_decimal(node, "expire@");
  for (property_node item = ov3_property_search(node, "item"); item;
       item = property_node_traversal(item, PROP_TRAVERSE_NEXT_SAME))
    if (!add_item(item, call->base)) return 0;
  return 1;
}

const wtrp_methods kMethods[] = {
    {"get", get_initializer, get_sender, get_receiver, WTRP_METHOD_POST, 1, 0, 1, 0, 1, nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};

void answered(void *user, uint64_t status, void *answer_arg, wtrp_call *) {
  stm_service_answered(&static_cast<message_call *>(user)->st, status,
                       static_cast<ov3_client *>(answer_arg), kBitAnswer);
}

// ---- Machine work, on the main client's thread ----

int32_t send(ov3_stm *stm) {
  ov3_client *client = stm->owner;
  if (ov3_msgbuf_begin() < 0) return -1;
  if (wtrp_apply(client->wtrp, "message.get", nullptr, &record_of(stm)->call, answered, client, nullptr) < 0) {
    ov3_msgbuf_end(false);
    return -1;
  }
  return 0;
}

// The window the callback message asks for; false when there is none.
bool force_window(const char *name, uint32_t *start_in, uint32_t *end_in, int32_t *code) {
  int32_t until_start = 0, until_end = 0, length = 0;
  char data[16] = "";
  if (ov3_message_check(name, kLookahead, &until_start, &until_end, data, sizeof data, &length) != 1)
    return false;
  *start_in = (uint32_t)until_start;
  *end_in = (uint32_t)until_end;
  // A chain end past a day comes back as 0: the window then gets a span.
  if (*end_in <= *start_in) *end_in = *start_in + kDefaultForceSpan;
  *code = (int32_t)std::strtol(data, nullptr, 10);
  return true;
}

void open_force_windows() {
  uint32_t start_in = 0, end_in = 0;
  int32_t code = 0;
  if (force_window("sys.pcbtracker.alive.callback", &start_in, &end_in, &code))
    ov3_pcbtracker_set_force(start_in, end_in, code);
  else if (force_window("sys.services.get.callback", &start_in, &end_in, &code))
    ov3_services_set_force(start_in, end_in, code);
}

int32_t examine(ov3_stm *stm, bool first) {
  message_record *r = record_of(stm);
  const wtrp_status st = r->call.st;
  uint64_t now = ov3_now_ms();
  ov3_msgbuf_end(st.status == 0);
  int32_t result = stm_refresh_judge(&r->head, first, st, r->call.expire, kDefaultExpire, now);
  if (st.status == 0) open_force_windows();
  stm_refresh_rearm(&r->head, result, now);
  return result;
}

const stm_refresh_ops kOps = {send, examine, kBitRefresh, kBitsWhileSending};

}  // namespace

int32_t ov3_message_add(void) { return wtrp_module_add("message", "message", nullptr, kMethods); }

int32_t ov3_message_init(ov3_client *client, ov3_core_callback core) {
  return stm_refresh_create(client, OV3_SLOT_MESSAGE, sizeof(message_record), kStmRefreshTable, 4,
                            kStmRefreshRules, 7, &kOps, core, kOwnBits, "ov3_message_init");
}

void ov3_message_free(ov3_client *client) { stm_refresh_free(client, OV3_SLOT_MESSAGE); }

int32_t ov3_message_dump(ov3_client *client, property_node node) {
  if (stm_refresh_dump(client, OV3_SLOT_MESSAGE, node) < 0) return -1;
  return client->stm[OV3_SLOT_MESSAGE] ? ov3_msgbuf_dump(node) : 0;
}
