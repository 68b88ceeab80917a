// Driver registry: registered drivers live in one pool; a name registered
// again only counts up, and the last removal ends the registration through
// the descriptor's destructor, which calls the driver's finish.
#include <cstring>

#include "kzm-array.h"
#include "kzm-desc.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "vfs/vfs.h"

namespace {

// Checks a driver's record, takes a pool element for it, runs the driver's init and hands back a
// descriptor id. An add claims the element with an empty name, starts the driver without the lock
// and writes the name last, so lookups miss a driver until it has started. Two counters decide
// when it may end: nr_registration counts the adds of a name, and nr_mount counts its users and
// blocks removal while above zero.
const char kVfs[] = "vfs";
const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kBadF = VFS_ERR(SC_BADF);
const int32_t kBusy = VFS_ERR(SC_BUSY);
const int32_t kNoDev = VFS_ERR(SC_NODEV);
const int32_t kExist = VFS_ERR(SC_EXIST);

// Must keep the member order of kzm_filesys_ops: refuse_ops uses the slot index to pick the name
// it logs.
const char *const kOpNames[KZM_FILESYS_NR_OPS] = {
    "init",    "finish",   "mount",    "umount", "conv_path_inner", "conv_path_outer",
    "open",    "close",    "lseek",    "read",   "readv",           "write",
    "writev",  "fflush",   "fstat",    "ftrunc", "lstat",           "ltrunc",
    "unlink",  "move",     "hardlink", "mkdir",  "rmdir",           "opendir",
    "readdir", "closedir", "fctrl"};

uint32_t g_pool;

// Call under the lock.
vfs_filesys *find(const char *name, uint32_t hash) {
  // vfs_pool_next gets only the pool, so the position of the walk is kept with the pool and two
  // walks at once would disturb each other.
  for (void *e = vfs_pool_first(g_pool); e; e = vfs_pool_next(g_pool)) {
    vfs_filesys *fs = static_cast<vfs_filesys *>(e);
    // A claimed element whose driver has not started yet has an empty name and is passed over.
    // Different names can share a hash, so strcmp settles it.
    if (fs->hash == hash && fs->name[0] && std::strcmp(fs->name, name) == 0) return fs;
  }
  return nullptr;
}

void release_element(vfs_filesys *fs) {
  vfs_lock();
  array_free(g_pool, fs);
  vfs_unlock();
}

int32_t destroy_filesys(void *object) {
  vfs_filesys *fs = static_cast<vfs_filesys *>(object);
  // finish still needs the work area, and the element holds both pointers, so the element goes
  // back to the pool last.
  fs->ops.finish(fs->work);
  kzm_heap_free(fs->work);
  release_element(fs);
  return 0;
}

bool refuse_sizes(const kzm_filesys *r) {
  if (r->filesys_worksize < 0)
    return log_warning(kVfs, "addfs: filesys->filesys_worksize < 0"), true;
  if (r->mountpoint_worksize < 0)
    return log_warning(kVfs, "addfs: filesys->mountpoint_worksize < 0"), true;
  if (r->filedesc_worksize < 0)
    return log_warning(kVfs, "addfs: filesys->filedesc_worksize < 0"), true;
  return false;
}

bool refuse_ops(const kzm_filesys_ops *ops) {
  void *slots[KZM_FILESYS_NR_OPS];
  static_assert(sizeof(kzm_filesys_ops) == sizeof slots, "27 operation slots");
  // Viewing the operations as plain pointers lets one loop test them for null; the size assertion
  // keeps the copy within the array.
  std::memcpy(slots, ops, sizeof slots);
  for (int i = 0; i < KZM_FILESYS_NR_OPS; ++i)
    if (!slots[i]) return log_warning(kVfs, "addfs: filesys->ops.%s==%p", kOpNames[i], slots[i]), true;
  return false;
}

// The order matters: the record, name and ops pointers are tested before they are followed. The
// longest accepted name has VFS_NAME_SIZE - 1 characters, which leaves room for the zero.
bool refuse_record(const kzm_filesys *r) {
  if (!r) return log_warning(kVfs, "addfs: filesys==NULL"), true;
  if (!r->name) return log_warning(kVfs, "addfs: filesys->name==NULL"), true;
  if (!r->name[0]) return log_warning(kVfs, "addfs: filesys->name==\"\""), true;
  if (r->magic != KZM_FILESYS_MAGIC) return log_warning(kVfs, "addfs: invalid MAGIC"), true;
  if (!r->ops) return log_warning(kVfs, "addfs: filesys->ops==NULL"), true;
  if (refuse_sizes(r)) return true;
  if (std::strlen(r->name) >= VFS_NAME_SIZE)
    return log_warning(kVfs, "addfs: too long filesys name"), true;
  return refuse_ops(r->ops);
}

// Copies the record and runs init; the name stays empty.
int32_t start_driver(vfs_filesys *fs, const kzm_filesys *r) {
  // The operations are copied by value, so later calls through fs->ops do not need the caller's
  // table.
  fs->ops = *r->ops;
  fs->mountpoint_worksize = r->mountpoint_worksize;
  fs->filedesc_worksize = r->filedesc_worksize;
  fs->open_flags = r->open_flags;
  fs->deny_flags = r->deny_flags;
  // Stays null for a driver with work size 0; init and finish are then handed null.
  fs->work = nullptr;
  if (r->filesys_worksize > 0) {
    fs->work = kzm_heap_alloc(nullptr, (uint32_t)r->filesys_worksize, 16);
    if (!fs->work) return kNoMem;
    std::memset(fs->work, 0, (size_t)r->filesys_worksize);
  }
  int32_t result = fs->ops.init(fs->work);
  if (result < 0) {
    // finish does not run after a failed init, so the work area is freed here and the caller has
    // only the element and the descriptor to give back.
    kzm_heap_free(fs->work);
    fs->work = nullptr;
  }
  return result;
}

// Takes a new element for the name, or counts up an existing registration.
int32_t claim(const kzm_filesys *r, uint32_t hash, vfs_filesys **out) {
  vfs_lock();
  vfs_filesys *fs = find(r->name, hash);
  int32_t result = 0;
  if (fs) {
    fs->nr_registration++;
    // Not a failure for the caller of vfs_filesys_add, which turns it into the existing
    // registration's descriptor id.
    result = kExist;
  } else if ((fs = static_cast<vfs_filesys *>(array_alloc(g_pool)))) {
    fs->hash = hash;
    fs->name[0] = 0;
    fs->nr_registration = 1;
  } else {
    result = kNoMem;
  }
  vfs_unlock();
  *out = fs;
  return result;
}

int32_t remove_registration(vfs_filesys *fs) {
  if (fs->nr_mount > 0) return kBusy;
  if (fs->nr_mount < 0) return kNoDev;
  // After two adds the first removal returns 1 and keeps the name; the second returns 0 and clears
  // it under the lock, so find misses the driver before its finish runs.
  if (fs->nr_registration > 0 && --fs->nr_registration == 0) fs->name[0] = 0;
  return fs->nr_registration;
}

// The last removal ends the registration: the destructor calls finish.
int32_t end_if_last(uint32_t desc, int32_t remaining) {
  // Runs after the lock is given up, since the destructor calls into the driver and takes the lock
  // itself in release_element.
  if (remaining == 0) kzm_desc_free(desc);
  return remaining;
}

}  // namespace

extern "C" {

size_t vfs_filesys_memsize(uint32_t count) {
  return vfs_pool_memsize(sizeof(vfs_filesys), count);
}

uint8_t *vfs_filesys_boot(uint8_t *memory, uint32_t count) {
  return vfs_pool_create(memory, sizeof(vfs_filesys), count, &g_pool,
                         "cannot create file-system pool");
}

void vfs_filesys_shutdown(void) { vfs_pool_destroy(&g_pool); }

int32_t vfs_filesys_add(const kzm_filesys *r) {
  if (refuse_record(r)) return kInval;
  uint32_t desc = kzm_desc_alloc(KZM_DTYPE_FILESYS, nullptr, nullptr);
  vfs_filesys *fs = nullptr;
  int32_t claimed = claim(r, vfs_hash_text(r->name), &fs);
  if (claimed == kExist || claimed == kNoMem) {
    if (desc) kzm_desc_free(desc);
    return claimed == kExist ? (int32_t)fs->desc : kNoMem;
  }
  if (!desc) {
    release_element(fs);
    return kNoMem;
  }
  fs->desc = desc;
  int32_t result = start_driver(fs, r);
  if (result < 0) {
    release_element(fs);
    kzm_desc_free(desc);
    return result;
  }
  // From here on, freeing the descriptor runs finish. Attaching the destructor only now lets the
  // failure path above free the descriptor without finishing a driver that did not start.
  kzm_desc_call(desc, destroy_filesys, fs);
  vfs_lock();
  // Publishes the driver: find can return it from now on. refuse_record has already bounded the
  // length.
  std::strcpy(fs->name, r->name);
  vfs_unlock();
  return (int32_t)desc;
}

int32_t vfs_filesys_remove_by_name(const char *name) {
  vfs_lock();
  vfs_filesys *fs = find(name, vfs_hash_text(name));
  uint32_t desc = fs ? fs->desc : 0;
  int32_t remaining = fs ? remove_registration(fs) : kNoDev;
  vfs_unlock();
  return remaining < 0 ? remaining : end_if_last(desc, remaining);
}

int32_t vfs_filesys_remove_by_desc(uint32_t desc) {
  if (KZM_DESC_TYPE(desc) != KZM_DTYPE_FILESYS) {
    log_warning(kVfs, "%s: desc %08x != KZM_DTYPE_FILESYS", "delfs_by_desc", desc);
    return kBadF;
  }
  void *object = nullptr;
  if (!kzm_desc_lookup(desc, &object) || !object) return kBadF;
  vfs_filesys *fs = static_cast<vfs_filesys *>(object);
  vfs_lock();
  // The element may have ended or been taken for another registration since the lookup, so its
  // descriptor and name are checked again under the lock.
  int32_t remaining = fs->desc == desc && fs->name[0] ? remove_registration(fs) : kBadF;
  vfs_unlock();
  return remaining < 0 ? remaining : end_if_last(desc, remaining);
}

// Searching and raising nr_mount happen in one hold of the lock, so no removal comes between them.
// A non-null result must be paired with vfs_filesys_unuse.
vfs_filesys *vfs_filesys_find_and_use(const char *name) {
  vfs_lock();
  vfs_filesys *fs = find(name, vfs_hash_text(name));
  if (fs) fs->nr_mount++;
  vfs_unlock();
  return fs;
}

void vfs_filesys_unuse(vfs_filesys *fs) {
  vfs_lock();
  fs->nr_mount--;
  vfs_unlock();
}

// Starts a driver in the caller's own element, without pool entry, descriptor or name, so find
// cannot reach it. After success it is ended by vfs_filesys_finish_static.
int32_t vfs_filesys_register_static(vfs_filesys *element, const kzm_filesys *r) {
  std::memset(element, 0, sizeof *element);
  element->nr_registration = 1;
  return start_driver(element, r);
}

void vfs_filesys_finish_static(vfs_filesys *element) {
  element->ops.finish(element->work);
  kzm_heap_free(element->work);
  element->work = nullptr;
}

// Asked after the shutdown too (the lock is gone then): no table, no name.
const char *vfs_filesys_name_at(uint32_t index) {
  const char *name = nullptr;
  if (!g_pool) return nullptr;
  vfs_lock();
  for (void *e = vfs_pool_first(g_pool); e && !name; e = vfs_pool_next(g_pool)) {
    vfs_filesys *fs = static_cast<vfs_filesys *>(e);
    // Only named elements count: with an unnamed element followed by a and b, index 1 passes a and
    // returns b. The result points into the element and is not a copy.
    if (fs->name[0] && index-- == 0) name = fs->name;
  }
  vfs_unlock();
  return name;
}

void vfs_filesys_usage(uint32_t usage[3]) {
  vfs_lock();
  vfs_pool_usage(g_pool, usage);
  vfs_unlock();
}

}  // extern "C"
