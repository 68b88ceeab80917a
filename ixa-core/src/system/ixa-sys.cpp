// Player system: init, term, flags, settings and the current context.
#include "ixa-sys.h"

#include <stdarg.h>
#include <string.h>

#include "ixa-allocator.h"
#include "ixa-clip-methods.h"
#include "ixa-heap.h"
#include "ixa-key.h"
#include "ixa-local-connection.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-mask-path.h"
#include "ixa-mem-dbg.h"
#include "ixa-movie-work.h"
#include "ixa-render-buf.h"
#include "ixa-render-entry.h"
#include "ixa-script-mouse.h"
#include "ixa-script.h"
#include "ixa-sound.h"
#include "ixa-stream-table.h"
#include "ixa-sys-state.h"
#include "ixa-text.h"
#include "ixa-variant.h"
#include "kzm-printf.h"
#include "kzm-std.h"

// Holds the one state record and starts and stops the player around it. Init sets the defaults,
// then opens the heap, log, renderer and allocators before the subsystems that follow; term closes
// the subsystems first and the allocators and heap near the end. The small setters and getters
// work on the record directly, so values set before init are overwritten by it.
ixa_sys_state ixa_sys;

static const char kModule[] = "ixa-sys";
static const char kBuild[] = "2018-09-07 10:27:47+9";
static const char kRevision[] = "r3496";
static const char kPlatform[] = "WIN7";
const char ixa_sys_version_text[] = "2.14.18";

// Used by both init and term, so a restart begins from the same state. Fields not named here
// become zero; owner_tag needs -1 because ixa_memory_debug_owner takes 0 as a record index already
// found.
static void set_defaults(void) {
  ixa_sys = {};
  ixa_sys.flags = IXA_SYSTEM_FLAGS_DEFAULT;
  ixa_sys.update_counter = 1;
  ixa_sys.curve_tolerance = 0.5f;
  ixa_sys.data_versions[0][0] = 0x10000;
  ixa_sys.data_versions[0][1] = 0x104FF;
  ixa_sys.data_versions[1][0] = 0x10000;
  ixa_sys.data_versions[1][1] = 0x10CFF;
  ixa_sys.owner_tag = -1;
}

extern "C" int32_t ixa_system_init(const ixa_render_params *params, void *) {
  set_defaults();
  ixa_heap_init();
  ixa_log_init();
  ixa_log_info(kModule, "IXA %s %s %s[%s] %s/%s/%s/%s%s", ixa_sys_version_text, kRevision,
               kPlatform, kBuild, kPlatform, "X64", "vc", "release", "");
  ixa_render_init();
  ixa_render_set_params(params);
  // A failure here is logged and init goes on.
  if (ixa_allocator_system_init() != 0)
    ixa_log_error(kModule, "%s block allocators could not take their first blocks", "ixa_system_init");
  // The value constants are word-padded copies: they need the allocators.
  ixa_variant_init();
  ixa_stream_system_init();
  ixa_script_init();
  ixa_loader_list_reset();
  ixa_text_init();
  ixa_play_script_init();
  ixa_key_reset();
  ixa_script_mouse_init();
  std_setenv("/env/ixa/build", kBuild);
  std_setenv("/env/ixa/version", ixa_sys_version_text);
  std_setenv("/env/ixa/revision", kRevision);
  return std_setenv("/env/ixa/platform", kPlatform);
}

extern "C" int32_t ixa_system_term(void) {
  ixa_log_repeat_reset();
  ixa_layer_system_term();
  ixa_aep_forget_pending();
  ixa_local_connection_connect_list_finish();
  ixa_loader_list_term();
  ixa_sound_system_term();
  ixa_script_term();
  ixa_key_system_term();
  ixa_script_mouse_init();
  ixa_stream_system_term();
  ixa_variant_term();
  ixa_render_buf_release();
  // Clears the current context, and with it the name pointers of streams and layers closed above,
  // before the allocators write their reports.
  set_defaults();
  // Taken before the allocators close and before the second reset of the repeat records, then held
  // for the return.
  int32_t status = ixa_log_repeat_check();
  ixa_allocator_system_term();
  // Records the allocators found still in use are reported above; the ring
  // copies of those reports go back before the heap closes.
  ixa_log_repeat_reset();
  ixa_heap_term();
  ixa_log_init();
  ixa_render_set_params(nullptr);
  return status;
}

extern "C" int32_t ixa_system_set_flags(uint32_t mask, uint32_t bits) {
  // Example: flags 0x1800 with mask 0x1000 and bits 0 become 0x800.
  ixa_sys.flags = bits | (ixa_sys.flags & ~mask);
  // Layers are derived again when the mask touches one of these bits, even if its value stays the
  // same: mask 0x10 does, mask 0x1000 does not.
  if (mask & IXA_FLAGS_LAYER_DERIVED) ixa_layer_derive_all();
  return IXA_OK;
}

extern "C" uint32_t ixa_system_get_flags(void) { return ixa_sys.flags; }
extern "C" void ixa_system_set_value(uint8_t value) { ixa_sys.tolerant_errors = value; }
extern "C" float ixa_system_set_float_value(float value) { return ixa_sys.curve_tolerance = value; }
extern "C" void ixa_system_set_byte_value(uint8_t value) { ixa_sys.release_users = value; }

extern "C" int32_t ixa_set_create_level(uint32_t level) {
  // The limit keeps levels within int8_t, the type the layer report compares in.
  if (level >= 128) {
    ixa_log_error(kModule, "%s create level[%d] is invalid.", "ixa_set_create_level", (int)level);
    return IXA_E_ARG;
  }
  ixa_sys.create_level = (uint8_t)level;
  return IXA_OK;
}

extern "C" int32_t ixa_get_create_level(void) { return ixa_sys.create_level; }
extern "C" int32_t ixa_get_current_stream(void) { return ixa_sys.current_stream; }
extern "C" int32_t ixa_get_current_layer(void) {
  // A nonzero replay layer takes precedence over the layer of the current context.
  return ixa_sys.replay_layer ? ixa_sys.replay_layer : ixa_sys.current_layer;
}

extern "C" int32_t ixa_system_get_frame_stats(uint32_t *stats) {
  if (!stats) return IXA_E_ARG;
  // Copies four 32-bit values, so the caller's array needs room for 16 bytes.
  memcpy(stats, ixa_sys.frame_stats, sizeof ixa_sys.frame_stats);
  return IXA_OK;
}

extern "C" void ixa_nop(void) {}

bool ixa_sys_tolerant_errors(void) { return ixa_sys.tolerant_errors != 0; }
float ixa_sys_curve_tolerance(void) { return ixa_sys.curve_tolerance; }
uint8_t ixa_sys_create_level(void) { return ixa_sys.create_level; }

// Returns the value before the step. After 2047 comes 0, and the 16-bit wrap leaves no jump in the
// sequence, as 65536 is a multiple of 2048.
uint32_t ixa_sys_next_generation(void) { return ixa_sys.id_generation++ & 0x7FF; }

uint16_t ixa_sys_update_counter(void) { return ixa_sys.update_counter; }

uint16_t ixa_sys_update_counter_advance(void) {
  // The counter skips 0 when it wraps: 65535 is followed by 1. With the start value of 1, the
  // counter does not read 0 after init.
  if (++ixa_sys.update_counter == 0) ixa_sys.update_counter = 1;
  return ixa_sys.update_counter;
}
