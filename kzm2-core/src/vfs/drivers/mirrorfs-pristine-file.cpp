// Pristine files: one stored copy of an entry, a 128-byte self-checking
// header (lengths, times, the entry's path and an MD5 over header and data)
// followed by the data. A copy being written does not validate until its
// commit, so an interrupted write is always detected.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-time.h"
#include "vfs/drivers/sysdep-fs.h"
#include "vfs/drivers/vfs-mirrorfs.h"

namespace {

// Creates, opens, checks, commits and copies the host files that hold an entry's content. Opening
// allocates a buffer and a digest, reads the normal copy and falls back to the alternate one if
// the normal one is missing or broken. Changes mark the handle dirty, and a commit then hashes the
// data and writes a matching header. Open handles are chained in the mount, which lets other
// operations see who is using a copy, so callers need to hold the mount lock. Copying is split
// into start and finish so that several targets can be written before the first is synced.
const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);

constexpr uint32_t kCopyMode = 0644;
constexpr int64_t kHeader = MIRRORFS_HEADER_SIZE;

int64_t now() { return (int64_t)kzm_time_clock_get(0); }

// Big-endian: bytes 00 00 01 2c give 300. The casts come first so that a high top byte is not
// shifted into the sign bit of an int.
uint32_t get_be32(const uint8_t *p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

void put_be32(uint8_t *p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

// The alternate flag is left out, so a handle on either the normal or the alternate copy counts as
// using the entry on that mirror.
bool same_entry(const mirrorfs_pristine_file *h, const mirrorfs_device *mirror,
                const mirrorfs_pristine_path *path) {
  return h->mirror == mirror && std::memcmp(h->path.text, path->text, MIRRORFS_TEXT_SIZE) == 0;
}

void link_open(mirrorfs_pristine_file *h) {
  h->next_open = h->mount->open_handles;
  h->mount->open_handles = h;
}

void unlink_open(mirrorfs_pristine_file *h) {
  // Walking the links rather than the handles lets the first entry be removed like any other.
  for (mirrorfs_pristine_file **p = &h->mount->open_handles; *p; p = &(*p)->next_open) {
    if (*p == h) {
      *p = h->next_open;
      return;
    }
  }
}

int32_t prepare(mirrorfs_pristine_file *h, mirrorfs_mount *mount, mirrorfs_device *mirror,
                const mirrorfs_pristine_path *path, uint32_t access) {
  std::memset(h, 0, sizeof *h);
  // Rounds up to a multiple of 16: 1000 becomes 1008, and 1008 stays.
  h->buffer_size = ((uint32_t)mount->bufsize + 15u) & ~15u;
  h->buffer = static_cast<uint8_t *>(kzm_heap_alloc(nullptr, h->buffer_size, 0));
  h->digest = h->buffer ? mdigest_create(MDIGEST_MD5) : nullptr;
  // One test covers a failed buffer and a failed digest, since the digest is not created without a
  // buffer.
  if (!h->digest) {
    kzm_heap_free(h->buffer);
    h->buffer = nullptr;
    return kNoMem;
  }
  h->mount = mount;
  h->mirror = mirror;
  h->path = *path;
  h->readable = (access & KZM_O_RDONLY) != 0;
  h->writable = (access & KZM_O_WRONLY) != 0;
  return 0;
}

void close_host(mirrorfs_pristine_file *h) {
  // Zero means no host file is open, so a handle whose opening failed can still be released.
  if (!h->fd) return;
  unlink_open(h);
  kzm_fs_close(h->fd);
  h->fd = 0;
}

int32_t open_host(mirrorfs_pristine_file *h, uint32_t flags, int alternate) {
  char name[MIRRORFS_HOST_NAME_SIZE];
  int32_t r = mirrorfs_pristine_path_host_name(h->mirror, &h->path, alternate, name, sizeof name);
  if (r < 0) return r;
  r = kzm_fs_open(name, flags, kCopyMode);
  if (r < 0) return r;
  // The handle is recorded and chained only once the host file is open, so in_use sees no
  // half-opened handles.
  h->fd = r;
  h->alternate = (uint8_t)(alternate != 0);
  link_open(h);
  return 0;
}

int32_t seek_host(int32_t fd, int64_t offset) {
  int64_t r = kzm_fs_lseek64(fd, offset, 0);
  if (r == offset) return 0;
  return r < 0 ? (int32_t)r : kIo;
}

// MD5 over the header (digest field zero) and length data bytes that
// follow it in the host file.
int32_t digest_of(mirrorfs_pristine_file *h, const uint8_t header[kHeader], uint64_t length,
                  uint8_t out[16]) {
  mdigest_reset(h->digest);
  mdigest_update(h->digest, header, (uint32_t)kHeader);
  // Moves the host position and leaves it after the hashed data; callers that need the old
  // position must restore it.
  int32_t r = seek_host(h->fd, kHeader);
  while (r >= 0 && length > 0) {
    uint32_t n = length < h->buffer_size ? (uint32_t)length : h->buffer_size;
    r = mirrorfs_pristine_file_read_fully(h->fd, h->buffer, n);
    if (r < 0) break;
    mdigest_update(h->digest, h->buffer, n);
    length -= n;
  }
  if (r < 0) return r;
  mdigest_finish(h->digest, out, 16);
  return 0;
}

// 1 valid, 0 invalid, or the error of a seek or read (the copy then counts
// as absent).
int32_t validate(mirrorfs_pristine_file *h) {
  int64_t end = kzm_fs_lseek64(h->fd, 0, 2);
  if (end < 0) return (int32_t)end;
  if (end < kHeader) return 0;
  uint8_t header[kHeader];
  int32_t r = seek_host(h->fd, 0);
  int32_t got = 0;
  while (r >= 0 && got < kHeader) {
    r = kzm_fs_read(h->fd, header + got, (uint32_t)(kHeader - got));
    // A file that ends early is invalid, not an I/O error, which is why this loop does not use
    // mirrorfs_pristine_file_read_fully.
    if (r == 0) return 0;
    got += r > 0 ? r : 0;
  }
  if (r < 0) return r;
  uint32_t magic = get_be32(header + MIRRORFS_AT_MAGIC);
  if (magic != MIRRORFS_MAGIC && magic != MIRRORFS_MAGIC_OLD) return 0;
  uint64_t length = mirrorfs_get_be64(header + MIRRORFS_AT_LENGTH);
  // The stored length must match exactly: a host file of 300 bytes needs 172 here, so both a
  // cut-off and an overlong copy fail.
  if (length != (uint64_t)(end - kHeader)) return 0;
  // A sound copy of some other entry under this host name is rejected as well.
  if (std::memcmp(header + MIRRORFS_AT_PATH, h->path.text, MIRRORFS_TEXT_SIZE) != 0) return 0;
  uint8_t stored[16], computed[16];
  // The digest was computed with its own field zeroed, so the stored value is set aside and the
  // field cleared before hashing again.
  std::memcpy(stored, header + MIRRORFS_AT_DIGEST, 16);
  std::memset(header + MIRRORFS_AT_DIGEST, 0, 16);
  r = digest_of(h, header, length, computed);
  if (r < 0) return r;
  if (std::memcmp(stored, computed, 16) != 0) return 0;
  // The older magic has its flag byte ignored and the flag read as 0. These fields are taken over
  // only after the whole check has passed.
  h->deduplicated = magic == MIRRORFS_MAGIC ? header[MIRRORFS_AT_DEDUP] : 0;
  h->ctime = (int64_t)mirrorfs_get_be64(header + MIRRORFS_AT_CTIME);
  h->mtime = (int64_t)mirrorfs_get_be64(header + MIRRORFS_AT_MTIME);
  h->atime = (int64_t)mirrorfs_get_be64(header + MIRRORFS_AT_ATIME);
  return 1;
}

void build_header(const mirrorfs_pristine_file *h, uint64_t length, uint8_t header[kHeader]) {
  // Leaves the digest field zero, as digest_of expects; commit fills it in afterwards.
  std::memset(header, 0, kHeader);
  put_be32(header + MIRRORFS_AT_MAGIC, MIRRORFS_MAGIC);
  header[MIRRORFS_AT_DEDUP] = 1;
  mirrorfs_put_be64(header + MIRRORFS_AT_LENGTH, length);
  mirrorfs_put_be64(header + MIRRORFS_AT_CTIME, (uint64_t)h->ctime);
  mirrorfs_put_be64(header + MIRRORFS_AT_MTIME, (uint64_t)h->mtime);
  mirrorfs_put_be64(header + MIRRORFS_AT_ATIME, (uint64_t)h->atime);
  std::memcpy(header + MIRRORFS_AT_PATH, h->path.text, MIRRORFS_TEXT_SIZE);
}

// Streams count bytes from the current positions of from to to.
int32_t copy_bytes(mirrorfs_pristine_file *h, int32_t to, uint64_t count) {
  while (count > 0) {
    uint32_t n = count < h->buffer_size ? (uint32_t)count : h->buffer_size;
    int32_t r = kzm_fs_read(h->fd, h->buffer, n);
    // The source ended before count bytes were copied, so the copy would be incomplete.
    if (r <= 0) return r < 0 ? r : kIo;
    int32_t w = mirrorfs_pristine_file_write_fully(to, h->buffer, (uint32_t)r);
    if (w < 0) return w;
    // Advances by what was really read, so short reads just take more rounds.
    count -= (uint32_t)r;
  }
  return 0;
}

bool host_copy_exists(mirrorfs_device *mirror, const mirrorfs_pristine_path *path,
                      int alternate) {
  char name[MIRRORFS_HOST_NAME_SIZE];
  kzm_stat st;
  // A path whose host name cannot be built counts as not present, and the type of what is found is
  // not looked at.
  return mirrorfs_pristine_path_host_name(mirror, path, alternate, name, sizeof name) >= 0 &&
         kzm_fs_lstat(name, &st) != 0;
}

// A copy of the same size is written over the old one: the host then has
// no blocks to free and allocate again, and its sync only writes the data.
int32_t open_copy_target(const char *name, uint64_t size) {
  kzm_stat st;
  // Truncation may be skipped only at equal size, or the tail of a longer old copy would remain;
  // the size includes the header.
  bool same = kzm_fs_lstat(name, &st) == 1 && st.st_size == size;
  return kzm_fs_open(name, KZM_O_RDWR | KZM_O_CREAT | (same ? 0 : KZM_O_TRUNC), kCopyMode);
}

}  // namespace

extern "C" {

void mirrorfs_put_be64(uint8_t *to, uint64_t value) {
  put_be32(to, (uint32_t)(value >> 32));
  put_be32(to + 4, (uint32_t)value);
}

uint64_t mirrorfs_get_be64(const uint8_t *from) {
  return (uint64_t)get_be32(from) << 32 | get_be32(from + 4);
}

int32_t mirrorfs_pristine_file_read_fully(int32_t fd, void *buf, uint32_t size) {
  uint8_t *p = static_cast<uint8_t *>(buf);
  while (size > 0) {
    int32_t r = kzm_fs_read(fd, p, size);
    // The end of the file before size bytes is an I/O error here, so success means the buffer was
    // filled.
    if (r <= 0) return r < 0 ? r : kIo;
    p += r;
    size -= (uint32_t)r;
  }
  return 0;
}

int32_t mirrorfs_pristine_file_write_fully(int32_t fd, const void *buf, uint32_t size) {
  const uint8_t *p = static_cast<const uint8_t *>(buf);
  while (size > 0) {
    int32_t r = kzm_fs_write(fd, p, size);
    // A write that makes no progress is treated as an error, which also keeps the loop from
    // running forever.
    if (r <= 0) return r < 0 ? r : kIo;
    p += r;
    size -= (uint32_t)r;
  }
  return 0;
}

// Level 0 asks for any other open handle on this mirror's copy, level 1 for one that may write,
// level 2 for one with uncommitted changes. Passing self keeps a handle from blocking its own
// operation.
int mirrorfs_pristine_file_in_use(const mirrorfs_mount *mount,
                                  const mirrorfs_pristine_file *self,
                                  const mirrorfs_device *mirror,
                                  const mirrorfs_pristine_path *path, int level) {
  for (const mirrorfs_pristine_file *h = mount->open_handles; h; h = h->next_open) {
    if (h == self || !same_entry(h, mirror, path)) continue;
    if (level == 0 || (level == 1 && h->writable) || (level == 2 && h->dirty)) return 1;
  }
  return 0;
}

// Does not commit: changes still marked dirty are left in the host file without a matching header,
// so callers that want to keep them commit first.
void mirrorfs_pristine_file_release(mirrorfs_pristine_file *handle) {
  close_host(handle);
  mdigest_destroy(handle->digest);
  kzm_heap_free(handle->buffer);
  handle->digest = nullptr;
  handle->buffer = nullptr;
}

int32_t mirrorfs_pristine_file_delete(mirrorfs_device *mirror,
                                      const mirrorfs_pristine_path *path, int alternate) {
  char name[MIRRORFS_HOST_NAME_SIZE];
  int32_t r = mirrorfs_pristine_path_host_name(mirror, path, alternate, name, sizeof name);
  return r < 0 ? r : kzm_fs_unlink(name);
}

int32_t mirrorfs_pristine_file_promote(mirrorfs_device *mirror,
                                       const mirrorfs_pristine_path *path) {
  char normal[MIRRORFS_HOST_NAME_SIZE], alternate[MIRRORFS_HOST_NAME_SIZE];
  int32_t r = mirrorfs_pristine_path_host_name(mirror, path, 0, normal, sizeof normal);
  if (r >= 0) r = mirrorfs_pristine_path_host_name(mirror, path, 1, alternate, sizeof alternate);
  if (r < 0) return r;
  kzm_stat st;
  // Checked before the normal copy is touched; otherwise a missing alternate would cost the entry
  // its normal copy as well.
  if (!kzm_fs_lstat(alternate, &st)) return kNoEnt;
  if (st.st_type != KZM_ST_TYPE_FILE) return kIo;
  // The normal copy is removed before the move, and not finding one is fine. If the move does not
  // happen, the alternate is still there for the next opening to promote.
  r = kzm_fs_unlink(normal);
  if (r < 0 && r != kNoEnt) return r;
  return kzm_fs_move(alternate, normal, 0);
}

int mirrorfs_pristine_file_exists(mirrorfs_device *mirror, const mirrorfs_pristine_path *path) {
  return host_copy_exists(mirror, path, 0) || host_copy_exists(mirror, path, 1);
}

int mirrorfs_pristine_file_has_alternate(mirrorfs_device *target,
                                         const mirrorfs_pristine_path *path) {
  return host_copy_exists(target, path, 1);
}

// A copy that another handle is writing fails its check only because its
// header is not yet rewritten: it is neither replaced by the alternate copy
// nor has its backup deleted.
int32_t mirrorfs_pristine_file_open(mirrorfs_pristine_file *handle, mirrorfs_mount *mount,
                                    mirrorfs_device *mirror, const mirrorfs_pristine_path *path,
                                    uint32_t access, int append) {
  // Most lookups ask for an entry a mirror does not hold (every opening
  // first asks whether its name is a directory): two status reads answer
  // that, where an opening attempt costs the host a dozen calls.
  if (!mirrorfs_pristine_file_exists(mirror, path)) return kNoEnt;
  int32_t r = prepare(handle, mount, mirror, path, access);
  if (r < 0) return r;
  bool opened_invalid = false;
  // The first round tries the normal copy; if it is missing or fails its check, the alternate is
  // promoted and the second round checks it under the normal name.
  for (int attempt = 0; attempt < 2; ++attempt) {
    r = open_host(handle, KZM_O_RDWR, 0);
    int32_t valid = r < 0 ? r : validate(handle);
    if (valid == 1) {
      // With a valid normal copy the alternate is a leftover backup, but it stays while another
      // handle has the entry open, as that one may still need it. In the second round the
      // alternate has just become the normal copy.
      if (attempt == 0 && !mirrorfs_pristine_file_in_use(mount, handle, mirror, path, 0))
        mirrorfs_pristine_file_delete(mirror, path, 1);
      // Appending only chooses the starting position, the end of the data instead of its
      // beginning.
      int64_t length = mirrorfs_pristine_file_data_length(handle);
      r = length < 0 ? (int32_t)length
                     : mirrorfs_pristine_file_seek(handle, append ? length : 0);
      if (r >= 0) return 1;
      mirrorfs_pristine_file_release(handle);
      return r;
    }
    if (r >= 0) {
      // The host file is closed before a promotion unlinks and replaces it.
      close_host(handle);
      opened_invalid = valid == 0;
      r = valid;
    }
    if (attempt > 0 || mirrorfs_pristine_file_in_use(mount, handle, mirror, path, 2)) break;
    if (mirrorfs_pristine_file_promote(mirror, path) < 0) break;
  }
  mirrorfs_pristine_file_release(handle);
  // Returns 0 when a host file was there but failed its check, and an error when it could not be
  // opened or read. mirrorfs_mirror_find relies on this difference, because it counts an invalid
  // copy as present.
  return opened_invalid ? 0 : r;
}

int32_t mirrorfs_pristine_file_create(mirrorfs_pristine_file *handle, mirrorfs_mount *mount,
                                      mirrorfs_device *mirror,
                                      const mirrorfs_pristine_path *path, uint32_t access,
                                      int alternate) {
  int32_t r = prepare(handle, mount, mirror, path, access);
  if (r < 0) return r;
  r = open_host(handle, KZM_O_RDWR | KZM_O_CREAT | KZM_O_TRUNC, alternate);
  if (r >= 0) {
    // Writing one zero byte at offset 127 makes the file 128 bytes long, which reserves the header
    // and leaves the position at the first data byte.
    int64_t at = kzm_fs_lseek64(handle->fd, kHeader - 1, 0);
    r = at == kHeader - 1 ? 0 : at < 0 ? (int32_t)at : kIo;
  }
  if (r >= 0) {
    static const uint8_t kZero = 0;
    int32_t n = kzm_fs_write(handle->fd, &kZero, 1);
    r = n == 1 ? 0 : n < 0 ? n : kIo;
  }
  if (r < 0) {
    mirrorfs_pristine_file_release(handle);
    return r;
  }
  handle->ctime = handle->mtime = handle->atime = now();
  // Makes the commit write a header even if no data follows, so an empty file also becomes valid.
  handle->dirty = 1;
  return 0;
}

int64_t mirrorfs_pristine_file_data_length(mirrorfs_pristine_file *handle) {
  // Leaves the host position at the end, so callers that go on reading or writing save it first.
  int64_t end = kzm_fs_lseek64(handle->fd, 0, 2);
  if (end < 0) return end;
  return end < kHeader ? kIo : end - kHeader;
}

int32_t mirrorfs_pristine_file_seek(mirrorfs_pristine_file *handle, int64_t position) {
  // The position counts data bytes: 0 goes to host offset 128.
  return seek_host(handle->fd, position + kHeader);
}

int32_t mirrorfs_pristine_file_write(mirrorfs_pristine_file *handle, const void *buf,
                                     uint32_t size) {
  // Marked first, because a write that fails partway has already made the old header wrong.
  handle->dirty = 1;
  handle->mtime = handle->atime = now();
  return mirrorfs_pristine_file_write_fully(handle->fd, buf, size);
}

// Data and header are made durable together, before anything (another
// mirror, a rename) relies on them: a power loss in between leaves a header
// whose digest does not match the data that reached the disk, and such a
// copy is never valid, so a sync of the data alone would buy nothing.
int32_t mirrorfs_pristine_file_commit(mirrorfs_pristine_file *handle) {
  // Returns 0 when nothing had to be written and 1 after a commit, which lets callers tell the two
  // apart.
  if (!handle->dirty) return 0;
  int64_t position = kzm_fs_lseek64(handle->fd, 0, 1);
  int64_t length = position < 0 ? position : mirrorfs_pristine_file_data_length(handle);
  // Here and at the later errors the handle stays dirty, so another commit can try again.
  if (length < 0) return (int32_t)length;
  uint8_t header[kHeader], digest[16];
  build_header(handle, (uint64_t)length, header);
  // Reads the data back from the host file, which is why open_host is called with read and write
  // access even for a write-only handle.
  int32_t r = digest_of(handle, header, (uint64_t)length, digest);
  if (r >= 0) {
    std::memcpy(header + MIRRORFS_AT_DIGEST, digest, 16);
    r = seek_host(handle->fd, 0);
  }
  if (r >= 0) r = mirrorfs_pristine_file_write_fully(handle->fd, header, (uint32_t)kHeader);
  if (r >= 0) r = kzm_fs_fflush(handle->fd);
  // Puts the caller's position back, as hashing and writing the header have moved it.
  if (r >= 0) r = seek_host(handle->fd, position);
  if (r < 0) return r;
  handle->dirty = 0;
  handle->flushed = 1;
  handle->deduplicated = 1;
  return 1;
}

void mirrorfs_pristine_file_copy_start(mirrorfs_pristine_file *handle, mirrorfs_device *target,
                                       int alternate, int writeout, mirrorfs_copy *copy) {
  // Set before the first possible error, so that copy_finish can be called on any result of this
  // function and closes nothing that was not opened.
  copy->fd = 0;
  copy->source_seek = 0;
  int64_t position = kzm_fs_lseek64(handle->fd, 0, 1);
  int64_t length = position < 0 ? position : mirrorfs_pristine_file_data_length(handle);
  if (length < 0) {
    copy->result = (int32_t)length;
    return;
  }
  int32_t r = mirrorfs_pristine_path_host_name(target, &handle->path, alternate, copy->name,
                                               sizeof copy->name);
  // Starts at the header, which is copied byte for byte; the source must therefore be committed
  // for the target to validate.
  if (r >= 0) r = seek_host(handle->fd, 0);
  int32_t to = r < 0 ? r : open_copy_target(copy->name, (uint64_t)length + kHeader);
  if (to > 0) {
    copy->fd = to;
    r = copy_bytes(handle, to, (uint64_t)length + kHeader);
    // Asks the host to begin writing now, so targets started one after another overlap;
    // copy_finish does the waiting.
    if (r >= 0 && writeout) kzm_fs_fctrl(to, SYSDEP_FS_FCTRL_START_WRITEOUT);
  } else {
    r = to;
  }
  copy->result = r;
  // Kept apart from result, so that losing the source's position is reported without deleting a
  // target that was written completely.
  copy->source_seek = seek_host(handle->fd, position);
}

// A durable copy is synced before it is reported so: only then may a
// promotion replace the target's normal copy with an alternate one.
int32_t mirrorfs_pristine_file_copy_finish(mirrorfs_copy *copy, int durable) {
  int32_t r = copy->result;
  if (copy->fd > 0) {
    if (r >= 0)
      r = durable ? kzm_fs_fflush(copy->fd)
                  : kzm_fs_fctrl(copy->fd, SYSDEP_FS_FCTRL_LEAVE_TO_HOST);
    int32_t closed = kzm_fs_close(copy->fd);
    // The first error wins; a failing close counts only if nothing failed before.
    if (r >= 0 && closed < 0) r = closed;
    // Also removes a target that was being rewritten in place, since its old content is already
    // partly overwritten.
    if (r < 0) kzm_fs_unlink(copy->name);
    copy->fd = 0;
  }
  if (r < 0) return r;
  return copy->source_seek < 0 ? copy->source_seek : 1;
}

int32_t mirrorfs_pristine_file_copy(mirrorfs_pristine_file *handle, mirrorfs_device *target,
                                    int alternate) {
  mirrorfs_copy copy;
  mirrorfs_pristine_file_copy_start(handle, target, alternate, 1, &copy);
  // Starts and finishes a single copy with a sync; 1 means it is durable and the source's position
  // was restored.
  return mirrorfs_pristine_file_copy_finish(&copy, 1);
}

void mirrorfs_pristine_file_fill_stat(const mirrorfs_pristine_file *handle, uint64_t size,
                                      kzm_stat *st) {
  // The type comes from the form of the path, not from the host file, which is a regular file for
  // a directory's list too.
  bool dir = mirrorfs_pristine_path_is_dir(&handle->path);
  st->st_ctime = handle->ctime;
  st->st_mtime = handle->mtime;
  st->st_atime = handle->atime;
  st->st_nlink = 1;
  st->st_size = size;
  st->st_type = dir ? KZM_ST_TYPE_DIR : KZM_ST_TYPE_FILE;
  st->st_mode = dir ? 0755 : 0644;
}

}  // extern "C"
