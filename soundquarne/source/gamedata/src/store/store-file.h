// The platform file calls the stored records share: the open modes and the
// descriptor readers and writers the property documents stream through.
#ifndef GAMEDATA_STORE_FILE_H
#define GAMEDATA_STORE_FILE_H

#include <cstdint>

#include "kzm-vfs.h"

constexpr uint32_t kOpenRead = 1;
constexpr uint32_t kOpenWriteCreate = 50;
constexpr uint32_t kFileMode = 420;

inline int32_t read_descriptor(uint32_t fd, void *buffer, uint32_t size, void *) {
  return kzm_fs_read((int32_t)fd, buffer, size);
}

inline int32_t write_descriptor(uint32_t fd, const void *bytes, uint32_t size, void *) {
  return kzm_fs_write((int32_t)fd, bytes, size);
}

#endif
