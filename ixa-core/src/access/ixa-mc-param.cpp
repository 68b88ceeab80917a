// The parameter exports: the id check and layer entry, the dispatch by
// parameter index to the families' getters and setters.
#include "ixa-log.h"
#include "ixa-mc-param.h"
#include "ixa-sys.h"

// Routes the host's get and set calls to the handler entered for a parameter number. The table is
// zeroed at start and filled by the three families on the first lookup inside the range, so an
// entry nobody fills has null handlers. Each host call enters the clip's scope, runs one handler
// on the caller's argument list and leaves the scope again.
static ixa_mc_param table[IXA_MC_PARAM_COUNT];
static bool table_ready;

const ixa_mc_param *ixa_mc_param_of(uint32_t mode) {
  // Accepts 0x1000 to 0x103D; 0x103E is the first number past the end.
  if (mode < IXA_MC_PARAM_FIRST || mode >= IXA_MC_PARAM_FIRST + IXA_MC_PARAM_COUNT) return nullptr;
  if (!table_ready) {
    ixa_mc_transform_params(table);
    ixa_mc_timeline_params(table);
    ixa_mc_order_params(table);
    table_ready = true;
  }
  return &table[mode - IXA_MC_PARAM_FIRST];
}

// Wraps plain arguments in a va_list so that internal code can use the host's handlers. The
// argument types must be exactly those the handler reads.
int32_t ixa_mc_call(ixa_mc_handler h, ixa_play_work *w, ...) {
  if (!h) return IXA_E_MODE;
  va_list ap;
  va_start(ap, w);
  int32_t result = h(w, ap);
  va_end(ap);
  return result;
}

void ixa_mc_script_held(ixa_play_work *w) { w->play_flags |= IXA_PLAY_SCRIPT_TRANSFORM; }

void ixa_mc_stamp(void) { ixa_sys_update_counter_advance(); }

static void unsupported(const char *operation, uint32_t mode) {
  ixa_log_warning(IXA_MC_MODULE, "%s %s[%#x] is not supported now.", operation, "mode", mode);
}

static int32_t dispatch(ixa_mc_id clip, uint32_t mode, bool set, va_list ap) {
  const char *operation = set ? "ixa_mc_set" : "ixa_mc_get";
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  // A bad clip is reported before a bad parameter number, and there is no scope to leave yet.
  if (!w) return IXA_E_ID;
  const ixa_mc_param *p = ixa_mc_param_of(mode);
  int32_t result = IXA_E_MODE;
  if (!p) {
    unsupported(operation, mode);
  } else {
    ixa_mc_handler h = set ? p->set : p->get;
    result = h ? h(w, ap) : IXA_E_MODE;
    // Also covers a setter that itself returns IXA_E_MODE. A missing getter gives the same status
    // without a log line.
    if (set && result == IXA_E_MODE) unsupported(operation, mode);
  }
  ixa_mc_leave(&scope);
  return result;
}

extern "C" int32_t ixa_mc_get(ixa_mc_id clip, uint32_t mode, ...) {
  va_list ap;
  va_start(ap, mode);
  int32_t result = dispatch(clip, mode, false, ap);
  va_end(ap);
  return result;
}

extern "C" int32_t ixa_mc_set(ixa_mc_id clip, uint32_t mode, ...) {
  va_list ap;
  va_start(ap, mode);
  int32_t result = dispatch(clip, mode, true, ap);
  va_end(ap);
  return result;
}
