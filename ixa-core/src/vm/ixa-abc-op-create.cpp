// Values the interpreter makes itself: nested function closures,
// activation scopes, catch scopes and plain Objects from name, value
// pairs.
#include "ixa-abc-ops.h"
#include "ixa-log.h"
#include "ixa-object.h"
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

// The 2n top values are name, value pairs, the first pair deepest.
void ixa_abcop_newobject(ixa_abc_frame *f) {
  int32_t n = ixa_abc_read_u30(f);
  if (f->done || (n > 0 && !ixa_abc_top(f, 2 * n - 1))) return;
  ixa_object *o = ixa_object_new(IXA_TYPE_OBJECT);
  if (!o) {
    ixa_log_error(kModule, "%s no Object for %d members", "abcop_newobject", n);
    f->status = IXA_SCRIPT_ABANDONED;
    f->done = true;
    return;
  }
  for (int32_t i = 0; i < n; i++) {
    alignas(4) char buffer[256];
    ixa_name_ref name;
    ixa_variant_get_name(ixa_value_stack_at(&f->operands, 2 * n - 1 - 2 * i), &name, buffer, sizeof buffer);
    ixa_property_request r = {{name.text, name.id, 0}, 0, ixa_value_stack_at(&f->operands, 2 * n - 2 - 2 * i),
                              nullptr};
    ixa_object_abc_setproperty(o, &r);
  }
  ixa_abc_pop(f, 2 * n);
  ixa_variant *v = ixa_abc_push(f);
  v->tag = IXA_TAG_OBJECT;
  v->sub = IXA_TYPE_OBJECT;
  v->v.p = o;
}
