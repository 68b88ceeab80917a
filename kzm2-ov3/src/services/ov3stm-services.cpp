// The services directory: "services.get" on the main client fills the
// service URL table, reports the cabinet's interfaces and information
// items, and gives the operating mode and product domain.
#include <atomic>
#include <cstddef>
#include <cstring>

#include "control.h"
#include "kzm-net-ifinfo.h"
#include "kzm-std.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "stm-service.h"
#include "services.h"
#include "servurl.h"
#include "wtrp.h"

namespace {

constexpr char kModule[] = "services";
constexpr uint32_t kDefaultExpire = 259200;
constexpr uint32_t kBitRefresh = 14, kBitAnswer = 15;
constexpr uint32_t kInFlightMask = 0x16000;  // reset, refresh and forced request
constexpr uint32_t kOwnBits = 0x1f000;

struct get_args {
  const char *model;
  const kzm_net_ifinfo *ifs;
  uint32_t count;
};

struct get_call {
  const char *model;
  const kzm_net_ifinfo *ifs;
  uint32_t count;
  uint32_t expire;
};

struct services_record {
  service_head head;
  get_call call;
  uint32_t last_success;
  kzm_net_ifinfo ifs[KZM_NET_IF_MAX];
};

// The information list: name, value, name, value ... packed texts.
struct info_list {
  int32_t mutex = 0;
  char bytes[1976];
  uint32_t used = 0;
};
info_list g_info;
std::atomic<uint8_t> g_mode{0};
std::atomic<uint8_t> g_product_domain{0};

services_record *record_of(ov3_stm *stm) { return reinterpret_cast<services_record *>(stm); }
services_record *record_of(ov3_client *client) {
  return reinterpret_cast<services_record *>(client->stm[OV3_SLOT_SERVICES]);
}

// ---- The RPC method ----

uint8_t get_initializer(void *user, void *init_arg) {
  auto *call = static_cast<get_call *>(user);
  auto *args = static_cast<const get_args *>(init_arg);
  std::memset(call, 0, sizeof *call);
  call->model = args->model;
  call->ifs = args->ifs;
  call->count = args->count;
  return 1;
}

bool send_info(property_node node) {
  kzm_mutex_lock(g_info.mutex);
  property_node info = property_node_create(nullptr, node, PROP_TYPE_VOID, "info");
  const char *texts[2];
  int32_t held = 0, count = 0;
  for (uint32_t at = 0; at < g_info.used; at += (uint32_t)std::strlen(g_info.bytes + at) + 1) {
    texts[held++] = g_info.bytes + at;
    ++count;
    if (held < 2) continue;
    held = 0;
    if (info) property_node_create(nullptr, info, PROP_TYPE_STR, texts[0], texts[1]);
  }
  kzm_mutex_unlock(g_info.mutex);
  if (count % 2) log_fatal(kModule, "internal error. nr_item=%d", (int)count);
  return info != nullptr;
}

constexpr uint8_t kPsmapU8Array = PSMAP_TYPE_ARRAY_S8 + (PROP_TYPE_U8 - PROP_TYPE_S8);
const psmap_row kInterfaceRows[] = {
    {PSMAP_TYPE_BOOL, 0, offsetof(kzm_net_ifinfo, has_address), 1, "valid", {0}},
    {PSMAP_TYPE_U8, 0, offsetof(kzm_net_ifinfo, kind), 1, "type", {0}},
    {kPsmapU8Array, 0, offsetof(kzm_net_ifinfo, mac), 6, "mac", {0}},
    {PSMAP_TYPE_IP4, 0, offsetof(kzm_net_ifinfo, address), 4, "addr", {0}},
    {PSMAP_TYPE_IP4, 0, offsetof(kzm_net_ifinfo, broadcast), 4, "bcast", {0}},
    {PSMAP_TYPE_IP4, 0, offsetof(kzm_net_ifinfo, netmask), 4, "netmask", {0}},
    {PSMAP_TYPE_IP4, 0, offsetof(kzm_net_ifinfo, gateway), 4, "gateway", {0}},
    {PSMAP_TYPE_IP4, 0, offsetof(kzm_net_ifinfo, dhcp_server), 4, "dhcp", {0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {0}},
};

bool send_interfaces(property_node node, const kzm_net_ifinfo *ifs, uint32_t count) {
  property_node net = property_node_create(nullptr, node, PROP_TYPE_VOID, "net");
  if (!net) return true;
  for (uint32_t i = 0; i < count; ++i) {
    const kzm_net_ifinfo &ifi = ifs[i];
    if (!ifi.has_address || !ifi.kind || !ifi.address) continue;
    property_node entry = property_node_create(nullptr, net, PROP_TYPE_VOID, "if");
    if (!entry || !property_node_create(nullptr, entry, PROP_TYPE_U8, "id", (int)i)) return false;
    if (property_psmap_export(nullptr, entry, &ifi, kInterfaceRows) < 0) return false;
  }
  return true;
}

uint8_t get_sender(void *user, property_node node) {
  auto *call = static_cast<const get_call *>(user);
  if (call->model) property_node_create(nullptr, node, PROP_TYPE_ATTR, "model@", call->model);
  send_info(node);
  return !call->ifs || send_interfaces(node, call->ifs, call->count) ? 1 : 0;
}

bool refuse(const char *message) {
  log_misc("wtrp", "%s", message);
  return false;
}

// Fills the back table; false (the active table stays) on a bad item.
bool read_items(property_node node) {
  servurl_reset_back();
  property_node item = property_search(nullptr, node, "item");
  if (!item) log_misc("wtrp", "services: no url.");
  for (; item; item = property_node_traversal(item, PROP_TRAVERSE_NEXT_SAME)) {
    char name[32], url[256];
    if (property_node_refer(nullptr, item, "name@", PROP_TYPE_ATTR, name, sizeof name) < 0)
      return refuse("services: no name attr.");
    property_node url_node = property_search(nullptr, item, "url@");
    if (!url_node) return refuse("services: no url attr.");
    if (property_node_refer(nullptr, item, "url@", PROP_TYPE_ATTR, url, sizeof url) < 0 || !url[0])
      return refuse("services: no url attr data.");
    if (!servurl_set(name, url)) return refuse("services: can't add into servurl.");
  }
  return true;
}

struct mode_values {
  uint8_t product_domain;
};
const psmap_row kModeRows[] = {
    {PSMAP_TYPE_U8, 1, offsetof(mode_values, product_domain), 1, "product_domain", {0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {0}},
};

uint8_t mode_of(const char *text) {
  static const char *const kNames[] = {"operation", "factory", "debug", "test"};
  for (uint8_t i = 0; i < 4; ++i)
    if (!std::strcmp(text, kNames[i])) return i;
  return 4;
}

// The product domain is read before the tables switch: an unreadable one
// refuses the answer and the URL table stays as it was.
uint8_t get_receiver(void *user, property_node node) {
  auto *call = static_cast<get_call *>(user);
  call->expire = (uint32_t)service_attr_number(node, "expire@");
  mode_values values{};
  if (!property_psmap_import(nullptr, node, &values, kModeRows)) {
    log_warning(kModule, "property_psmap_import() failed");
    return 0;
  }
  if (!read_items(node)) return 0;
  servurl_swap();
  char mode[32];
  bool has_mode = property_node_refer(nullptr, node, "mode@", PROP_TYPE_ATTR, mode, sizeof mode) >= 0;
  g_mode.store(has_mode ? mode_of(mode) : 0);
  g_product_domain.store(values.product_domain);
  return 1;
}

const wtrp_methods kMethods[] = {
    {"get", get_initializer, get_sender, get_receiver, WTRP_METHOD_POST, 1, 0, 1, 0, 1, nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

// ---- The machine ----

int32_t send_get(ov3_stm *stm) {
  services_record *r = record_of(stm);
  int32_t bytes = kzm_net_get_info(KZM_NET_INFO_IFINFO, r->ifs, (int32_t)sizeof r->ifs, nullptr);
  get_args args{nullptr, r->ifs, bytes > 0 ? (uint32_t)bytes / (uint32_t)sizeof(kzm_net_ifinfo) : 0};
  return service_apply(stm, "services.get", &r->call, &args, kInFlightMask);
}

bool refusal_ends_directory(int16_t code) { return code == 100 || code == 101 || code == 121; }

int32_t check_answer(ov3_stm *stm, bool first) {
  services_record *r = record_of(stm);
  ov3_client *client = stm->owner;
  stm_timer_cancel(client, &r->head.refresh);
  const wtrp_status st = r->head.answer;
  uint64_t now = ov3_now_ms();
  bool failed = false, soon = false;
  if (st.status == 0) {
    uint64_t deadline = now + (uint64_t)(r->call.expire ? r->call.expire : kDefaultExpire) * 1000;
    __atomic_store_n(&r->head.expire, deadline, __ATOMIC_RELAXED);
    __atomic_store_n(&r->last_success, (uint32_t)(now / 1000), __ATOMIC_RELAXED);
  } else if (first || (st.status == -18 && refusal_ends_directory(st.status_code))) {
    failed = true;
  } else {
    soon = st.status == -18 && st.status_code == 128;
  }
  return service_examined(stm, failed, stm_service_failure(st), soon, 1u << kBitRefresh, kInFlightMask);
}

int32_t check_first(ov3_stm *stm) { return check_answer(stm, true); }
int32_t check_refresh(ov3_stm *stm) { return check_answer(stm, false); }

// A refresh that could not be sent is tried again after the retry time.
int32_t retry_later(ov3_stm *stm) { return service_examined(stm, false, 0, true, 1u << kBitRefresh, kInFlightMask); }

// Events: start, reset, refresh timer, answer, forced request.
const stm_rule kRules[] = {
    {'a', 1, -1, 0, 0, STM_IF_AT_LEAST_0, kStmActionNone, send_get},
    {'b', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, nullptr},
    {'c', 2, -1, 0, kStmFlagError, STM_IF_AT_LEAST_0, kStmActionRunning, check_first},
    {'e', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, service_cancel_refresh},
    {'f', -1, -1, 0, 0, STM_IF_AT_LEAST_0, kStmActionNone, send_get},
    {'g', -1, -1, 0, 0, STM_ALWAYS, kStmActionNone, retry_later},
    {'h', 2, -1, 0, kStmFlagError, STM_IF_AT_LEAST_0, kStmActionRunning, check_refresh},
    {'i', -1, -1, 0, 0, STM_ALWAYS, kStmActionNone, send_services_get_force},
};
const char *const kTable[3 * 5] = {
    "ab", "", "", "", "",    // idle
    "", "", "", "cb", "",    // first request in flight
    "", "e", "fg", "hb", "i",  // running
};

bool info_fits(const char *text, bool name) {
  const char *what = name ? "name" : "value";
  size_t limit = name ? 16 : 32;
  if (std::strlen(text) > limit) log_warning(kModule, "too long %s '%s'", what, text);
  for (const char *c = text; *c; ++c) {
    bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' ||
              (!name && std::strchr(" ./:@", *c));
    if (!ok) return log_warning(kModule, "invalid info %s '%s'", what, text), false;
  }
  return true;
}

bool info_append(const char *name, const char *value) {
  size_t name_size = std::strlen(name) + 1, value_size = std::strlen(value) + 1;
  kzm_mutex_lock(g_info.mutex);
  bool fits = g_info.used + name_size + value_size <= sizeof g_info.bytes;
  if (fits) {
    std::memcpy(g_info.bytes + g_info.used, name, name_size);
    std::memcpy(g_info.bytes + g_info.used + name_size, value, value_size);
    g_info.used += (uint32_t)(name_size + value_size);
  }
  kzm_mutex_unlock(g_info.mutex);
  return fits;
}

}  // namespace

int32_t ov3_services_add(void) {
  return wtrp_module_add_ex("services", "services", nullptr, kMethods, 1, 1);
}

int32_t ov3_services_boot(void) {
  std::memset(g_info.bytes, 0, sizeof g_info.bytes);
  g_info.used = 0;
  g_info.mutex = kzm_mutex_create();
  if (g_info.mutex <= 0) log_fatal(kModule, "cannot create mutex(%08x)", (unsigned)g_info.mutex);
  g_mode.store(0);
  g_product_domain.store(0);
  char revision[32] = "", value[32];
  std_getenv("/env/kzm2/revision", revision, sizeof revision);
  std_snprintf(value, sizeof value, "2.17.3 %s", revision);
  return info_append("KZM2", value) ? 0 : -1;
}

void ov3_services_finish(void *) {
  if (g_info.mutex > 0) kzm_mutex_destroy(g_info.mutex);
  g_info.mutex = 0;
}

bool ov3_services_info_add(const char *name, const char *value) {
  if (ov3_is_halted() || !name || !value || g_info.mutex <= 0) return false;
  return info_fits(name, true) && info_fits(value, false) && info_append(name, value);
}

int32_t ov3_services_query(uint32_t cmd, const char *, void *out, int32_t size) {
  if (cmd != 11 && cmd != 12) {
    log_warning(kModule, "%s: unknown cmd %d.", "ov3_services_query", (int)cmd);
    return -1;
  }
  if (size != 1 || !out) {
    log_warning(kModule, "bad query size(%u)", (unsigned)size);
    return -1;
  }
  *static_cast<uint8_t *>(out) = cmd == 11 ? g_mode.load() : g_product_domain.load();
  return 1;
}

int32_t send_services_get_force(ov3_stm *stm) {
  services_record *r = record_of(stm);
  service_force_schedule(stm->owner, &r->head.refresh, 1u << kBitRefresh, &r->head.expire, r->last_success, r->head.force,
                         kModule, "send_services_get_force");
  return 0;
}

void ov3_services_set_force(uint32_t start_in, uint32_t end_in, int32_t code) {
  ov3_client *main = ov3_get_main();
  services_record *r = main ? record_of(main) : nullptr;
  if (r && service_force_set(&r->head.force, start_in, end_in, code)) kzm_event_signal(main->event, 1u << 16);
}

int32_t ov3_services_init(ov3_client *client, ov3_core_callback core) {
  const service_machine machine = {kTable, 5, kRules, sizeof kRules / sizeof kRules[0], OV3_SLOT_SERVICES, kOwnBits,
                                   1u << kBitAnswer, kModule};
  return service_make(client, core, machine, sizeof(services_record));
}

void ov3_services_free(ov3_client *client) { service_free(client, OV3_SLOT_SERVICES, nullptr); }

int32_t ov3_services_dump(ov3_client *client, property_node node) {
  services_record *r = record_of(client);
  if (!r) return 0;
  if (service_dump_head(&r->head, node) < 0) return -1;
  ov3_node_add_time(nullptr, node, "last_success", __atomic_load_n(&r->last_success, __ATOMIC_RELAXED));
  ov3_node_add_s32(nullptr, node, "mode", g_mode.load());
  ov3_node_add_s32(nullptr, node, "product_domain", g_product_domain.load());
  return 0;
}
