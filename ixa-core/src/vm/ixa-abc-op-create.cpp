// Values the interpreter makes itself: nested function closures,
// activation scopes and catch scopes.
#include "ixa-abc-ops.h"
#include "ixa-log.h"
#include "ixa-script-status.h"

static const char kModule[] = "ixa-abc-method";

enum { kIdError = 50 };

static bool is_object(const ixa_variant *v) {
  return (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && v->v.p;
}

// Functions made here belong to the receiver's object (or the state's
// owner) and keep the state that made them.
void ixa_abcop_newfunction(ixa_abc_frame *f) {
  int32_t method = ixa_abc_read_u30(f);
  if (f->done) return;
  ixa_object *owner = f->receiver && is_object(f->receiver) ? (ixa_object *)f->receiver->v.p
                                                            : (ixa_object *)f->state->owner;
  ixa_closure *closure = ixa_abc_closure_new(method, f->block, owner, f->state);
  if (!closure) {
    ixa_log_error(kModule, "%s no closure for method %d", "abcop_newfunction", method);
    f->status = IXA_SCRIPT_ABANDONED;
    f->done = true;
    return;
  }
  ixa_variant *v = ixa_abc_push(f);
  if (v) ixa_abc_closure_to_variant(v, closure);
  else ixa_closure_release(closure);
}

void ixa_abcop_newactivation(ixa_abc_frame *f) {
  ixa_variant *v = ixa_abc_push(f);
  if (!v) return;
  v->tag = IXA_TAG_ACTIVATION;
  v->v.p = f->state;
  f->state->flags |= IXA_EXEC_ACTIVATION;
}

void ixa_abcop_newcatch(ixa_abc_frame *f) {
  ixa_abc_read_u30(f);
  if (f->done) return;
  ixa_variant *v = ixa_abc_push(f);
  if (!v) return;
  v->tag = IXA_TAG_CATCH;
  bool error = is_object(&f->exception) && f->exception.sub == kIdError;
  v->v.p = error ? f->exception.v.p : nullptr;
}
