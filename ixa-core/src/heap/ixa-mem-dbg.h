// Memory-debugging tracker: records every host allocation with the stream
// and layer that were current when it was made.
#ifndef IXA_MEM_DBG_H
#define IXA_MEM_DBG_H

#include <stdint.h>

#include "ixa-heap.h"

enum { IXA_CONTEXT_NAMES = 24, IXA_CONTEXT_STREAM_NAME_MAX = 21 };

typedef struct ixa_memory_context {
  int32_t stream;
  int32_t layer;
  char names[IXA_CONTEXT_NAMES];  // stream name, its terminator, the layer name
} ixa_memory_context;

typedef struct ixa_memory_record {
  int32_t context;
  int32_t size;
  void *block;
} ixa_memory_record;

// Fills a context record from the ids and names (either name may be null).
void ixa_memory_context_make(ixa_memory_context *c, int32_t stream, const char *stream_name,
                             int32_t layer, const char *layer_name);

// Switches the tracker off and forgets its arrays (released through the
// saved callbacks first when `release` is set and it was on).
void ixa_memory_debug_reset(bool release);
bool ixa_memory_debug_active(void);
bool ixa_memory_debug_has_contexts(void);
// While the tracker is on, host callbacks go to its saved slots: true.
bool ixa_memory_debug_save_callbacks(const ixa_heap_callbacks *cb);
void ixa_memory_debug_set(bool on);
int32_t ixa_memory_debug_find_context(int32_t stream, int32_t layer);
int32_t ixa_memory_debug_add_context(const ixa_memory_context *c);
void ixa_memory_debug_rename_stream(int32_t stream, const char *name);
void ixa_memory_debug_compact(void);
void ixa_memory_debug_describe(char *out, int32_t size, int32_t context);
void ixa_memory_debug_analyze(void);
// Records of the tracker (for the dump and tests): slots and array.
int32_t ixa_memory_debug_records(const ixa_memory_record **records);

// Index of the context record of the current stream and layer (0 for none),
// created on first use; kept by the player system.
int32_t ixa_memory_debug_owner(void);

#endif
