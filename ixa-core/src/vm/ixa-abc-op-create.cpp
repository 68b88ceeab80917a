// Values the interpreter makes itself: nested function closures,
// activation scopes, catch scopes, plain Objects from name, value pairs
// and Arrays from the stack or from inline data.
#include "ixa-abc-names.h"
#include "ixa-abc-opcodes.h"
#include "ixa-abc-ops.h"
#include "ixa-array.h"
#include "ixa-log.h"
#include "ixa-object.h"
#include "ixa-script-status.h"

static const char kModule[] = "ixa-abc-method";

enum { kIdError = 50, kMatrix3DElements = 10 };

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

// Pushes a made object; with no room left (the push ended the method) the
// object goes again.
static void push_made(ixa_abc_frame *f, ixa_object *made) {
  ixa_variant *v = ixa_abc_push(f);
  if (!v) {
    ixa_object_delete(made);
    return;
  }
  v->tag = IXA_TAG_OBJECT;
  v->sub = made->type;
  v->v.p = made;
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
  push_made(f, o);
}

// An Array of the given values in order; null after ending the method
// when none can be made.
static ixa_object *array_of(ixa_abc_frame *f, int32_t count) {
  ixa_object *array = ixa_array_new(count);
  if (!array) {
    f->status = IXA_SCRIPT_ABANDONED;
    f->done = true;
  }
  return array;
}


void ixa_abcop_newarray(ixa_abc_frame *f) {
  int32_t n = ixa_abc_read_u30(f);
  if (f->done) return;
  if (f->operands.count < n)
    ixa_abandon(kModule, "init array too less stack(%d) to get elements(%d)", f->operands.count, n);
  ixa_object *array = array_of(f, n);
  if (!array) return;
  for (int32_t i = 0; i < n; i++) ixa_array_set_element(array, i, ixa_value_stack_at(&f->operands, n - 1 - i));
  ixa_abc_pop(f, n);
  push_made(f, array);
}

static int32_t big_endian16(const uint8_t *p) { return (int16_t)(p[0] << 8 | p[1]); }

// Element i of the inline data of newarray2 by element type (pool indexes
// are read only for the types that store them: the others are shorter).
static void inline_element(const ixa_abc_frame *f, int32_t type, const uint8_t *data, int32_t i, ixa_variant *v) {
  auto index = [&] { return (uint16_t)big_endian16(data + 2 * i); };
  switch (type) {
    case 1: return ixa_variant_set_integer(v, (int8_t)data[i]);
    case 2: return ixa_variant_set_integer(v, big_endian16(data + 2 * i));
    case 3: return ixa_variant_set_double(v, ixa_abc_pool_double(f->block, index()));
    case 4: return ixa_variant_set_boolean(v, data[i] != 0);
    case 5: {
      ixa_name_ref name;
      if (ixa_abc_get_string(f->block, index(), &name)) ixa_variant_set_name_ref(v, &name);
      return;
    }
    case 6: return ixa_variant_set_null(v);
    case 7: return ixa_variant_set_integer(v, 0);
    case 9: return ixa_variant_set_integer(v, ixa_abc_pool_integer(f->block, index()));
  }
}

// The element data follows the operands inline (checked by the block's
// preparation); Matrix3D elements (type 10) need the geometry classes.
void ixa_abcop_newarray2(ixa_abc_frame *f) {
  const uint8_t *next = ixa_abc_skip_operands(IXA_ABC_OP_NEWARRAY2, f->pc, f->end);
  int32_t type = ixa_abc_read_u8(f);
  int32_t count = ixa_abc_read_u30(f);
  if (f->done) return;
  if (!next) return ixa_abc_frame_fail(f, "array data past the code", count, (int32_t)(f->end - f->pc));
  if (type == kMatrix3DElements) return ixa_abc_unsupported(f, IXA_ABC_OP_NEWARRAY2);
  const uint8_t *data = f->pc;
  f->pc = next;
  ixa_object *array = array_of(f, count);
  if (!array) return;
  for (int32_t i = 0; i < count; i++) {
    ixa_variant element = {};
    inline_element(f, type, data, i, &element);
    ixa_array_set_element(array, i, &element);
    variant_object_free(&element);
  }
  push_made(f, array);
}
