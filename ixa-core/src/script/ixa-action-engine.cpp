// The engine operations of the actions before the movie-clip code installs
// its own.
#include "ixa-action-codes.h"
#include "ixa-action-run.h"
#include "ixa-log.h"

// A lookup without movie-clip code is an ordinary miss (-4), whereas the calls, the member store
// and the goto give up the script.
static int32_t not_found(ixa_action_run *, const ixa_name_ref *, ixa_variant *) { return -4; }

// Does not return, which is why the functions below need no return statement after it.
[[noreturn]] static void missing(ixa_action_run *run, int32_t code) {
  ixa_abandon(run->module, "action %s has no movie-clip code to run it",
              ixa_action_code_name(code));
}

static int32_t no_call_function(ixa_action_run *run) { missing(run, IXA_ACTION_CALL_FUNCTION); }
static int32_t no_call_method(ixa_action_run *run) { missing(run, IXA_ACTION_CALL_METHOD); }
static int32_t no_set_member(ixa_action_run *run) { missing(run, IXA_ACTION_SET_MEMBER); }
static int32_t no_goto(ixa_action_run *run, int32_t, int32_t) {
  missing(run, IXA_ACTION_GOTO_FRAME2);
}
static bool never_stopped(ixa_action_run *) { return false; }
static void no_layer_to_quit(void) { ixa_log_error("ixa-action", "quit: no layer to erase"); }

// The entries are matched by position, so their order must follow the fields of ixa_action_engine.
static const ixa_action_engine no_engine = {not_found,     no_call_function, no_call_method,
                                            no_set_member, no_goto,          never_stopped,
                                            no_layer_to_quit};
// Starts at the defaults and goes back to them on null, so callers can use the engine without a
// null test. Only the pointer is kept: an installed table must stay alive.
static const ixa_action_engine *engine = &no_engine;

void ixa_action_set_engine(const ixa_action_engine *e) { engine = e ? e : &no_engine; }
const ixa_action_engine *ixa_action_engine_get(void) { return engine; }
