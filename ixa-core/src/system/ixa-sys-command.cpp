// The system command: debug dumps, memory debugging, log hooks, verbosity,
// the version text and the valid data versions.
#include <stdarg.h>

#include "ixa-allocator.h"
#include "ixa-log.h"
#include "ixa-mem-dbg.h"
#include "ixa-movie-work.h"
#include "ixa-data.h"
#include "ixa-render-buf.h"
#include "ixa-stream-table.h"
#include "ixa-sys-state.h"
#include "ixa-sys.h"
#include "ixa-xmlctrl.h"

// Reads a command number and pulls that command's arguments from a variable list. The switch in
// run names the argument types and their order for each command, so a caller must pass just those
// types. Longer cases go to small handlers that take the same va_list and read on from it. Most
// results are a status, but the stream and layer count commands return the count itself.
static const char kModule[] = "ixa-sys";

// Index of a data type and version kind in the table, or -1.
static int32_t version_slot(uint32_t dtype, uint32_t vtype) {
  if ((dtype != 0x1100 && dtype != 0x1101) || (vtype != 0x1300 && vtype != 0x1301)) return -1;
  // Example: dtype 0x1101 with vtype 0x1300 gives 1 * 2 + 0 = 2, which the callers split into row
  // 2 / 2 = 1 and column 2 % 2 = 0 of data_versions.
  return (int32_t)((dtype - 0x1100) * 2 + (vtype - 0x1300));
}

static int32_t get_data_version(va_list ap) {
  uint32_t dtype = va_arg(ap, uint32_t), vtype = va_arg(ap, uint32_t);
  int32_t *out = va_arg(ap, int32_t *);
  int32_t slot = version_slot(dtype, vtype);
  if (slot < 0)
    ixa_log_error(kModule, "%s unknown dtype=%#x, vtype=%#x", "ixa_do_get_valid_data_version",
                  dtype, vtype);
  // The slot is tested again here because -1 must not index the table; an unknown pair yields 0
  // through out, and a null out is skipped.
  if (out) *out = slot < 0 ? 0 : (int32_t)ixa_sys.data_versions[slot / 2][slot % 2];
  return IXA_OK;
}

static int32_t set_data_version(va_list ap) {
  uint32_t dtype = va_arg(ap, uint32_t), vtype = va_arg(ap, uint32_t);
  int32_t value = va_arg(ap, int32_t);
  int32_t slot = version_slot(dtype, vtype);
  // An unknown pair leaves the table as it was and shows in the log, not in the status.
  if (slot < 0)
    ixa_log_error(kModule, "%s unknown dtype=%#x, vtype=%#x", "ixa_do_set_valid_data_version",
                  dtype, vtype);
  else ixa_sys.data_versions[slot / 2][slot % 2] = (uint32_t)value;
  return IXA_OK;
}

static int32_t set_verbose(va_list ap) {
  int32_t id = va_arg(ap, int32_t);
  uint32_t mask = va_arg(ap, uint32_t), bits = va_arg(ap, uint32_t);
  if (id == IXA_ALL_ID) {
    ixa_log_set_verbose(mask, bits);
    return IXA_OK;
  }
  ixa_movie_work *m = ixa_layer_lookup(id, "ixa_layer_set_verbose_state");
  if (!m) return IXA_E_ARG;
  // Bits outside mask keep their value. Example: verbose 0xB with mask 0x3 and bits 0x1 becomes
  // 0x8 | 0x1 = 0x9.
  m->verbose = bits | (m->verbose & ~mask);
  return IXA_OK;
}

static int32_t run(int32_t command, va_list ap) {
  switch (command) {
    case 1:
    case 2:
      return IXA_OK;
    case IXA_CMD_MEMORY_COMPACT:
      ixa_allocator_compact_all();
      ixa_memory_debug_compact();
      return IXA_OK;
    case IXA_CMD_MEMORY_DEBUG:
      // A small integer passed through "..." arrives as int, hence the type read; the low byte
      // alone decides on or off.
      ixa_memory_debug_set((uint8_t)va_arg(ap, int) != 0);
      return IXA_OK;
    case IXA_CMD_LOG_HOOK: {
      int32_t level = va_arg(ap, int32_t);
      // The level is read in a statement of its own because C++ does not fix the order in which
      // call arguments are evaluated; two va_arg reads inside one call could swap.
      return ixa_log_set_hook(level, va_arg(ap, ixa_log_hook));
    }
    case IXA_CMD_VERBOSE:
      return set_verbose(ap);
    case IXA_CMD_VERSION: {
      const char **out = va_arg(ap, const char **);
      if (out) *out = ixa_sys_version_text;
      return IXA_OK;
    }
    case IXA_CMD_GET_DATA_VERSION:
      return get_data_version(ap);
    case IXA_CMD_SET_DATA_VERSION:
      return set_data_version(ap);
    case IXA_CMD_SET_FLUSH:
      ixa_render_buf_set_flush(va_arg(ap, ixa_render_flush_fn));
      return IXA_OK;
    case IXA_CMD_FLUSH:
      ixa_render_live.flush_point();
      return IXA_OK;
    case IXA_CMD_SWAP_DATA: {
      auto *data = va_arg(ap, uint8_t *);
      const auto *swap = va_arg(ap, const uint16_t *);
      uint32_t length = va_arg(ap, uint32_t);
      return ixa_data_restore(data, length, swap, va_arg(ap, uint32_t));
    }
    case IXA_CMD_STREAM_COUNT:
      return ixa_stream_live_count();
    case IXA_CMD_LAYER_COUNT:
      return ixa_layer_live_count();
    case IXA_CMD_MEMORY_REPORT:
      ixa_memory_debug();
      return IXA_OK;
    case IXA_CMD_DUMP_STREAMS:
      ixa_stream_dump_info();
      return IXA_OK;
    case IXA_CMD_DUMP_LAYERS:
      ixa_layer_dump_info();
      return IXA_OK;
    case IXA_CMD_XML_CONTROLLER: {
      int32_t id = va_arg(ap, int32_t);
      return ixa_xmlctrl_command(id, va_arg(ap, int32_t));
    }
    default:
      ixa_log_error(kModule, "%s(%d) unknown command", "ixa_system_command", command);
      return IXA_E_ARG;
  }
}

extern "C" int32_t ixa_system_command(int32_t command, ...) {
  va_list ap;
  va_start(ap, command);
  // Each case returns through here, so va_end is reached whichever command ran.
  int32_t result = run(command, ap);
  va_end(ap);
  return result;
}
