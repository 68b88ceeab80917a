// Renaming a file inside one directory of the mirrored file system. The
// new name's copies are written on every mirror before the list names it,
// and the old name's copies are deleted only after the list was stored.
#include <cstring>

#include "kzm-time.h"
#include "vfs/drivers/vfs-mirrorfs.h"

namespace {

// Renames a file by rewriting the parent's list and giving the content a new header with the new
// path. Under the mount lock, move_locked checks both names, streams the list through
// rename_in_list, writes the new copies with copy_everywhere and then closes the update, which
// stores the list. An error before the close clears the modified mark, so the old list stays in
// force, and the old copies are removed as the last step.
const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kExist = VFS_ERR(SC_EXIST);
const int32_t kIsDir = VFS_ERR(SC_ISDIR);
const int32_t kInval = VFS_ERR(SC_INVAL);

constexpr int64_t kHeader = MIRRORFS_HEADER_SIZE;
constexpr uint32_t kRecord = MIRRORFS_RECORD_SIZE;

mirrorfs_mount *mount_of(void *mw) { return static_cast<mirrorfs_mount *>(mw); }

// The parent prefix, up to ends[components - 1], must be identical in both paths. The last
// comparison takes the whole fixed-size text and rejects renaming a name to itself; the root fails
// at once.
bool same_directory(const mirrorfs_pristine_path *a, const mirrorfs_pristine_path *b) {
  if (a->components == 0 || a->components != b->components) return false;
  uint32_t parent = a->ends[a->components - 1];
  return b->ends[b->components - 1] == parent && std::memcmp(a->text, b->text, parent) == 0 &&
         std::memcmp(a->text, b->text, MIRRORFS_TEXT_SIZE) != 0;
}

// SC_ISDIR when the directory form of path is listed.
int32_t refuse_directory(mirrorfs_entry_update *u, const mirrorfs_pristine_path *path) {
  mirrorfs_pristine_path dir = *path;
  if (mirrorfs_pristine_path_toggle(&dir) <= 0) return 0;
  // Searches the list already open in u, which is why rename_in_list starts by seeking the reader
  // back to the first record.
  int32_t r = mirrorfs_entry_file_lookup(u, &dir);
  return r > 0 ? kIsDir : r;
}

int32_t rename_in_list(mirrorfs_entry_update *u, const mirrorfs_pristine_path *from,
                       const mirrorfs_pristine_path *to, bool replace) {
  int32_t r = mirrorfs_pristine_file_seek(&u->reader, 0);
  if (r >= 0) r = mirrorfs_entry_file_open_writer(u);
  if (r < 0) return r;
  bool old_found = false, new_found = false;
  uint8_t chunk[MIRRORFS_CHUNK_SIZE];
  // The starting value only gets the loop going. A chunk that is not full marks the end of the
  // list, so a list that fills its last chunk exactly costs one more read that returns 0.
  int32_t count = MIRRORFS_CHUNK_RECORDS;
  while (count == MIRRORFS_CHUNK_RECORDS) {
    count = mirrorfs_entry_file_read_chunk(u->reader.fd, chunk);
    if (count < 0) return count;
    uint32_t n = (uint32_t)count;
    int32_t at = old_found ? -1 : mirrorfs_entry_file_find_record(chunk, n, from);
    if (at >= 0) {
      // The chunk's last record fills the gap: with 5 records and a match at 1, record 4 moves to
      // slot 1 and 4 are written. The list therefore does not keep its order.
      std::memcpy(chunk + at * kRecord, chunk + (n - 1) * kRecord, kRecord);
      --n;
      old_found = true;
    }
    if (!new_found && mirrorfs_entry_file_find_record(chunk, n, to) >= 0) {
      // Part of the new list may be written by now; move_locked clears the modified mark on this
      // error.
      if (!replace) return kExist;
      new_found = true;
    }
    r = mirrorfs_entry_file_write_records(u, chunk, n);
    if (r < 0) return r;
  }
  if (!old_found) return kNoEnt;
  // A replaced name keeps its existing record, so the new one is added only if it was not seen and
  // the list gets no duplicate. The path text itself is the record.
  if (!new_found) r = mirrorfs_entry_file_write_records(u, reinterpret_cast<const uint8_t *>(to->text), 1);
  // Set only after the whole list was written.
  if (r >= 0) u->modified = 1;
  return r;
}

int32_t copy_data(mirrorfs_pristine_file *h, int32_t to, uint64_t length) {
  while (length > 0) {
    uint32_t n = length < h->buffer_size ? (uint32_t)length : h->buffer_size;
    int32_t r = kzm_fs_read(h->fd, h->buffer, n);
    if (r <= 0) return r < 0 ? r : kIo;
    // The digest is fed while copying, so the data need not be read a second time.
    mdigest_update(h->digest, h->buffer, (uint32_t)r);
    r = mirrorfs_pristine_file_write_fully(to, h->buffer, (uint32_t)r);
    if (r < 0) return r;
    length -= n;
  }
  return 0;
}

int32_t write_copy(mirrorfs_pristine_file *h, uint8_t *header, int32_t to, uint64_t length) {
  // Leaves a gap for the header, which is written last: until then the truncated file has no
  // header that validate would accept.
  int64_t at = kzm_fs_lseek64(to, kHeader, 0);
  int32_t r = at == kHeader ? 0 : at < 0 ? (int32_t)at : kIo;
  if (r >= 0) r = copy_data(h, to, length);
  // The data is synced before the header that vouches for it is written.
  if (r >= 0) r = kzm_fs_fflush(to);
  if (r >= 0) {
    // copy_as has already fed the header with a zero digest field, so this closes the digest over
    // header and data in the order validate uses.
    mdigest_finish(h->digest, header + MIRRORFS_AT_DIGEST, 16);
    at = kzm_fs_lseek64(to, 0, 0);
    r = at == 0 ? 0 : at < 0 ? (int32_t)at : kIo;
  }
  if (r >= 0) r = mirrorfs_pristine_file_write_fully(to, header, (uint32_t)kHeader);
  if (r >= 0) r = kzm_fs_fflush(to);
  return r;
}

// The copy of h under the new path on mirror: a new creation time, the new
// path, the other times and the data unchanged. It is written as the
// alternate copy and then promoted, so a replaced name keeps its old
// content until the new one is complete.
int32_t copy_as(mirrorfs_pristine_file *h, mirrorfs_device *mirror,
                const mirrorfs_pristine_path *to_path) {
  // The same source handle serves one mirror after another, so its position is saved here and
  // restored at the end.
  int64_t position = kzm_fs_lseek64(h->fd, 0, 1);
  int64_t length = position < 0 ? position : mirrorfs_pristine_file_data_length(h);
  if (length < 0) return (int32_t)length;
  uint8_t header[kHeader];
  int32_t r = kzm_fs_lseek64(h->fd, 0, 0) == 0 ? 0 : kIo;
  if (r >= 0) r = mirrorfs_pristine_file_read_fully(h->fd, header, (uint32_t)kHeader);
  char name[MIRRORFS_HOST_NAME_SIZE];
  if (r >= 0) r = mirrorfs_pristine_path_host_name(mirror, to_path, 1, name, sizeof name);
  int32_t to = r < 0 ? r : kzm_fs_open(name, KZM_O_RDWR | KZM_O_CREAT | KZM_O_TRUNC, 0644);
  if (to > 0) {
    mirrorfs_put_be64(header + MIRRORFS_AT_CTIME, kzm_time_clock_get(0));
    std::memcpy(header + MIRRORFS_AT_PATH, to_path->text, MIRRORFS_TEXT_SIZE);
    // validate computes the digest with this field zeroed, so it must be zero while the header is
    // hashed.
    std::memset(header + MIRRORFS_AT_DIGEST, 0, 16);
    mdigest_reset(h->digest);
    mdigest_update(h->digest, header, (uint32_t)kHeader);
    r = write_copy(h, header, to, (uint64_t)length);
    int32_t closed = kzm_fs_close(to);
    if (r >= 0 && closed < 0) r = closed;
    // A complete copy that failed to be promoted is left for the next
    // opening to promote.
    if (r < 0) kzm_fs_unlink(name);
    else r = mirrorfs_pristine_file_promote(mirror, to_path);
  } else if (r >= 0) {
    r = to;
  }
  kzm_fs_lseek64(h->fd, position, 0);
  return r < 0 ? r : 1;
}

int32_t copy_everywhere(mirrorfs_mount *mount, const mirrorfs_pristine_path *from,
                        const mirrorfs_pristine_path *to) {
  mirrorfs_pristine_file h;
  int32_t source = mirrorfs_mirror_open_pristine_file(&h, mount, from, KZM_O_RDONLY);
  if (source < 0) return source;
  uint32_t done = 0;
  for (int32_t i = 0; i < mount->count; ++i)
    if (i != source && copy_as(&h, &mount->mirrors[i], to) > 0) done |= 1u << i;
  if (copy_as(&h, &mount->mirrors[source], to) > 0) done |= 1u << source;
  mirrorfs_pristine_file_release(&h);
  // One finished copy is enough for the rename to go on; the error is for when no mirror took it.
  return done ? 0 : kIo;
}

int32_t move_locked(mirrorfs_mount *mount, const char *old_name, const char *new_name,
                    bool replace) {
  mirrorfs_pristine_path from, to;
  int32_t r = mirrorfs_pristine_path_parse(&from, old_name);
  if (r >= 0) r = mirrorfs_pristine_path_parse(&to, new_name);
  if (r < 0) return r;
  if (!same_directory(&from, &to)) return kInval;
  mirrorfs_entry_update u;
  // One list update serves both names because they share a parent.
  r = mirrorfs_entry_file_open_parent(&u, mount, &from);
  if (r < 0) return r;
  r = refuse_directory(&u, &from);
  if (r >= 0) r = refuse_directory(&u, &to);
  if (r >= 0) r = rename_in_list(&u, &from, &to, replace);
  // The copies under the new name are complete before closing the update stores the list that
  // names them.
  if (r >= 0) r = copy_everywhere(mount, &from, &to);
  if (r < 0) u.modified = 0;
  int32_t closed = mirrorfs_entry_file_close(&u);
  if (r < 0) return r;
  // The old copies are kept when the list could not be stored.
  if (closed < 0) return closed;
  mirrorfs_mirror_remove_all(mount, &from);
  return 0;
}

}  // namespace

extern "C" {

// A nonzero flag allows an existing file under the new name to be replaced; with zero the call
// fails with SC_EXIST.
int32_t mirrorfs_move(void *mw, const char *old_path, const char *new_path, uint8_t flag) {
  mirrorfs_mount *mount = mount_of(mw);
  mirrorfs_lock(mount);
  int32_t r = move_locked(mount, old_path, new_path, flag != 0);
  mirrorfs_unlock(mount);
  return r;
}

}  // extern "C"
