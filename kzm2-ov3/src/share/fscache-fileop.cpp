// File operations on cache files: every byte read or written goes through
// one of these, with a running MD5, and stops when the entry is suspended.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kzm-log.h"
#include "kzm-mdigest.h"
#include "ov3-core.h"
#include "share.h"

struct share_fileop {
  share_fileop_kind kind;
  share_fscache_entry *entry;
  int fd;
  mdigest_ctx *md5;
  uint32_t unflushed;
};

namespace {

constexpr const char *kModule = "fscache-fileop";
constexpr uint32_t kFlushAfter = 0x10000;
constexpr uint32_t kPiece = 16384;
constexpr uint32_t kSmallPiece = 512;

int32_t errno_code() { return KZM_ERROR(KZM_EMOD_SHARE, errno > 0 ? errno : EIO); }

share_fscache_info expected_of(const share_fscache_entry *e) {
  share_fscache_info info = {};
  info.timestamp = e->timestamp;
  info.size = e->size;
  info.compressed = e->compressed;
  std::memcpy(info.md5, e->sum, 16);
  return info;
}


// Feeds the data already present into the digest; leaves the position at its end.
int32_t redigest(share_fileop *op) {
  if (lseek(op->fd, kShareHeaderSize, SEEK_SET) < 0) return errno_code();
  if (op->entry->downloaded <= 0) return 0;
  uint8_t local[kSmallPiece];
  uint8_t *buffer = static_cast<uint8_t *>(ov3_malloc(kPiece));
  uint32_t size = buffer ? kPiece : kSmallPiece;
  if (!buffer) buffer = local;
  int32_t result = 0;
  for (ssize_t n; (n = read(op->fd, buffer, size)) != 0;) {
    if (n < 0) {
      result = errno_code();
      log_warning(kModule, "read error%{errstr}", result);
      break;
    }
    mdigest_update(op->md5, buffer, (uint32_t)n);
  }
  if (buffer != local) ov3_free(buffer);
  return result;
}

// The operator's open, with the entry locked.
int32_t open_locked(share_fileop *op) {
  share_fscache_entry *e = op->entry;
  share_fscache_info expected = expected_of(e);
  share_fscache_info file;
  if (op->kind == SHARE_FILEOP_READ || op->kind == SHARE_FILEOP_SEEK_READ) {
    char path[320];
    share_pool_path(&e->fid, path, sizeof path);
    op->fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (op->fd < 0) return SHARE_ERR(SC_NOENT);
    if (share_file_read_header(op->fd, &file) < 0) return SHARE_ERR(SC_NODATA);
    return lseek(op->fd, kShareHeaderSize, SEEK_SET) < 0 ? errno_code() : 0;
  }
  bool with_expected = op->kind == SHARE_FILEOP_APPEND || e->size != kShareSizeUnknown ||
                       !share_is_zero(e->sum, 16);
  op->fd = share_fscache_open_resume(&e->fid, with_expected ? &expected : nullptr);
  if (op->fd < 0) return op->fd;
  if (share_file_read_header(op->fd, &file) < 0) return SHARE_ERR(SC_NODATA);
  share_entry_load_header(e, &file);
  return redigest(op);
}

void write_header_locked(share_fileop *op) {
  share_fscache_info info = expected_of(op->entry);
  uint8_t h[kShareHeaderSize];
  share_header_encode(&info, h);
  if (pwrite(op->fd, h, sizeof h, 0) != (ssize_t)sizeof h)
    log_warning(kModule, "cannot write header %13{md5}", op->entry->fid.b);
}

int32_t write_bytes(share_fileop *op, const void *buffer, int32_t length) {
  share_fscache_entry *e = op->entry;
  share_entry_lock(e);
  int32_t room = e->size == kShareSizeUnknown ? length : e->size - e->downloaded;
  share_entry_unlock(e);
  if (length > room) length = room < 0 ? 0 : room;
  ssize_t n = write(op->fd, buffer, (size_t)length);
  if (n < 0) return errno_code();
  op->unflushed += (uint32_t)n;
  if (op->unflushed > kFlushAfter) {
    fdatasync(op->fd);
    op->unflushed = 0;
  }
  share_entry_lock(e);
  e->downloaded += (int32_t)n;
  if (e->size != kShareSizeUnknown) share_entry_progress(e);
  else share_entry_touch(e);
  share_entry_unlock(e);
  return share_pool_account((uint32_t)n, false) < 0 ? SHARE_ERR(SC_NOMEM) : (int32_t)n;
}

int32_t read_bytes(share_fileop *op, void *buffer, int32_t length) {
  if (!buffer) {
    if (op->kind != SHARE_FILEOP_SEEK_READ) return SHARE_ERR(SC_INVAL);
    off_t at = lseek(op->fd, length, SEEK_CUR);
    return at < 0 ? errno_code() : (int32_t)(at - kShareHeaderSize);
  }
  ssize_t n = read(op->fd, buffer, (size_t)length);
  return n < 0 ? errno_code() : (int32_t)n;
}

}  // namespace

share_fileop *share_fileop_open(share_fileop_kind kind, share_fscache_entry *e, int32_t *error) {
  share_fileop *op = static_cast<share_fileop *>(ov3_malloc(sizeof(share_fileop)));
  mdigest_ctx *md5 = mdigest_create(MDIGEST_MD5);
  if (!op || !md5) {
    ov3_free(op);
    if (md5) mdigest_destroy(md5);
    *error = SHARE_ERR(SC_NOMEM);
    return nullptr;
  }
  *op = {kind, e, -1, md5, 0};
  share_entry_lock(e);
  ++e->refcount;
  e->suspend = 0;
  int32_t r = open_locked(op);
  share_entry_unlock(e);
  if (r < 0) {
    *error = r;
    if (op->fd >= 0) close(op->fd);
    share_fscache_entry_release(e);
    mdigest_destroy(md5);
    ov3_free(op);
    return nullptr;
  }
  *error = 0;
  return op;
}

int32_t share_fileop_io(share_fileop *op, void *buffer, int32_t length) {
  share_fscache_entry *e = op->entry;
  if (__atomic_load_n(&e->suspend, __ATOMIC_RELAXED)) {
    SHARE_LOG(SHARE_LOG_MISC, kModule, "catch suspend %p(%13{md5},%u)", op, e->fid.b, (unsigned)e->state);
    return SHARE_ERR(SC_CONNABORTED);
  }
  bool writing = op->kind == SHARE_FILEOP_WRITE || op->kind == SHARE_FILEOP_APPEND;
  int32_t r = writing ? write_bytes(op, buffer, length) : read_bytes(op, buffer, length);
  if (r > 0 && buffer) mdigest_update(op->md5, buffer, (uint32_t)r);
  return r;
}

void share_fileop_digest(share_fileop *op, uint8_t md5[16]) { mdigest_finish(op->md5, md5, 16); }

void share_fileop_close(share_fileop *op) {
  if (!op) return;
  share_entry_lock(op->entry);
  if (op->kind == SHARE_FILEOP_WRITE) write_header_locked(op);
  share_entry_unlock(op->entry);
  close(op->fd);
  share_fscache_entry_release(op->entry);
  mdigest_destroy(op->md5);
  ov3_free(op);
}
