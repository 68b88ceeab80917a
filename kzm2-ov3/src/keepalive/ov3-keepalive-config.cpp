// Keep-alive configuration: the "keepalive" service URL's parameters and
// the backup file that keeps them across restarts.
#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "kzm-fs.h"
#include "kzm-net-ifinfo.h"
#include "kzm-net-resolve.h"
#include "kzm-url.h"
#include "keepalive-target.h"
#include "ov3-core.h"
#include "servurl.h"

bool ov3_query_value(const char *text, const char *name, char *out, int32_t size);

namespace {

constexpr uint32_t kBackupSize = 2808;
std::string g_last_line;

bool value(const char *text, const char *a, const char *b, char *out, int32_t size) {
  return ov3_query_value(text, a, out, size) || (b && ov3_query_value(text, b, out, size));
}

bool usable_url(const char *text) {
  if (!text[0]) return false;
  url_object *url = url_parse(text, 0);
  url_release(url);
  return url != nullptr;
}

bool first_gateway(uint32_t *gateway) {
  kzm_net_ifinfo infos[KZM_NET_IF_MAX];
  int32_t n = kzm_net_get_info(KZM_NET_INFO_IFINFO, infos, sizeof infos, nullptr);
  for (int32_t i = 0; n > 0 && i < n / (int32_t)sizeof(kzm_net_ifinfo); ++i)
    if (infos[i].has_address && infos[i].gateway) return *gateway = infos[i].gateway, true;
  return false;
}

bool resolve(const char *host, uint32_t *address) {
  return kzm_net_addrinfobyname(host, address, 1) >= 0 && *address;
}

bool update(keepalive_target *t, uint32_t address, const char *url, uint32_t shorter,
            uint32_t longer) {
  bool changed = t->short_interval != shorter || t->long_interval != longer;
  t->short_interval = shorter;
  t->long_interval = longer;
  if (url) {
    changed |= std::strcmp(t->url, url) != 0;
    std_strlcpy(t->url, url, sizeof t->url);
  } else {
    changed |= t->address != address;
    t->address = address;
  }
  keepalive_recompute(t);
  return changed;
}

struct config_values {
  char ga[128], pa[128], t1[16], t2[16], uc[176], uf[176];
  bool has_pa;
};

// Step 1 and 2 of the reconfiguration: the keys; false when one is missing.
bool read_keys(const ov3_target &target, config_values *v) {
  const char *path = "";
  url_get(target.url, URL_GET_PATH, &path);
  std::memset(v, 0, sizeof *v);
  value(target.param, "uc", nullptr, v->uc, sizeof v->uc);
  value(target.param, "uf", nullptr, v->uf, sizeof v->uf);
  if (!value(path, "ga", "ma", v->ga, sizeof v->ga))
    return log_info(kKeepaliveModule, "url has no ga/ma."), false;
  v->has_pa = value(path, "pa", "ia", v->pa, sizeof v->pa);
  if (!v->has_pa) log_info(kKeepaliveModule, "url has no pa/ia.");
  if (!value(path, "t1", nullptr, v->t1, sizeof v->t1))
    return log_info(kKeepaliveModule, "url has no t1."), false;
  if (!value(path, "t2", nullptr, v->t2, sizeof v->t2))
    return log_info(kKeepaliveModule, "url has no t2."), false;
  return true;
}

int32_t apply(const ov3_target &target, config_values *v) {
  uint32_t router = htonl(INADDR_LOOPBACK), center = htonl(INADDR_LOOPBACK), server = 0;
  if (!v->has_pa && !first_gateway(&router)) return log_info(kKeepaliveModule, "no gateway addr."), -1;
  keepalive_percent_decode(v->uc);
  keepalive_percent_decode(v->uf);
  bool rpc_usable = usable_url(v->uc) && usable_url(v->uf);
  if (!rpc_usable && (!url_get(target.url, URL_GET_ADDRESS, &server) || !server))
    return log_info(kKeepaliveModule, "unknown hostaddr"), -1;
  uint32_t t1 = (uint32_t)std::strtoul(v->t1, nullptr, 10), t2 = (uint32_t)std::strtoul(v->t2, nullptr, 10);
  char line[256];
  if (v->has_pa)
    std_snprintf(line, sizeof line, "host=%{ip4}, ga=%s, pa=%s, t1=%u, t2=%u", server, v->ga, v->pa, t1, t2);
  else
    std_snprintf(line, sizeof line, "host=%{ip4}, ga=%s, pa=%{ip4}, t1=%u, t2=%u", server, v->ga, router, t1, t2);
  // The scheduler and a caller of its own may reconfigure at once.
  keepalive_lock();
  if (g_last_line != line) log_misc(kKeepaliveModule, "%s", line);
  g_last_line = line;
  keepalive_unlock();
  if (!resolve(v->ga, &center)) return log_info(kKeepaliveModule, "unknown ga/ma host: %s.", v->ga), -1;
  if (v->has_pa && !resolve(v->pa, &router))
    return log_info(kKeepaliveModule, "unknown pa/ia host: %s.", v->pa), -1;
  uint32_t shorter = t1 * 1000 < 15000 ? 15000 : t1 * 1000;
  uint32_t longer = t2 * 1000 < 120000 ? 120000 : t2 * 1000;
  keepalive_lock();
  bool changed = false;
  const uint32_t addresses[3] = {server, center, router};
  for (int i = 0; i < 3; ++i)
    if (keepalive_target *t = keepalive_find(kKeepaliveNames[i]))
      changed |= update(t, addresses[i], nullptr, shorter, longer);
  if (keepalive_target *t = keepalive_find("fun")) changed |= update(t, 0, v->uf, shorter, longer);
  if (keepalive_target *t = keepalive_find("com")) changed |= update(t, 0, v->uc, shorter, longer);
  keepalive_enable(rpc_usable);
  keepalive_unlock();
  return changed ? 1 : 0;
}

}  // namespace

void keepalive_enable(bool rpc_usable) {
  keepalive_lock();
  for (const char *name : kKeepaliveNames) {
    keepalive_target *t = keepalive_find(name);
    if (!t) continue;
    if (!std::strcmp(name, "server"))
      t->enabled = !rpc_usable;
    else if (!std::strcmp(name, "fun") || !std::strcmp(name, "com"))
      t->enabled = rpc_usable;
    else
      t->enabled = true;
  }
  keepalive_unlock();
}

int32_t keepalive_reconfigure() {
  ov3_target target{};
  if (!servurl_lookup("keepalive", &target)) return -1;
  config_values values;
  int32_t result = read_keys(target, &values) ? apply(target, &values) : -1;
  servurl_target_release(&target);
  return result;
}

bool keepalive_backup_apply(property doc) {
  if (!property_search(doc, nullptr, "/keepalive")) return false;
  keepalive_lock();
  for (const char *name : kKeepaliveNames) {
    keepalive_target *t = keepalive_find(name);
    if (!t) continue;
    std::string base = std::string("/keepalive/") + name + "/";
    uint32_t address = 0, shorter = 0, longer = 0;
    char url[176] = "";
    const char *missing = nullptr;
    if (property_node_refer(doc, nullptr, (base + "addr").c_str(), PROP_TYPE_IP4, &address, 4) < 0)
      missing = "addr";
    else if (property_node_refer(doc, nullptr, (base + "short_interval").c_str(), PROP_TYPE_U32, &shorter, 4) < 0)
      missing = "short_interval";
    else if (property_node_refer(doc, nullptr, (base + "long_interval").c_str(), PROP_TYPE_U32, &longer, 4) < 0)
      missing = "long_interval";
    else if (property_node_refer(doc, nullptr, (base + "url").c_str(), PROP_TYPE_STR, url, sizeof url) < 0)
      missing = "url";
    if (missing) {
      log_info(kKeepaliveModule, "backup %s/%s get failed", name, missing);
      continue;
    }
    t->address = address;
    t->short_interval = shorter;
    t->long_interval = longer;
    std_strlcpy(t->url, url, sizeof t->url);
  }
  keepalive_target *fun = keepalive_find("fun"), *com = keepalive_find("com");
  keepalive_enable(fun && com && fun->url[0] && com->url[0]);
  keepalive_unlock();
  return true;
}

void keepalive_backup_read() {
  void *memory = ov3_malloc(kBackupSize);
  property doc = memory ? property_file_read(kKeepaliveBackup, PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                             memory, kBackupSize)
                        : nullptr;
  if (!doc) {
    log_warning(kKeepaliveModule, "cannot create property");
    return ov3_free(memory);
  }
  bool ok = keepalive_backup_apply(doc);
  if (!ok) {
    log_warning(kKeepaliveModule, "bad property element. remove %s", kKeepaliveBackup);
    kzm_fs_remove(kKeepaliveBackup);
  }
  log_misc(kKeepaliveModule, "backup read %s", ok ? "success" : "failed");
  property_destroy(doc);
  ov3_free(memory);
}

void keepalive_backup_write() {
  void *memory = ov3_malloc(kBackupSize);
  property doc = memory ? property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, memory, kBackupSize)
                        : nullptr;
  if (!doc) {
    log_warning(kKeepaliveModule, "cannot create property");
    return ov3_free(memory);
  }
  property_node root = property_node_create(doc, nullptr, PROP_TYPE_VOID, "keepalive");
  if (!root) log_warning(kKeepaliveModule, "cannot create node");
  keepalive_lock();
  for (const char *name : kKeepaliveNames) {
    keepalive_target *t = root ? keepalive_find(name) : nullptr;
    if (!t) continue;
    property_node node = property_node_create(doc, root, PROP_TYPE_VOID, name);
    bool ok = node && property_node_create(doc, node, PROP_TYPE_IP4, "addr", &t->address) &&
              property_node_create(doc, node, PROP_TYPE_U32, "short_interval", t->short_interval) &&
              property_node_create(doc, node, PROP_TYPE_U32, "long_interval", t->long_interval) &&
              property_node_create(doc, node, PROP_TYPE_U8, "type", (int)t->kind) &&
              property_node_create(doc, node, PROP_TYPE_STR, "url", t->url);
    if (!ok) log_info(kKeepaliveModule, "backup %s/%s set failed", name, "node");
  }
  keepalive_unlock();
  if (root) property_file_write(doc, kKeepaliveBackup);
  property_destroy(doc);
  ov3_free(memory);
}
