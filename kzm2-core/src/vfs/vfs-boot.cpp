// The one file-system lock and the file-system boot: the lock, the current
// directory and the pools, in the boot memory, refused before the first
// write when the memory is too small. The lock is a host lock: it
// guards short critical sections only, works from any native thread, and
// exists before the thread family does.
#include "kzm-array.h"
#include "kzm-log.h"
#include "sysdep/sysdep.h"
#include "vfs/vfs.h"
#include "vfs/vfs-boot.h"

namespace {

sysdep_lock g_lock;
bool g_booted;

constexpr uint32_t kPoolAlign = 16;

size_t round16(size_t n) { return (n + 15) & ~(size_t)15; }

uint8_t *align16(uint8_t *p) { return (uint8_t *)round16((uintptr_t)p); }

size_t tables_memsize(const kzm_fs_config *config) {
  return vfs_filesys_memsize(config->nr_filesys) + vfs_mountpoint_memsize(config->nr_mountpoint) +
         vfs_mounttable_memsize(config->nr_mounttable) +
         vfs_filedesc_memsize(config->nr_filedesc);
}

}  // namespace

extern "C" {

void vfs_lock(void) { sysdep_lock_enter(&g_lock); }

void vfs_unlock(void) { sysdep_lock_leave(&g_lock); }

size_t vfs_pool_memsize(uint32_t element_size, uint32_t count) {
  size_t stride = (element_size + 8 + kPoolAlign - 1) & ~(size_t)(kPoolAlign - 1);
  return round16(32 + (kPoolAlign - 8) + (size_t)count * stride);
}

uint8_t *vfs_pool_create(uint8_t *memory, uint32_t element_size, uint32_t count, uint32_t *pool,
                         const char *fatal_text) {
  memory = align16(memory);
  *pool = array_create(memory, element_size, count, kPoolAlign);
  if (!*pool) log_fatal("vfs", "%s", fatal_text);
  return memory + vfs_pool_memsize(element_size, count);
}

void vfs_pool_destroy(uint32_t *pool) {
  if (*pool) array_destroy(*pool);
  *pool = 0;
}

void *vfs_pool_first(uint32_t pool) {
  void *element = nullptr;
  if (pool) array_ctl(pool, ARRAY_CTL_FIRST, &element);
  return element;
}

void *vfs_pool_next(uint32_t pool) {
  void *element = nullptr;
  array_ctl(pool, ARRAY_CTL_NEXT, &element);
  return element;
}

void vfs_pool_usage(uint32_t pool, uint32_t usage[3]) {
  array_usage u{};
  if (pool) array_ctl(pool, ARRAY_CTL_USAGE, &u);
  usage[0] = u.used;
  usage[1] = u.nr_element;
  usage[2] = u.max_used;
}

void *kzm_fs_boot(void *memory, size_t size, const kzm_fs_config *config) {
  uint8_t *start = static_cast<uint8_t *>(memory);
  size_t needed = (size_t)(align16(start) - start) + tables_memsize(config);
  if (needed > size) {
    log_warning("fs", "boot: the pools need %zu bytes, %zu left", needed, size);
    return nullptr;
  }
  if (sysdep_lock_init(&g_lock) != 0) log_fatal("vfs", "cannot allocate mutex");
  g_booted = true;
  vfs_path_set_cwd_root();
  uint8_t *cursor = static_cast<uint8_t *>(memory);
  cursor = vfs_filesys_boot(cursor, config->nr_filesys);
  cursor = vfs_mountpoint_boot(cursor, config->nr_mountpoint, config->link_limit);
  cursor = vfs_mounttable_boot(cursor, config->nr_mounttable);
  cursor = vfs_filedesc_boot(cursor, config->nr_filedesc);
  log_info("fs", "boot: nr_filesys=%u, nr_mountpoint=%u, nr_mounttable=%u, nr_filedesc=%u",
           config->nr_filesys, config->nr_mountpoint, config->nr_mounttable, config->nr_filedesc);
  return cursor;
}

void kzm_fs_shutdown(void) {
  if (!g_booted) return;
  g_booted = false;
  vfs_filedesc_shutdown();
  vfs_mounttable_shutdown();
  vfs_mountpoint_shutdown();
  vfs_filesys_shutdown();
  sysdep_lock_delete(&g_lock);
}

}  // extern "C"
