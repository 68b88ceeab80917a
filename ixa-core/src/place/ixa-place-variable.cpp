// A newer-dialect clip declares members for the named children of its
// timeline: placing such a child makes the member refer to it, removing
// it empties the member again.
#include "ixa-log.h"
#include "ixa-place.h"

static const char kModule[] = "ixa-object";

static ixa_member *member_named_like(ixa_play_work *parent, ixa_play_work *child) {
  if (!(parent->play_flags & IXA_PLAY_NEWER) || !(child->play_flags & IXA_PLAY_NAMED)) return nullptr;
  // Built-in names are members by their id.
  ixa_name_key key = ixa_name_key_canonical(&child->name);
  return ixa_object_find_member(&parent->header, &key);
}

static bool holds_object_or_nothing(const ixa_variant *v) {
  return v->tag == IXA_TAG_UNDEFINED || v->tag == IXA_TAG_OBJECT ||
         (v->tag == IXA_TAG_POINTER && !v->v.p);
}

static bool refers_to(const ixa_variant *v, const ixa_play_work *w) {
  return (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && v->v.p == w;
}

void ixa_place_bind_variable(ixa_play_work *parent, ixa_play_work *child) {
  ixa_member *m = member_named_like(parent, child);
  if (!m || refers_to(&m->value, child)) return;
  if (!holds_object_or_nothing(&m->value))
    ixa_log_error(kModule, "variable[%s] is not %s", ixa_play_work_name_text(child),
                  ixa_variant_type_name(IXA_TAG_OBJECT, child->header.type));
  ixa_play_work_share(child);
  variant_object_free(&m->value);
  ixa_variant_set_pointer(&m->value, child, child->header.type);
  m->value.tag = IXA_TAG_OBJECT;
}

void ixa_place_unbind_variable(ixa_play_work *parent, ixa_play_work *child) {
  ixa_member *m = member_named_like(parent, child);
  if (!m || !refers_to(&m->value, child)) return;
  variant_object_free(&m->value);
  ixa_variant_set_null(&m->value);
}
