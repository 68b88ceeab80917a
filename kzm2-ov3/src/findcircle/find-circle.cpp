// Find-circle interface: creation of an instance from its configuration
// and tag, the data block and callback of callers, node iterators over the
// published node list, statistics and control.
#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "find-circle.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-core.h"

namespace {

constexpr const char *kModule = "find-circle";
constexpr uint32_t kPropertyBuffer = 688;
constexpr uint32_t kPriority = KZM_THREAD_PRIORITY_LOW;

#define AT(field) (uint16_t) offsetof(find_circle_config, field)
const psmap_row kConfigTable[] = {
    {PSMAP_TYPE_U16, 1, AT(port), 2, "port", {.value = kFcDefaultPort}},
    {PSMAP_TYPE_STR, 1, AT(filter), 70, "filter", {.address = "-"}},
    {PSMAP_TYPE_U32, 1, AT(nr_node), 4, "nr_node", {.value = 16}},
    {PSMAP_TYPE_U16, 1, AT(sz_data), 2, "sz_data", {.value = 256}},
    {PSMAP_TYPE_U32, 1, AT(broadcast_interval), 4, "broadcast_interval", {.value = 180000}},
    {PSMAP_TYPE_U32, 1, AT(syn_interval), 4, "syn_interval", {.value = 10000}},
    {PSMAP_TYPE_U32, 1, AT(ack_limit), 4, "ack_limit", {.value = 2000}},
    {PSMAP_TYPE_U32, 1, AT(syn_retry_interval), 4, "syn_retry_interval", {.value = 2000}},
    {PSMAP_TYPE_U8, 1, AT(syn_retry_max), 1, "syn_retry_max", {.value = 3}},
    {PSMAP_TYPE_U32, 1, AT(expire_limit), 4, "expire_limit", {.value = 160000}},
    {PSMAP_TYPE_BOOL, 1, AT(remove_oldest), 1, "remove_oldest", {.value = 0}},
    {PSMAP_TYPE_STR, 1, AT(event_discard_mask), 54, "event_discard_mask", {.address = ""}},
    {PSMAP_TYPE_STR, 1, AT(event_interval_mask), 39, "event_interval_mask", {.address = "*"}},
    {PSMAP_TYPE_U32, 1, AT(event_interval), 4, "event_interval", {.value = 10}},
    {PSMAP_TYPE_U32, 1, AT(write_interval), 4, "write_interval", {.value = 20}},
    {PSMAP_TYPE_BOOL, 1, AT(discard_old_version), 1, "discard_old_version", {.value = 1}},
    {PSMAP_TYPE_BOOL, 1, AT(log_enable), 1, "log_enable", {.value = 0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

// ---- Creation ----

bool in_range(const char *name, uint32_t value, uint32_t low, uint32_t high) {
  if (value < low) log_warning(kModule, "create: %s(%u) is %s than %u", name, value, "less", low);
  else if (value > high) log_warning(kModule, "create: %s(%u) is %s than %u", name, value, "greater", high);
  else return true;
  return false;
}

bool read_config(property_node node, find_circle_config *config) {
  alignas(8) uint8_t buffer[kPropertyBuffer];
  property temp = nullptr;
  if (!node) {
    temp = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, buffer, sizeof buffer);
    if (!temp) return log_warning(kModule, "create: cannot create property"), false;
    node = property_node_create(temp, nullptr, PROP_TYPE_VOID, "config");
    if (!node) {
      property_destroy(temp);
      return log_warning(kModule, "create: cannot initialize property"), false;
    }
  }
  bool ok = property_psmap_import(nullptr, node, config, kConfigTable) == 1;
  if (!ok) log_warning(kModule, "create: config format error");
  if (temp) property_destroy(temp);
  return ok;
}

bool check_ranges(find_circle_config *c) {
  if (c->port == 0) c->port = kFcDefaultPort;
  bool size_ok = in_range("data_size", c->sz_data, 0, kFcDataMax);
  in_range("broadcast_interval", c->broadcast_interval, 60000, 300000);
  in_range("syn_interval", c->syn_interval, 1000, 30000);
  in_range("syn_retry_interval", c->syn_retry_interval, 1000, 30000);
  in_range("write_interval", c->write_interval, 1, 2147483647u);
  return size_ok;
}

bool parse_create(const char *tag, property_node node, find_circle_setup *p) {
  if (!read_config(node, &p->config) || !check_ranges(&p->config)) return false;
  if (find_circle_tag_parse(tag, &p->tag) < 0)
    return log_warning(kModule, "create: invalid tag '%s'", tag), false;
  find_circle_tag_condition soft_id;
  if (find_circle_soft_id_condition(&soft_id) < 0)
    return log_warning(kModule, "create: invalid /env/profile/soft_id_code"), false;
  if (!find_circle_tag_match(&p->tag, &soft_id))
    return log_warning(kModule, "create: tag '%s' does not match /env/profile/soft_id_code", tag), false;
  if (find_circle_condition_parse(p->config.filter, &p->filter) < 0)
    return log_warning(kModule, "create: invalid filter pattern '%s'", p->config.filter), false;
  if (find_circle_event_mask_parse(p->config.event_discard_mask, false, &p->discard_mask) < 0)
    return log_warning(kModule, "create: invalid event discard mask '%s'", p->config.event_discard_mask),
           false;
  if (find_circle_event_mask_parse(p->config.event_interval_mask, true, &p->interval_mask) < 0)
    return log_warning(kModule, "create: invalid event interval mask '%s'",
                       p->config.event_interval_mask),
           false;
  return true;
}

uint32_t state_size() { return ((uint32_t)sizeof(find_circle) + 15u) & ~15u; }

void log_shutdown_hook(void *arg) { find_circle_finder_stop(static_cast<find_circle *>(arg)); }

void teardown(find_circle *fc) {
  if (fc->has_log_hook) log_ctl(nullptr, LOG_CTL_DEL_SHUTDOWN_HOOK, fc->log_hook);
  fc->has_log_hook = 0;
  find_circle_finder_stop(fc);
  if (fc->mutex > 0) kzm_mutex_destroy(fc->mutex);
  fc->mutex = 0;
  find_circle_list_destroy(&fc->list);
  find_circle_socket_close(fc);
}

bool init_self(find_circle *fc) {
  fc->staging = find_circle_block_take(fc);
  fc->sending = find_circle_block_take(fc);
  fc->mutex = kzm_mutex_create();
  if (!fc->staging || !fc->sending || fc->mutex <= 0) return false;
  fc->caller_seq = fc->seq = (uint32_t)kzm_time_clock_get(0);
  return true;
}

void init_timers(find_circle *fc) {
  fc->next_broadcast = 0;
  fc->command_broadcast = kFcNone;
  fc->last_command_broadcast = 0;
  fc->last_interval_report = 0;
  fc->earliest_syn = fc->earliest_ack = fc->earliest_expire = fc->pending_report = kFcNone;
  fc->wait = -1;
}

// The steps after the build; false after logging the first failure.
bool start(find_circle *fc) {
  if (find_circle_socket_open(fc) < 0) return log_warning(kModule, "cannot open OVUDP socket"), false;
  init_timers(fc);
  if (find_circle_finder_start(fc) < 0) return log_warning(kModule, "cannot create node-finder thread"), false;
  fc->log_hook = log_ctl(nullptr, LOG_CTL_ADD_SHUTDOWN_HOOK, log_shutdown_hook, fc);
  if (fc->log_hook < 0) return log_warning(kModule, "cannot set log shutdown hook"), false;
  fc->has_log_hook = 1;
  return true;
}

find_circle_node_data *current_block(const find_circle_node_iter *it) {
  return it->cur ? it->cur->data[it->gen] : nullptr;
}

void advance(find_circle_node_iter *it) {
  for (;;) {
    it->prev = it->cur;
    it->cur = it->next;
    it->next = it->cur ? it->cur->next[it->gen] : nullptr;
    if (!it->cur || find_circle_tag_match(&it->cur->data[it->gen]->tag, &it->cond)) return;
  }
}

}  // namespace

find_circle *find_circle_build(const find_circle_setup *p) {
  uint32_t size = state_size() + find_circle_store_size(p->config.nr_node, p->config.sz_data);
  uint8_t *memory = static_cast<uint8_t *>(ov3_malloc(size));
  if (!memory) return log_warning(kModule, "create: cannot allocate find-circle"), nullptr;
  find_circle *fc = reinterpret_cast<find_circle *>(memory);
  std::memset(fc, 0, sizeof *fc);
  fc->store = memory + state_size();
  fc->config = p->config;
  fc->own_tag = p->tag;
  fc->discard_mask = p->discard_mask;
  fc->interval_mask = p->interval_mask;
  fc->iface = p->iface;
  fc->priority = kPriority;
  fc->log_enable = p->config.log_enable;
  fc->wait = -1;
  find_circle_pool_init(fc);
  const char *failure = nullptr;
  fc->mcodes_length = find_circle_instance_condition(&p->filter, &p->tag, &fc->cond, fc->mcodes);
  if (fc->mcodes_length < 0) failure = "too many mcodes in filter pattern";
  else if (find_circle_list_init(&fc->list, fc->config.nr_node) < 0) failure = "cannot initialize node list";
  else if (!init_self(fc)) failure = "cannot initialize self node data";
  if (!failure) return fc;
  log_warning(kModule, "%s", failure);
  find_circle_release(fc);
  return nullptr;
}

void find_circle_release(find_circle *fc) {
  teardown(fc);
  ov3_free(fc);
}

extern "C" {

find_circle *find_circle_create(uint32_t iface, const char *tag, property_node config) {
  OV3_API_TRY {
    if (!tag) return log_warning(kModule, "create: tag==NULL"), nullptr;
    find_circle_setup p;
    std::memset(&p, 0, sizeof p);
    if (!parse_create(tag, config, &p)) return nullptr;
    p.iface = iface;
    find_circle *fc = find_circle_build(&p);
    if (fc && !start(fc)) {
      find_circle_release(fc);
      return nullptr;
    }
    return fc;
  }
  OV3_API_CATCH("find-circle-api")
}

void find_circle_destroy(find_circle *fc) {
  OV3_API_TRY {
    if (!fc) return log_warning(kModule, "destroy: find_circle==NULL");
    find_circle_release(fc);
  }
  OV3_API_CATCH("find-circle-api")
}

void find_circle_regist_callback(find_circle *fc, find_circle_callback callback, void *user,
                                 uint32_t mask) {
  OV3_API_TRY {
    if (!fc) return log_warning(kModule, "regist_callback: find_circle==NULL");
    kzm_mutex_lock(fc->mutex);
    fc->caller_callback = {callback, user, mask & 0x7FFFFFFFu};
    kzm_mutex_unlock(fc->mutex);
  }
  OV3_API_CATCH("find-circle-api")
}

int32_t find_circle_write_data(find_circle *fc, const void *data, uint32_t size) {
  OV3_API_TRY {
    if (!fc) return log_warning(kModule, "write_data: find_circle==NULL"), FIND_CIRCLE_ERR_NO_OBJECT;
    if (!data) return log_warning(kModule, "write_data: data==NULL"), FIND_CIRCLE_ERR_INVALID;
    if (size > fc->config.sz_data) return FIND_CIRCLE_ERR_INVALID;
    kzm_mutex_lock(fc->mutex);
    std::memcpy(fc->staging->data, data, size);
    fc->staging->length = size;
    ++fc->caller_seq;
    kzm_mutex_unlock(fc->mutex);
    find_circle_send_command(fc, FC_CMD_BROADCAST_SYN);
    return (int32_t)size;
  }
  OV3_API_CATCH("find-circle-api")
}

find_circle_node_iter *find_circle_node_open(find_circle *fc, const char *pattern) {
  OV3_API_TRY {
    if (!fc) return log_warning(kModule, "node_open: find_circle==NULL"), nullptr;
    auto *it = static_cast<find_circle_node_iter *>(ov3_malloc(sizeof(find_circle_node_iter)));
    if (!it) return nullptr;
    std::memset(it, 0, sizeof *it);
    if (find_circle_condition_parse(pattern, &it->cond) < 0) {
      ov3_free(it);
      return nullptr;
    }
    it->list = &fc->list;
    it->sz_data = fc->config.sz_data;
    kzm_mutex_lock(fc->list.mutex);
    ++fc->list.readers;
    it->gen = fc->list.published;
    it->next = fc->list.head[it->gen];
    kzm_mutex_unlock(fc->list.mutex);
    advance(it);
    return it;
  }
  OV3_API_CATCH("find-circle-api")
}

void find_circle_node_close(find_circle_node_iter *it) {
  OV3_API_TRY {
    if (!it) return log_warning(kModule, "node_close: node_iter==NULL");
    kzm_mutex_lock(it->list->mutex);
    --it->list->readers;
    kzm_mutex_unlock(it->list->mutex);
    ov3_free(it);
  }
  OV3_API_CATCH("find-circle-api")
}

int32_t find_circle_node_next(find_circle_node_iter *it) {
  OV3_API_TRY {
    if (!it) return log_warning(kModule, "node_next: node_iter==NULL"), FIND_CIRCLE_ERR_NO_OBJECT;
    if (it->cur) advance(it);
    return it->cur ? 1 : 0;
  }
  OV3_API_CATCH("find-circle-api")
}

int32_t find_circle_node_read_mac(find_circle_node_iter *it, uint8_t mac[6]) {
  OV3_API_TRY {
    if (!it) return log_warning(kModule, "node_read_mac: node_iter==NULL"), FIND_CIRCLE_ERR_NO_OBJECT;
    if (!mac) return log_warning(kModule, "node_read_mac: mac==NULL"), FIND_CIRCLE_ERR_INVALID;
    if (!it->cur) return -1;
    for (int i = 0; i < 6; ++i) mac[i] = (uint8_t)(it->cur->mac >> (40 - 8 * i));
    return 1;
  }
  OV3_API_CATCH("find-circle-api")
}

int32_t find_circle_node_read_addr(find_circle_node_iter *it, uint32_t *addr) {
  OV3_API_TRY {
    if (!it) return log_warning(kModule, "node_read_addr: node_iter==NULL"), FIND_CIRCLE_ERR_NO_OBJECT;
    if (!addr) return log_warning(kModule, "node_read_addr: addr==NULL"), FIND_CIRCLE_ERR_INVALID;
    const find_circle_node_data *b = current_block(it);
    if (!b) return -1;
    *addr = b->address;
    return 1;
  }
  OV3_API_CATCH("find-circle-api")
}

int32_t find_circle_node_read_tag(find_circle_node_iter *it, char *tag, uint32_t size) {
  OV3_API_TRY {
    if (!it) return log_warning(kModule, "node_read_tag: node_iter==NULL"), FIND_CIRCLE_ERR_NO_OBJECT;
    if (!tag) return log_warning(kModule, "node_read_tag: tag==NULL"), FIND_CIRCLE_ERR_INVALID;
    const find_circle_node_data *b = current_block(it);
    if (!b) return -1;
    int32_t n = find_circle_tag_format(&b->tag, tag, (int32_t)(size > 0x7FFFFFFF ? 0x7FFFFFFF : size));
    return n < 0 ? 0 : n;
  }
  OV3_API_CATCH("find-circle-api")
}

int32_t find_circle_node_read_data(find_circle_node_iter *it, void *data, uint32_t size,
                                   uint32_t count, uint32_t offset) {
  OV3_API_TRY {
    if (!it) return log_warning(kModule, "node_read_data: node_iter==NULL"), FIND_CIRCLE_ERR_NO_OBJECT;
    if (!data) return log_warning(kModule, "node_read_data: data==NULL"), FIND_CIRCLE_ERR_INVALID;
    const find_circle_node_data *b = current_block(it);
    if (!b) return -1;
    if (offset >= b->length) return 0;
    uint32_t n = b->length - offset;
    if (count < n) n = count;
    // The caller's buffer bounds the copy as well as the count.
    if (size < n) n = size;
    std::memcpy(data, b->data + offset, n);
    return (int32_t)n;
  }
  OV3_API_CATCH("find-circle-api")
}

void find_circle_get_stat(find_circle *fc, find_circle_stat *stat) {
  OV3_API_TRY {
    if (!fc) return log_warning(kModule, "get_stat: find_circle==NULL");
    kzm_mutex_lock(fc->mutex);
    if (stat) *stat = fc->stat;
    else fc->reset_request = 1;
    kzm_mutex_unlock(fc->mutex);
  }
  OV3_API_CATCH("find-circle-api")
}

int32_t find_circle_ctrl(find_circle *fc, uint32_t command, ...) {
  OV3_API_TRY {
    if (!fc) return log_warning(kModule, "ctrl: find_circle==NULL"), FIND_CIRCLE_ERR_NO_OBJECT;
    va_list ap;
    va_start(ap, command);
    int32_t result = 0;
    if (command == FIND_CIRCLE_CTRL_INFO) {
      find_circle_info *info = va_arg(ap, find_circle_info *);
      if (info)
        *info = {fc->sock.address, fc->sock.netmask, fc->sock.broadcast, fc->config.nr_node,
                 fc->config.port, fc->config.sz_data};
      else result = FIND_CIRCLE_ERR_INVALID;
    } else if (command == FIND_CIRCLE_CTRL_LOG_ENABLE) {
      __atomic_store_n(&fc->log_enable, (uint8_t)(va_arg(ap, int) != 0), __ATOMIC_RELAXED);
    } else {
      log_warning(kModule, "ctrl: unknown command %08x", command);
      result = FIND_CIRCLE_ERR_INVALID;
    }
    va_end(ap);
    return result;
  }
  OV3_API_CATCH("find-circle-api")
}

}  // extern "C"
