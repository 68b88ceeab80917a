// The fifteen block allocators of the player and the play-work resolve table.
#include <string.h>

#include "ixa-allocator.h"
#include "ixa-heap.h"
#include "ixa-log.h"

ixa_allocator ixa_allocators[IXA_POOL_COUNT];
void **ixa_resolve_table;
int32_t ixa_resolve_table_length;

struct pool_row {
  const char *name;
  uint16_t element_size;
  uint16_t per_block;
  uint16_t alignment;
};

// Record pools are sized for the records their owners keep in them: the
// object header, a 16-member table, a bitmap record and a shape record; the
// other records reserve room for what their modules will keep there.
static const pool_row kPools[IXA_POOL_COUNT] = {
    {"c_8", 8, 512, 8},          {"c_16", 16, 256, 16},       {"c_32", 32, 128, 32},
    {"c_64", 64, 64, 64},        {"c_128", 128, 32, 128},     {"c_256", 256, 16, 256},
    {"object", 32, 256, 16},     {"objectProperty", 512, 32, 16},
    {"method", 64, 128, 16},     {"bitmap", 40, 128, 16},     {"bitmapShape", 64, 128, 16},
    {"class", 128, 128, 16},     {"function", 224, 128, 16},   {"play", 512, 128, 64},
    {"shape", 112, 128, 16},
};

void ixa_allocator_system_clear(void) {
  memset(ixa_allocators, 0, sizeof ixa_allocators);
  ixa_resolve_table = nullptr;
  ixa_resolve_table_length = 0;
}

int32_t ixa_allocator_system_init(void) {
  int32_t status = 0;
  for (int i = 0; i < IXA_POOL_COUNT; i++) {
    const pool_row &row = kPools[i];
    if (ixa_allocator_create(&ixa_allocators[i], row.element_size, row.per_block, row.alignment,
                             row.name) != 0)
      status = -1;
  }
  ixa_resolve_table = nullptr;
  ixa_resolve_table_length = 0;
  return status;
}

void ixa_allocator_system_term(void) {
  ixa_free(ixa_resolve_table);
  ixa_resolve_table = nullptr;
  ixa_resolve_table_length = 0;
  for (int i = 0; i < IXA_POOL_COUNT; i++) ixa_allocator_destroy(&ixa_allocators[i]);
}

void ixa_allocator_compact_all(void) {
  for (int i = 0; i < IXA_POOL_COUNT; i++) ixa_allocator_compact(&ixa_allocators[i]);
}

void ixa_allocator_mark_owners_all(uint8_t *map) {
  for (int i = 0; i < IXA_POOL_COUNT; i++) ixa_allocator_mark_owners(&ixa_allocators[i], map);
}

void ixa_allocator_expand_heap_info_all(void) {
  for (int i = 0; i < IXA_POOL_COUNT; i++) ixa_allocator_expand_heap_info(&ixa_allocators[i]);
}

void ixa_allocator_dump_all(void) {
  for (int i = 0; i < IXA_POOL_COUNT; i++) ixa_allocator_dump(&ixa_allocators[i]);
  ixa_log_info("ixa-mem-dbg", "allocator resolv_entry %p", (void *)ixa_resolve_table);
}
