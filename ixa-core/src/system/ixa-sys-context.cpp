// The current context: the stream and layer the player works for, their
// log text and their memory-debugging record.
#include <string.h>

#include "ixa-log.h"
#include "ixa-mem-dbg.h"
#include "ixa-sys-state.h"
#include "ixa-sys.h"
#include "kzm-printf.h"

// Switches the player's current stream and layer, and builds what describes them only when it is
// asked for. A switch resets owner_tag and context_open, which drops the text and the record index
// cached for the previous owner; the two getters below fill them again. Names are kept as
// pointers, so they must stay valid while their owner is current.
void ixa_sys_make_current(const ixa_context_owner *owner) {
  ixa_sys.owner_tag = -1;
  ixa_sys.context_open = false;
  ixa_sys.context_text[0] = 0;
  if (!owner) {
    ixa_sys.current_stream = ixa_sys.current_layer = 0;
    ixa_sys.stream_name = ixa_sys.layer_name = nullptr;
    ixa_log_apply_layer_verbose(0);
    return;
  }
  ixa_sys.current_stream = owner->stream_id;
  ixa_sys.stream_name = owner->stream_name;
  ixa_sys.current_layer = owner->layer_id;
  ixa_sys.layer_name = owner->layer_name;
  ixa_log_apply_layer_verbose(owner->layer_verbose);
}

// The format must take an id and two strings. Example: id 0x12 named "bg" gives "stream[0x12:bg]";
// a null or empty name gives "stream[0x12]".
static int describe(char *out, int size, const char *format, int32_t id, const char *name) {
  bool named = name && *name;
  return std_snprintf(out, size, format, (unsigned)id, named ? ":" : "", named ? name : "");
}

const char *ixa_sys_context_text(void) {
  if (ixa_sys.current_stream <= 0 && ixa_sys.current_layer <= 0) return nullptr;
  if (ixa_sys.context_open) return ixa_sys.context_text;
  char *out = ixa_sys.context_text;
  int size = sizeof ixa_sys.context_text, n = 0;
  out[0] = 0;
  if (ixa_sys.current_stream > 0)
    n = describe(out, size, "stream[%#x%s%s]", ixa_sys.current_stream, ixa_sys.stream_name);
  // The test on n keeps the second part's start inside the buffer when the stream part has filled
  // it.
  if (ixa_sys.current_layer > 0 && n < size)
    describe(out + n, size - n, " layer[%#x%s%s]", ixa_sys.current_layer, ixa_sys.layer_name);
  ixa_sys.context_open = true;
  return out;
}

int32_t ixa_memory_debug_owner(void) {
  if (ixa_sys.owner_tag >= 0) return ixa_sys.owner_tag;
  // Looking up first lets a stream and layer pair that comes back reuse its record.
  int32_t index = ixa_memory_debug_find_context(ixa_sys.current_stream, ixa_sys.current_layer);
  if (index < 0) {
    ixa_memory_context c;
    ixa_memory_context_make(&c, ixa_sys.current_stream, ixa_sys.stream_name,
                            ixa_sys.current_layer, ixa_sys.layer_name);
    index = ixa_memory_debug_add_context(&c);
  }
  ixa_sys.owner_tag = index;
  return index;
}
