// Mount points: a registered driver or a link attached to one directory.
// Mount points sit in buckets by key depth and hash; resolution walks them
// from the deepest depth of the path up, so the deepest whole-component
// prefix owns the path. A mount point being mounted or unmounted carries
// the unavailable mark, which hides it from every lookup.
#include <cstdint>
#include <cstring>

#include "kzm-array.h"
#include "kzm-desc.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "vfs/vfs.h"

namespace {

// Maps a path to the mount point that owns it, and mounts and unmounts drivers and links. A mount
// inserts a marked element, fills it, attaches the destructor to its descriptor and then clears
// the mark; an unmount sets the mark again and frees the descriptor, whose destructor undoes the
// rest. Resolution rewrites the caller's path through links until it meets a driver mount and
// counts a reference that the caller must release. vfs_lock guards buckets, marks and reference
// counts, while the drivers' mount and umount are called from here without it.
const char kVfs[] = "vfs";
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kBadF = VFS_ERR(SC_BADF);
const int32_t kBusy = VFS_ERR(SC_BUSY);
const int32_t kExist = VFS_ERR(SC_EXIST);
const int32_t kNoDev = VFS_ERR(SC_NODEV);
const int32_t kLoop = VFS_ERR(SC_LOOP);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);

constexpr uint32_t kBucketDepths = 64;
constexpr uint32_t kBucketWays = 8;

uint32_t g_pool;
vfs_mountpoint *(*g_buckets)[kBucketWays];
uint32_t g_link_limit;

// The unavailable mark shares the length field, so it has to be masked off before the length is
// used to index text.
uint16_t key_length(const vfs_mount_key &key) { return key.length & ~VFS_KEY_UNAVAILABLE; }
bool available(const vfs_mountpoint *m) { return !(m->key.length & VFS_KEY_UNAVAILABLE); }

// The depth must be below kBucketDepths. The low three hash bits choose the way, so hash 43 goes
// to way 3.
vfs_mountpoint **bucket_of(uint32_t depth, uint32_t hash) {
  return &g_buckets[depth][hash & (kBucketWays - 1)];
}

// Call under the lock.
vfs_mountpoint *lookup_exact(const vfs_mount_key &key) {
  // Lengths are compared with the mark included, so a marked element does not equal a key that
  // carries no mark.
  for (vfs_mountpoint *m = *bucket_of(key.depth, key.hash); m; m = m->next)
    if (m->key.hash == key.hash && m->key.length == key.length && m->key.depth == key.depth &&
        std::strcmp(m->key.text, key.text) == 0)
      return m;
  return nullptr;
}

void unlink_bucket(vfs_mountpoint *m) {
  // An element without prev is the head of its bucket, so the bucket slot itself has to move on.
  if (m->prev)
    m->prev->next = m->next;
  else
    *bucket_of(m->key.depth, m->key.hash) = m->next;
  if (m->next) m->next->prev = m->prev;
}

// A new, unavailable element at the head of its bucket.
int32_t insert(const vfs_mount_key &key, vfs_mountpoint **out) {
  vfs_lock();
  int32_t result = 0;
  vfs_mountpoint *m = nullptr;
  if (lookup_exact(key))
    result = kExist;
  else if (!(m = static_cast<vfs_mountpoint *>(array_alloc(g_pool))))
    result = kNoMem;
  if (m) {
    m->key = key;
    m->key.length |= VFS_KEY_UNAVAILABLE;
    vfs_mountpoint **head = bucket_of(key.depth, key.hash);
    m->next = *head;
    if (*head) (*head)->prev = m;
    *head = m;
  }
  vfs_unlock();
  *out = m;
  return result;
}

void discard(vfs_mountpoint *m) {
  vfs_lock();
  unlink_bucket(m);
  array_free(g_pool, m);
  vfs_unlock();
}

void make_available(vfs_mountpoint *m) {
  vfs_lock();
  m->key.length &= ~VFS_KEY_UNAVAILABLE;
  vfs_unlock();
}

// Mount work areas carry the driver work area pointer in the word before.
void *alloc_mount_work(vfs_filesys *fs) {
  void **block = static_cast<void **>(
      kzm_heap_alloc(nullptr, 2 * sizeof(void *) + (uint32_t)fs->mountpoint_worksize, 16));
  if (!block) return nullptr;
  std::memset(block, 0, 2 * sizeof(void *) + (size_t)fs->mountpoint_worksize);
  // This is the word just before the area handed out; block[0] stays zero, and free_mount_work
  // steps back over both.
  block[1] = fs->work;
  return block + 2;
}

void free_mount_work(void *work) {
  if (work) kzm_heap_free(static_cast<void **>(work) - 2);
}

int32_t destroy_driver_mount(void *object) {
  vfs_mountpoint *m = static_cast<vfs_mountpoint *>(object);
  // The driver unmounts while its work area still exists, and its use count drops only afterwards,
  // because that may let the driver be removed. The element goes last, as the earlier steps read
  // it.
  m->filesys->ops.umount(m->work);
  vfs_filesys_unuse(m->filesys);
  free_mount_work(m->work);
  discard(m);
  return 0;
}

int32_t destroy_link(void *object) {
  discard(static_cast<vfs_mountpoint *>(object));
  return 0;
}

// A key has to end at a component border: /ab owns /ab and /ab/c but not /abc, where index 3 holds
// a c. The length is tested before that character is read. A root key has depth 0 and owns
// whatever path reaches it.
bool matches(const vfs_mountpoint *m, const vfs_path *path, uint32_t depth) {
  if (!available(m)) return false;
  if (m->key.depth == 0) return true;
  uint16_t n = key_length(m->key);
  return m->key.depth == depth && m->key.hash == path->hash[depth] && path->length >= n &&
         (path->text[n] == '/' || path->text[n] == 0) && std::memcmp(path->text, m->key.text, n) == 0;
}

vfs_mountpoint *search(const vfs_path *path) {
  // Paths deeper than 63 start at the last bucket row. hash[i] covers the first i components, so
  // each row is searched with the hash of the prefix of that depth.
  uint32_t top = path->depth < kBucketDepths - 1 ? path->depth : kBucketDepths - 1;
  for (uint32_t i = top + 1; i-- > 0;)
    for (vfs_mountpoint *m = *bucket_of(i, path->hash[i]); m; m = m->next)
      if (matches(m, path, i)) return m;
  return nullptr;
}

// Replaces the link's key prefix of the path with the link's target.
int32_t rewrite_through(const vfs_mountpoint *link, vfs_path *path) {
  const vfs_path &target = link->source.target;
  // The single slash of a root key or root target counts as length 0, so joining does not double
  // the slash.
  uint32_t d = link->key.depth ? key_length(link->key) : 0;
  uint32_t total = target.depth ? target.length : 0;
  // With a link from /ln to /data/x, /ln/f becomes /data/x/f: length 5 + 7 - 3 = 9 and depth 2 + 2
  // - 1 = 3.
  uint32_t length = path->length + total - d;
  uint32_t depth = path->depth + target.depth - link->key.depth;
  if (length >= VFS_PATH_SIZE || depth >= VFS_MAX_DEPTH) return kNameTooLong;
  // The tail of the old path is still needed after the target has overwritten the text.
  vfs_path old;
  vfs_path_copy(&old, path);
  // Reached when the path is the link itself and the target is the root, as with /ln pointing to
  // /.
  if (length == 0) {
    std::strcpy(path->text, "/");
    path->length = 1;
    path->depth = 0;
    path->hash[0] = 0;
    return 0;
  }
  vfs_path_copy(path, &target);
  std::memcpy(path->text + total, old.text + d, old.length - d + 1u);
  path->length = (uint16_t)length;
  // The hashes up to the target's depth came with the copied target. The loop goes on from there
  // over the tail, keeps slashes out of the hash and stores a value where a component ends.
  uint32_t h = path->hash[target.depth], n = target.depth;
  bool in_component = false;
  for (uint32_t i = d; i < old.length; ++i) {
    if (old.text[i] != '/') {
      h = vfs_hash_step(h, old.text[i]);
    } else {
      if (in_component) path->hash[++n] = h;
      in_component = true;
    }
  }
  if (in_component) path->hash[++n] = h;
  path->depth = (uint16_t)n;
  return 0;
}

// Call under the lock.
int32_t resolve_locked(vfs_path *path, vfs_mountpoint **out) {
  for (uint32_t budget = g_link_limit;;) {
    vfs_mountpoint *m = search(path);
    if (!m) return kNoDev;
    if (m->filesys) {
      if (m->refcount == INT32_MAX) return kBusy;
      m->refcount++;
      *out = m;
      return 0;
    }
    // With a limit of 2, two links are followed and a third gives kLoop. The path keeps the
    // rewrites done so far.
    if (budget-- == 0) return kLoop;
    int32_t r = rewrite_through(m, path);
    if (r < 0) return r;
  }
}

int32_t mount_link(const vfs_mount_key &key, const char *fsroot) {
  vfs_path target;
  // The target is only parsed, not looked up, so nothing has to be mounted there yet.
  int32_t r = vfs_path_parse(&target, "", fsroot);
  if (r < 0) return r;
  uint32_t desc = kzm_desc_alloc(KZM_DTYPE_MOUNTPOINT, nullptr, nullptr);
  if (!desc) return kNoMem;
  vfs_mountpoint *m = nullptr;
  r = insert(key, &m);
  if (r < 0) return kzm_desc_free(desc), r;
  m->filesys = nullptr;
  m->work = nullptr;
  m->desc = desc;
  vfs_path_copy(&m->source.target, &target);
  // The destructor is attached before the mark goes, because an umount that finds the element
  // relies on the descriptor to dispose of it.
  kzm_desc_call(desc, destroy_link, m);
  make_available(m);
  return (int32_t)desc;
}

int32_t mount_driver(const vfs_mount_key &key, const char *fsroot, const char *fstype,
                     const char *options) {
  // Holding the driver first keeps it from being removed during the mount. The failure path below
  // or destroy_driver_mount gives the hold back.
  vfs_filesys *fs = vfs_filesys_find_and_use(fstype);
  if (!fs) return kNoDev;
  uint32_t desc = kzm_desc_alloc(KZM_DTYPE_MOUNTPOINT, nullptr, nullptr);
  vfs_mountpoint *m = nullptr;
  // r carries the first failure past the later steps, so that one block below can undo whatever
  // was obtained.
  int32_t r = desc ? insert(key, &m) : kNoMem;
  void *work = r < 0 ? nullptr : alloc_mount_work(fs);
  if (r >= 0 && !work) r = kNoMem;
  if (r >= 0) {
    m->filesys = fs;
    m->work = work;
    m->desc = desc;
    // For a text that fills the field strncpy adds no zero, so the next line does.
    std::strncpy(m->source.fsroot, fsroot, VFS_PATH_SIZE - 1);
    m->source.fsroot[VFS_PATH_SIZE - 1] = 0;
    r = fs->ops.mount(work, m->key.text, fsroot, options);
  }
  if (r < 0) {
    free_mount_work(work);
    if (m) discard(m);
    if (desc) kzm_desc_free(desc);
    vfs_filesys_unuse(fs);
    return r;
  }
  kzm_desc_call(desc, destroy_driver_mount, m);
  make_available(m);
  return (int32_t)desc;
}

// Call under the lock; marks the mount point on success.
int32_t take_for_umount(vfs_mountpoint *m) {
  if (m->refcount > 0) return kBusy;
  if (m->refcount < 0) return kNoDev;
  // Once marked, the element is hidden from search, so no new reference can appear and the
  // destructor can run after the lock is given up.
  m->key.length |= VFS_KEY_UNAVAILABLE;
  return 0;
}

}  // namespace

extern "C" {

size_t vfs_mountpoint_memsize(uint32_t count) {
  // sizeof does not evaluate g_buckets, so this works before boot. With 8-byte pointers the
  // buckets take 64 * 8 * 8 = 4096 bytes, placed behind the pool.
  return vfs_pool_memsize(sizeof(vfs_mountpoint), count) + sizeof(*g_buckets) * kBucketDepths;
}

uint8_t *vfs_mountpoint_boot(uint8_t *memory, uint32_t count, uint32_t link_limit) {
  uint8_t *end = vfs_pool_create(memory, sizeof(vfs_mountpoint), count, &g_pool,
                                 "cannot create mount-point pool");
  g_buckets = reinterpret_cast<vfs_mountpoint *(*)[kBucketWays]>(end);
  std::memset(g_buckets, 0, sizeof(*g_buckets) * kBucketDepths);
  g_link_limit = link_limit;
  return end + sizeof(*g_buckets) * kBucketDepths;
}

void vfs_mountpoint_shutdown(void) {
  vfs_pool_destroy(&g_pool);
  // The null table is what makes later resolutions return kNoDev.
  g_buckets = nullptr;
}

int32_t vfs_mountpoint_mount(const char *mntpoint, const char *fsroot, const char *fstype,
                             const char *options) {
  vfs_mount_key key;
  int32_t r = vfs_path_parse_key(&key, mntpoint);
  if (r < 0) return r;
  if (std::strcmp(fstype, "link") == 0) return mount_link(key, fsroot);
  return mount_driver(key, fsroot, fstype, options);
}

int32_t vfs_mountpoint_umount(const char *mntpoint) {
  vfs_mount_key key;
  int32_t r = vfs_path_parse_key(&key, mntpoint);
  if (r < 0) return r;
  vfs_lock();
  // Only the exact mount directory matches: /a/b does not unmount what is mounted at /a.
  vfs_mountpoint *m = lookup_exact(key);
  uint32_t desc = m ? m->desc : 0;
  r = m ? take_for_umount(m) : kNoDev;
  vfs_unlock();
  if (r < 0) return r;
  kzm_desc_free(desc);
  return 0;
}

int32_t vfs_mountpoint_umount_by_desc(uint32_t desc) {
  if (KZM_DESC_TYPE(desc) != KZM_DTYPE_MOUNTPOINT) {
    log_warning(kVfs, "%s: desc %08x != KZM_DTYPE_MOUNTPOINT", "umount_by_desc", desc);
    return kBadF;
  }
  void *object = nullptr;
  if (!kzm_desc_lookup(desc, &object) || !object) return kBadF;
  vfs_mountpoint *m = static_cast<vfs_mountpoint *>(object);
  vfs_lock();
  // The order tells an id that no longer fits the element (kBadF) from an umount already under way
  // (kNoDev) before references are looked at.
  int32_t r = m->desc != desc ? kBadF : !available(m) ? kNoDev : take_for_umount(m);
  vfs_unlock();
  if (r < 0) return r;
  kzm_desc_free(desc);
  return 0;
}

// Changes the path in place when links are crossed. On success the caller owes one
// vfs_mountpoint_release.
int32_t vfs_mountpoint_resolve(vfs_path *path, vfs_mountpoint **out) {
  vfs_lock();
  int32_t r = g_buckets ? resolve_locked(path, out) : kNoDev;
  vfs_unlock();
  return r;
}

int32_t vfs_mountpoint_resolve_two(vfs_path *first, vfs_mountpoint **out1, vfs_path *second,
                                   vfs_mountpoint **out2) {
  vfs_lock();
  int32_t r = g_buckets ? resolve_locked(first, out1) : kNoDev;
  if (r >= 0) {
    r = resolve_locked(second, out2);
    // The lock is still held, so the first reference is dropped directly; on failure the caller
    // has nothing to release.
    if (r < 0) (*out1)->refcount--;
  }
  vfs_unlock();
  return r;
}

void vfs_mountpoint_release(vfs_mountpoint *m) {
  vfs_lock();
  m->refcount--;
  vfs_unlock();
}

// For a mount at /mnt, /mnt/a gives /a and /mnt gives /, while a root mount gives the whole text.
// The path must be the one resolution has rewritten, or the key's length would cut it in the wrong
// place.
const char *vfs_mountpoint_rest(const vfs_path *path, const vfs_mountpoint *m) {
  uint16_t n = key_length(m->key);
  if (path->length == n) return "/";
  if (m->key.depth == 0) return path->text;
  return path->text + n;
}

// Needs a driver mount, since a link has no filesys, and an out buffer of VFS_PATH_SIZE bytes.
int32_t vfs_mountpoint_convert(const vfs_mountpoint *m, const vfs_path *path, char *out) {
  return m->filesys->ops.conv_path_inner(m->work, m->source.fsroot, vfs_mountpoint_rest(path, m),
                                         out, VFS_PATH_SIZE);
}

int32_t vfs_mountpoint_locate(const char *name, vfs_mountpoint **out, char *inner) {
  vfs_path path;
  int32_t r = vfs_path_parse(&path, nullptr, name);
  if (r >= 0) r = vfs_mountpoint_resolve(&path, out);
  if (r < 0) return r;
  r = vfs_mountpoint_convert(*out, &path, inner);
  if (r < 0) vfs_mountpoint_release(*out);
  return r;
}

// The visitor runs under the lock and also sees links and marked mounts. A negative result ends
// the walk and is returned.
int32_t vfs_mountpoint_visit(vfs_mountpoint_visitor visitor, void *user) {
  int32_t r = 0;
  vfs_lock();
  for (void *e = vfs_pool_first(g_pool); e && r >= 0; e = vfs_pool_next(g_pool))
    r = visitor(static_cast<const vfs_mountpoint *>(e), user);
  vfs_unlock();
  return r;
}

// Mounts in the caller's own element, which enters no bucket, so resolution cannot find it. The
// driver must have been started before, because its work pointer is copied into the mount's area.
int32_t vfs_mountpoint_mount_static(vfs_mountpoint *element, vfs_filesys *filesys) {
  std::memset(element, 0, sizeof *element);
  element->filesys = filesys;
  element->work = alloc_mount_work(filesys);
  if (!element->work) return kNoMem;
  int32_t r = filesys->ops.mount(element->work, element->key.text, "", nullptr);
  if (r < 0) {
    free_mount_work(element->work);
    element->work = nullptr;
  }
  return r;
}

void vfs_mountpoint_umount_static(vfs_mountpoint *element) {
  element->filesys->ops.umount(element->work);
  free_mount_work(element->work);
  element->work = nullptr;
}

const char *vfs_mountpoint_fsroot_of(const char *mntpoint) {
  vfs_mount_key key;
  if (vfs_path_parse_key(&key, mntpoint) < 0) return nullptr;
  vfs_lock();
  vfs_mountpoint *m = g_buckets ? lookup_exact(key) : nullptr;
  // A link gives null, as it has a target instead of a driver root. The text returned belongs to
  // the mount point.
  const char *fsroot = m && m->filesys ? m->source.fsroot : nullptr;
  vfs_unlock();
  return fsroot;
}

void vfs_mountpoint_usage(uint32_t usage[3]) {
  vfs_lock();
  vfs_pool_usage(g_pool, usage);
  vfs_unlock();
}

}  // extern "C"
