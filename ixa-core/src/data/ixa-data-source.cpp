// Animation data by name for the display code: the host is asked for data
// of that name every time; a loaded stream of the name is used first,
// otherwise the host's data becomes a system stream. A reference makes the
// current layer a holder of the stream: one more share of a loaded stream,
// while a stream made here is the layer's own.
#include <string.h>

#include "ixa-data.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-render-table.h"
#include "ixa-str32.h"
#include "ixa-stream-table.h"

static const char kModule[] = "ixa-mip";
enum { kNameSize = 256 };

// A name longer than the host's 255 characters comes from content: it is
// refused, not fatal.
ixa_data *ixa_data_by_name(const char *name, bool reference) {
  size_t length = strlen(name);
  if (length >= kNameSize) {
    ixa_log_error(kModule, "flash name(%s) too long", name);
    return nullptr;
  }
  uint32_t padded[kNameSize / 4] = {};
  memcpy(padded, name, length);
  const void *source = ixa_render_live.get_ixa_source(reinterpret_cast<const char *>(padded));
  ixa_data *found = ixa_get_ixa_data(name);
  bool share = found != nullptr;
  if (!found && source) found = ixa_stream_create_sys(source);
  if (found) {
    if (reference) ixa_layer_register_stream(found, share);
    return found;
  }
  if (!ixa_builtin_text_is_native_library(reinterpret_cast<const char *>(padded)))
    ixa_log_warning(kModule, "can not get flash data(%s)", name);
  return nullptr;
}
