// AccessibilityProperties: two texts kept as built-in name ids when they
// are built-in names, as owned texts otherwise.
#include "ixa-accessibility.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-str32.h"

// Longest text kept, in bytes: the setter puts a terminator at index 64, so a text of 70 bytes
// keeps its first 64. Its buffers are four bytes larger to leave room for that.
enum { kTextLimit = 64 };

static const char kClass[] = "AccessibilityProperties";

int32_t ixa_accessibility_construct(ixa_native_call *call) {
  if (call->argc != 0) ixa_report_new_argc(kClass, call->argc);
  auto *a = (ixa_accessibility *)ixa_alloc(sizeof(ixa_accessibility));
  // Zero references stands for one holder, since the field counts only the further ones, and the
  // null texts make the ids count.
  memset(a, 0, sizeof *a);
  a->name.id = a->description.id = IXA_NAME_EMPTY;
  variant_object_free(call->result);
  call->result->tag = IXA_TAG_OBJECT;
  call->result->sub = IXA_TYPE_ACCESSIBILITY;
  call->result->v.p = a;
  return 0;
}

// The member the call names, or null.
static ixa_accessibility_text *member(ixa_accessibility *a, const ixa_native_call *call) {
  const char *name = ixa_native_call_member(call);
  if (strcmp(name, "name") == 0) return &a->name;
  if (strcmp(name, "description") == 0) return &a->description;
  return nullptr;
}

int32_t ixa_accessibility_get(ixa_accessibility *a, ixa_native_call *call) {
  const ixa_accessibility_text *t = member(a, call);
  if (!t) return -4;
  variant_object_free(call->result);
  // An owned text goes before the id, which is only the empty name while a text is held.
  if (t->text) ixa_variant_set_text(call->result, t->text);
  else ixa_variant_set_const_string(call->result, t->id);
  return 0;
}

int32_t ixa_accessibility_set(ixa_accessibility *a, ixa_native_call *call) {
  ixa_accessibility_text *t = member(a, call);
  if (!t) return -4;
  alignas(4) char text[kTextLimit + 4];
  ixa_variant_get_string_core(call->result, text, sizeof text, 0);
  text[kTextLimit] = 0;
  // The new value is already in the local buffer, so the old text can go now. The null matters for
  // the built-in branch, which returns without storing a text; a stale pointer would be read by
  // the getter and freed again on release.
  ixa_free(t->text);
  t->text = nullptr;
  alignas(4) char padded[kTextLimit + 4];
  ixa_str32_from_text(padded, text, sizeof padded);
  int32_t id = ixa_builtin_name_find(padded);
  if (id >= IXA_NAME_FIRST) {
    t->id = (uint16_t)id;
    return 0;
  }
  t->id = IXA_NAME_EMPTY;
  t->text = ixa_str32_clone(text);
  return 0;
}

int32_t ixa_accessibility_release(void *record) {
  auto *a = (ixa_accessibility *)record;
  // With references at 2, two releases return 1 and the third frees the texts.
  if (a->references > 0) {
    a->references--;
    return 1;
  }
  ixa_free(a->name.text);
  ixa_free(a->description.text);
  return 0;
}
