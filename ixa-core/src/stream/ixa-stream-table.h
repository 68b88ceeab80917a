// The stream table: slots in groups of eight, ids carrying the slot and a
// generation, data records built at creation or on first use.
#ifndef IXA_STREAM_TABLE_H
#define IXA_STREAM_TABLE_H

#include "ixa-data.h"

typedef struct ixa_stream_entry {
  uint8_t create_level;
  uint8_t flags;  // bit 0: destroy pending; bit 1: record being built
  int32_t id;
  const uint8_t *data;
  uint32_t length;
  ixa_data *record;
  const char *pending_name;
} ixa_stream_entry;

enum {
  IXA_NO_STREAM_SPRITE = 0x70000005,
  IXA_NO_STREAM_LAYER = 0x70000006,
  IXA_STREAM_PENDING = 0x1,
  IXA_STREAM_BUILDING = 0x2
};

void ixa_stream_system_init(void);
void ixa_stream_system_term(void);
int32_t ixa_stream_live_count(void);
// The data record of a stream id, built when asked; null for the no-stream
// ids and, with a report under `caller`, for invalid ids.
ixa_data *ixa_stream_data_by_id(int32_t id, const char *caller, bool build);
void ixa_check_stream_work(void);
// Whether a deferred destroy asked frame begin for a stream check; clears
// the request.
bool ixa_stream_take_frame_check(void);
int32_t ixa_stream_slot_count(void);
// System command 15: the stream table in columns (module "ixa").
void ixa_stream_dump_info(void);
// The registered name of a stream's data, or null.
const char *ixa_stream_name_of(int32_t id);
// The stream table's part of the memory debug report.
void ixa_stream_debug_dump(void);
// Destroys through a holder that gives the stream up without the check.
int32_t ixa_stream_id_destroy_sys(ixa_data *record);
void ixa_data_set_name(ixa_data *record, const char *name);
// The data record of the first live stream of that name (a deferred one is
// built), or null.
ixa_data *ixa_get_ixa_data(const char *name);
// The data record of the first live stream whose data carries that name in
// its own header (built streams only), or null.
ixa_data *ixa_stream_data_named(const char *name);
// A stream of the player's own over host data (bounded by its header's
// data size), released to the layer that loads it; its record, or null.
ixa_data *ixa_stream_create_sys(const void *data);
// Clears the import search's visited mark of every stream's data.
void ixa_stream_clear_visited(void);

#endif
