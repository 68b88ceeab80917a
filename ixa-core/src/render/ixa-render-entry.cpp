// Render entry: installs the host's parameter block, in direct or buffered
// mode, and checks data versions against what the host declares.
#include "ixa-render-entry.h"

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-render-buf.h"
#include "ixa-render-state.h"
#include "ixa-sys-state.h"

static const char kModule[] = "ixa-render";
enum { IXA_FLAG_RECORD_RENDER = 0x800 };

ixa_render_table ixa_render_live;
static ixa_render_table working;
static const ixa_render_params *installed;
static bool record_mode;
static bool direct_phase;

void ixa_render_init(void) {
  installed = nullptr;
  record_mode = false;
  direct_phase = false;
  ixa_render_state_init();
  ixa_render_buf_set_flush(nullptr);
}

extern "C" int32_t ixa_render_set_params(const ixa_render_params *params) {
  ixa_render_buf_release();
  ixa_heap_set_callbacks(params);
  installed = params;
  record_mode = false;
  direct_phase = false;
  ixa_render_params_fill_defaults(&working, params);
  if (params && (ixa_sys.flags & IXA_FLAG_RECORD_RENDER)) {
    ixa_render_buf_install(&ixa_render_live, &working);
    record_mode = true;
    direct_phase = true;
  } else {
    ixa_render_live = working;
  }
  return IXA_OK;
}

extern "C" const ixa_render_params *ixa_render_get_params(void) { return installed; }

bool ixa_render_buffered(void) { return record_mode; }

static void exchange_tables(void) {
  ixa_render_table live = ixa_render_live;
  ixa_render_live = working;
  working = live;
}

void ixa_render_direct_begin(void) {
  if (!record_mode || !direct_phase) return;
  exchange_tables();
  direct_phase = false;
  ixa_render_push_all();
}

void ixa_render_direct_end(void) {
  if (!record_mode || direct_phase) return;
  exchange_tables();
  direct_phase = true;
  ixa_render_pop_all();
}

// Whether a host's data version specification accepts `version`; the
// specification must be one the table knows.
static bool accepts(uint32_t spec, uint32_t version) {
  switch (spec) {
    case 1: case 0x100: case 0x200: return version == spec;
    case 0x80010100: return version == 1 || version == 0x100;
    case 0x81000200: return version == 0x100 || version == 0x200;
    case 0xFFFFFFFF: return true;
    default: ixa_log_fatal(kModule, "unknown data_version specify %#08x", spec);
  }
}

int32_t ixa_render_check_data_version(uint32_t version) {
  if (!installed) return IXA_E_DATA_VERSION;
  if (version == 1 || version == 0x100)
    ixa_log_warning(kModule, "This is old data!!! Please re-convert data at new data version.");
  return accepts(installed->data_versions, version) ? 0 : (int32_t)IXA_E_DATA_VERSION;
}
