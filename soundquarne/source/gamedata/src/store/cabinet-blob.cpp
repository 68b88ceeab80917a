// Stored settings records. Each call builds its document in a work area of
// its own and releases it before returning, so calls share nothing. The
// file is opened with truncation; the nvram store keeps the previous
// document until the new one is closed, so a kill mid-write loses at most
// the write under way.
#include <cstdio>

#include "app-property-strings.h"
#include "gamedata-cabinet-blob.h"
#include "kzm-heap.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "store/store-file.h"

namespace {

constexpr size_t kPathSize = 512;

// False when a path does not fit its buffer (a name too long).
bool build_paths(const char *name, char *node_path, char *file_path) {
  int node_len = std::snprintf(node_path, kPathSize, "/cabinet/%s", name);
  int file_len = std::snprintf(file_path, kPathSize, "/dev/nvram/rb_%s.xml", name);
  return node_len > 0 && (size_t)node_len < kPathSize && file_len > 0 &&
         (size_t)file_len < kPathSize;
}

// One document in a heap work area; both released together.
struct WorkDocument {
  explicit WorkDocument(uint32_t flags) {
    memory = kzm_heap_alloc(nullptr, kCabinetBlobWorkArea, 8);
    if (memory) prop = property_create(flags, memory, kCabinetBlobWorkArea);
  }
  ~WorkDocument() {
    if (prop) property_destroy(prop);
    if (memory) kzm_heap_free(memory);
  }
  WorkDocument(const WorkDocument &) = delete;
  WorkDocument &operator=(const WorkDocument &) = delete;
  void *memory = nullptr;
  property prop = nullptr;
};

// The copy's result (bytes read or a negative code) with *opened set, or 0
// with *opened false when the file could not be opened or read as a
// document.
int32_t load_record(const char *name, void *record, uint32_t length, bool *opened) {
  *opened = false;
  char node_path[kPathSize], file_path[kPathSize];
  if (!name || !record || !build_paths(name, node_path, file_path)) return 0;
  WorkDocument work(PROP_FLAG_READ);
  if (!work.prop) return 0;
  int32_t fd = kzm_fs_open(file_path, kOpenRead, kFileMode);
  if (fd < 0) return 0;
  int32_t rc = property_read(work.prop, nullptr, read_descriptor, (uint32_t)fd);
  kzm_fs_close(fd);
  if (rc < 0) return 0;
  *opened = true;
  return ReadPropertyBinary(work.prop, node_path, record, length);
}

}  // namespace

bool SaveCabinetBlob(const char *name, const void *record, uint32_t length) {
  char node_path[kPathSize], file_path[kPathSize];
  if (!name || !record || length == 0 || !build_paths(name, node_path, file_path)) return false;
  WorkDocument work(PROP_FLAG_WRITE | PROP_FLAG_CREATE);
  if (!work.prop) return false;
  property_set_flag(work.prop, PROP_FLAG_BINARY, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  if (!property_node_create(work.prop, nullptr, PROP_TYPE_BIN, node_path, record, (int)length))
    return false;
  int32_t fd = kzm_fs_open(file_path, kOpenWriteCreate, kFileMode);
  if (fd < 0) return false;
  int32_t written = property_part_write(work.prop, nullptr, write_descriptor, (uint32_t)fd);
  int32_t closed = kzm_fs_close(fd);
  return written >= 0 && closed >= 0;
}

bool LoadCabinetBlob(const char *name, void *record, uint32_t length) {
  bool opened;
  return load_record(name, record, length, &opened) >= 0 && opened;
}

int32_t LoadVirtualCoinBlob(void *buffer, uint32_t length) {
  bool opened;
  return load_record("vcoin", buffer, length, &opened);
}
