// Open directories of the mirrored file system: a snapshot of the list
// taken at opendir, held in memory or, for a list longer than the mount's
// nr_entry, in a temporary file in the mirror root.
#include <cstring>

#include "kzm-heap.h"
#include "vfs/drivers/vfs-mirrorfs.h"

namespace {

mirrorfs_dir *dir_of(void *fw) { return static_cast<mirrorfs_dir *>(fw); }

bool next_record(mirrorfs_dir *d, uint8_t *record) {
  if (d->snapshot > 0)
    return kzm_fs_read(d->snapshot, record, MIRRORFS_RECORD_SIZE) == MIRRORFS_RECORD_SIZE;
  if (d->next >= d->count) return false;
  std::memcpy(record, d->records + (size_t)d->next++ * MIRRORFS_RECORD_SIZE,
              MIRRORFS_RECORD_SIZE);
  return true;
}

const char *readdir_locked(mirrorfs_dir *d) {
  uint8_t record[MIRRORFS_RECORD_SIZE + 1];
  if (!next_record(d, record)) return nullptr;
  record[MIRRORFS_RECORD_SIZE] = 0;
  mirrorfs_pristine_path path;
  if (mirrorfs_pristine_path_parse(&path, reinterpret_cast<const char *>(record)) < 0 ||
      path.components == 0)
    return nullptr;
  uint32_t start = path.ends[path.components - 1], end = path.ends[path.components];
  if (mirrorfs_pristine_path_is_dir(&path)) --end;
  std::memcpy(d->name, path.text + start, end - start);
  d->name[end - start] = 0;
  return d->name;
}

}  // namespace

extern "C" {

const char *mirrorfs_readdir(void *fw) {
  mirrorfs_dir *d = dir_of(fw);
  mirrorfs_lock(d->mount);
  const char *name = readdir_locked(d);
  mirrorfs_unlock(d->mount);
  return name;
}

int32_t mirrorfs_closedir(void *fw) {
  mirrorfs_dir *d = dir_of(fw);
  mirrorfs_lock(d->mount);
  if (d->snapshot > 0) {
    kzm_fs_close(d->snapshot);
    kzm_fs_unlink(d->snapshot_name);
    d->snapshot = 0;
  }
  kzm_heap_free(d->records);
  d->records = nullptr;
  mirrorfs_unlock(d->mount);
  return 0;
}

}  // extern "C"
