// aeplib texts: the text field a clip stands for, and texts shrunk to fit
// the box the field had when it was first fitted.
#include <string.h>

#include "ixa-aeplib.h"
#include <math.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-mbstr.h"
#include "ixa-mc-access.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-text-field.h"
#include "ixa-text.h"
#include "ixa-tween.h"

// Sets the text of the field that a clip stands for, squeezes it to fit, or starts it scrolling.
// Both entry points find the field first; fitting and scrolling then reset the horizontal scale to
// 1, measure the text and fetch the box from layout_record. That box is made once and kept as a
// member on the field, so fits and scrolls share the same edges however the field has been moved
// or scaled since. Scrolling turns the script's options into a parameter object and passes it with
// the field to the tween call.
enum { kAlignRight = 1, kAlignCentre = 2, kPlainRecord = 0 };

// The field's box as first fitted: the later fits keep to it.
typedef struct text_max_data {
  // Position comes from the field's matrix, and `align` holds one of the kAlign values, with
  // anything else treated as left.
  float x, y, width;
  uint32_t zero;
  int32_t align;
} text_max_data;

static bool usable_field(const ixa_play_work *w) {
  return w->header.type == IXA_TYPE_TEXT_FIELD && !(w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_REMOVED | IXA_PLAY_HIDDEN));
}

ixa_play_work *ixa_aeplib_find_text_field(ixa_play_work *target) {
  // A target that is itself a text field is accepted even when hidden; only the children searched
  // in the loop below have to pass usable_field.
  if (target->header.type == IXA_TYPE_TEXT_FIELD) return target;
  ixa_play_work *dummy = ixa_aeplib_child_named(target, "aep_dummy");
  if (dummy && dummy->header.type == IXA_TYPE_TEXT_FIELD) return dummy;
  // Only direct children are looked at, and the first usable one wins. When an "aep_dummy" child
  // exists, its children are searched and the target's own are not.
  for (ixa_play_work *c = (dummy ? dummy : target)->first_child; c; c = c->next_sibling)
    if (usable_field(c)) return c;
  return nullptr;
}

static const char *auto_size_name(int32_t align) {
  return align == kAlignRight ? "right" : align == kAlignCentre ? "center" : "left";
}

static text_max_data *layout_record(ixa_play_work *field) {
  ixa_member *m = ixa_object_find_key(&field->header, IXA_AEPLIB_TEXT_LAYOUT_KEY);
  // A stored box is returned without looking at the field again, so a later change of position,
  // size or alignment does not alter it.
  if (m) return (text_max_data *)m->value.v.p;
  // Memory comes first and the key second, so a failed allocation leaves no empty member on the
  // field for later calls to find.
  auto *r = (text_max_data *)ixa_alloc(sizeof(text_max_data));
  m = r ? ixa_object_add_key(&field->header, IXA_AEPLIB_TEXT_LAYOUT_KEY, false) : nullptr;
  if (!m) {
    ixa_free(r);
    return nullptr;
  }
  ixa_edit_text scratch;
  float width, height;
  // Callers have already put the scale back to 1, so the width kept here is not that of an earlier
  // squeeze.
  ixa_text_fit_size(field, &width, &height);
  *r = text_max_data{field->matrix[12], field->matrix[13], width, 0,
                     ixa_text_get_align(field, ixa_edit_text_get(field, &scratch))};
  ixa_variant_set_pointer(&m->value, r, kPlainRecord);
  m->value.tag = IXA_TAG_OBJECT;
  // The box is filled in before "autoSize" is stored, so it keeps the measures from before that
  // change.
  ixa_variant mode = {};
  ixa_variant_set_text(&mode, auto_size_name(r->align));
  ixa_native_call store = ixa_native_call_over_stack(nullptr, nullptr, 0, &mode);
  store.name_id = (uint16_t)ixa_script_name_id("autoSize");
  ixa_text_store_member(field, &store);
  variant_object_free(&mode);
  return r;
}

// A text wider than the box is squeezed into it; the text then sits in
// the box as its alignment says, so a right-aligned field keeps its right
// edge.
static void fit(ixa_play_work *field) {
  // Without this reset the measuring below could start from a field still squeezed by the previous
  // fit.
  ixa_play_work_set_scale(field, 0, 1.0f);
  float width = 0, height = 0;
  ixa_text_measure(field, &width, &height);
  text_max_data *box = layout_record(field);
  if (!box) return;
  if (width > box->width) {
    ixa_play_work_set_scale(field, 0, width > 0 ? box->width / width : box->width);
    width = box->width;
  }
  // Room is what the text leaves free, and 0 after a squeeze. With a box 100 wide at x 20 and a
  // text 60 wide, room is 40: left stays at 20, centre goes to 40 and right to 60.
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
  // The text has to be in place before `fit`, which measures what the field holds. Fitting is done
  // only when a third argument is given and is true.
  ixa_text_set_text(field, ixa_native_call_arg(call, 1));
  ixa_variant *fit_arg = call->argc >= 3 ? ixa_native_call_arg(call, 2) : nullptr;
  if (fit_arg && ixa_variant_get_boolean(fit_arg)) fit(field);
  ixa_variant_set_boolean(call->result, true);
}

// Scrolling texts.

static void set_number(ixa_object *o, const char *name, float value) {
  ixa_variant v = {};
  ixa_variant_set_double(&v, (double)value);
  ixa_name_key key = ixa_builtin_name_key(name);
  ixa_object_store_member(o, &key, &v, IXA_COPY_TRANSFER, true, 0, 0);
}

static bool has_member(ixa_object *o, const char *name) {
  ixa_name_key key = ixa_builtin_name_key(name);
  return ixa_object_find_member(o, &key) != nullptr;
}

// The box's rectangle masks the target unless the field has a mask of its
// own.
static void mask_to_box(ixa_play_work *target, ixa_play_work *field, const text_max_data *box) {
  // An existing draw rectangle on the field wins, and the target is then left as it is.
  if (field->display_flags & IXA_DISPLAY_RECT_MASK_ANY) return;
  float width, height;
  ixa_text_fit_size(field, &width, &height);
  // Edges go in as xmin, xmax, ymin, ymax. The height is read afresh because the record keeps only
  // the width.
  target->rect_mask = ixa_rect{box->x, box->x + box->width, box->y, box->y + height};
  target->display_flags = (target->display_flags & ~(uint32_t)IXA_DISPLAY_RECT_MASK_ANY) | IXA_DISPLAY_RECT_MASK_CURRENT;
}

// The options' other members go over as they are; "dps" and "spc" give
// the time.
static void take_options(ixa_object *params, ixa_object *options, bool step, float distance, const char *text) {
  for (int32_t i = 0; i < options->member_count; i++) {
    ixa_member *m = &options->members[i];
    if (m->kind != IXA_KIND_NAMED) continue;
    const char *name = m->name ? m->name : ixa_builtin_name_get(m->name_id);
    // These two are switches that ixa_aeplib_set_text_scroll has already acted on, so they are not
    // passed to the tween.
    if (!name || strcmp(name, "from0") == 0 || strcmp(name, "step") == 0) continue;
    if (strcmp(name, "dps") == 0) {
      // The distance is negative for a move to the left, so its size is used: from 100 to -150
      // with "dps" 50 gives a time of 5.
      set_number(params, "time", fabsf(distance) / ixa_variant_get_fv(&m->value));
    } else if (strcmp(name, "spc") == 0) {
      // The time grows with the number of characters and not bytes: 20 characters with "spc" 0.1
      // take 2. Without "step" the option is logged and dropped.
      if (step) set_number(params, "time", (float)ixa_str_char_count(text) * ixa_variant_get_fv(&m->value));
      else ixa_log_error("ixa-aeplib", "%s.%s %s is invalid except %s", "aeplib", "set_text_scroll", "spc", "step");
    } else {
      ixa_name_key key = {m->name, m->name_id ? m->name_id : (uint16_t)1, 0};
      ixa_object_store_member(params, &key, &m->value, IXA_COPY_SHARE, true, 0, 0);
    }
  }
}

static void start_tween(ixa_play_work *field, ixa_object *params) {
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 2);
  ixa_value_stack_push(&stack, 2);
  ixa_variant_set_pointer(ixa_value_stack_at(&stack, 1), field, field->header.type);
  // The parameter object is shared before the stack slot gets it, because
  // ixa_aeplib_set_text_scroll still deletes its own hold once this returns.
  ixa_object_object_share(params, params->type);
  ixa_variant_set_pointer(ixa_value_stack_at(&stack, 0), params, params->type);
  ixa_value_stack_at(&stack, 0)->tag = IXA_TAG_OBJECT;
  ixa_variant result = {};
  ixa_native_call call = ixa_native_call_over_stack(nullptr, &stack, 2, &result);
  call.name_id = (uint16_t)ixa_script_name_id("addAween");
  ixa_tween_static(&call);
  variant_object_free(&result);
  ixa_value_stack_pop(&stack, 2);
  ixa_value_stack_release(&stack);
}

void ixa_aeplib_set_text_scroll(ixa_native_call *call, ixa_play_work *target) {
  ixa_play_work *field = ixa_aeplib_find_text_field(target);
  ixa_variant *o = ixa_native_call_arg(call, 1);
  // Display objects are turned away although they carry the object tag, so a clip passed as
  // options is reported as a wrong argument.
  ixa_object *options = o && o->tag == IXA_TAG_OBJECT && !ixa_type_is_display(o->sub) ? (ixa_object *)o->v.p : nullptr;
  if (!field) return ixa_report_member_arg_class("aeplib", "set_text_scroll", "target", "TextField", ixa_native_call_arg(call, 0));
  if (!options) return ixa_report_member_arg_class("aeplib", "set_text_scroll", "o", "Object", o);
  ixa_play_work_set_scale(field, 0, 1.0f);
  float width = 0, height = 0;
  ixa_text_measure(field, &width, &height);
  text_max_data *box = layout_record(field);
  if (!box) return;
  bool from0 = has_member(options, "from0"), step = has_member(options, "step");
  if (!step) {
    mask_to_box(target, field, box);
    // A text that fits has nothing to scroll unless "from0" asks for it. The mask has already been
    // set by then and stays.
    if (!from0 && width <= box->width) return;
  }
  ixa_object *params = ixa_object_new(IXA_TYPE_OBJECT);
  if (!params) return;
  ixa_variant text = {};
  ixa_text_get_text(field, &text);
  float start = field->matrix[12], end = start;
  if (step) {
    ixa_name_key key = ixa_builtin_name_key("_text");
    ixa_object_store_member(params, &key, &text, IXA_COPY_SHARE, true, 0, 0);
    // The text was copied into `text` and stored as "_text" before the field is emptied, so the
    // tween still has it to write out. Start and end stay equal, as the field does not move in
    // this mode.
    ixa_text_field_set_text(field, "");
  } else {
    if (box->width < width) start = box->x, end = box->width - width;
    // Only the start moves, to the right edge of the box, so the text enters from there; the end
    // chosen above is kept.
    if (from0) start = box->x + box->width;
  }
  ixa_play_work_set_position(field, 0, start);
  // Stored before the options are taken over, so an option with the same name is stored after it.
  set_number(params, "_x", end);
  take_options(params, options, step, end - start, ixa_variant_get_text(&text) ? ixa_variant_get_text(&text) : "");
  // Freed only now, since take_options counts the characters of the string it holds.
  variant_object_free(&text);
  start_tween(field, params);
  ixa_object_delete(params);
}
