// Whole-document reader: loads a file into a heap buffer sized for it and
// hands the caller one node of it.
#include "kzm-boot.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "boot/boot-config.h"

namespace {

const char *shown(const char *text) { return text ? text : "(null)"; }

// The document reader refuses buffers below this size, however small the
// document.
const int32_t kMinDocumentBuffer = 848;

// Its size, or 0 or a negative code when it cannot be read.
int32_t query_document_size(const char *path, uint32_t flags) {
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0644);
  if (fd <= 0) {
    log_warning("property", "cannot open '%s'", shown(path));
    return fd;
  }
  int32_t size = (flags & PROP_FLAG_MODE_EXTEND)
                     ? property_read_query_memsize_long(kzm_boot_read_file, (uint32_t)fd, nullptr,
                                                        nullptr, nullptr)
                     : property_read_query_memsize(kzm_boot_read_file, (uint32_t)fd, nullptr,
                                                   nullptr);
  kzm_fs_close(fd);
  return size > 0 && size < kMinDocumentBuffer ? kMinDocumentBuffer : size;
}

}  // namespace

extern "C" {

int32_t kzm_boot_read_file(uint32_t fd, void *buffer, uint32_t size, void *) {
  return kzm_fs_read((int32_t)fd, buffer, size);
}

property_node kzm_load_property(const char *path, uint32_t flags, const char *node_path,
                                const char *module) {
  int32_t size = query_document_size(path, flags);
  if (size <= 0) {
    if (module) log_warning(module, "cannot open '%s'", shown(path));
    return nullptr;
  }
  void *buffer = kzm_heap_alloc(nullptr, (uint32_t)size, 0);
  if (!buffer) {
    if (module) log_warning(module, "memory exhausted(%u)", (unsigned)size);
    return nullptr;
  }
  property prop = property_file_read(path, flags, buffer, (uint32_t)size);
  if (!prop) {
    if (module)
      log_warning(module, "cannot create property '%s', mode=%u, sz=%u", shown(path),
                  (unsigned)flags, (unsigned)size);
    kzm_heap_free(buffer);
    return nullptr;
  }
  property_node node = property_search(prop, nullptr, node_path);
  if (!node) {
    if (module)
      log_warning(module, "not found '%s' element in '%s'", shown(node_path), shown(path));
    void *owned = property_get_buffer(prop);
    property_destroy(prop);
    kzm_heap_free(owned);
  }
  return node;
}

}  // extern "C"
