// The client table: further clients attached by number with an identity
// of their own, their RPC contexts, resume requests and status.
#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "clients.h"
#include "kzm-std.h"
#include "kzm-thread.h"
#include "ov3-client.h"
#include "ov3-clients.h"
#include "ov3-config.h"
#include "ov3-core.h"
#include "ov3-keepalive.h"
#include "pkglist.h"
#include "pos.h"
#include "services.h"
#include "wtrp.h"

namespace {

constexpr char kModule[] = "ov3";

uint8_t g_count = 0;
client_entry *g_entries = nullptr;
ov3_client *g_main = nullptr;
uint32_t g_keepalive[3];  // server, com, fun

#define AT(field) (uint16_t) offsetof(client_entry, field)
#define STR(field, path, text) \
  {PSMAP_TYPE_STR, 1, AT(field), sizeof(client_entry::field), path, {.address = text}}
#define REQ(field, path) {PSMAP_TYPE_STR, 0, AT(field), sizeof(client_entry::field), path, {.value = 0}}
#define U32(field, path, v) {PSMAP_TYPE_U32, 1, AT(field), 4, path, {.value = v}}

const psmap_row kIdentityTable[] = {
    REQ(pcbid, "id/pcbid"), REQ(hardid, "id/hardid"), STR(softid, "id/softid", ""),
    REQ(model, "soft/model"), REQ(dest, "soft/dest"), REQ(spec, "soft/spec"), REQ(rev, "soft/rev"),
    STR(ext, "soft/ext", ""), STR(encoding, "encoding", "ascii"), STR(format, "format", "binary"),
    STR(protocol, "network/protocol", "httpac"), U32(timeout, "network/timeout", 60000),
    U32(sz_wtrp_buf, "network/sz_wtrp_buf", 4096), U32(nr_meta, "network/nr_meta", 32),
    U32(sz_meta, "network/sz_meta", 32768), U32(nr_coinslot, "pos/nr_coinslot", 1),
    U32(report_delay, "pos/report_delay", 15), U32(report_maxdelay, "pos/report_maxdelay", 60),
    U32(retry_basetime, "pos/retry_basetime", 15), U32(retry_maxtime, "pos/retry_maxtime", 900),
    U32(sz_evt_queue, "pos/sz_evt_queue", 256), {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};

client_entry *entry_of(uint32_t id, const char *name) {
  if (id < 1 || id > g_count || !g_entries) {
    log_warning(kModule, "%s: bad client_id %d.", name, (int)id);
    return nullptr;
  }
  return &g_entries[id - 1];
}

// The attached client of id, or null with its line.
client_entry *attached_entry(uint32_t id, const char *name) {
  client_entry *entry = entry_of(id, name);
  if (entry && !entry->client) {
    log_warning(kModule, "%s: ovp(%u) == NULL.", name, (unsigned)id);
    return nullptr;
  }
  return entry;
}

void log_identity(const char *n, const client_entry &e) {
  log_misc(kModule, "%s: pcbid: %s", n, e.pcbid);
  log_misc(kModule, "%s: hardid: %s", n, e.hardid);
  log_misc(kModule, "%s: softid: %s", n, e.softid);
  log_misc(kModule, "%s: model: %s", n, e.model);
  log_misc(kModule, "%s: dest: %s", n, e.dest);
  log_misc(kModule, "%s: spec: %s", n, e.spec);
  log_misc(kModule, "%s: rev: %s", n, e.rev);
  log_misc(kModule, "%s: ext: %s", n, e.ext);
  log_misc(kModule, "%s: encoding: %s", n, e.encoding);
  log_misc(kModule, "%s: format: %s", n, e.format);
  log_misc(kModule, "%s: protocol: %s", n, e.protocol);
  log_misc(kModule, "%s: timeout: %u", n, e.timeout);
  log_misc(kModule, "%s: sz_wtrp_buf: %u", n, e.sz_wtrp_buf);
  log_misc(kModule, "%s: nr_meta: %u", n, e.nr_meta);
  log_misc(kModule, "%s: sz_meta: %u", n, e.sz_meta);
  log_misc(kModule, "%s: nr_coinslot: %u", n, e.nr_coinslot);
  log_misc(kModule, "%s: report_delay: %u", n, e.report_delay);
  log_misc(kModule, "%s: report_maxdelay: %u", n, e.report_maxdelay);
  log_misc(kModule, "%s: retry_basetime: %u", n, e.retry_basetime);
  log_misc(kModule, "%s: retry_maxtime: %u", n, e.retry_maxtime);
  log_misc(kModule, "%s: sz_evt_queue: %u", n, e.sz_evt_queue);
}

bool identity_is_good(const client_entry &e) {
  ov3_config soft{};
  std_strlcpy(soft.model, e.model, sizeof soft.model);
  std_strlcpy(soft.dest, e.dest, sizeof soft.dest);
  std_strlcpy(soft.spec, e.spec, sizeof soft.spec);
  std_strlcpy(soft.rev, e.rev, sizeof soft.rev);
  std_strlcpy(soft.ext, e.ext, sizeof soft.ext);
  return check_soft_id_code(&soft) && check_pcbid(e.pcbid);
}

// Attached clients may not share a pcbid with each other or the main one.
bool pcbid_taken(const client_entry &e, const char *name) {
  for (uint32_t i = 0; i < g_count; ++i) {
    const client_entry &other = g_entries[i];
    if (&other != &e && other.client && !std::strcmp(other.pcbid, e.pcbid)) {
      log_warning(kModule, "%s: dup pcbid: %s", name, e.pcbid);
      return true;
    }
  }
  return false;
}

void make_identity(const client_entry &e, ov3_identity *id) {
  std::memset(id, 0, sizeof *id);
  std_strlcpy(id->pcbid, e.pcbid, sizeof id->pcbid);
  std_strlcpy(id->hardid, e.hardid, sizeof id->hardid);
  std_strlcpy(id->softid, e.softid, sizeof id->softid);
  std_strlcpy(id->soft_id_code, e.soft_id_code, sizeof id->soft_id_code);
  std_strlcpy(id->model, e.model, sizeof id->model);
  std_strlcpy(id->dest, e.dest, sizeof id->dest);
  std_strlcpy(id->spec, e.spec, sizeof id->spec);
  std_strlcpy(id->rev, e.rev, sizeof id->rev);
  std_strlcpy(id->ext, e.ext, sizeof id->ext);
  std_strlcpy(id->encoding, e.encoding, sizeof id->encoding);
  id->nr_coinslot = e.nr_coinslot;
  id->report_delay = e.report_delay;
  id->report_maxdelay = e.report_maxdelay;
  id->retry_basetime = e.retry_basetime;
  id->retry_maxtime = e.retry_maxtime;
  id->sz_evt_queue = e.sz_evt_queue;
  id->interval_day = 86400;
  id->interval_quarter = 21600;
  id->sz_msgbuf = e.sz_wtrp_buf;
  id->timeout = e.timeout;
  id->nr_meta = e.nr_meta;
  id->sz_meta = e.sz_meta;
}

// The identity into a fresh entry; false leaves entry as it was.
bool import_identity(client_entry *entry, property_node identity, const char *name) {
  client_entry fresh{};
  if (!identity || property_psmap_import(nullptr, identity, &fresh, kIdentityTable) != 1) {
    log_warning(kModule, "%s: property_psmap_import() failed.", name);
    return false;
  }
  log_identity(name, fresh);
  if (!identity_is_good(fresh) || pcbid_taken(fresh, name)) return false;
  ov3_identity code;
  make_identity(fresh, &code);
  ov3_make_soft_id_code(&code);
  std::memcpy(static_cast<void *>(entry), &fresh, offsetof(client_entry, client));
  std_strlcpy(entry->soft_id_code, code.soft_id_code, sizeof entry->soft_id_code);
  return true;
}

int32_t attach(uint8_t id, property_node identity, property options) {
  constexpr char kName[] = "ov3_client_attach";
  log_misc(kModule, "%s: client_id=%d.", kName, (int)id);
  client_entry *entry = entry_of(id, kName);
  if (!entry) return -1;
  if (entry->client || entry->status.mutex) {
    log_warning(kModule, "%s: client_id %d is attached; detach it first.", kName, (int)id);
    return -1;
  }
  if (!import_identity(entry, identity, kName)) return -1;
  ov3_identity record;
  make_identity(*entry, &record);
  ov3_client *head = g_main;
  entry->client = ov3_new(&head, &record);
  if (!entry->client) return log_warning(kModule, "%s: ov3_new() failed.", kName), -1;
  if (ov3_client_posev_attach(id, identity, entry->nr_coinslot, options, entry->client) < 0) return -1;
  if (share_client_pkglist_attach(id, entry->client) < 0) return -1;
  ov3_client_status_init(entry);
  if (ov3_start(entry->client) < 0) return log_warning(kModule, "%s: ov3_start() failed.", kName), -1;
  return 0;
}

int32_t detach(uint8_t id) {
  constexpr char kName[] = "ov3_client_detach";
  log_misc(kModule, "%s: client_id=%d.", kName, (int)id);
  client_entry *entry = entry_of(id, kName);
  if (!entry) return -1;
  log_misc(kModule, "%s: ov3_client_status_finish.", kName);
  ov3_client_status_finish(entry);
  log_misc(kModule, "%s: share_client_pkglist_detach.", kName);
  // A client whose attach stopped before its package list still detaches.
  if (share_client_pkglist_attached(id) && share_client_pkglist_detach(id) < 0) return -1;
  log_misc(kModule, "%s: ov3_client_posev_detach.", kName);
  if (ov3_client_posev_detach(id) < 0) return -1;
  log_misc(kModule, "%s: ov3_dispose.", kName);
  if (entry->client) ov3_dispose(entry->client);
  log_misc(kModule, "%s: clear.", kName);
  std::memset(static_cast<void *>(entry), 0, sizeof *entry);
  log_misc(kModule, "%s: done.", kName);
  return 0;
}

bool keepalive_answers(uint32_t desc, bool *available) {
  kzm_keepalive_status st{};
  uint8_t ok = 0;
  kzm_keepalive_ctl(desc, KZM_KEEPALIVE_STATUS, &st, &ok);
  if (!ok) *available = false;
  return ok && st.level > 0;
}

int32_t client_status_of(client_entry *entry, int32_t *first, int32_t *detail) {
  if (!ov3_option(OV3_OPT_SERVICE)) return 6;
  client_status *s = &entry->status;
  if (s->mutex <= 0) return 0;
  kzm_mutex_lock(s->mutex);
  uint32_t boot = s->boot_status;
  int32_t code = s->code, sub = s->detail;
  kzm_mutex_unlock(s->mutex);
  if (boot == 0) return 0;
  if (boot == 1) return *first = 0, 1;
  if (code) return *first = code, *detail = sub, 2;
  int32_t start = -1;
  if (ov3_message_check("sys.mainte", 0, &start, nullptr, nullptr, 0, nullptr) == 1 && start == 0) return 4;
  bool available = true;
  bool server = keepalive_answers(g_keepalive[0], &available);
  bool com = keepalive_answers(g_keepalive[1], &available);
  bool fun = keepalive_answers(g_keepalive[2], &available);
  if (!available) return *first = 1, 1;
  if (server || (com && fun)) return 3;
  return *first = 2, 1;
}

int32_t command(uint8_t id, uint32_t cmd, va_list ap) {
  constexpr char kName[] = "ov3_client_cmd";
  if (cmd == 1) {
    const char **out = va_arg(ap, const char **);
    client_entry *entry = ov3_is_halted() ? nullptr : attached_entry(id, kName);
    if (out) *out = entry ? entry->soft_id_code : nullptr;
    return 0;
  }
  if (cmd == 2 || cmd == 3) {
    int32_t *first = va_arg(ap, int32_t *);
    int32_t *detail = va_arg(ap, int32_t *);
    client_entry *entry = ov3_is_halted() ? nullptr : entry_of(id, kName);
    if (!entry) return 0;
    int32_t a = 0, b = 0, result;
    if (cmd == 3) {
      result = client_status_of(entry, &a, &b);
    } else if (entry->status.mutex > 0) {
      kzm_mutex_lock(entry->status.mutex);
      result = (int32_t)entry->status.boot_status, a = entry->status.code, b = entry->status.detail;
      kzm_mutex_unlock(entry->status.mutex);
    } else {
      result = 0;
    }
    if (first) *first = a;
    if (detail) *detail = b;
    return result;
  }
  log_warning(kModule, "%s: unknown cmd %d.", kName, (int)cmd);
  return -1;
}

wtrp_context *client_context(uint8_t id, const char *name, uint32_t size, const char *encoding,
                             bool meta, uint32_t nr_meta, uint32_t sz_meta) {
  if (ov3_is_halted()) return nullptr;
  client_entry *entry = attached_entry(id, name);
  if (!entry) return nullptr;
  const ov3_identity &own = entry->client->identity;
  return wtrp_new(size ? size : 4096, encoding ? encoding : own.encoding, entry->pcbid, entry->soft_id_code,
                  &entry->client->offline, meta ? (nr_meta ? nr_meta : own.nr_meta) : 0,
                  meta ? (sz_meta ? sz_meta : own.sz_meta) : 0);
}

}  // namespace

void ov3_client_boot(property_node, uint32_t count, uint32_t def_size, uint32_t opt_size, uint32_t nr_slot,
                     ov3_client *main) {
  constexpr char kName[] = "ov3_client_boot";
  g_count = (uint8_t)count;
  g_entries = nullptr;
  if (g_count) {
    g_entries = static_cast<client_entry *>(ov3_malloc(g_count * (uint32_t)sizeof(client_entry)));
    if (!g_entries) log_fatal(kModule, "%s: p_malloc() failed.", kName);
    std::memset(static_cast<void *>(g_entries), 0, g_count * sizeof(client_entry));
  }
  g_main = main;
  const char *const names[3] = {"server", "com", "fun"};
  const char *const lines[3] = {"can't get ka_srv.", "can't get ka_com.", "can't get ka_fun."};
  for (int i = 0; i < 3; ++i) {
    g_keepalive[i] = kzm_keepalive_get_status(names[i]);
    if ((int32_t)g_keepalive[i] <= 0) log_fatal(kModule, "%s", lines[i]);
  }
  ov3_client_posev_boot(count, def_size, opt_size, nr_slot);
  share_client_pkglist_boot(count);
}

// Clients still attached are taken down first: their threads would
// otherwise outlive the tables they use.
void ov3_client_shutdown(void *) {
  for (uint32_t id = 1; id <= g_count && g_entries; ++id)
    if (g_entries[id - 1].client || g_entries[id - 1].status.mutex) detach((uint8_t)id);
  log_misc(kModule, "share_client_pkglist_shutdown");
  share_client_pkglist_shutdown();
  ov3_client_posev_shutdown();
  g_main = nullptr;
  ov3_free(g_entries);
  g_entries = nullptr;
  g_count = 0;
}

extern "C" {

int32_t ov3_client_attach(uint8_t id, property_node identity, property options) {
  return ov3_is_halted() ? -1 : attach(id, identity, options);
}

int32_t ov3_client_detach(uint8_t id) { return ov3_is_halted() ? -1 : detach(id); }

wtrp_context *ov3_client_wtrp_new_ex(uint8_t id, uint32_t size, const char *encoding, uint32_t nr_meta,
                                     uint32_t sz_meta) {
  return client_context(id, "ov3_client_wtrp_new_ex", size, encoding, true, nr_meta, sz_meta);
}

wtrp_context *ov3_client_wtrp_new(uint8_t id, uint32_t size, const char *encoding) {
  return client_context(id, "ov3_client_wtrp_new", size, encoding, false, 0, 0);
}

void ov3_client_set_request_flag(uint8_t id) {
  if (ov3_is_halted()) return;
  client_entry *entry = entry_of(id, "ov3_client_set_request_flag");
  if (entry) entry->status.resume_request = 1;
}

int32_t ov3_client_cmd(uint8_t id, uint32_t cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  int32_t result = command(id, cmd, ap);
  va_end(ap);
  return result;
}
}
