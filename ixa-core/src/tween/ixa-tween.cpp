// The tween list and the tween class's static members: adding a tween from
// a parameter object, removing tweens, the frame pass and the version.
#include <string.h>

#include "ixa-array.h"
#include "ixa-class-methods.h"
#include "ixa-heap.h"
#include "ixa-mbstr.h"
#include "ixa-movie-work.h"
#include "ixa-play-work.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-system.h"
#include "ixa-text-field.h"
#include "ixa-tween-internal.h"
#include "kzm-printf.h"
#include "kzm-time.h"

// Keeps the list of running tweens and serves the static methods that script calls on the class.
// addAween sorts the members of a parameter object into callbacks, control values and properties,
// storing start values in one script object and end values in another; ixa_tween_advance_all then
// drives the records once per pass and releases those that finish. A null target marks a free
// record, so releasing means clearing it for reuse. The remove methods only set a flag, and the
// next pass does the release.
const char kTweenClass[] = "Rirodez";

static const struct {
  int32_t major, minor, patch;
  int32_t year, month, day, hour, minute;
} kVersion = {0, 0, 12, 2011, 9, 2, 11, 30};

// An array of pointers, so growing it moves the pointers and not the records; a callback can add a
// tween while the pass holds one.
static ixa_tween **g_list;
static int32_t g_count;
// Replaces the layer clock when set; null goes back to it.
static ixa_tween_clock g_clock;

// Size of the key buffers, which has to match the 64 bytes that ixa_tween_key fills.
enum { kNameBytes = 64, kTweenClassNumber = 350 };

// Seconds since the current layer was created, or 0 without a layer. The result depends on which
// layer is selected, so a start time and the later readings compared with it must come from the
// same one.
static float layer_clock(void) {
  const ixa_movie_work *layer = ixa_layer_current();
  return layer ? (float)(kzm_time_clock_get(0) - layer->creation_time) / 1000.0f : 0.0f;
}

void ixa_tween_set_clock(ixa_tween_clock clock) { g_clock = clock; }
float ixa_tween_now(void) { return g_clock ? g_clock() : layer_clock(); }

// Tweens flagged for removal still count until the pass releases them.
int32_t ixa_tween_count(void) {
  int32_t n = 0;
  for (int32_t i = 0; i < g_count; i++) n += g_list[i]->target != nullptr;
  return n;
}

// Takes the first free record or adds a zeroed one. It stays free until the caller sets its
// target, so a second call before that would return the same record.
static ixa_tween *take_record(void) {
  for (int32_t i = 0; i < g_count; i++)
    if (!g_list[i]->target) return g_list[i];
  g_list = (ixa_tween **)ixa_realloc(g_list, (g_count + 1) * (int32_t)sizeof(ixa_tween *));
  auto *tw = (ixa_tween *)ixa_alloc(sizeof(ixa_tween));
  memset(tw, 0, sizeof *tw);
  g_list[g_count++] = tw;
  return tw;
}

// Deletes the two objects the tween made for itself but not the target, which it only points to.
// Clearing the whole record also drops the flags and strength, so the next user starts from zero.
void ixa_tween_release(ixa_tween *tw) {
  if (tw->start_values) ixa_object_delete(tw->start_values);
  if (tw->parameters) ixa_object_delete(tw->parameters);
  memset(tw, 0, sizeof *tw);
}

void ixa_tween_list_free(void) {
  for (int32_t i = 0; i < g_count; i++) {
    ixa_tween_release(g_list[i]);
    ixa_free(g_list[i]);
  }
  ixa_free(g_list);
  g_list = nullptr;
  g_count = 0;
}

// The records hold plain pointers, so a target that goes away has to be taken out here before the
// next pass reads it. Without the null test a null target would match the free records.
void ixa_tween_release_target(ixa_object *target) {
  for (int32_t i = 0; target && i < g_count; i++)
    if (g_list[i]->target == target) ixa_tween_release(g_list[i]);
}

// Each tween runs in its target's layer, when that still lives: its clock
// and its callbacks'.
void ixa_tween_advance_all(void) {
  // The loop selects a layer per tween, so the caller's layer is kept and put back at the end.
  ixa_movie_work *saved = ixa_layer_current();
  // g_count is read again each round: a tween that a callback appends is reached in this same
  // pass, while one placed in an earlier free record waits for the next.
  for (int32_t i = 0; i < g_count; i++) {
    ixa_tween *tw = g_list[i];
    if (!tw->target) continue;
    ixa_layer_select_live((int32_t)tw->target->stamp);
    // Tested before advancing, so a tween removed between passes writes no further value and gets
    // no onComplete.
    if (tw->flags & IXA_TWEEN_REMOVE) {
      ixa_tween_release(tw);
      continue;
    }
    // A tween that script released during the advance has no target and must not reach onComplete.
    if (!ixa_tween_advance(tw) || !tw->target) continue;
    ixa_tween_callback(tw, "onComplete", IXA_TWEEN_ON_COMPLETE);
    // onComplete may itself have released the record, for example by destroying the target.
    if (tw->target) ixa_tween_release(tw);
  }
  ixa_layer_select(saved);
}

// Member keys, names and property access shared by the engine's files.

int32_t ixa_tween_color_term(const char *name) {
  // The index is used directly on the cxform array, so the order here has to follow the order of
  // its terms.
  static const char *const kTerms[8] = {"_color_redMultiplier", "_color_greenMultiplier", "_color_blueMultiplier",
                                        "_color_alphaMultiplier", "_color_redOffset", "_color_greenOffset",
                                        "_color_blueOffset", "_color_alphaOffset"};
  for (int32_t i = 0; i < 8; i++)
    if (strcmp(name, kTerms[i]) == 0) return i;
  return -1;
}

// For a name without a built-in id the key points into the caller's buffer, so the buffer must
// live as long as the key is used.
ixa_name_key ixa_tween_key(const char *name, char *buffer) {
  int32_t id = ixa_script_name_id(name);
  if (id) return ixa_name_key{nullptr, (uint16_t)id, 0};
  ixa_str32_from_text(buffer, name, kNameBytes);
  return ixa_name_key{buffer, 1, 0};
}

// The reverse of ixa_tween_key: members stored under a built-in id carry no text of their own.
const char *ixa_tween_member_name(const ixa_member *m) {
  return m->name ? m->name : ixa_builtin_name_get(m->name_id);
}

// Returns 0 on success; take_property relies on that to tell a missing property from one whose
// value is 0.
int32_t ixa_tween_read_property(ixa_object *target, const char *name, ixa_variant *out) {
  alignas(4) char buffer[kNameBytes];
  ixa_property_request r = {ixa_tween_key(name, buffer), 0, nullptr, out};
  if (ixa_type_is_display(target->type)) return ixa_play_work_get_member((ixa_play_work *)target, target->type, &r);
  return ixa_object_get_member(target, target, &r.name, out);
}

int32_t ixa_tween_write_property(ixa_object *target, const char *name, ixa_variant *value) {
  alignas(4) char buffer[kNameBytes];
  ixa_property_request r = {ixa_tween_key(name, buffer), 0, value, nullptr};
  if (ixa_type_is_display(target->type)) return ixa_play_work_set_member((ixa_play_work *)target, target->type, &r);
  // The member table answers with a bool, which is turned into the status form that the display
  // branch returns.
  return ixa_object_store_member(target, &r.name, value, IXA_COPY_SHARE, true, 0, 0) ? 0 : -4;
}

ixa_member *ixa_tween_find(ixa_object *o, const char *name) {
  alignas(4) char buffer[kNameBytes];
  ixa_name_key key = ixa_tween_key(name, buffer);
  ixa_member *m = ixa_object_find_member(o, &key);
  // Slots stored under the private text keys have another kind and are treated as not found.
  return m && m->kind == IXA_KIND_NAMED ? m : nullptr;
}

float ixa_tween_number(ixa_object *o, const char *name) {
  ixa_member *m = ixa_tween_find(o, name);
  return m ? ixa_variant_get_fv(&m->value) : 0.0f;
}

// Private slots do not count, so a typewriter tween whose "_text" was removed counts as empty
// although its old text is still stored.
int32_t ixa_tween_active_count(ixa_object *o) {
  int32_t n = 0;
  for (int32_t i = 0; i < o->member_count; i++) n += o->members[i].kind == IXA_KIND_NAMED;
  return n;
}

static void delete_name(ixa_object *o, const char *name) {
  alignas(4) char buffer[kNameBytes];
  ixa_name_key key = ixa_tween_key(name, buffer);
  ixa_object_delete_member(o, &key);
}

// Adding a tween.

static ixa_object *object_arg(const ixa_native_call *call, int32_t i, const char *argument) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  // Either tag is accepted, but the pointer must be set and the subtype must lie from 31 to 137.
  // Anything else, a missing argument included, is reported and gives null.
  bool object = v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && v->v.p && v->sub >= 31 &&
                v->sub <= 137;
  if (!object) ixa_report_arg_class(ixa_native_call_member(call), argument, "Object", v);
  return object ? (ixa_object *)v->v.p : nullptr;
}

static void copy_member(ixa_object *to, const char *name, ixa_variant *value) {
  alignas(4) char buffer[kNameBytes];
  ixa_name_key key = ixa_tween_key(name, buffer);
  ixa_object_store_member(to, &key, value, IXA_COPY_SHARE, true, 0, 0);
}

static void set_number(ixa_object *to, const char *name, float value) {
  alignas(4) char buffer[kNameBytes];
  ixa_name_key key = ixa_tween_key(name, buffer);
  ixa_object_set_float(to, &key, value);
}

bool ixa_tween_is_function(const ixa_variant *v) {
  return v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && v->sub == IXA_TYPE_FUNCTION && v->v.p;
}

// The callback keys: each sets its flag and is copied. The scope key of
// onComplete is taken under its proper name and under the older misspelt
// one.
static const struct {
  const char *name;
  uint32_t flag;
  // The value must be an array; otherwise the key is reported and its flag stays clear.
  bool array;
} kCallbackKeys[] = {
    {"onStart", IXA_TWEEN_ON_START, false},
    {"onUpdate", IXA_TWEEN_ON_UPDATE, false},
    {"onComplete", IXA_TWEEN_ON_COMPLETE, false},
    {"onStartScope", IXA_TWEEN_ON_START_SCOPE, false},
    {"onUpdateScope", IXA_TWEEN_ON_UPDATE_SCOPE, false},
    {"onCompleteScope", IXA_TWEEN_ON_COMPLETE_SCOPE, false},
    {"ononCompleteScope", IXA_TWEEN_ON_COMPLETE_SCOPE, false},
    {"onStartParams", IXA_TWEEN_ON_START_PARAMS, true},
    {"onUpdateParams", IXA_TWEEN_ON_UPDATE_PARAMS, true},
    {"onCompleteParams", IXA_TWEEN_ON_COMPLETE_PARAMS, true},
};

// True means the name was a callback key, even if its value was refused. Returning false there
// would make add_tween go on to treat it as a property of the target.
static bool take_callback_key(ixa_tween *tw, const char *name, ixa_variant *value) {
  for (const auto &key : kCallbackKeys) {
    if (strcmp(name, key.name) != 0) continue;
    if (key.array && !ixa_array_of_value(value)) {
      ixa_report_value_unknown_type(IXA_ACCESS_SET, kTweenClass, name, value);
      return true;
    }
    tw->flags |= key.flag;
    // Both spellings of the completion scope are read under the proper one.
    copy_member(tw->parameters, key.flag == IXA_TWEEN_ON_COMPLETE_SCOPE ? "onCompleteScope" : name, value);
    return true;
  }
  return false;
}

// Gathered while the members are read and applied after the loop, because useFrames may come after
// delay and decides how the delay counts.
typedef struct add_state {
  float delay;
  float time;
} add_state;

static void take_transition(ixa_tween *tw, ixa_variant *value) {
  if (ixa_tween_is_function(value)) {
    // The stored transition stays linear, which is the curve used if the function later fails.
    tw->flags |= IXA_TWEEN_SCRIPT_TRANSITION;
    copy_member(tw->parameters, "transition", value);
    return;
  }
  char text[kNameBytes + 4];
  ixa_variant_get_string_core(value, text, kNameBytes, 0);
  // Text that names no curve is reported, and the tween is still added with the linear curve from
  // set_up.
  if (!ixa_tween_parse_transition(text, &tw->transition, &tw->strength))
    ixa_report_value_error(IXA_ACCESS_SET, kTweenClass, "transition", value);
}

static bool take_control_key(ixa_tween *tw, add_state *s, const char *name, ixa_variant *value) {
  if (strcmp(name, "delay") == 0) s->delay = ixa_variant_get_fv(value);
  else if (strcmp(name, "time") == 0) s->time = ixa_variant_get_fv(value);
  else if (strcmp(name, "useFrames") == 0)
    tw->flags = ixa_variant_get_boolean(value) ? tw->flags | IXA_TWEEN_USE_FRAMES : tw->flags & ~IXA_TWEEN_USE_FRAMES;
  else if (strcmp(name, "transition") == 0) take_transition(tw, value);
  else if (strcmp(name, "transitionParams") == 0) {
    // A null is taken as if the key were absent, so the flag stays clear.
    if (value->tag == IXA_TAG_POINTER && !value->v.p) return true;
    tw->flags |= IXA_TWEEN_TRANSITION_PARAMS;
    copy_member(tw->parameters, name, value);
  } else if (strcmp(name, "_text_sound") == 0) copy_member(tw->parameters, name, value);
  else return false;
  return true;
}

static int32_t char_count(const char *text) { return text ? ixa_str_char_count(text) : 0; }

// The typewriter: the old text is kept with the start value -L, the new
// text with the end value N.
static bool take_text(ixa_tween *tw, ixa_variant *value) {
  // Only text fields have a typewriter; false lets take_property report the wrong target.
  if (tw->target->type != IXA_TYPE_TEXT_FIELD) return false;
  ixa_variant old_text = {};
  ixa_text_get_text((ixa_play_work *)tw->target, &old_text);
  int32_t old_length = char_count(ixa_variant_get_text(&old_text));
  char *new_text = ixa_variant_get_string_core(value, nullptr, 0, 0);
  // Replacing "Hello" with "Hi" stores -5 as the start and 2 as the end. The sign later tells
  // write_text which of the two texts to cut.
  set_number(tw->start_values, "_text", (float)-old_length);
  // The value is handed over to start_values, so it is not freed here.
  ixa_object_add_key_value(tw->start_values, kKeyOldText, &old_text, IXA_COPY_TRANSFER, true);
  set_number(tw->parameters, "_text", (float)char_count(new_text));
  ixa_variant v = {};
  ixa_variant_set_string(&v, new_text);
  ixa_object_add_key_value(tw->parameters, kKeyNewText, &v, IXA_COPY_TRANSFER, true);
  // Records what is on screen now, the whole old text, so that write_text can skip passes that
  // would show the same length.
  ixa_object_key_set_integer(tw->parameters, kKeyShownLength, -old_length);
  return true;
}

static void take_scale(ixa_tween *tw, ixa_variant *value) {
  // One "_scale" entry moves two properties. From scaleX 1 and scaleY 2 to an end of 3, the linear
  // halfway values are 2 and 2.5, so each axis needs its own start.
  ixa_variant v = {};
  ixa_tween_read_property(tw->target, "scaleX", &v);
  set_number(tw->start_values, "_scale", ixa_variant_get_fv(&v));
  ixa_tween_read_property(tw->target, "scaleY", &v);
  tw->scale_y_start = ixa_variant_get_fv(&v);
  variant_object_free(&v);
  copy_member(tw->parameters, "_scale", value);
}

// Colour-transform terms of a display object: the start value is the
// term (offsets in 0..255); `_color` packs the offsets as 0xRRGGBB and keeps
// the multipliers packed the same way.
static uint32_t pack_rgb(const float *terms) {
  uint32_t rgb = 0;
  // Red ends up in the highest byte and fractions are cut off: terms 1.0, 0.5 and 0.0 give 255,
  // 127 and 0, packed as 0xFF7F00.
  for (int32_t c = 0; c < 3; c++) rgb = (rgb << 8) | ((uint32_t)(int32_t)(terms[c] * 255.0f) & 0xFF);
  return rgb;
}

static bool take_color(ixa_tween *tw, const char *name, ixa_variant *value) {
  int32_t term = ixa_tween_color_term(name);
  if (term < 0 && strcmp(name, "_color") != 0) return false;
  if (!ixa_type_is_display(tw->target->type)) {
    ixa_report_arg_class("addAween", "target", "DisplayObject", nullptr);
    // The name is consumed even though the target is wrong; false would send it on as an ordinary
    // property and report it a second time.
    return true;
  }
  const float *cxform = ((ixa_play_work *)tw->target)->cxform;
  if (term >= 0) {
    set_number(tw->start_values, name, term >= 4 ? cxform[term] * 255.0f : cxform[term]);
  } else {
    // The offsets start at term 4, after the four multipliers. A 24-bit colour fits a float
    // exactly, so it survives being stored as a number.
    set_number(tw->start_values, name, (float)pack_rgb(cxform + 4));
    tw->tint_multipliers = pack_rgb(cxform);
  }
  copy_member(tw->parameters, name, value);
  return true;
}

static void take_property(ixa_tween *tw, const char *name, ixa_variant *value) {
  // The special names go first, because the general path below would look them up as real
  // properties of the target.
  if (take_color(tw, name, value)) return;
  if (strcmp(name, "_text") == 0) {
    if (!take_text(tw, value)) ixa_report_arg_class("addAween", "target", "TextField", nullptr);
    return;
  }
  if (strcmp(name, "_scale") == 0) {
    take_scale(tw, value);
    return;
  }
  ixa_variant current = {};
  // Without a readable start value there is nothing to ease from, so this property is reported and
  // left out while the rest of the tween goes on.
  if (ixa_tween_read_property(tw->target, name, &current) != 0) {
    alignas(4) char buffer[kNameBytes];
    ixa_report_member_error(kTweenClass, name, ixa_tween_key(name, buffer).id, true);
    variant_object_free(&current);
    return;
  }
  set_number(tw->start_values, name, ixa_variant_get_fv(&current));
  variant_object_free(&current);
  copy_member(tw->parameters, name, value);
}

// Another tween of the same target gives up the properties this one takes.
static void overwrite_others(ixa_tween *tw) {
  for (int32_t i = 0; i < g_count; i++) {
    ixa_tween *other = g_list[i];
    // Tweens flagged for removal are left alone, since the pass releases them anyway.
    if (other == tw || other->target != tw->target || (other->flags & IXA_TWEEN_REMOVE)) continue;
    for (int32_t m = 0; m < tw->start_values->member_count; m++) {
      const ixa_member *member = &tw->start_values->members[m];
      // Only the start value is deleted. write_channels goes by start_values, so the end value
      // left in parameters has no effect.
      if (member->kind == IXA_KIND_NAMED) delete_name(other->start_values, ixa_tween_member_name(member));
    }
    // A tween left without properties is dropped at once and gets no onComplete.
    if (ixa_tween_active_count(other->start_values) == 0) ixa_tween_release(other);
  }
}

static void set_up(ixa_tween *tw, ixa_object *target) {
  tw->start_values = ixa_object_new(IXA_TYPE_OBJECT);
  tw->parameters = ixa_object_new(IXA_TYPE_OBJECT);
  // From here on the record counts as in use. The target is stored as a plain pointer, so it does
  // not keep the object alive.
  tw->target = target;
  tw->flags = 0;
  tw->tint_multipliers = 0;
  tw->scale_y_start = 1.0f;
  tw->start = 0.0f;
  tw->transition = IXA_EASE_LINEAR;
}

static int32_t add_tween(ixa_native_call *call) {
  // A wrong count is reported but does not stop the call; a missing argument then fails in
  // object_arg, and an extra one is ignored.
  if (call->argc != 2) ixa_report_method_argc_of(kTweenClass, call);
  ixa_object *params = object_arg(call, 1, "tweeningParameters");
  ixa_object *target = params ? object_arg(call, 0, "target") : nullptr;
  if (!target) return 0;
  // Both arguments are checked before a record is taken, so a refused call leaves the list as it
  // was.
  ixa_tween *tw = take_record();
  set_up(tw, target);
  add_state s = {0.0f, 0.0f};
  for (int32_t i = 0; i < params->member_count; i++) {
    ixa_member *m = &params->members[i];
    if (m->kind != IXA_KIND_NAMED) continue;
    const char *name = ixa_tween_member_name(m);
    // Callback keys and control keys are tried before the target's properties, so a target
    // property called "time" or "delay" cannot be tweened by that name.
    if (take_callback_key(tw, name, &m->value) || take_control_key(tw, &s, name, &m->value)) continue;
    take_property(tw, name, &m->value);
  }
  // With frames the start is the delay itself, compared with a counter from 0: a delay of 2 is
  // negative on passes one and two and 0 on the third. Otherwise it is a clock time, and a delay
  // of 2 means two seconds from now.
  tw->start = (tw->flags & IXA_TWEEN_USE_FRAMES) ? s.delay : ixa_tween_now() + s.delay;
  tw->frame_count = 0;
  tw->duration = s.time;
  // Runs after the loop because it needs the full set of names in start_values.
  overwrite_others(tw);
  return 0;
}

// Removing tweens.

static int32_t remove_tweens(ixa_native_call *call) {
  if (call->argc < 1) {
    ixa_report_method_argc_of(kTweenClass, call);
    return 0;
  }
  ixa_object *target = object_arg(call, 0, "target");
  bool removed = false;
  for (int32_t i = 0; target && i < g_count; i++) {
    ixa_tween *tw = g_list[i];
    if (tw->target != target) continue;
    for (int32_t a = 1; a < call->argc; a++) {
      char name[kNameBytes + 4];
      ixa_variant_get_string_core(ixa_native_call_arg(call, a), name, kNameBytes, 0);
      // Looked up before the deletion, so the answer tells whether some tween really moved that
      // property.
      removed |= ixa_tween_find(tw->start_values, name) != nullptr;
      delete_name(tw->start_values, name);
      delete_name(tw->parameters, name);
    }
    // With just the target given the whole tween goes; with names it goes once its last property
    // is gone. It is flagged and not released, so the record and its objects stay in place until
    // ixa_tween_advance_all reaches it.
    if (call->argc == 1 || ixa_tween_active_count(tw->start_values) == 0) {
      tw->flags |= IXA_TWEEN_REMOVE;
      removed = true;
    }
  }
  ixa_variant_set_boolean(call->result, removed);
  return 0;
}

static int32_t remove_all_tweens(ixa_native_call *call) {
  if (call->argc != 0) ixa_report_method_argc_of(kTweenClass, call);
  bool any = false;
  for (int32_t i = 0; i < g_count; i++) {
    if (!g_list[i]->target) continue;
    g_list[i]->flags |= IXA_TWEEN_REMOVE;
    // The result is true if at least one record was in use.
    any = true;
  }
  ixa_variant_set_boolean(call->result, any);
  return 0;
}

static int32_t version(ixa_native_call *call) {
  char text[96];
  if (ixa_native_call_named(call, "get_version")) {
    // Packs the parts as major, minor and patch with 8 bits each for the lower two: 0.0.12 gives
    // 12, and 1.2.3 would give 65536 + 512 + 3 = 66051.
    ixa_variant_set_integer(call->result, (kVersion.major << 16) + (kVersion.minor << 8) + kVersion.patch);
    return 0;
  }
  // get_version_full_str, the one name left, takes the else branch with the class name and build
  // time.
  if (ixa_native_call_named(call, "get_version_str"))
    std_snprintf(text, sizeof text, "%d.%d.%d", kVersion.major, kVersion.minor, kVersion.patch);
  else
    std_snprintf(text, sizeof text, "%s ver %d.%d.%d %04d/%02d/%02d %02d:%02d", kTweenClass, kVersion.major,
                 kVersion.minor, kVersion.patch, kVersion.year, kVersion.month, kVersion.day, kVersion.hour,
                 kVersion.minute);
  ixa_variant_set_text(call->result, text);
  return 0;
}

// The names must match those that ixa_tween_static compares, or script would get a method that
// answers -4.
int32_t ixa_tween_static_get(ixa_native_call *call) {
  static const char *const kStatics[] = {"addAween",    "removeAweens",    "removeAllAweens",
                                         "get_version", "get_version_str", "get_version_full_str"};
  return ixa_static_methods(call, kTweenClassNumber, kStatics);
}

// Chooses the method by the name in the call. -4 means the name is unknown, while bad arguments
// are reported by the methods themselves, which return 0.
int32_t ixa_tween_static(ixa_native_call *call) {
  if (ixa_native_call_named(call, "addAween")) return add_tween(call);
  if (ixa_native_call_named(call, "removeAweens")) return remove_tweens(call);
  if (ixa_native_call_named(call, "removeAllAweens")) return remove_all_tweens(call);
  if (ixa_native_call_named(call, "get_version") || ixa_native_call_named(call, "get_version_str") ||
      ixa_native_call_named(call, "get_version_full_str"))
    return version(call);
  return -4;
}
