// The commander's descriptor table: one download descriptor per wanted
// entry (where to fetch it from and how its attempts went) and one record
// per open reader of a complete entry.
#include <cstring>

#include "kzm-desc.h"
#include "kzm-printf.h"
#include "kzm-thread.h"
#include "kzm-url.h"
#include "ov3-core.h"
#include "share.h"

namespace {

constexpr const char *kModule = "fscache-cmd";
constexpr int kUrlText = 176;

struct desc_table {
  int32_t mutex;
  share_fscache_desc *slots;
  uint8_t *used;
  uint16_t capacity;
};

desc_table g_descs;

const share_proto_row kProtocols[] = {
    {"file", share_proto_file, SHARE_PROTO_ID_FILE},
    {"fscache", nullptr, SHARE_PROTO_ID_FSCACHE},
    {"http", share_proto_http, SHARE_PROTO_ID_HTTP},
    {"https", share_proto_http, SHARE_PROTO_ID_HTTP},
};
const share_proto_row kNone = {"none", nullptr, SHARE_PROTO_ID_NONE};

share_fscache_desc *take_slot_locked() {
  for (uint16_t i = 0; i < g_descs.capacity; ++i) {
    if (g_descs.used[i]) continue;
    g_descs.used[i] = 1;
    std::memset(&g_descs.slots[i], 0, sizeof g_descs.slots[i]);
    return &g_descs.slots[i];
  }
  return nullptr;
}

share_fscache_desc *download_of_locked(const share_fscache_entry *e) {
  for (uint16_t i = 0; i < g_descs.capacity; ++i) {
    share_fscache_desc *d = &g_descs.slots[i];
    if (g_descs.used[i] && d->entry == e && d->id <= 0 && !d->reader) return d;
  }
  return nullptr;
}

void destroy_locked(share_fscache_desc *d) {
  SHARE_LOG(SHARE_LOG_API, kModule, "delete desc(%p), entry=%p, fid=%13{md5}", d, d->entry,
            d->entry ? d->entry->fid.b : nullptr);
  url_release(d->url);
  share_fileop_close(d->reader);
  if (d->entry) share_fscache_entry_release(d->entry);
  g_descs.used[d - g_descs.slots] = 0;
  std::memset(d, 0, sizeof *d);
}

void set_url_locked(share_fscache_desc *d, url_object *url) {
  url_release(d->url);
  d->url = url;
  d->proto = share_proto_lookup(url)->id;
}

}  // namespace

const share_proto_row *share_proto_lookup(url_object *url) {
  const char *scheme = nullptr;
  if (!url || !url_get(url, URL_GET_SCHEME_NAME, &scheme) || !scheme) return &kNone;
  for (const share_proto_row &row : kProtocols)
    if (std::strcmp(row.scheme, scheme) == 0) return &row;
  return &kNone;
}

int32_t share_location_text(const char *path, char *out, int32_t size) {
  if (std::strchr(path, ':')) return std_snprintf(out, size, "%s", path);
  return std_snprintf(out, size, "file:%s%s", path[0] == '/' ? "/" : "//", path);
}

void share_fscache_desc_boot(void) {
  std::memset(&g_descs, 0, sizeof g_descs);
  g_descs.capacity = g_share.nr_open;
  g_descs.mutex = kzm_mutex_create();
  g_descs.slots = static_cast<share_fscache_desc *>(
      ov3_malloc(g_descs.capacity * (uint32_t)sizeof(share_fscache_desc) + 1));
  g_descs.used = static_cast<uint8_t *>(ov3_malloc(g_descs.capacity + 1u));
  if (g_descs.mutex <= 0 || !g_descs.slots || !g_descs.used)
    log_fatal(kModule, "cannot create marray(%u,%u)", (unsigned)g_descs.capacity,
              (unsigned)sizeof(share_fscache_desc));
  std::memset(g_descs.used, 0, g_descs.capacity);
}

void share_fscache_desc_shutdown(void *) {
  for (uint16_t i = 0; i < g_descs.capacity; ++i) {
    kzm_mutex_lock(g_descs.mutex);
    share_fscache_desc *d = g_descs.used[i] ? &g_descs.slots[i] : nullptr;
    int32_t id = d ? d->id : 0;
    if (d && d->entry)
      log_warning(kModule, "%s: %p: openning %13{md5}. not close", "share_fscache_commander_shutdown", d,
                  d->entry->fid.b);
    if (d && id <= 0) destroy_locked(d);
    kzm_mutex_unlock(g_descs.mutex);
    // A reader goes through the descriptor table, whose destructor locks.
    if (id > 0) kzm_desc_free((uint32_t)id);
  }
  kzm_mutex_destroy(g_descs.mutex);
  ov3_free(g_descs.slots);
  ov3_free(g_descs.used);
  std::memset(&g_descs, 0, sizeof g_descs);
}

void share_desc_lock(void) { kzm_mutex_lock(g_descs.mutex); }
void share_desc_unlock(void) { kzm_mutex_unlock(g_descs.mutex); }

// Without the commander's thread nothing is woken; a descriptor then
// waits in the table.
void share_commander_wake(void) {}

bool share_fscache_link_url(share_fscache_entry *e, const char *text) {
  url_object *url = nullptr;
  if (text) {
    char full[kUrlText];
    int32_t n = share_location_text(text, full, sizeof full);
    if (n < 0 || n >= kUrlText) return false;
    url = url_parse(full, 0);
    if (!url) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "bad url='%s'", full);
      return false;
    }
  }
  uint32_t now = share_clock_now();
  kzm_mutex_lock(g_descs.mutex);
  share_fscache_desc *d = download_of_locked(e);
  bool ok = true;
  if (d) {
    if (d->state != SHARE_DESC_WORKING) set_url_locked(d, url);
    else url_release(url);
  } else if ((d = take_slot_locked()) != nullptr) {
    SHARE_LOG(SHARE_LOG_API, kModule, "create desc(%p) '%s'", d, text ? text : "<fscache>");
    share_fscache_entry_hold(e);
    share_entry_lock(e);
    if (e->state == 0) e->state = 1;
    share_entry_unlock(e);
    d->entry = e;
    set_url_locked(d, url);
    d->watch_time = now;
    d->watch_progress = 0xFFFF;
    d->registered = now;
    d->state = SHARE_DESC_WAITING;
  } else {
    url_release(url);
    ok = false;
  }
  kzm_mutex_unlock(g_descs.mutex);
  if (ok) {
    share_entry_lock(e);
    share_entry_touch(e);
    share_entry_unlock(e);
    share_commander_wake();
  }
  return ok;
}

int32_t share_fscache_unlink_download(share_fscache_entry *e) {
  kzm_mutex_lock(g_descs.mutex);
  share_fscache_desc *d = download_of_locked(e);
  if (d && d->state != SHARE_DESC_WORKING) set_url_locked(d, url_parse("file:///dev/null", 0));
  kzm_mutex_unlock(g_descs.mutex);
  if (!d) return SHARE_ERR(SC_NOENT);
  share_entry_lock(e);
  share_fscache_entry_reset(e, false);
  share_entry_unlock(e);
  return 0;
}

share_fscache_desc *share_fscache_reader_create(share_fscache_entry *e, share_fileop *reader) {
  kzm_mutex_lock(g_descs.mutex);
  share_fscache_desc *d = take_slot_locked();
  if (d) {
    share_fscache_entry_hold(e);
    d->entry = e;
    d->reader = reader;
  }
  kzm_mutex_unlock(g_descs.mutex);
  return d;
}

void share_fscache_reader_destroy(share_fscache_desc *d) {
  kzm_mutex_lock(g_descs.mutex);
  destroy_locked(d);
  kzm_mutex_unlock(g_descs.mutex);
}

void share_fscache_download_status(const share_fscache_entry *e, uint32_t *started, uint8_t *klass,
                                   uint8_t *retries) {
  kzm_mutex_lock(g_descs.mutex);
  const share_fscache_desc *d = download_of_locked(e);
  if (d) {
    *started = d->started ? share_clock_to_wall(d->started) : 0;
    *klass = d->klass;
    *retries = d->retries;
  }
  kzm_mutex_unlock(g_descs.mutex);
}
