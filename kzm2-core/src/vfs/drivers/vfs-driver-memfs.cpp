// Memory files: a descriptor of type KZM_DTYPE_MEMFS bound to a record that
// owns nothing but, for files opened without a buffer, its data area.
#include "kzm-memfs.h"

#include <cstring>

#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "vfs/drivers/vfs-memfs.h"

namespace {

const int32_t kInval = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_INVAL);
const int32_t kBadf = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_BADF);

struct memfs_file {
  uint8_t *data;
  int32_t capacity;
  int32_t position; /* 0 to capacity */
};

// The data area of a file opened without a buffer follows its record.
int32_t release(void *object) {
  kzm_heap_free(object);
  return 0;
}

memfs_file *live_file(uint32_t id) {
  void *object = nullptr;
  if (KZM_DESC_TYPE(id) != KZM_DTYPE_MEMFS || !kzm_desc_lookup(id, &object)) return nullptr;
  return static_cast<memfs_file *>(object);
}

memfs_file *file_of(const char *op, uint32_t id) {
  if (KZM_DESC_TYPE(id) != KZM_DTYPE_MEMFS) {
    log_warning("memfs", "%s: desc %08x != KZM_DTYPE_MEMFS", op, id);
    return nullptr;
  }
  memfs_file *f = live_file(id);
  if (!f) log_warning("memfs", "%s: invalid desc %08x", op, id);
  return f;
}

// Bytes a transfer of count moves from the position; counts are signed.
int32_t transfer_size(const memfs_file *f, uint32_t count) {
  int32_t wanted = (int32_t)count;
  if (wanted <= 0) return 0;
  int32_t left = f->capacity - f->position;
  return wanted < left ? wanted : left;
}

}  // namespace

extern "C" {

int32_t kzm_memfs_open(void *buffer, int32_t size) {
  if (size < 0) {
    log_warning("memfs", "open: bufsize < 0");
    return 0;
  }
  uint32_t own = buffer ? 0 : (uint32_t)size;
  auto *f = static_cast<memfs_file *>(kzm_heap_alloc(nullptr, sizeof(memfs_file) + own, 0));
  if (!f) {
    log_warning("memfs", "open: p_malloc() failed");
    return 0;
  }
  f->data = buffer ? static_cast<uint8_t *>(buffer) : reinterpret_cast<uint8_t *>(f + 1);
  f->capacity = size;
  f->position = 0;
  int32_t id = (int32_t)kzm_desc_alloc(KZM_DTYPE_MEMFS, release, f);
  if (id <= 0) {
    kzm_heap_free(f);
    log_warning("memfs", "open: kzm_desc_alloc() failed");
    return 0;
  }
  return id;
}

int32_t kzm_memfs_close(uint32_t id) {
  if (!file_of("close", id)) return kBadf;
  return kzm_desc_free(id);
}

int32_t kzm_memfs_read(uint32_t id, void *buffer, uint32_t size, void *) {
  memfs_file *f = file_of("read", id);
  if (!f) return kBadf;
  int32_t n = transfer_size(f, size);
  if (n > 0) std::memcpy(buffer, f->data + f->position, (size_t)n);
  f->position += n;
  return n;
}

int32_t kzm_memfs_write(uint32_t id, const void *buffer, uint32_t size, void *) {
  memfs_file *f = file_of("write", id);
  if (!f) return kBadf;
  int32_t n = transfer_size(f, size);
  if (n > 0) std::memcpy(f->data + f->position, buffer, (size_t)n);
  f->position += n;
  return n;
}

const uint8_t *kzm_memfs_rest(uint32_t id, uint32_t *size) {
  memfs_file *f = live_file(id);
  if (!f) return nullptr;
  *size = (uint32_t)(f->capacity - f->position);
  return f->data + f->position;
}

int32_t kzm_memfs_seek(uint32_t id, int32_t offset, int32_t whence) {
  memfs_file *f = file_of("seek", id);
  if (!f) return kBadf;
  int64_t base;
  switch (whence) {
    case 0: base = 0; break;
    case 1: base = f->position; break;
    case 2: base = f->capacity; break;
    default: return kInval;
  }
  int64_t target = base + offset;
  if (target < 0 || target > f->capacity) return kInval;
  f->position = (int32_t)target;
  return f->position;
}

}  // extern "C"
