// Member names as instructions give them: the multiname's own name, or
// the namespace and name values a run-time multiname takes off the stack.
#include <string.h>

#include "ixa-abc-member.h"
#include "ixa-abc-names.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-object.h"
#include "ixa-str32.h"

// Turns the multiname index of an instruction into an ixa_abc_name, then into the call record that
// native handlers read. ixa_abc_name_resolve fills the name either from the block's constants or,
// through ixa_abc_name_of_value, from an operand left in place on the stack. ixa_abc_name_call
// copies the result into an ixa_native_call. The name may own a heap text, so ixa_abc_name_release
// has to come after the last use of the name and of a call built from it.
static const char kModule[] = "ixa-abc";

static int32_t kind_of(const ixa_abc_block *block, int32_t multiname) {
  return (int32_t)(ixa_abc_multiname(block, multiname) >> 28);
}

int32_t ixa_abc_name_parts(const ixa_abc_block *block, int32_t multiname) {
  int32_t kind = kind_of(block, multiname);
  switch (kind) {
    case IXA_MULTINAME_QNAME: case IXA_MULTINAME_QNAME_A:
    case IXA_MULTINAME_MULTINAME: case IXA_MULTINAME_MULTINAME_A:
      return 0;
    case IXA_MULTINAME_RTQNAME: case IXA_MULTINAME_RTQNAME_A:
    case IXA_MULTINAME_MULTINAME_L: case IXA_MULTINAME_MULTINAME_LA:
      return 1;
    case IXA_MULTINAME_RTQNAME_L: case IXA_MULTINAME_RTQNAME_LA:
      return 2;
    case IXA_MULTINAME_TYPE_NAME:
      ixa_log_error(kModule, "unknown multiname kind to judge runtime[%#x:%s]", kind,
                    ixa_abc_get_string_text(block, ixa_abc_multiname_name_index(block, multiname)));
      return 0;
  }
  ixa_abandon(kModule, "unknown multiname kind to judge runtime[%#x:%s]", kind, "???");
}

// The two RTQNAME kinds are left out: they count one stack part, yet their name is read from the
// block like a constant one.
static bool names_from_stack(int32_t kind) {
  return kind == IXA_MULTINAME_RTQNAME_L || kind == IXA_MULTINAME_RTQNAME_LA ||
         kind == IXA_MULTINAME_MULTINAME_L || kind == IXA_MULTINAME_MULTINAME_LA;
}

// An infinity is unusable only when its integer payload is non-zero; one stored with 0 passes.
static bool unusable(const ixa_variant *v) {
  return v->tag == IXA_TAG_UNDEFINED || v->tag == IXA_TAG_NAN || (v->tag == IXA_TAG_INFINITY && v->v.i != 0);
}

// Runtime texts that are built-in names are looked up by id, as constant
// names are.
static void canonical(ixa_name_ref *ref) {
  if (ref->id >= IXA_NAME_FIRST || !ref->text) return;
  ixa_name_key key = {ref->text, 0, 0};
  ref->id = ixa_name_key_canonical(&key).id;
}

void ixa_abc_name_resolve(ixa_abc_frame *f, int32_t multiname, int32_t above, ixa_abc_name *name) {
  // Clears just the members placed before buffer; the next line makes buffer an empty string
  // without zeroing it whole.
  memset(name, 0, offsetof(ixa_abc_name, buffer));
  name->buffer[0] = 0;
  // nextvalue: the index value on top names the member.
  if (multiname == 0) {
    name->parts = 1;
    if (const ixa_variant *value = ixa_abc_top(f, above)) ixa_abc_name_of_value(value, name);
    return;
  }
  int32_t kind = kind_of(f->block, multiname);
  name->parts = ixa_abc_name_parts(f->block, multiname);
  name->attribute = ixa_abc_multiname_is_attribute(f->block, multiname);
  if (kind == IXA_MULTINAME_TYPE_NAME)
    ixa_log_error(kModule, "unknown multiname kind to judge attributes(%#x)", kind);
  if (!names_from_stack(kind)) {
    ixa_abc_multiname_name(f->block, multiname, &name->ref);
    return;
  }
  // above is the depth of the name value: 0 reads the top of the stack, 1 the value beneath it.
  // Nothing is popped here.
  const ixa_variant *value = ixa_abc_top(f, above);
  if (value) ixa_abc_name_of_value(value, name);
}

void ixa_abc_name_of_value(const ixa_variant *value, ixa_abc_name *name) {
  name->value = value;
  name->unusable = unusable(value);
  char *text = ixa_variant_get_name_text(value, &name->ref, name->buffer, sizeof name->buffer);
  // A text outside the inline buffer is kept in name->text so that release can free it.
  if (text != name->buffer) name->text = text;
  canonical(&name->ref);
}

void ixa_abc_name_release(ixa_abc_name *name) {
  if (name->text) ixa_free(name->text);
  name->text = nullptr;
}

// Never returns null: the shown text wins, then the reference's text, then the built-in name, then
// question marks.
const char *ixa_abc_name_text(const ixa_abc_name *name) {
  if (name->shown[0]) return name->shown;
  if (name->ref.text) return name->ref.text;
  const char *text = name->ref.id ? ixa_builtin_name_get(name->ref.id) : nullptr;
  return text ? text : "???";
}

void ixa_abc_name_call(const ixa_abc_name *name, ixa_abc_frame *f, ixa_variant *result,
                       ixa_native_call *call) {
  memset(call, 0, sizeof *call);
  // The record borrows this text and the frame's operand stack, so both must outlive the call.
  call->name = name->ref.text;
  call->name_id = name->ref.id;
  call->name_flags = (uint8_t)((name->attribute ? IXA_CALL_ATTRIBUTE : 0) | (name->not_public ? IXA_CALL_NOT_PUBLIC : 0));
  call->result = result;
  call->stack = &f->operands;
  call->state = f->state;
  call->in_order = 1;
}
