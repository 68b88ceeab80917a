// Facility: the main client fetches the shop's description and calendar,
// keeps a private copy of the whole answer and answers typed value queries
// on it from any thread.
#include <algorithm>
#include <cstring>

#include "kzm-thread.h"
#include "ov3-core.h"
#include "serv.h"
#include "services.h"
#include "stm-service.h"

namespace {

constexpr char kLog[] = "ov3_facility";
constexpr uint32_t kBitsWhileSending = 0xc00000;  // reset and refresh timer
constexpr uint32_t kBitRefresh = 0x800000;
constexpr uint32_t kBitAnswer = 0x1000000;
constexpr uint32_t kOwnBits = 0x1e00000;
constexpr uint32_t kDefaultExpire = 86400;
constexpr uint32_t kHolidayBytes = 124;

struct calendar_record {
  int16_t year;
  int16_t count;
  int16_t holidays[62];
};
static_assert(sizeof(calendar_record) == 128, "the calendar record the game reads");

// One copy of an accepted answer, in its own block.
struct facility_copy {
  void *memory;
  property doc;
  property_node root;
};

struct facility_state {
  int32_t mutex;
  char encoding[16];
  uint8_t valid;
  facility_copy copy;
  calendar_record calendar;
};
facility_state g_fac;

struct facility_call {
  const char *model;
  const uint8_t *private_ip;
  const char *encoding;
  uint32_t expire;
  wtrp_status st;
};

struct facility_record {
  stm_refresh_head head;
  facility_call call;
};

facility_record *record_of(ov3_stm *stm) { return reinterpret_cast<facility_record *>(stm); }

void copy_free(facility_copy *copy) {
  if (copy->doc) property_destroy(copy->doc);
  ov3_free(copy->memory);
  *copy = {};
}

// ---- "facility.get" ----

uint8_t get_initializer(void *user, void *init_arg) {
  *static_cast<facility_call *>(user) = *static_cast<const facility_call *>(init_arg);
  return 1;
}

uint8_t get_sender(void *user, property_node node) {
  auto *call = static_cast<facility_call *>(user);
  if (call->private_ip) {
    char text[16];
    const uint8_t *a = call->private_ip;
    std_snprintf(text, sizeof text, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    ov3serv_attr_text(node, "privateip@", text);
  }
  if (call->encoding) ov3serv_attr_text(node, "encoding@", call->encoding);
  return 1;
}

bool copy_answer(property_node answer, facility_copy *copy) {
  constexpr char kWarn[] = "facility";
  property_node_stat stat;
  int32_t size = property_node_query_stat(nullptr, answer, &stat);
  if (size <= 0) return false;
  copy->memory = ov3_malloc((uint32_t)size);
  if (!copy->memory) return log_warning(kWarn, "cannot alloc memory(%d)", (int)size), false;
  uint32_t flags = property_set_flag(property_node_get_desc(answer), 0, 0);
  copy->doc = property_create(flags, copy->memory, (uint32_t)size);
  if (!copy->doc) {
    log_warning(kWarn, "cannot create property");
    return copy_free(copy), false;
  }
  copy->root = property_node_clone(copy->doc, nullptr, answer, 1);
  if (!copy->root) {
    log_warning(kWarn, "clone error");
    return copy_free(copy), false;
  }
  return true;
}

// The answer's own bookkeeping is not a shop value.
void drop_status(facility_copy *copy) {
  for (const char *path : {"expire@/facility", "status@/facility"}) {
    property_node node = property_search(copy->doc, nullptr, path);
    if (node) property_node_remove(node);
  }
}

void read_calendar(property_node answer, calendar_record *calendar) {
  *calendar = {};
  property_node year = property_search(nullptr, answer, "calendar/year");
  if (year && (property_node_type(year) & PROP_TYPE_MASK) == PROP_TYPE_S16)
    property_node_read(year, PROP_TYPE_S16, &calendar->year, sizeof calendar->year);
  property_node days = property_search(nullptr, answer, "calendar/holiday");
  if (!days || (property_node_type(days) & PROP_TYPE_MASK) != PROP_TYPE_S16) return;
  // Only as many days as the record holds; the rest of a long list is cut.
  uint32_t bytes = std::min<uint32_t>((uint32_t)std::max(property_node_datasize(days), 0), kHolidayBytes);
  std::memcpy(calendar->holidays, property_node_refdata(days), bytes);
  calendar->count = (int16_t)(bytes / 2);
}

uint8_t get_receiver(void *user, property_node answer) {
  auto *call = static_cast<facility_call *>(user);
  call->expire = stm_read_decimal(answer, "expire@");
  facility_copy copy{};
  if (!copy_answer(answer, &copy)) return 0;
  drop_status(&copy);
  calendar_record calendar;
  read_calendar(answer, &calendar);
  kzm_mutex_lock(g_fac.mutex);
  facility_copy previous = g_fac.copy;
  g_fac.copy = copy;
  g_fac.calendar = calendar;
  g_fac.valid = 1;
  kzm_mutex_unlock(g_fac.mutex);
  copy_free(&previous);
  log_misc(kLog, "update done.");
  return 1;
}

const wtrp_methods kMethods[] = {
    {"get", get_initializer, get_sender, get_receiver, WTRP_METHOD_POST, 1, 0, 1, 0, 1, nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};

void answered(void *user, uint64_t status, void *answer_arg, wtrp_call *) {
  stm_service_answered(&static_cast<facility_call *>(user)->st, status,
                       static_cast<ov3_client *>(answer_arg), kBitAnswer);
}

// ---- Machine work, on the main client's thread ----

int32_t send(ov3_stm *stm) {
  ov3_client *client = stm->owner;
  facility_call args{};
  args.encoding = g_fac.encoding[0] ? g_fac.encoding : nullptr;
  return wtrp_apply(client->wtrp, "facility.get", nullptr, &record_of(stm)->call, answered, client, &args) < 0
             ? -1
             : 0;
}

int32_t examine(ov3_stm *stm, bool first) {
  facility_record *r = record_of(stm);
  uint64_t now = ov3_now_ms();
  int32_t result = stm_refresh_judge(&r->head, first, r->call.st, r->call.expire, kDefaultExpire, now);
  stm_refresh_rearm(&r->head, result, now);
  return result;
}

const stm_refresh_ops kOps = {send, examine, kBitRefresh, kBitsWhileSending};

// A text copied whole or cut to size, always terminated.
int32_t read_text(property_node node, void *out, int32_t size) {
  if ((property_node_type(node) & PROP_TYPE_MASK) != PROP_TYPE_STR || size <= 0) return -1;
  const char *text = static_cast<const char *>(property_node_refdata(node));
  int32_t bytes = std::min(property_node_datasize(node), size);
  if (bytes <= 0) return -1;
  std::memcpy(out, text, (size_t)bytes);
  static_cast<char *>(out)[bytes - 1] = '\0';
  return bytes;
}

int32_t query_locked(uint32_t cmd, const char *path, void *out, int32_t size) {
  struct typed {
    uint32_t type;
    int32_t bytes;
  };
  static const typed kTyped[] = {{PROP_TYPE_U8, 1}, {PROP_TYPE_U16, 2}, {PROP_TYPE_S16, 2},
                                 {PROP_TYPE_S32, 4}, {PROP_TYPE_IP4, 4}};
  if (cmd == 10) {
    if (size < (int32_t)sizeof g_fac.calendar) return -1;
    std::memcpy(out, &g_fac.calendar, sizeof g_fac.calendar);
    return (int32_t)sizeof g_fac.calendar;
  }
  if (!path) return -1;
  if (cmd == 4) {
    property_node node = property_search(g_fac.copy.doc, g_fac.copy.root, path);
    return node ? read_text(node, out, size) : -1;
  }
  const typed &t = kTyped[cmd - 5];
  if (size < t.bytes) return -1;
  return property_node_refer(g_fac.copy.doc, g_fac.copy.root, path, t.type, out, (uint32_t)t.bytes);
}

}  // namespace

int32_t ov3_facility_add(void) { return wtrp_module_add("facility", "facility", nullptr, kMethods); }

int32_t ov3_facility_boot(const char *encoding) {
  g_fac = {};
  g_fac.mutex = kzm_mutex_create();
  if (g_fac.mutex <= 0) log_fatal(kLog, "kzm_mutex_create() failed.");
  std_strlcpy(g_fac.encoding, encoding ? encoding : "", sizeof g_fac.encoding);
  return g_fac.mutex;
}

void ov3_facility_shutdown(void) {
  if (g_fac.mutex > 0) kzm_mutex_destroy(g_fac.mutex);
  copy_free(&g_fac.copy);
  g_fac = {};
}

int32_t ov3_facility_query(uint32_t cmd, const char *path, void *out, int32_t size) {
  if (cmd < 4 || cmd > 10) {
    log_warning(kLog, "%s: unknown cmd %d.", "ov3_facility_query", (int)cmd);
    return -1;
  }
  if (g_fac.mutex <= 0 || !out) return -1;
  kzm_mutex_lock(g_fac.mutex);
  int32_t result = g_fac.valid ? query_locked(cmd, path, out, size) : -1;
  kzm_mutex_unlock(g_fac.mutex);
  return result < 0 ? -1 : result;
}

// Under the mutex: the receiver frees the copy it replaces.
int32_t ov3_facility_dump(property_node parent) {
  if (g_fac.mutex <= 0) return 0;
  kzm_mutex_lock(g_fac.mutex);
  if (g_fac.copy.root) property_node_clone(nullptr, parent, g_fac.copy.root, 1);
  kzm_mutex_unlock(g_fac.mutex);
  return 0;
}

int32_t ov3_fac_init(ov3_client *client, ov3_core_callback core) {
  return stm_refresh_create(client, OV3_SLOT_FACILITY, sizeof(facility_record), kStmRefreshTable, 4,
                            kStmRefreshRules, 7, &kOps, core, kOwnBits, "ov3_fac_init");
}

void ov3_fac_free(ov3_client *client) { stm_refresh_free(client, OV3_SLOT_FACILITY); }

int32_t ov3_fac_dump(ov3_client *client, property_node node) {
  if (stm_refresh_dump(client, OV3_SLOT_FACILITY, node) < 0) return -1;
  return client->stm[OV3_SLOT_FACILITY] ? ov3_facility_dump(node) : 0;
}
