// Choosing, creating and spreading the copies of an entry over the mirrors
// of a mount. The first mirror in mount order that holds a valid copy is
// authoritative; every commit is copied from it to the others.
#include <cstring>

#include "vfs/drivers/sysdep-fs.h"
#include "vfs/drivers/vfs-mirrorfs.h"

namespace {

const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kExist = VFS_ERR(SC_EXIST);

constexpr uint32_t kRemoveFailed = 1u << 31;

// First mirror whose copy opens valid with access; kNoEnt when none.
int32_t open_first_valid(mirrorfs_pristine_file *h, mirrorfs_mount *mount,
                         const mirrorfs_pristine_path *path, uint32_t access, int append) {
  for (int32_t i = 0; i < mount->count; ++i) {
    if (mirrorfs_pristine_file_open(h, mount, &mount->mirrors[i], path, access, append) == 1)
      return i;
  }
  return kNoEnt;
}

bool later_mirror_holds(mirrorfs_mount *mount, const mirrorfs_pristine_path *path, int32_t index) {
  for (int32_t i = index + 1; i < mount->count; ++i)
    if (mirrorfs_pristine_file_exists(&mount->mirrors[i], path)) return true;
  return false;
}

// A copy on the handle's own mirror that outlives an interrupted rewrite
// when no later mirror holds the entry (a copy there counts, valid or not,
// as it always did: the status calls answer that without opening it), and
// whenever the handle's mirror is not the first: a commit syncs only the
// first two copies in order, so once an earlier copy failed, those after
// the handle's may be stale.
bool backup_if_alone(mirrorfs_pristine_file *h, mirrorfs_mount *mount, int32_t index) {
  if (index == 0 && later_mirror_holds(mount, &h->path, index)) return false;
  return mirrorfs_pristine_file_copy(h, h->mirror, 1) > 0;
}

// A rewrite from scratch must not leave the only copy of the old content
// as an unfinished placeholder: it is backed up first, like an in-place
// rewrite, and the backup is kept until the next valid opening.
int32_t backup_before_truncate(mirrorfs_mount *mount, const mirrorfs_pristine_path *path) {
  mirrorfs_pristine_file old;
  int32_t index = open_first_valid(&old, mount, path, KZM_O_RDONLY, 0);
  if (index < 0) return -1;
  bool kept = backup_if_alone(&old, mount, index);
  mirrorfs_pristine_file_release(&old);
  return kept ? index : -1;
}

int32_t create_anew(mirrorfs_pristine_file *h, mirrorfs_mount *mount,
                    const mirrorfs_pristine_path *path, uint32_t access, int32_t backed_up) {
  for (int32_t i = 0; i < mount->count; ++i) {
    mirrorfs_device *mirror = &mount->mirrors[i];
    if (mirrorfs_pristine_file_create(h, mount, mirror, path, access, 0) < 0) continue;
    if (i != backed_up) mirrorfs_pristine_file_delete(mirror, path, 1);
    return i;
  }
  return kIo;
}

int32_t open_writable(mirrorfs_pristine_file *h, mirrorfs_mount *mount,
                      const mirrorfs_pristine_path *path, uint32_t flags) {
  uint32_t access = flags & KZM_O_ACCMODE;
  bool create = flags & KZM_O_CREAT, truncate = flags & KZM_O_TRUNC;
  bool exclusive = flags & KZM_O_EXCL;
  if (create && exclusive) {
    if (mirrorfs_mirror_find(mount, path, 0) >= 0) return kExist;
    return create_anew(h, mount, path, access, -1);
  }
  if (truncate) {
    if (!create) {
      int32_t found = mirrorfs_mirror_find(mount, path, 0);
      if (found < 0) return found;
    }
    return create_anew(h, mount, path, access, backup_before_truncate(mount, path));
  }
  int32_t index = open_first_valid(h, mount, path, access, (flags & KZM_O_APPEND) != 0);
  if (index >= 0) {
    backup_if_alone(h, mount, index);
    return index;
  }
  return create ? create_anew(h, mount, path, access, -1) : kNoEnt;
}

// The source must be the committed content: not a copy that another
// handle is rewriting. A target that another handle writes keeps its file.
bool may_copy(mirrorfs_mount *mount, const mirrorfs_pristine_file *h,
              const mirrorfs_device *target) {
  return !mirrorfs_pristine_file_in_use(mount, h, h->mirror, &h->path, 2) &&
         !mirrorfs_pristine_file_in_use(mount, h, target, &h->path, 1);
}

// The target's new copy counts only once it is renamed over the old one:
// the folder flushes of writing, deleting and renaming come as one, after
// the rename (the copy's data is synced before its close), and a failed
// flush fails the copy.
int32_t copy_and_promote(mirrorfs_pristine_file *handle, mirrorfs_device *target) {
  sysdep_fs_hold_folder_flushes();
  int32_t r = mirrorfs_pristine_file_copy(handle, target, 1);
  if (r >= 0) r = mirrorfs_pristine_file_promote(target, &handle->path);
  int32_t flushed = sysdep_fs_release_folder_flushes();
  return r < 0 ? r : flushed;
}

// The source is committed and synced before it is spread, so the target's
// normal copy may be rewritten where it is: cut off midway it fails its
// check and the source stands in for it; no rename, so no folder flush.
// Not while another handle reads the target (it would see the rewrite), nor
// over an alternate copy, which an opening would promote over the broken
// one in place of the source's newer content.
bool may_copy_in_place(mirrorfs_mount *mount, const mirrorfs_pristine_file *h,
                       mirrorfs_device *target) {
  return !mirrorfs_pristine_file_in_use(mount, h, target, &h->path, 0) &&
         !mirrorfs_pristine_file_has_alternate(target, &h->path);
}

// Copies in mount order before position i among those in mask.
int copies_before(uint32_t mask, int32_t i) { return __builtin_popcount(mask & ((1u << i) - 1)); }

}  // namespace

extern "C" {

int32_t mirrorfs_mirror_find(mirrorfs_mount *mount, const mirrorfs_pristine_path *path,
                             int32_t first) {
  for (int32_t i = first < 0 ? 0 : first; i < mount->count; ++i) {
    mirrorfs_pristine_file h;
    int32_t r = mirrorfs_pristine_file_open(&h, mount, &mount->mirrors[i], path, KZM_O_RDONLY, 0);
    if (r == 1) mirrorfs_pristine_file_release(&h);
    if (r >= 0) return i;
  }
  return kNoEnt;
}

int32_t mirrorfs_mirror_open_pristine_file(mirrorfs_pristine_file *handle, mirrorfs_mount *mount,
                                           const mirrorfs_pristine_path *path, uint32_t flags) {
  if (!(flags & KZM_O_WRONLY)) return open_first_valid(handle, mount, path, KZM_O_RDONLY, 0);
  return open_writable(handle, mount, path, flags);
}

// The copies written in place are all written before the first is synced,
// so that the host writes them out side by side. Only those with fewer than
// two durable copies (the source's counts) before them in mount order are
// synced; the host writes the others out in its own time. After a power
// loss the first valid copy in order is read and the next update rewrites
// it, so two durable copies of the newest content ahead of every unsynced
// one keep a good copy in front of any that came out torn or stale, even
// while one of the two is rewritten. A copy planned unsynced is still
// synced when one planned durable before it failed.
uint32_t mirrorfs_mirror_copy_to_others(mirrorfs_mount *mount, mirrorfs_pristine_file *handle) {
  uint32_t done = 0, in_place = 0;
  uint32_t durable = 1u << (handle->mirror - mount->mirrors), planned = durable;
  mirrorfs_copy copies[MIRRORFS_MAX_MIRRORS];
  for (int32_t i = 0; i < mount->count; ++i) {
    mirrorfs_device *target = &mount->mirrors[i];
    if (target == handle->mirror || !may_copy(mount, handle, target)) continue;
    if (may_copy_in_place(mount, handle, target)) {
      bool sync = copies_before(planned, i) < 2;
      mirrorfs_pristine_file_copy_start(handle, target, 0, sync, &copies[i]);
      in_place |= 1u << i;
      if (sync) planned |= 1u << i;
    } else if (copy_and_promote(handle, target) >= 0) {
      done |= 1u << i;
      durable |= 1u << i;
      planned |= 1u << i;
    }
  }
  for (int32_t i = 0; i < mount->count; ++i) {
    if (!(in_place >> i & 1)) continue;
    bool sync = copies_before(durable, i) < 2;
    if (mirrorfs_pristine_file_copy_finish(&copies[i], sync) < 0) continue;
    done |= 1u << i;
    if (sync) durable |= 1u << i;
  }
  return done;
}

uint32_t mirrorfs_mirror_remove_all(mirrorfs_mount *mount, const mirrorfs_pristine_path *path) {
  uint32_t removed = 0;
  for (int32_t i = 0; i < mount->count; ++i) {
    mirrorfs_pristine_file_delete(&mount->mirrors[i], path, 1);
    int32_t r = mirrorfs_pristine_file_delete(&mount->mirrors[i], path, 0);
    if (r >= 0) removed |= 1u << i;
    else if (r != kNoEnt) removed |= kRemoveFailed;
  }
  return removed;
}

}  // extern "C"
