// Shared by the reader's source files: the block being read and refusals.
#ifndef IXA_DATA_INTERNAL_H
#define IXA_DATA_INTERNAL_H

#include "ixa-data.h"

typedef struct ixa_block {
  const uint8_t *data;
  uint32_t limit;
} ixa_block;

// Logs why the data is refused (error level, module "ixa-read"); -7.
int32_t ixa_refuse(const char *format, ...) __attribute__((format(printf, 1, 2)));
int32_t ixa_tags_build(const ixa_block *b, ixa_data *d, ixa_tags *list, uint64_t timeline,
                       int32_t nesting);
void ixa_tags_release(ixa_tags *list);
// Id index over the root tags and the import slots.
int32_t ixa_data_index_build(ixa_data *d, const ixa_tags *root, uint32_t defining);

#endif
