// The file-cache interface: link an alias to where it downloads from, open
// and read a complete file, query status, copy out, and run batches.
#include <fcntl.h>

#include <cstring>

#include "kzm-desc.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "kzm-vfs.h"
#include "ov3-core.h"
#include "share.h"

namespace {

constexpr const char *kModule = "fscache";
constexpr int kLocation = 176;
constexpr uint32_t kPiece = 16384;
constexpr uint32_t kSmallPiece = 512;

#define API_LOG(...) SHARE_LOG(SHARE_LOG_API, kModule, __VA_ARGS__)

share_fscache_entry *entry_of(const char *alias, bool create) {
  share_fid fid;
  share_fid_from_alias(alias, &fid);
  return share_fscache_entry_find(&fid, create);
}

int32_t reader_destructor(void *object) {
  share_fscache_desc *d = static_cast<share_fscache_desc *>(object);
  share_entry_lock(d->entry);
  share_entry_touch(d->entry);
  share_entry_unlock(d->entry);
  share_fscache_reader_destroy(d);
  return 0;
}

// The reader record of a descriptor, with the table locked; null (and the
// table unlocked) for a bad one.
share_fscache_desc *reader_locked(int32_t desc, const char *who) {
  if (KZM_DESC_TYPE(desc) != KZM_DTYPE_SHARE) {
    log_warning(kModule, "%s: desc %08x != KZM_DTYPE_SHARE", who, (unsigned)desc);
    return nullptr;
  }
  share_desc_lock();
  void *object = nullptr;
  if (desc > 0 && kzm_desc_lookup((uint32_t)desc, &object) && object)
    return static_cast<share_fscache_desc *>(object);
  share_desc_unlock();
  log_warning(kModule, "%s: invald desc %08x", who, (unsigned)desc);
  return nullptr;
}

void fill_stat(share_fscache_entry *e, share_fscache_stat *st) {
  std::memset(st, 0, sizeof *st);
  share_fscache_download_status(e, &st->started, &st->worker_class, &st->retries);
  share_entry_lock(e);
  st->size = e->size;
  st->downloaded = e->downloaded;
  st->progress = e->progress;
  st->state = e->state;
  std::memcpy(st->sum, e->sum, 16);
  st->source_address = e->source.address;
  st->source_timestamp = e->source.timestamp;
  st->source_progress = e->source.progress;
  st->source_state = e->source.state_kind & 15;
  share_entry_unlock(e);
}

int32_t state_error(uint8_t state) {
  switch (state) {
    case 2: return SHARE_ERR(SC_NODEV);
    case 3: return SHARE_ERR(SC_INPROGRESS);
    case 4: return SHARE_ERR(SC_COMM);
    case 0: case 1: return SHARE_ERR(SC_NOENT);
    default: return SHARE_ERR(SC_INVAL);
  }
}

int32_t read_locked(share_fscache_desc *d, void *buffer, int32_t size) {
  share_fscache_entry *e = d->entry;
  share_entry_lock(e);
  uint8_t state = e->state;
  if (state == 5) share_entry_touch(e);
  share_entry_unlock(e);
  if (state == 5) return d->reader ? share_fileop_io(d->reader, buffer, size) : SHARE_ERR(SC_IO);
  share_fileop_close(d->reader);
  d->reader = nullptr;
  return state_error(state);
}

share_fscache_desc *open_reader(share_fscache_entry *e) {
  int32_t error;
  share_fileop *op = share_fileop_open(SHARE_FILEOP_READ, e, &error);
  if (!op) return nullptr;
  share_fscache_desc *d = share_fscache_reader_create(e, op);
  if (!d) share_fileop_close(op);
  return d;
}

// An entry nobody has asked for yet: a peer holding it whole starts a
// download, else it is only wanted.
void want(share_fscache_entry *e) {
  share_entry_lock(e);
  bool from_peer = (e->source.state_kind & 15) == 5;
  uint32_t address = e->source.address;
  share_entry_unlock(e);
  if (from_peer && share_addr_allowed(address, true) && share_fscache_link_url(e, nullptr)) return;
  share_entry_lock(e);
  if (e->state == 0) e->state = 1;
  share_entry_unlock(e);
}

}  // namespace

extern "C" {

int32_t share_fscache_link(const char *alias, const char *path) {
  OV3_API_TRY {
    API_LOG("link '%s' -> '%s'", alias, path ? path : "");
    bool unlink = !path || !path[0];
    share_fscache_entry *e = entry_of(alias, true);
    if (!e && unlink) return SHARE_ERR(SC_NOENT);
    if (!e) {
      share_fid fid;
      share_fid_from_alias(alias, &fid);
      e = share_fscache_entry_create(&fid, true);
    }
    if (!e) {
      log_warning(kModule, "%s: no more entry.", alias);
      return SHARE_ERR(SC_NOSPC);
    }
    int32_t r = 0;
    char location[kLocation + 1];
    if (unlink) {
      r = share_fscache_unlink_download(e);
      API_LOG("unlink %{errstr}", r);
    } else if (share_location_text(path, location, sizeof location) >= kLocation) {
      r = SHARE_ERR(SC_ACCES);
    } else if (!share_fscache_link_url(e, location)) {
      r = SHARE_ERR(SC_NOSPC);
    }
    share_fscache_entry_release(e);
    return r;
  }
  OV3_API_CATCH(kModule)
}

int32_t share_fscache_open(const char *alias) {
  OV3_API_TRY {
    share_fid fid;
    share_fid_from_alias(alias, &fid);
    API_LOG("open %13{md5}(%s)", fid.b, alias);
    share_fscache_entry *e = share_fscache_entry_find(&fid, true);
    if (!e) {
      log_warning(kModule, "not found %13{md5}(%s)", fid.b, alias);
      e = share_fscache_entry_create(&fid, false);
      if (e) share_fscache_entry_release(e);
      return SHARE_ERR(SC_NOENT);
    }
    share_entry_lock(e);
    uint8_t state = e->state;
    share_entry_unlock(e);
    if (state == 2) share_fscache_entry_verify(e);
    share_entry_lock(e);
    state = e->state;
    share_entry_unlock(e);
    share_fscache_desc *d = state == 5 ? open_reader(e) : nullptr;
    if (state == 0) want(e);
    share_entry_lock(e);
    share_entry_touch(e);
    share_entry_unlock(e);
    share_fscache_entry_release(e);
    if (!d) return SHARE_ERR(SC_NOMEM);
    uint32_t id = kzm_desc_alloc(KZM_DTYPE_SHARE, reader_destructor, d);
    if (!id) {
      share_fscache_reader_destroy(d);
      return SHARE_ERR(SC_NOSPC);
    }
    share_desc_lock();
    d->id = (int32_t)id;
    share_desc_unlock();
    return (int32_t)id;
  }
  OV3_API_CATCH(kModule)
}

int32_t share_fscache_read(int32_t desc, void *buffer, int32_t size) {
  OV3_API_TRY {
    share_fscache_desc *d = reader_locked(desc, "read");
    if (!d) return SHARE_ERR(SC_INVAL);
    int32_t r = read_locked(d, buffer, size);
    share_desc_unlock();
    return r;
  }
  OV3_API_CATCH(kModule)
}

void share_fscache_close(int32_t desc) {
  OV3_API_TRY {
    API_LOG("close %{desc}", desc);
    if (KZM_DESC_TYPE(desc) == KZM_DTYPE_SHARE && desc > 0) kzm_desc_free((uint32_t)desc);
  }
  OV3_API_CATCH(kModule)
}

int32_t share_fscache_lstat(const char *alias, share_fscache_stat *st) {
  OV3_API_TRY {
    API_LOG("lstat %s %p", alias, st);
    share_fscache_entry *e = entry_of(alias, true);
    if (!e) {
      API_LOG("%s: no such alias(%s).", "share_fscache_lstat", alias);
      return 0;
    }
    share_entry_lock(e);
    if (e->state == 0) e->state = 1;
    share_entry_unlock(e);
    fill_stat(e, st);
    share_fscache_entry_release(e);
    return 1;
  }
  OV3_API_CATCH(kModule)
}

int32_t share_fscache_fstat(int32_t desc, share_fscache_stat *st) {
  OV3_API_TRY {
    API_LOG("fstat %{desc} %p", desc, st);
    share_fscache_desc *d = reader_locked(desc, "fstat");
    if (!d) return 0;
    // The entry is held across the fill, which takes the table lock itself.
    share_fscache_entry *e = d->entry;
    share_fscache_entry_hold(e);
    share_desc_unlock();
    fill_stat(e, st);
    share_fscache_entry_release(e);
    return 1;
  }
  OV3_API_CATCH(kModule)
}

int32_t share_fscache_download(const char *alias, const char *file_name) {
  OV3_API_TRY {
    API_LOG("download '%s' -> '%s'", alias ? alias : "", file_name ? file_name : "");
    if (!alias || !file_name) {
      log_warning(kModule, "download: alias=%s, fname=%s", alias ? alias : "(null)",
                  file_name ? file_name : "(null)");
      return SHARE_ERR(SC_INVAL);
    }
    int32_t desc = share_fscache_open(alias);
    if (desc < 0) return desc;
    int32_t fd = kzm_fs_open(file_name, KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, 0644);
    if (fd < 0) {
      share_fscache_close(desc);
      return fd;
    }
    uint8_t local[kSmallPiece];
    uint8_t *buffer = static_cast<uint8_t *>(ov3_malloc(kPiece));
    int32_t size = buffer ? (int32_t)kPiece : (int32_t)kSmallPiece;
    if (!buffer) buffer = local;
    int32_t copied = 0;
    for (;;) {
      int32_t n = share_fscache_read(desc, buffer, size);
      if (n <= 0) {
        if (n < 0) copied = n;
        break;
      }
      int32_t w = kzm_fs_write(fd, buffer, (uint32_t)n);
      if (w <= 0 || w != n) {
        copied = w <= 0 ? (w < 0 ? w : SHARE_ERR(SC_IO)) : SHARE_ERR(SC_RANGE);
        break;
      }
      copied += n;
    }
    if (buffer != local) ov3_free(buffer);
    kzm_fs_close(fd);
    share_fscache_close(desc);
    return copied;
  }
  OV3_API_CATCH(kModule)
}

}  // extern "C"
