// Package-list descriptors: a list descriptor walks the list it was opened
// on while that list is current; a package descriptor holds its own copy of
// an entry, links the name in the file cache and reads through it.
#include <cstdio>
#include <cstring>

#include "kzm-desc.h"
#include "kzm-net-resolve.h"
#include "kzm-thread.h"
#include "kzm-url.h"
#include "ov3-core.h"
#include "pkglist.h"
#include "share.h"

namespace {

constexpr const char *kModule = "pkglist";
constexpr const char *kFileModule = "pkgfile";
constexpr int32_t kNameLimit = 127;
constexpr int32_t kUrlSize = 256;

enum { PKG_ERR_LOCATION = -3, PKG_ERR_ENTRY = -9, PKG_ERR_DESC = -10, PKG_ERR_SLOT = -11 };

struct list_desc {
  int32_t id;
  pkglist_mach *mach;
  uint32_t generation;
  int32_t index;
};

struct file_desc {
  int32_t id;
  pkglist_mach *mach;
  pkglist_entry entry;
  uint8_t error;
  int32_t cache_desc;
};

int32_t g_mutex_desc;
list_desc *g_lists;
file_desc *g_files;

struct desc_guard {
  desc_guard() { kzm_mutex_lock(g_mutex_desc); }
  ~desc_guard() { kzm_mutex_unlock(g_mutex_desc); }
  desc_guard(const desc_guard &) = delete;
  desc_guard &operator=(const desc_guard &) = delete;
};

struct swap_guard {
  explicit swap_guard(pkglist_mach *m) : mutex(m->mutex_swap) { kzm_mutex_lock(mutex); }
  ~swap_guard() { kzm_mutex_unlock(mutex); }
  swap_guard(const swap_guard &) = delete;
  swap_guard &operator=(const swap_guard &) = delete;
  int32_t mutex;
};

template <typename T>
T *slots_new(uint16_t count, const char *what) {
  auto *slots = static_cast<T *>(ov3_malloc((count ? count : 1) * (uint32_t)sizeof(T)));
  if (!slots) log_fatal(kModule, "%s: p_allocate(%s) failed.", "work_ptr", what);
  std::memset(static_cast<void *>(slots), 0, count * sizeof(T));
  return slots;
}

template <typename T>
T *slot_free(T *slots, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i)
    if (!slots[i].mach) return &slots[i];
  return nullptr;
}

int32_t list_destructor(void *object) {
  desc_guard guard;
  std::memset(object, 0, sizeof(list_desc));
  return 0;
}

int32_t file_destructor(void *object) {
  auto *slot = static_cast<file_desc *>(object);
  int32_t cache_desc;
  {
    desc_guard guard;
    cache_desc = slot->cache_desc;
    pkglist_entry_release(&slot->entry);
    std::memset(static_cast<void *>(slot), 0, sizeof *slot);
  }
  if (cache_desc > 0) share_fscache_close(cache_desc);
  return 0;
}

// The slot behind a descriptor of the given kind, with mutex_desc held.
template <typename T>
T *slot_of(int32_t desc, uint32_t kind) {
  void *object = nullptr;
  if (desc <= 0 || KZM_DESC_TYPE(desc) != kind || !kzm_desc_lookup((uint32_t)desc, &object) || !object)
    return nullptr;
  auto *slot = static_cast<T *>(object);
  return slot->id == desc ? slot : nullptr;
}

// The current entry of a list descriptor, under both locks: null with the
// reason logged.
const pkglist_entry *current_entry(const list_desc *d) {
  const pkglist_list *list = d->mach->current;
  if (d->generation != d->mach->generation) {
    log_warning(kModule, "gen not match: %08x: %d,%d.", (unsigned)d->id, (int)d->generation,
                (int)d->mach->generation);
  } else if (d->index == -1) {
    log_warning(kModule, "list not started: %08x.", (unsigned)d->id);
  } else if (d->index >= list->count) {
    log_warning(kModule, "list end: %08x.", (unsigned)d->id);
  } else {
    return &list->entries[d->index];
  }
  log_warning(kModule, "%s: no entry: %08x.", "check", (unsigned)d->id);
  return nullptr;
}

int32_t put_number(void *buffer, int32_t size, uint32_t value) {
  if (size < 4) return -1;
  std::memcpy(buffer, &value, 4);
  return 4;
}

int32_t put_text(void *buffer, int32_t size, const char *text) {
  int32_t length = (int32_t)strnlen(text, (size_t)kNameLimit) + 1;
  if (size < length) return -1;
  std::memcpy(buffer, text, (size_t)length - 1);
  static_cast<char *>(buffer)[length - 1] = 0;
  return length;
}

int32_t put_pkgtype(void *buffer, int32_t size, const char *pkgtype) {
  if (std::strcmp(pkgtype, "auto") == 0) return put_number(buffer, size, 1);
  if (std::strcmp(pkgtype, "manual") == 0) return put_number(buffer, size, 2);
  return -1;
}

int32_t put_cache_status(const pkglist_entry *e, int32_t type, void *buffer, int32_t size) {
  share_fscache_stat st;
  if (share_fscache_lstat(e->name, &st) != 1) return -1;
  switch (type) {
    case PKGLIST_INFO_PROGRESS:
      return put_number(buffer, size, st.progress);
    case PKGLIST_INFO_SOURCE_ADDRESS:
      return put_number(buffer, size, st.source_address);
    case PKGLIST_INFO_SOURCE_PROGRESS:
      return put_number(buffer, size, st.source_progress);
    case PKGLIST_INFO_STARTED:
      return put_number(buffer, size, st.started);
    default:
      return put_number(buffer, size, st.retries);
  }
}

int32_t copy_pkg_info_to_user(const pkglist_entry *e, int32_t type, void *buffer, int32_t size) {
  if (!buffer || size < 0) return -1;
  switch (type) {
    case PKGLIST_INFO_NAME:
      return put_text(buffer, size, e->name);
    case PKGLIST_INFO_PKGTYPE:
      return put_pkgtype(buffer, size, e->pkgtype);
    case PKGLIST_INFO_SUMTYPE:
      return put_text(buffer, size, e->sumtype);
    case PKGLIST_INFO_SUM:
      return put_text(buffer, size, e->sum);
    case PKGLIST_INFO_SIZE:
      return put_number(buffer, size, (uint32_t)e->size);
    case PKGLIST_INFO_ENTRY:
      if (size < (int32_t)sizeof *e) return -1;
      std::memcpy(buffer, e, sizeof *e);
      return (int32_t)sizeof *e;
    case PKGLIST_INFO_PROGRESS:
    case PKGLIST_INFO_SOURCE_ADDRESS:
    case PKGLIST_INFO_SOURCE_PROGRESS:
    case PKGLIST_INFO_STARTED:
    case PKGLIST_INFO_RETRIES:
      return put_cache_status(e, type, buffer, size);
    default:
      log_warning(kModule, "%s: unknown type: %d.", "copy_pkg_info_to_user", (int)type);
      return -1;
  }
}

bool resolves(const char *host) {
  uint32_t address = 0;
  return host && host[0] && kzm_net_addrinfobyname(host, &address, 1);
}

// The secondary host on a mobile line or when the listed one does not
// resolve; null when the one needed does not resolve either.
const char *download_host(const pkglist_entry *e, const char *listed) {
  if (!ov3_is_lte() && resolves(listed)) return listed;
  return resolves(e->secondary) ? e->secondary : nullptr;
}

// Takes a package slot and its descriptor for a copy of e (mutex_desc held).
int32_t pkg_slot_take(pkglist_mach *m, const pkglist_entry *e, file_desc **out) {
  file_desc *slot = slot_free(g_files, g_share.nr_open);
  if (!slot) return log_warning(kModule, "%s: no free slot.", "ov3_pkg_open"), PKG_ERR_SLOT;
  uint32_t id = kzm_desc_alloc(KZM_DTYPE_PKG, file_destructor, slot);
  if (!id) return log_warning(kModule, "%s: no free pkg desc.", "ov3_pkg_open"), PKG_ERR_SLOT;
  slot->id = (int32_t)id;
  slot->mach = m;
  pkglist_entry_copy(&slot->entry, e);
  *out = slot;
  return (int32_t)id;
}

int32_t open_list(pkglist_mach *m) {
  desc_guard guard;
  swap_guard swap(m);
  if (m->current->count == -1) return log_warning(kModule, "%s: no list.", "ov3_pkglist_open"), 0;
  list_desc *slot = slot_free(g_lists, g_share.nr_files);
  if (!slot) return log_warning(kModule, "%s: no free slot.", "ov3_pkglist_open"), 0;
  uint32_t id = kzm_desc_alloc(KZM_DTYPE_PKGLIST, list_destructor, slot);
  if (!id) return log_warning(kModule, "%s: no free pkglist desc.", "ov3_pkglist_open"), 0;
  *slot = {(int32_t)id, m, m->generation, -1};
  return (int32_t)id;
}

// Frees a descriptor of the kind after checking it (outside mutex_desc:
// its destructor takes it).
int32_t close_desc(int32_t desc, uint32_t kind, const char *module) {
  if (KZM_DESC_TYPE(desc) != kind) return log_warning(module, "%s: bad type: %08x", "close", (unsigned)desc), -1;
  void *object = nullptr;
  if (desc <= 0 || !kzm_desc_lookup((uint32_t)desc, &object))
    return log_warning(module, "%s: not open: %08x", "close", (unsigned)desc), -1;
  kzm_desc_free((uint32_t)desc);
  return 0;
}

// Opens the first entry named name on the machine's list; skip: go on past
// an entry that cannot be opened.
int32_t find_and_open(pkglist_mach *m, const char *name, bool skip) {
  int32_t list = open_list(m);
  if (!list) return 0;
  int32_t found = 0;
  char listed[kNameLimit + 1];
  bool comparable = name && std::strlen(name) <= (size_t)kNameLimit;
  while (comparable && ov3_pkglist_next(list) == 1) {
    if (ov3_pkglist_read(list, PKGLIST_INFO_NAME, listed, sizeof listed) < 0 || std::strcmp(listed, name) != 0)
      continue;
    found = ov3_pkg_open(list);
    if (found > 0 || !skip) break;
    found = 0;
  }
  ov3_pkglist_close(list);
  return found;
}

// The cache descriptor of an open package, opened on the first read.
int32_t cache_desc_of(int32_t desc, int32_t *cache_desc) {
  char name[sizeof(pkglist_entry::name)];
  {
    desc_guard guard;
    file_desc *slot = slot_of<file_desc>(desc, KZM_DTYPE_PKG);
    if (!slot) return log_warning(kFileModule, "%s: not open: %08x.", "ov3_pkg_read", (unsigned)desc), PKG_ERR_DESC;
    if (slot->error) return log_warning(kFileModule, "%s: already error.", "ov3_pkg_read"), PKG_ERR_ENTRY;
    *cache_desc = slot->cache_desc;
    if (*cache_desc > 0) return 0;
    std::memcpy(name, slot->entry.name, sizeof name);
  }
  int32_t opened = share_fscache_open(name);
  desc_guard guard;
  file_desc *slot = slot_of<file_desc>(desc, KZM_DTYPE_PKG);
  if (opened < 0) {
    log_misc(kFileModule, "%s: share_fscache_open() failed(0x%08x).", "ov3_pkg_read", (unsigned)opened);
    if (slot) slot->error = 1;
    return PKG_ERR_LOCATION;
  }
  if (!slot) {
    share_fscache_close(opened);
    return PKG_ERR_DESC;
  }
  slot->cache_desc = *cache_desc = opened;
  return 0;
}

// A referenced copy of the entry a list descriptor stands on: 1, 0 when
// there is no such descriptor (the caller logs it), -1 on no entry.
int32_t current_copy(int32_t desc, pkglist_entry *out, pkglist_mach **mach) {
  desc_guard guard;
  list_desc *d = slot_of<list_desc>(desc, KZM_DTYPE_PKGLIST);
  if (!d) return 0;
  swap_guard swap(d->mach);
  const pkglist_entry *e = current_entry(d);
  if (!e) return -1;
  pkglist_entry_copy(out, e);
  if (mach) *mach = d->mach;
  return 1;
}

void mark_error(int32_t desc) {
  desc_guard guard;
  if (file_desc *slot = slot_of<file_desc>(desc, KZM_DTYPE_PKG)) slot->error = 1;
}

}  // namespace

void pkglist_desc_boot(void) {
  g_mutex_desc = kzm_mutex_create();
  if (g_mutex_desc <= 0) log_fatal(kModule, "%s: cannot create mutex_desc.", "work_ptr");
  g_lists = slots_new<list_desc>(g_share.nr_files, "list_desc");
  g_files = slots_new<file_desc>(g_share.nr_open, "file_desc");
}

void pkglist_desc_shutdown(void) {
  ov3_free(g_lists);
  ov3_free(g_files);
  g_lists = nullptr;
  g_files = nullptr;
  if (g_mutex_desc > 0) kzm_mutex_destroy(g_mutex_desc);
  g_mutex_desc = 0;
}

bool pkglist_desc_in_use(const pkglist_mach *m) {
  desc_guard guard;
  bool in_use = false;
  for (uint16_t i = 0; i < g_share.nr_files; ++i)
    if (g_lists[i].mach == m) in_use = true, log_warning(kModule, "detached while list open");
  for (uint16_t i = 0; i < g_share.nr_open; ++i)
    if (g_files[i].mach == m) in_use = true, log_warning(kFileModule, "detached while file open");
  return in_use;
}

int32_t pkglist_open_on(pkglist_mach *m) { return open_list(m); }

int32_t pkglist_step_copy(int32_t desc, pkglist_entry *out) {
  int32_t step = ov3_pkglist_next(desc);
  if (step != 1) return step;
  return current_copy(desc, out, nullptr) == 1 ? 1 : -2;
}

bool pkglist_download_url(const pkglist_entry *e, char *out, int32_t size) {
  const char *scheme = nullptr, *host = nullptr, *path = nullptr;
  uint16_t port = 0;
  if (!e->url || !url_get(e->url, URL_GET_SCHEME_NAME, &scheme) || !url_get(e->url, URL_GET_HOST, &host) ||
      !url_get(e->url, URL_GET_PATH, &path))
    return false;
  url_get(e->url, URL_GET_PORT, &port);
  const char *chosen = download_host(e, host);
  if (!chosen) return false;
  int n = std::snprintf(out, (size_t)size, "%s://%s:%d%s?size=%d&sum=%s", scheme, chosen, (int)port, path,
                        (int)e->size, e->sum);
  return n > 0 && n < size && n < kUrlSize;
}

int32_t pkglist_pkg_open_entry(pkglist_mach *m, const pkglist_entry *e) {
  file_desc *slot = nullptr;
  int32_t desc;
  {
    desc_guard guard;
    desc = pkg_slot_take(m, e, &slot);
  }
  if (desc < 0) return desc;
  char url[kUrlSize];
  if (pkglist_download_url(e, url, sizeof url)) {
    int32_t linked = share_fscache_link(e->name, url);
    if (linked == 0) return desc;
    log_warning(kModule, "%s: link failed: s=0x%08x.", "ov3_pkg_open", (unsigned)linked);
  }
  mark_error(desc);
  kzm_desc_free((uint32_t)desc);
  return PKG_ERR_LOCATION;
}

extern "C" {

int32_t ov3_client_pkglist_open(int32_t client_id) {
  OV3_API_TRY {
    pkglist_mach *m = pkglist_client(client_id, "open");
    return m ? open_list(m) : 0;
  }
  OV3_API_CATCH(kModule)
}

int32_t ov3_client_pkglist_find(int32_t client_id, const char *name) {
  OV3_API_TRY {
    pkglist_mach *m = pkglist_client(client_id, "find");
    return m ? find_and_open(m, name, true) : 0;
  }
  OV3_API_CATCH(kModule)
}

int32_t ov3_pkglist_open(void) {
  OV3_API_TRY { return pkglist_attached(pkglist_global()) ? open_list(pkglist_global()) : 0; }
  OV3_API_CATCH(kModule)
}

int32_t ov3_pkglist_close(int32_t desc) {
  OV3_API_TRY { return close_desc(desc, KZM_DTYPE_PKGLIST, kModule); }
  OV3_API_CATCH(kModule)
}

int32_t ov3_pkglist_next(int32_t desc) {
  OV3_API_TRY {
    desc_guard guard;
    list_desc *d = slot_of<list_desc>(desc, KZM_DTYPE_PKGLIST);
    if (!d) return log_warning(kModule, "%s: not found: %08x", "ov3_pkglist_next", (unsigned)desc), -1;
    swap_guard swap(d->mach);
    if (d->generation != d->mach->generation) {
      log_warning(kModule, "%s: gen not match: %d,%d", "ov3_pkglist_next", (int)d->generation,
                  (int)d->mach->generation);
      return -1;
    }
    if (d->index < d->mach->current->count) d->index++;
    return d->index < d->mach->current->count ? 1 : 0;
  }
  OV3_API_CATCH(kModule)
}

int32_t ov3_pkglist_read(int32_t desc, int32_t type, void *buffer, int32_t size) {
  OV3_API_TRY {
    pkglist_entry copy;
    int32_t found = current_copy(desc, &copy, nullptr);
    if (found == 0)
      log_warning(kModule, "%s: no such desc: desc=0x%08x, type=%d.", "ov3_pkglist_read", (unsigned)desc,
                  (int)type);
    if (found != 1) return -1;
    int32_t result = copy_pkg_info_to_user(&copy, type, buffer, size);
    pkglist_entry_release(&copy);
    return result;
  }
  OV3_API_CATCH(kModule)
}

int32_t ov3_pkg_open(int32_t list_desc_id) {
  OV3_API_TRY {
    pkglist_entry copy;
    pkglist_mach *m = nullptr;
    int32_t found = current_copy(list_desc_id, &copy, &m);
    if (found == 0)
      return log_warning(kModule, "%s: no such desc: %08x", "ov3_pkg_open", (unsigned)list_desc_id), PKG_ERR_DESC;
    if (found != 1) return PKG_ERR_ENTRY;
    int32_t result = pkglist_pkg_open_entry(m, &copy);
    pkglist_entry_release(&copy);
    return result;
  }
  OV3_API_CATCH(kModule)
}

int32_t ov3_pkg_get_info(int32_t desc, int32_t type, void *buffer, int32_t size) {
  OV3_API_TRY {
    pkglist_entry copy;
    {
      desc_guard guard;
      file_desc *slot = slot_of<file_desc>(desc, KZM_DTYPE_PKG);
      if (!slot) return log_warning(kFileModule, "%s: no entry: %08x.", "ov3_pkg_get_info", (unsigned)desc), -1;
      copy = slot->entry;
    }
    return copy_pkg_info_to_user(&copy, type, buffer, size);
  }
  OV3_API_CATCH(kModule)
}

int32_t ov3_pkg_read(int32_t desc, void *buffer, int32_t size) {
  OV3_API_TRY {
    int32_t cache_desc = 0;
    int32_t opened = cache_desc_of(desc, &cache_desc);
    if (opened < 0) return opened;
    int32_t n = share_fscache_read(cache_desc, buffer, size);
    if (n >= 0) return n;
    log_warning(kFileModule, "%s: read failed(0x%08x).", "ov3_pkg_read", (unsigned)n);
    mark_error(desc);
    return PKG_ERR_ENTRY;
  }
  OV3_API_CATCH(kModule)
}

int32_t ov3_pkg_close(int32_t desc) {
  OV3_API_TRY { return close_desc(desc, KZM_DTYPE_PKG, kFileModule); }
  OV3_API_CATCH(kModule)
}

int32_t ov3_pkg_open_by_name(const char *name) {
  OV3_API_TRY { return pkglist_attached(pkglist_global()) ? find_and_open(pkglist_global(), name, false) : 0; }
  OV3_API_CATCH(kModule)
}

}  // extern "C"
