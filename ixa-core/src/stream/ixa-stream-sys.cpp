// Streams found by name and the player's own streams over host data, as
// import binding and the display code use them.
#include "ixa-stream-table.h"

#include "ixa-stream.h"

ixa_data *ixa_get_ixa_data(const char *name) {
  int32_t id = ixa_stream_find(name);
  return id < 0 ? nullptr : ixa_stream_data_by_id(id, "ixa_get_ixa_data", true);
}

ixa_data *ixa_stream_create_sys(const void *data) {
  int32_t id = ixa_stream_create(data, 0, 0);
  ixa_data *d = id < 0 ? nullptr : ixa_stream_data_by_id(id, "ixa_stream_create_sys", false);
  if (d) d->flags |= IXA_DATA_RELEASED | IXA_DATA_SYSTEM;
  return d;
}
