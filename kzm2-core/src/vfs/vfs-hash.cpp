// Name and path-component hash of the file system: h * 31 + c over signed
// bytes, wrapping at 32 bits.
#include "vfs/vfs.h"

extern "C" {

uint32_t vfs_hash_step(uint32_t hash, char c) { return hash * 31u + (uint32_t)(int32_t)(int8_t)c; }

uint32_t vfs_hash_text(const char *text) {
  uint32_t hash = 0;
  for (; *text; ++text) hash = vfs_hash_step(hash, *text);
  return hash;
}

}  // extern "C"
