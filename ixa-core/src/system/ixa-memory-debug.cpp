// The memory debug report of system command 3: every subsystem's work
// records under module "ixa-mem-dbg", in a fixed order. Subsystems this
// player does not hold yet (loaders and the mouse system) have nothing to
// list under their headings.
#include "ixa-allocator.h"
#include "ixa-key.h"
#include "ixa-loader.h"
#include "ixa-local-connection.h"
#include "ixa-log.h"
#include "ixa-mem-dbg.h"
#include "ixa-movie-work.h"
#include "ixa-render-buf.h"
#include "ixa-render.h"
#include "ixa-sound.h"
#include "ixa-stream-table.h"
#include "ixa-sys.h"

static const char kModule[] = "ixa-mem-dbg";

void ixa_memory_debug(void) {
  static const char *const kEmptyHeadings[] = {"ixa_memory_debug mc access", "ixa_memory_debug movie clip loader"};
  static const char *const kLaterHeadings[] = {"ixa_memory_debug mousesystem"};
  ixa_log_info(kModule, "ixa_memory_debug");
  ixa_log_info(kModule, "ixa_memory_debug once layer");
  ixa_layer_once_debug_dump();
  for (const char *heading : kEmptyHeadings) ixa_log_info(kModule, "%s", heading);
  ixa_loader_list_dump();
  ixa_log_info(kModule, "ixa_memory_debug local connection connection list");
  ixa_local_connection_debug_dump();
  ixa_log_info(kModule, "ixa_memory_debug keysystem");
  ixa_key_debug_dump();
  for (const char *heading : kLaterHeadings) ixa_log_info(kModule, "%s", heading);
  ixa_log_info(kModule, "ixa_memory_debug soundsystem");
  ixa_sound_system_debug_dump();
  ixa_log_info(kModule, "ixa_memory_debug render");
  if (ixa_render_get_params()) ixa_render_buf_debug();
  ixa_log_info(kModule, "ixa_memory_debug sys work");
  ixa_layer_debug_dump();
  ixa_stream_debug_dump();
  ixa_log_info(kModule, "ixa_memory_debug log");
  ixa_log_repeat_dump();
  ixa_log_info(kModule, "ixa_memory_debug allocator");
  ixa_allocator_dump_all();
  ixa_memory_debug_analyze();
  ixa_log_info(kModule, "ixa_memory_debug done");
}
