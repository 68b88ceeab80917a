// Local copies into the cache: a "file:" location is copied whole, and
// "/dev/null" turns the entry into an empty complete file.
#include <cstring>

#include "kzm-fs.h"
#include "kzm-time.h"
#include "kzm-url.h"
#include "kzm-vfs.h"
#include "ov3-core.h"
#include "share.h"

namespace {

constexpr const char *kModule = "share-proto-file";
constexpr const char *kProxy = "proxy";
constexpr uint32_t kPiece = 16384;
// Size of the stack buffer that copy_local() falls back to when the larger heap buffer cannot be
// had.
constexpr uint32_t kSmallPiece = 1024;
constexpr int kPathSize = 256;

// The URL's path without its query.
bool local_path(url_object *url, char *out, int size) {
  const char *path = nullptr;
  if (!url_get(url, URL_GET_PATH, &path) || !path) return false;
  // With no query in the path, strcspn returns the whole length, so the path is taken as it is.
  size_t length = std::strcspn(path, "?");
  // One byte is kept for the terminator: with a 256-byte buffer, 255 characters fit and 256 are
  // refused rather than cut to another file's name.
  if ((int)length >= size) return false;
  std::memcpy(out, path, length);
  out[length] = 0;
  return true;
}

// Any reason but DONE sets the count back to 0, so a partial local copy is not taken for progress,
// and asks for a retry. This handler never gives up for good.
int32_t finish(share_fscache_entry *e, int32_t reason) {
  if (reason != SHARE_REASON_DONE) {
    share_entry_lock(e);
    e->downloaded = 0;
    if (e->size >= 1) share_entry_progress(e);
    share_entry_unlock(e);
  }
  return reason == SHARE_REASON_DONE ? SHARE_PROTO_DONE : SHARE_PROTO_RETRY;
}

// Resets e to a fresh file of the given size and stamp. The old cache file
// goes first: a write opened on it would resume after its bytes.
void start_fresh(share_fscache_entry *e, int32_t size, uint32_t timestamp) {
  char path[320];
  share_pool_path(&e->fid, path, sizeof path);
  if (path[0]) share_pool_unlink(path);
  // Stamps, size and the compressed flag change under one lock hold, so no other holder of the
  // lock sees a new size beside an old stamp.
  share_entry_lock(e);
  e->timestamp = timestamp;
  e->source.timestamp = timestamp;
  // The choice depends on the old size, so it must come before the new size is stored below.
  if (e->size >= 1) share_fscache_entry_reset(e, true);
  else share_fscache_entry_reset(e, false);
  e->size = size;
  e->compressed = 0;
  share_entry_touch(e);
  share_entry_unlock(e);
}

// The digest comes from the open writer, so this has to run before share_fileop_close(). It is
// fetched before locking, which keeps the lock hold short.
void take_sum(share_fscache_entry *e, share_fileop *op, int32_t size) {
  uint8_t md5[16];
  share_fileop_digest(op, md5);
  share_entry_lock(e);
  e->size = size;
  std::memcpy(e->sum, md5, 16);
  e->compressed = 0;
  share_entry_touch(e);
  share_entry_unlock(e);
}

bool stop_asked(const char *path) {
  if (share_worker_check(true) >= 0) return false;
  log_misc(kProxy, "%s: copy abort.", path);
  return true;
}

// Copies fd into op; the reason the loop ended with.
int32_t copy_file(int32_t fd, share_fileop *op, uint8_t *buffer, uint32_t size, const char *path) {
  for (;;) {
    int32_t n = kzm_fs_read(fd, buffer, size);
    if (n < 0) return SHARE_REASON_LOCAL_READ;
    if (n == 0) return SHARE_REASON_DONE;
    int32_t w = share_fileop_io(op, buffer, n);
    // A short count is a failure just like an error code, because the missing bytes would leave a
    // hole in the copy.
    if (w != n) {
      log_misc(kModule, "write failed: ss=%{errstr},s=%d%{errstr}.", w, (int)n, w);
      // An aborted write means the transfer was stopped, so it is not reported as a cache fault.
      return w == SHARE_ERR(SC_CONNABORTED) ? SHARE_REASON_STOPPED : SHARE_REASON_CACHE_WRITE;
    }
    if (stop_asked(path)) return SHARE_REASON_STOPPED;
  }
}

int32_t copy_local(share_fscache_entry *e, const char *path) {
  uint8_t local[kSmallPiece];
  uint8_t *buffer = static_cast<uint8_t *>(ov3_malloc(kPiece));
  uint32_t size = buffer ? kPiece : kSmallPiece;
  if (!buffer) buffer = local;
  // The open and stat failures below leave this reason as it is; the later branches set their own.
  int32_t reason = SHARE_REASON_LOCAL_OPEN;
  kzm_stat st;
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0);
  if (fd < 0) {
    log_misc(kModule, "%s: cannot open '%s'", "share_proto_file", path);
  } else if (kzm_fs_fstat(fd, &st) < 0) {
    log_misc(kModule, "%s: %s: cannot get stat.", "share_proto_file", path);
  } else if (stop_asked(path)) {
    reason = SHARE_REASON_STOPPED;
  } else {
    int64_t mtime = st.st_mtime;
    uint64_t length = st.st_size;
    // The entry is reset only after the source has been opened and measured and no stop was asked,
    // so a missing source does not cost the old cache file. The division brings the file time to
    // the entry's unit: 1700000000123 becomes 1700000000.
    start_fresh(e, (int32_t)length, (uint32_t)(mtime / 1000));
    int32_t error;
    share_fileop *op = share_fileop_open(SHARE_FILEOP_WRITE, e, &error);
    if (!op) {
      log_misc(kModule, "%s: cannot create writer", "share_proto_file");
      reason = SHARE_REASON_CACHE_OPEN;
    } else {
      reason = copy_file(fd, op, buffer, size, path);
      // The sum is stored after a complete copy alone, and while the writer is still open.
      if (reason == SHARE_REASON_DONE) take_sum(e, op, (int32_t)length);
      share_fileop_close(op);
    }
  }
  if (fd >= 0) kzm_fs_close(fd);
  // The pointer tells where the buffer came from; the stack one must not be freed.
  if (buffer != local) ov3_free(buffer);
  return reason;
}

}  // namespace

// Opens and closes a writer without writing, so the stored sum is the digest of no bytes and the
// size is 0.
int32_t file_null(share_worker *w, int32_t *reason) {
  share_fscache_entry *e = w->entry;
  start_fresh(e, 0, share_wall_now());
  int32_t error;
  share_fileop *op = share_fileop_open(SHARE_FILEOP_WRITE, e, &error);
  *reason = SHARE_REASON_CACHE_OPEN;
  if (!op) {
    log_misc(kModule, "%s: cannot create writer", "file_null");
  } else {
    take_sum(e, op, 0);
    share_fileop_close(op);
    *reason = SHARE_REASON_DONE;
  }
  return finish(e, *reason);
}

int32_t share_proto_file(share_worker *w, url_object *url, int32_t *reason) {
  SHARE_LOG(SHARE_LOG_MISC, kModule, "share_proto_file");
  char path[kPathSize];
  // A path that cannot be used returns before finish(), which leaves the entry untouched.
  if (!local_path(url, path, sizeof path)) {
    *reason = SHARE_REASON_LOCAL_OPEN;
    return SHARE_PROTO_RETRY;
  }
  // The query is already cut off, so "/dev/null?x" matches too.
  if (std::strcmp(path, "/dev/null") == 0) return file_null(w, reason);
  *reason = copy_local(w->entry, path);
  return finish(w->entry, *reason);
}
