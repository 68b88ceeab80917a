// The player state: flags, settings, ids, the update counter and the
// current context that logging and memory debugging describe.
#ifndef IXA_SYS_H
#define IXA_SYS_H

#include <stdint.h>

#include "ixa-system.h"

enum { IXA_SYSTEM_FLAGS_DEFAULT = 0x1800, IXA_FLAGS_LAYER_DERIVED = 0x14011 };

// Who the player works for at this moment: the stream and layer of the
// current context with their names and the layer's own verbose bits.
typedef struct ixa_context_owner {
  int32_t stream_id;
  const char *stream_name;
  int32_t layer_id;
  const char *layer_name;
  uint32_t layer_verbose;
} ixa_context_owner;

// Makes the owner current (null clears the context).
void ixa_sys_make_current(const ixa_context_owner *owner);
// System command 16: the layer table in columns (module "ixa").
void ixa_layer_dump_info(void);
// System command 3: the memory debug report.
void ixa_memory_debug(void);
// " in %s" text of the current context, or null when there is none.
const char *ixa_sys_context_text(void);
bool ixa_sys_tolerant_errors(void);
float ixa_sys_curve_tolerance(void);
uint8_t ixa_sys_create_level(void);
// Low 11 bits of the id generation, which then advances.
uint32_t ixa_sys_next_generation(void);
uint16_t ixa_sys_update_counter(void);
uint16_t ixa_sys_update_counter_advance(void);

#endif
