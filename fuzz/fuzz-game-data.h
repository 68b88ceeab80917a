// Targets over the game data objects: the core booted small, once, with
// every object of the table created, and documents read from the bytes.
#ifndef KZM_FUZZ_GAME_DATA_H
#define KZM_FUZZ_GAME_DATA_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz-data-root.h"
#include "gamedata-manager.h"
#include "kzm-boot.h"
#include "kzm-property.h"

inline void fuzz_boot_game_data() {
  // The core's threads outlive static destructors: the heap is never freed.
  static uint64_t *heap = new uint64_t[(32u << 20) / 8];
  kzm_boot_mini(nullptr, heap, (int32_t)(32u << 20), nullptr, fuzz_quiet_log, nullptr);
  CreateAllGameData();
}

// The bytes as a property document in `memory` (null when they are none).
inline property fuzz_read_document(const void *data, size_t size, std::vector<uint64_t> *memory) {
  return property_mem_read(data, (uint32_t)size,
                           PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                           memory->data(), (uint32_t)(memory->size() * 8));
}

// The document's top element.
inline property_node fuzz_top_node(property prop) {
  return property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
}

// The next of several documents in the bytes: two length bytes and that
// many bytes (the rest for the last), read and its top element handed to
// the reader; the bytes move past it.
template <class Reader>
void fuzz_read_next_answer(const uint8_t **data, size_t *size, bool last, Reader reader) {
  size_t length = *size;
  if (!last) {
    if (*size < 2) return;
    length = (size_t)(*data)[0] << 8 | (*data)[1];
    *data += 2;
    *size -= 2;
    if (length > *size) length = *size;
  }
  std::vector<uint64_t> memory(1u << 17);
  if (property doc = fuzz_read_document(*data, length, &memory)) {
    if (property_node top = fuzz_top_node(doc)) reader(top);
    property_destroy(doc);
  }
  *data += length;
  *size -= length;
}

#endif
