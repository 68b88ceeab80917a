// aeplib texts: the text field a clip stands for, and texts shrunk to fit
// the box the field had when it was first fitted.
#include <string.h>

#include "ixa-aeplib.h"
#include "ixa-heap.h"
#include "ixa-mc-access.h"
#include "ixa-script.h"
#include "ixa-text-field.h"
#include "ixa-text.h"

enum { kAlignRight = 1, kAlignCentre = 2, kPlainRecord = 0 };

// The field's box as first fitted: the later fits keep to it.
typedef struct text_max_data {
  float x, y, width;
  uint32_t zero;
  int32_t align;
} text_max_data;

static bool usable_field(const ixa_play_work *w) {
  return w->header.type == IXA_TYPE_TEXT_FIELD && !(w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_REMOVED | IXA_PLAY_HIDDEN));
}

ixa_play_work *ixa_aeplib_find_text_field(ixa_play_work *target) {
  if (target->header.type == IXA_TYPE_TEXT_FIELD) return target;
  ixa_play_work *dummy = ixa_aeplib_child_named(target, "aep_dummy");
  if (dummy && dummy->header.type == IXA_TYPE_TEXT_FIELD) return dummy;
  for (ixa_play_work *c = (dummy ? dummy : target)->first_child; c; c = c->next_sibling)
    if (usable_field(c)) return c;
  return nullptr;
}

static const char *auto_size_name(int32_t align) {
  return align == kAlignRight ? "right" : align == kAlignCentre ? "center" : "left";
}

static text_max_data *layout_record(ixa_play_work *field) {
  ixa_member *m = ixa_object_find_key(&field->header, IXA_AEPLIB_TEXT_LAYOUT_KEY);
  if (m) return (text_max_data *)m->value.v.p;
  auto *r = (text_max_data *)ixa_alloc(sizeof(text_max_data));
  m = r ? ixa_object_add_key(&field->header, IXA_AEPLIB_TEXT_LAYOUT_KEY, false) : nullptr;
  if (!m) {
    ixa_free(r);
    return nullptr;
  }
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(field, &scratch);
  *r = text_max_data{field->matrix[12], field->matrix[13], record->bounds[1] - record->bounds[0], 0,
                     ixa_text_get_align(field, record)};
  ixa_variant_set_pointer(&m->value, r, kPlainRecord);
  m->value.tag = IXA_TAG_OBJECT;
  ixa_variant mode = {};
  ixa_variant_set_text(&mode, auto_size_name(r->align));
  ixa_text_set_member(field, ixa_script_name_id("autoSize"), &mode);
  variant_object_free(&mode);
  return r;
}

// A text wider than the box is squeezed into it; the text then sits in
// the box as its alignment says, so a right-aligned field keeps its right
// edge.
static void fit(ixa_play_work *field) {
  ixa_play_work_set_scale(field, 0, 1.0f);
  float width = 0, height = 0;
  ixa_text_measure(field, &width, &height);
  text_max_data *box = layout_record(field);
  if (!box) return;
  if (width > box->width) {
    ixa_play_work_set_scale(field, 0, width > 0 ? box->width / width : box->width);
    width = box->width;
  }
  float room = box->width - width;
  float x = box->align == kAlignRight ? box->x + room : box->align == kAlignCentre ? box->x + room * 0.5f : box->x;
  ixa_play_work_set_position(field, 0, x);
}

void ixa_aeplib_set_text(ixa_native_call *call, ixa_play_work *target) {
  ixa_play_work *field = ixa_aeplib_find_text_field(target);
  if (!field) {
    ixa_report_arg_error("aeplib", "set_text", "target", ixa_native_call_arg(call, 0));
    return;
  }
  ixa_text_set_text(field, ixa_native_call_arg(call, 1));
  ixa_variant *fit_arg = call->argc >= 3 ? ixa_native_call_arg(call, 2) : nullptr;
  if (fit_arg && ixa_variant_get_boolean(fit_arg)) fit(field);
  ixa_variant_set_boolean(call->result, true);
}
