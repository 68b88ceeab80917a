// File descriptors: one pool element per open file or directory. A direct
// file calls its driver; a block-buffered file reads whole 8 KB blocks of
// its driver and keeps one of them. A buffered file's lock word covers the
// position, the size and the block buffer, so threads sharing one
// descriptor never refill the buffer under each other.
#include <cstring>

#include "kzm-array.h"
#include "kzm-desc.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "sysdep/sysdep.h"
#include "vfs/vfs.h"

namespace {

const char kVfs[] = "vfs";
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kIo = VFS_ERR(SC_IO);

constexpr int64_t kNoBlock = INT64_MAX;
constexpr int64_t kBlock = VFS_BLOCK_SIZE;
constexpr uint32_t kMaxCount = INT32_MAX;

uint32_t g_pool;
uint32_t g_spin_count;

void lock_buffer(vfs_filedesc *f) {
  for (;;) {
    for (uint32_t i = 0; i <= f->spin_count; ++i)
      if (__atomic_exchange_n(&f->lock, 1u, __ATOMIC_ACQUIRE) == 0) return;
    sysdep_thread_sleep(0);
  }
}

void unlock_buffer(vfs_filedesc *f) { __atomic_store_n(&f->lock, 0u, __ATOMIC_RELEASE); }

int64_t block_of(int64_t offset) { return offset & ~(kBlock - 1); }

int32_t seek_exact(vfs_filedesc *f, int64_t offset) {
  int64_t r = f->filesys->ops.lseek(f->work, offset, 0);
  if (r == offset) return 0;
  return r < 0 ? (int32_t)r : kIo;
}

int32_t load_block(vfs_filedesc *f, int64_t block) {
  if (f->cached_block == block) return 0;
  f->cached_block = kNoBlock;
  int32_t r = seek_exact(f, block);
  if (r < 0) return r;
  r = f->filesys->ops.read(f->work, f->buffer, VFS_BLOCK_SIZE);
  if (r < 0) return r;
  f->cached_block = block;
  f->cached_length = (uint32_t)r;
  return 0;
}

// Only bytes the driver delivered are copied out of the buffer.
uint32_t copy_cached(const vfs_filedesc *f, uint32_t offset, uint8_t *to, uint32_t want) {
  uint32_t have = f->cached_length > offset ? f->cached_length - offset : 0;
  uint32_t n = want < have ? want : have;
  std::memcpy(to, f->buffer + offset, n);
  return n;
}

// Reads n bytes at p: the rest of p's block, the whole blocks after it
// straight into the caller's buffer, then the start of the last block.
int32_t read_at(vfs_filedesc *f, int64_t p, uint8_t *to, uint32_t n) {
  int64_t b0 = block_of(p), b1 = block_of(p + n);
  uint32_t offset = (uint32_t)(p - b0);
  int32_t r = load_block(f, b0);
  if (r < 0) return r;
  uint32_t first = n < VFS_BLOCK_SIZE - offset ? n : VFS_BLOCK_SIZE - offset;
  uint32_t got = copy_cached(f, offset, to, first);
  if (got < first || b1 == b0) return (int32_t)got;
  uint32_t middle = (uint32_t)(b1 - (b0 + kBlock));
  if (middle > 0) {
    r = seek_exact(f, b0 + kBlock);
    if (r >= 0) r = f->filesys->ops.read(f->work, to + got, middle);
    if (r < 0) return r;
    got += (uint32_t)r;
    if ((uint32_t)r < middle) return (int32_t)got;
  }
  if (got == n) return (int32_t)got;
  r = load_block(f, b1);
  if (r < 0) return r;
  return (int32_t)(got + copy_cached(f, 0, to + got, n - got));
}

// Writes n bytes at p: everything before the last block straight, the last
// block through the buffer. A cached block the direct part overwrote is
// dropped, as is one the driver refused.
int32_t write_at(vfs_filedesc *f, int64_t p, const uint8_t *data, uint32_t n) {
  if (n == 0) return 0;
  int64_t b1 = block_of(p + n - 1);
  uint32_t direct = p < b1 ? (uint32_t)(b1 - p) : 0;
  if (direct) {
    if (f->cached_block != kNoBlock && f->cached_block < b1 && f->cached_block + kBlock > p)
      f->cached_block = kNoBlock;
    int32_t r = seek_exact(f, p);
    if (r >= 0) r = f->filesys->ops.write(f->work, data, direct);
    if (r < 0 || (uint32_t)r < direct) return r;
  }
  uint32_t offset = (uint32_t)(p + direct - b1), rest = n - direct;
  int32_t r = load_block(f, b1);
  if (r < 0) return r;
  if (f->cached_length < offset) std::memset(f->buffer + f->cached_length, 0, offset - f->cached_length);
  std::memcpy(f->buffer + offset, data + direct, rest);
  if (f->cached_length < offset + rest) f->cached_length = offset + rest;
  r = seek_exact(f, b1);
  if (r >= 0) r = f->filesys->ops.write(f->work, f->buffer, offset + rest);
  if (r < 0 || (uint32_t)r < offset + rest) {
    f->cached_block = kNoBlock;
    return r < 0 ? r : (int32_t)(direct + ((uint32_t)r > offset ? (uint32_t)r - offset : 0));
  }
  return (int32_t)n;
}

int32_t buffered_read(void *context, void *buf, uint32_t n) {
  vfs_filedesc *f = static_cast<vfs_filedesc *>(context);
  lock_buffer(f);
  int64_t p = f->position, left = f->size - p;
  int32_t r = 0;
  if (left > 0) {
    if (n > left) n = (uint32_t)left;
    r = read_at(f, p, static_cast<uint8_t *>(buf), n < kMaxCount ? n : kMaxCount);
    if (r > 0) f->position = p + r;
  }
  unlock_buffer(f);
  return r;
}

int32_t buffered_readv(void *context, const kzm_iovec *iov, int32_t count) {
  vfs_filedesc *f = static_cast<vfs_filedesc *>(context);
  lock_buffer(f);
  int64_t p = f->position;
  int32_t total = 0, r = 0;
  for (int32_t i = 0; i < count && f->size - p > 0 && r >= 0; ++i) {
    uint32_t want = (uint32_t)iov[i].len;
    if (want > f->size - p) want = (uint32_t)(f->size - p);
    r = read_at(f, p, static_cast<uint8_t *>(iov[i].base), want < kMaxCount ? want : kMaxCount);
    if (r < 0) break;
    p += r;
    total += r;
    if ((uint32_t)r < want) break;
  }
  if (r >= 0) f->position = p;
  unlock_buffer(f);
  return r < 0 ? r : total;
}

void advance(vfs_filedesc *f, int64_t p) {
  f->position = p;
  if (f->size < p) f->size = p;
}

int32_t buffered_write(void *context, const void *buf, uint32_t n) {
  vfs_filedesc *f = static_cast<vfs_filedesc *>(context);
  lock_buffer(f);
  int64_t p = f->append ? f->size : f->position;
  int32_t r = write_at(f, p, static_cast<const uint8_t *>(buf), n < kMaxCount ? n : kMaxCount);
  if (r > 0) advance(f, p + r);
  unlock_buffer(f);
  return r;
}

int32_t buffered_writev(void *context, const kzm_iovec *iov, int32_t count) {
  vfs_filedesc *f = static_cast<vfs_filedesc *>(context);
  lock_buffer(f);
  int64_t p = f->append ? f->size : f->position;
  int32_t total = 0, r = 0;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t want = (uint32_t)iov[i].len;
    r = write_at(f, p, static_cast<const uint8_t *>(iov[i].base), want < kMaxCount ? want : kMaxCount);
    if (r < 0) break;
    p += r;
    total += r;
    if ((uint32_t)r < want) break;
  }
  if (r >= 0) advance(f, p);
  unlock_buffer(f);
  return r < 0 ? r : total;
}

int64_t buffered_lseek(void *context, int64_t offset, int32_t whence) {
  vfs_filedesc *f = static_cast<vfs_filedesc *>(context);
  lock_buffer(f);
  int64_t base = whence == 1 ? f->position : whence == 2 ? f->size : 0;
  int64_t to = 0;
  bool bad = whence < 0 || whence > 2 || __builtin_add_overflow(base, offset, &to) || to < 0;
  if (!bad) f->position = to;
  unlock_buffer(f);
  return bad ? (int64_t)kInval : to;
}

void *alloc_file_work(vfs_filesys *fs, vfs_mountpoint *m, uint32_t extra) {
  size_t size = 2 * sizeof(void *) + (size_t)fs->filedesc_worksize + extra;
  void **block = static_cast<void **>(kzm_heap_alloc(nullptr, (uint32_t)size, 16));
  if (!block) return nullptr;
  std::memset(block, 0, size);
  block[0] = fs->work;
  block[1] = m->work;
  return block + 2;
}

void free_file_work(void *work) { kzm_heap_free(static_cast<void **>(work) - 2); }

void set_direct(vfs_filedesc *f) {
  const kzm_filesys_ops &ops = f->filesys->ops;
  f->read = ops.read;
  f->readv = ops.readv;
  f->write = ops.write;
  f->writev = ops.writev;
  f->lseek = ops.lseek;
  f->context = f->work;
}

int32_t open_buffered(vfs_filedesc *f, const char *path, uint32_t flags, uint32_t mode) {
  f->buffer = static_cast<uint8_t *>(kzm_heap_alloc(nullptr, VFS_BLOCK_SIZE, 16));
  if (!f->buffer) return kNoMem;
  f->cached_block = kNoBlock;
  f->cached_length = 0;
  f->lock = 0;
  f->spin_count = g_spin_count;
  f->read = buffered_read;
  f->readv = buffered_readv;
  f->write = buffered_write;
  f->writev = buffered_writev;
  f->lseek = buffered_lseek;
  f->context = f;
  int32_t r = f->filesys->ops.open(f->work, path, flags & ~(uint32_t)KZM_O_APPEND, mode);
  if (r < 0) {
    kzm_heap_free(f->buffer);
    f->buffer = nullptr;
    return r;
  }
  int64_t end = f->filesys->ops.lseek(f->work, 0, 2);
  f->size = end < 0 ? 0 : end;
  f->append = (flags & KZM_O_APPEND) != 0;
  f->position = f->append ? f->size : 0;
  return r;
}

vfs_filedesc *take_element(void) {
  vfs_lock();
  vfs_filedesc *f = static_cast<vfs_filedesc *>(array_alloc(g_pool));
  vfs_unlock();
  if (!f)
    log_warning(kVfs, "allocate_filedesc() failed. increase /config/fs/nr_filedesc in kzm-config.xml");
  return f;
}

void give_element(vfs_filedesc *f) {
  vfs_lock();
  array_free(g_pool, f);
  vfs_unlock();
}

int32_t destroy_file(void *object) {
  vfs_filedesc *f = static_cast<vfs_filedesc *>(object);
  if (f->buffer) kzm_heap_free(f->buffer);
  int32_t r = f->filesys->ops.close(f->work);
  vfs_mountpoint_release(f->mountpoint);
  free_file_work(f->work);
  give_element(f);
  return r;
}

int32_t destroy_dir(void *object) {
  vfs_filedesc *f = static_cast<vfs_filedesc *>(object);
  int32_t r = f->filesys->ops.closedir(f->work);
  vfs_mountpoint_release(f->mountpoint);
  free_file_work(f->work);
  give_element(f);
  return r;
}

int32_t open_dir(vfs_filedesc *f, vfs_mountpoint *m, const char *path) {
  f->filesys = m->filesys;
  f->mountpoint = m;
  f->work = alloc_file_work(m->filesys, m, VFS_DIRNAME_SIZE);
  if (!f->work) return kNoMem;
  f->names = static_cast<char *>(f->work) + m->filesys->filedesc_worksize;
  int32_t r = f->filesys->ops.opendir(f->work, path);
  if (r < 0) free_file_work(f->work);
  return r;
}

// A new id of the type bound to an element opened by open.
template <typename Open>
int32_t create(uint32_t type, kzm_desc_destructor destructor, Open open) {
  uint32_t desc = kzm_desc_alloc(type, nullptr, nullptr);
  if (!desc) return kNoMem;
  vfs_filedesc *f = take_element();
  int32_t r = f ? open(f) : kNoMem;
  if (r < 0) {
    if (f) give_element(f);
    kzm_desc_free(desc);
    return r;
  }
  kzm_desc_call(desc, destructor, f);
  return (int32_t)desc;
}

}  // namespace

extern "C" {

size_t vfs_filedesc_memsize(uint32_t count) {
  return vfs_pool_memsize(sizeof(vfs_filedesc), count);
}

uint8_t *vfs_filedesc_boot(uint8_t *memory, uint32_t count) {
  g_spin_count = kzm_sysdep_get_nr_cpu() > 1 ? 10 : 0;
  return vfs_pool_create(memory, sizeof(vfs_filedesc), count, &g_pool,
                         "cannot create file-descriptor pool");
}

void vfs_filedesc_shutdown(void) { vfs_pool_destroy(&g_pool); }

int32_t vfs_filedesc_open(vfs_filedesc *f, vfs_mountpoint *m, const char *path, uint32_t flags,
                          uint32_t mode) {
  if (!(flags & KZM_O_RDONLY)) flags &= ~(uint32_t)KZM_O_BUFFERED;
  f->filesys = m->filesys;
  f->mountpoint = m;
  f->buffer = nullptr;
  f->work = alloc_file_work(m->filesys, m, 0);
  if (!f->work) return kNoMem;
  int32_t r;
  if (flags & KZM_O_BUFFERED) {
    r = open_buffered(f, path, flags, mode);
  } else {
    set_direct(f);
    r = f->filesys->ops.open(f->work, path, flags, mode);
  }
  if (r < 0) free_file_work(f->work);
  return r;
}

int32_t vfs_filedesc_close_static(vfs_filedesc *f) {
  if (f->buffer) kzm_heap_free(f->buffer);
  int32_t r = f->filesys->ops.close(f->work);
  free_file_work(f->work);
  return r;
}

int32_t vfs_filedesc_create_file(vfs_mountpoint *m, const char *path, uint32_t flags,
                                  uint32_t mode) {
  return create(KZM_DTYPE_FS, destroy_file,
                [&](vfs_filedesc *f) { return vfs_filedesc_open(f, m, path, flags, mode); });
}

int32_t vfs_filedesc_create_dir(vfs_mountpoint *m, const char *path) {
  return create(KZM_DTYPE_DIR, destroy_dir, [&](vfs_filedesc *f) { return open_dir(f, m, path); });
}

vfs_filedesc *vfs_filedesc_of(int32_t desc, uint32_t type, const char *op) {
  if (KZM_DESC_TYPE(desc) != type) {
    if (type == KZM_DTYPE_DIR)
      log_warning(kVfs, "%s: desc %08x != KZM_DTYPE_DIR", op, (uint32_t)desc);
    else
      log_warning(kVfs, "%s: desc %08x != KZM_DTYPE_FS", op, (uint32_t)desc);
    return nullptr;
  }
  void *object = nullptr;
  if (!kzm_desc_lookup((uint32_t)desc, &object)) return nullptr;
  return static_cast<vfs_filedesc *>(object);
}

void vfs_filedesc_usage(uint32_t usage[3]) {
  vfs_lock();
  vfs_pool_usage(g_pool, usage);
  vfs_unlock();
}

}  // extern "C"
