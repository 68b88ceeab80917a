// Service URL table: lookups read the active page, updates fill the back
// page that is then swapped in; notifiers hear of each service's URL.
#include <atomic>
#include <cstring>
#include <string>

#include "kzm-alarm.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "servurl.h"

namespace {

constexpr char kModule[] = "servurl";
constexpr uint32_t kItems = 32;
constexpr uint32_t kSwapped = 1;
constexpr uint32_t kExpired = 2;
constexpr char kServicesPath[] = "/service/services/services/";

struct item {
  char name[16];
  url_object *url;
};

struct page {
  uint32_t count;
  item items[kItems];
};

struct notifier {
  notifier *next;
  char name[16];
  ov3_servurl_notifier callback;
  void *user;
  bool used;
};

struct table {
  int32_t mutex;
  int32_t event;
  int32_t thread;
  int32_t alarm;
  page pages[2];
  int active;
  uint32_t swap_counter;
  url_object *services;
  notifier *pool;
  uint32_t nr_notifier;
  notifier *head;
  bool exists;
};

table g_table;
std::atomic<bool> g_finishing{false};
std::string g_production_hosts;

struct lock_guard {
  lock_guard() { kzm_mutex_lock(g_table.mutex); }
  ~lock_guard() { kzm_mutex_unlock(g_table.mutex); }
};

page &back_page() { return g_table.pages[1 - g_table.active]; }

void empty_page(page *p) {
  for (uint32_t i = 0; i < p->count; ++i) url_release(p->items[i].url);
  std::memset(p, 0, sizeof *p);
}

bool production_host(const char *host) {
  size_t length = std::strlen(host);
  for (size_t at = 0; at <= g_production_hosts.size();) {
    size_t end = g_production_hosts.find(',', at);
    if (end == std::string::npos) end = g_production_hosts.size();
    if (end - at == length && !g_production_hosts.compare(at, length, host)) return true;
    at = end + 1;
  }
  return false;
}

void check_services_url(const char *text) {
  g_table.services = url_parse(text, URL_ACCEPT_HTTP | URL_ACCEPT_HTTPS | URL_RESOLVE);
  if (!g_table.services) return log_warning(kModule, "bad services URL(%s)", text);
  const char *host = "", *path = "";
  url_get(g_table.services, URL_GET_HOST, &host);
  url_get(g_table.services, URL_GET_PATH, &path);
  bool good = true;
  if (!production_host(host)) good = false, log_warning(kModule, "bad services host(%s)", host);
  if (std::strcmp(path, kServicesPath)) good = false, log_warning(kModule, "bad URI(%s)", path);
  if (good) log_info(kModule, "services URL is good");
}

const item *find_active(const char *name) {
  const page &p = g_table.pages[g_table.active];
  for (uint32_t i = 0; i < p.count; ++i)
    if (!std::strcmp(p.items[i].name, name)) return &p.items[i];
  return nullptr;
}

// The parameters of a service: the path of its ".c" item.
bool parameters_of(const char *service, char *out, size_t size) {
  out[0] = 0;
  if (std::strlen(service) > 13) return true;
  char name[16];
  std_snprintf(name, sizeof name, "%s.c", service);
  const item *it = find_active(name);
  if (!it) return true;
  const char *path = "";
  url_get(it->url, URL_GET_PATH, &path);
  if (*path == '/') ++path;
  if (*path == '?') ++path;
  if (std::strlen(path) >= size) return false;
  std_strlcpy(out, path, (int32_t)size);
  return true;
}

void notify_pass() {
  lock_guard guard;
  for (notifier **link = &g_table.head; *link;) {
    notifier *n = *link;
    ov3_target target{};
    if (!servurl_lookup(n->name, &target)) {
      link = &n->next;
      continue;
    }
    int32_t keep = n->callback(&target, n->user, n);
    servurl_target_release(&target);
    if (keep) {
      link = &n->next;
    } else {
      *link = n->next;
      std::memset(n, 0, sizeof *n);
    }
  }
}

intptr_t table_thread(void *) {
  while (!g_finishing) {
    uint32_t bits = 0;
    kzm_event_wait(g_table.event, kSwapped | kExpired, KZM_EVENT_WAIT_ANY, &bits, 0);
    if (g_finishing) break;
    if (bits & kExpired) log_misc(kModule, "recv expire.");
    notify_pass();
  }
  return 0;
}

uint8_t expire_alarm(void *, uint64_t, kzm_alarm *) {
  kzm_event_signal(g_table.event, kExpired);
  return 1;
}

notifier *take_entry() {
  for (uint32_t i = 0; i < g_table.nr_notifier; ++i)
    if (!g_table.pool[i].used) return &g_table.pool[i];
  return nullptr;
}

}  // namespace

void servurl_set_production_hosts(const char *hosts) { g_production_hosts = hosts ? hosts : ""; }

void servurl_boot(const char *services_url, uint32_t nr_notifier) {
  std::memset(static_cast<void *>(&g_table), 0, sizeof g_table);
  g_finishing = false;
  g_table.mutex = kzm_mutex_create();
  if (g_table.mutex <= 0) log_fatal(kModule, "cannot create mutex");
  g_table.event = kzm_event_create();
  if (g_table.event <= 0) log_fatal(kModule, "cannot create event");
  check_services_url(services_url);
  g_table.nr_notifier = nr_notifier;
  g_table.pool = static_cast<notifier *>(ov3_malloc((nr_notifier ? nr_notifier : 1) * sizeof(notifier)));
  if (!g_table.pool) log_fatal(kModule, "no more memory.");
  g_table.exists = true;
  servurl_reset_back();
  servurl_swap();
  g_table.thread = kzm_thread_create(table_thread, nullptr, 4096, KZM_THREAD_PRIORITY_NORMAL);
  if (g_table.thread <= 0) log_fatal(kModule, "cannot create thread");
  g_table.alarm = kzm_alarm_create(expire_alarm, nullptr);
  if (g_table.alarm <= 0) log_fatal(kModule, "cannot create alarm");
  kzm_alarm_set(g_table.alarm, 3600000);
}

void servurl_finish(void *) {
  if (!g_table.exists) return;
  kzm_alarm_destroy(g_table.alarm);
  g_finishing = true;
  kzm_event_signal(g_table.event, kSwapped);
  kzm_thread_join(g_table.thread, nullptr);
  kzm_thread_destroy(g_table.thread);
  if (g_table.head)
    log_fatal(kModule, "%s: notifiers registered yet: %s", "servurl_notify_finish",
              g_table.head->name);
  ov3_free(g_table.pool);
  url_release(g_table.services);
  empty_page(&g_table.pages[0]);
  empty_page(&g_table.pages[1]);
  kzm_event_destroy(g_table.event);
  kzm_mutex_destroy(g_table.mutex);
  g_table.exists = false;
}

int32_t servurl_set(const char *service, const char *text) {
  if (!g_table.exists || !service) return 0;
  url_object *url = url_parse(text, URL_RESOLVE);
  if (!url) return 0;
  if (std::strlen(service) > 15) {
    log_warning(kModule, "too long service name '%s'", service);
    url_release(url);
    return 0;
  }
  lock_guard guard;
  page &p = back_page();
  for (uint32_t i = 0; i < p.count; ++i) {
    if (std::strcmp(p.items[i].name, service)) continue;
    url_release(p.items[i].url);
    p.items[i].url = url;
    return 1;
  }
  if (p.count == kItems) {
    log_warning(kModule, "no more item space.");
    url_release(url);
    return 0;
  }
  std_strlcpy(p.items[p.count].name, service, sizeof p.items[p.count].name);
  p.items[p.count++].url = url;
  return 1;
}

void servurl_reset_back() {
  lock_guard guard;
  page &p = back_page();
  empty_page(&p);
  if (!g_table.services) return;
  std_strlcpy(p.items[0].name, "services", sizeof p.items[0].name);
  url_get(g_table.services, URL_GET_REFER, &p.items[0].url);
  p.count = 1;
}

void servurl_swap() {
  if (!g_table.exists) return;
  log_misc(kModule, "swap.");
  {
    lock_guard guard;
    g_table.active = 1 - g_table.active;
    g_table.swap_counter++;
  }
  kzm_event_signal(g_table.event, kSwapped);
}

int32_t servurl_lookup(const char *service, ov3_target *target) {
  if (!g_table.exists || !service) return 0;
  lock_guard guard;
  const item *it = find_active(service);
  uint32_t address = 0;
  if (!it || !url_get(it->url, URL_GET_ADDRESS, &address) || !address) return 0;
  if (!target) return 1;
  if (!parameters_of(service, target->param, sizeof target->param)) return 0;
  url_get(it->url, URL_GET_REFER, &target->url);
  return 1;
}

void servurl_target_release(ov3_target *target) {
  if (!target || !target->url) return;
  url_release(target->url);
  target->url = nullptr;
}

int32_t servurl_dump(property_node node) {
  property_node root = property_node_create(nullptr, node, PROP_TYPE_VOID, "servurl");
  if (!root) return 0;
  lock_guard guard;
  property_node_create(nullptr, root, PROP_TYPE_U32, "swap_ctr", g_table.swap_counter);
  property_node_create(nullptr, root, PROP_TYPE_U8, "finishing", (int)g_finishing.load());
  property_node active = property_node_create(nullptr, root, PROP_TYPE_VOID, "page_active");
  const page &p = g_table.pages[g_table.active];
  property_node_create(nullptr, active, PROP_TYPE_U32, "nitems", p.count);
  for (uint32_t i = 0; i < p.count; ++i) {
    // One "items" node per item, in page order (addressed "items#N").
    property_node it = property_node_create(nullptr, active, PROP_TYPE_VOID, "items");
    if (!it) break;
    const char *scheme = "", *host = "", *path = "";
    uint32_t address = 0;
    uint16_t port = 0;
    url_get(p.items[i].url, URL_GET_SCHEME_NAME, &scheme);
    url_get(p.items[i].url, URL_GET_HOST, &host);
    url_get(p.items[i].url, URL_GET_PATH, &path);
    url_get(p.items[i].url, URL_GET_ADDRESS, &address);
    url_get(p.items[i].url, URL_GET_PORT, &port);
    property_node_create(nullptr, it, PROP_TYPE_STR, "name", p.items[i].name);
    property_node_create(nullptr, it, PROP_TYPE_STR, "proto", scheme);
    property_node_create(nullptr, it, PROP_TYPE_STR, "host", host);
    property_node_create(nullptr, it, PROP_TYPE_STR, "param", path);
    property_node_create(nullptr, it, PROP_TYPE_IP4, "addr", &address);
    property_node_create(nullptr, it, PROP_TYPE_U16, "port", (int)port);
  }
  return 0;
}

extern "C" {

int32_t ov3_servurl_exists(const char *service) {
  OV3_API_TRY {
    if (ov3_is_halted()) return 0;
    return servurl_lookup(service, nullptr);
  }
  OV3_API_CATCH("ov3-servurl")
}

void ov3_servurl_register_notifier(const char *service, ov3_servurl_notifier callback, void *user) {
  OV3_API_TRY {
    if (ov3_is_halted() || !g_table.exists || !service || !callback) return;
    lock_guard guard;
    ov3_target target{};
    if (servurl_lookup(service, &target)) {
      log_misc(kModule, "already has url of %s", service);
      int32_t keep = callback(&target, user, nullptr);
      servurl_target_release(&target);
      if (!keep) return;
    }
    notifier *n = take_entry();
    if (!n) return log_warning(kModule, "no more free item for %s", service);
    n->used = true;
    n->next = nullptr;
    std_strlcpy(n->name, service, sizeof n->name);
    n->callback = callback;
    n->user = user;
    log_misc(kModule, "append to list. %s", service);
    notifier **tail = &g_table.head;
    while (*tail) tail = &(*tail)->next;
    *tail = n;
  }
  OV3_API_CATCH("ov3-servurl")
}

void ov3_servurl_unregister_notifier(const char *service, ov3_servurl_notifier callback,
                                     void *user) {
  OV3_API_TRY {
    if (ov3_is_halted() || !g_table.exists || !service) return;
    lock_guard guard;
    for (notifier **link = &g_table.head; *link;) {
      notifier *n = *link;
      if (!std::strcmp(n->name, service) && n->callback == callback && n->user == user) {
        *link = n->next;
        std::memset(n, 0, sizeof *n);
      } else {
        link = &n->next;
      }
    }
  }
  OV3_API_CATCH("ov3-servurl")
}
}
