// CKzmProperty: a document read from a file into heap memory it owns. The
// object is empty (null tree, no memory) after any failed step, so its
// destructor frees exactly what the constructor kept.
#include <cstdio>

#include "gamedata-property-file.h"
#include "kzm-heap.h"
#include "kzm-vfs.h"
#include "store/store-file.h"

namespace {

constexpr int32_t kSizingSlack = 4096;

// The memory the document at path needs, or a negative value.
int32_t query_document_size(const char *path, uint32_t flags) {
  int32_t fd = kzm_fs_open(path, kOpenRead, kFileMode);
  if (fd < 0) return -1;
  uint32_t nodes = 0, values = 0, names = 0;
  int32_t needed = (flags & kPropertyFileLongSizing)
                       ? property_read_query_memsize_long(read_descriptor, (uint32_t)fd, &nodes,
                                                          &values, &names)
                       : property_read_query_memsize(read_descriptor, (uint32_t)fd, &nodes,
                                                     &values);
  kzm_fs_close(fd);
  return needed < 0 ? needed : needed + kSizingSlack;
}

}  // namespace

CKzmProperty::CKzmProperty(const char *path, uint32_t flags, int32_t size) {
  if (size <= 0) size = query_document_size(path, flags);
  if (size <= 0) return;
  memory_ = kzm_heap_alloc(nullptr, (uint32_t)size, 8);
  if (!memory_) return;
  tree_ = property_file_read(path, flags, memory_, (uint32_t)size);
  if (!tree_) {
    kzm_heap_free(memory_);
    memory_ = nullptr;
  }
}

CKzmProperty::~CKzmProperty() {
  if (tree_) property_destroy(tree_);
  if (memory_) kzm_heap_free(memory_);
}

property_node CKzmProperty::Search(const char *path) const {
  return tree_ ? property_search(tree_, nullptr, path) : nullptr;
}

int32_t CKzmProperty::SetFlagNode(const char *path) {
  if (!tree_) return -1;
  if (property_set_flag(tree_, 0, 0) & PROP_FLAG_APPEND) {
    property_node old = property_search(tree_, nullptr, path);
    if (old) property_node_remove(old);
  }
  return property_node_create(tree_, nullptr, PROP_TYPE_U8, path, 1) ? 1 : -1;
}

int32_t CKzmProperty::SaveCoinFile() {
  if (!tree_) return -1;
  return property_file_write(tree_, "/dev/nvram/coin.xml");
}
