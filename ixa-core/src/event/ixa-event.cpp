// Event objects made by scripts: their constructors, readable and writable
// members, toString, and TimerEvent's own methods. Every field is an
// ordinary member; key codes and modifier bits live in internal slots.
#include "ixa-event.h"

#include <string.h>

#include "ixa-class-table.h"
#include "ixa-heap.h"
#include "ixa-key.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Two constant tables drive script access to event objects: one describes the classes, with their
// argument limits and their readable and writable members, the other says how a getter answers.
// The constructor stores arguments as ordinary members, so reads, writes, toString and clone work
// on whatever the object holds at that moment. Key codes and modifier bits differ: they come from
// integer slots that the constructor does not fill. Entry points look up the class row first and
// return -4 for a class or name they do not serve. A result of 0 means the call was handled, even
// when a wrong argument count was reported.
static const char kModule[] = "ixa-event";

// Groups of readable members.
enum {
  // Both `reads` and `group` keep these bits in a uint8_t, so 0x80 is the last value a further
  // group could take.
  kReadEvent = 0x1,      // target, currentTarget, cancelable
  kReadPointer = 0x2,    // stageX, stageY, localX, localY, buttonDown
  kReadModifiers = 0x4,  // altKey, ctrlKey, shiftKey
  kReadKeys = 0x8,       // charCode, keyCode
  kReadProgress = 0x10,  // bytesLoaded, bytesTotal
  kReadText = 0x20,      // text
  kReadErrorId = 0x40    // errorID
};

typedef struct event_class {
  int16_t id;
  uint8_t max_args;  // 0: no constructor, no methods
  uint8_t reads;
  // Constructor fields after type, bubbles and cancelable.
  const char *extra[2];
  // Fields scripts may write, printed by toString after `type`.
  const char *shown[2];
  const char *argc_name;  // names the class in argument-count messages
} event_class;

// ErrorEvent's limit of 5 is the three common arguments plus its two extras, while MouseEvent's 14
// includes eleven that are accepted but only logged. Ids 71, 80 and 107 have rows so that
// ixa_event_object_new can make them; their zero limit refuses script construction and methods,
// and their empty group mask makes every member read return -4.
static const event_class kClasses[] = {
    {52, 3, kReadEvent, {}, {}, "event"},
    {53, 14, kReadEvent | kReadPointer | kReadModifiers, {}, {}, "MouseEvent"},
    {63, 11, kReadEvent | kReadModifiers | kReadKeys, {}, {}, "KeyboardEvent"},
    {65, 3, kReadEvent, {}, {}, "TimerEvent"},
    {67,
     5,
     kReadEvent | kReadProgress,
     {"bytesLoaded", "bytesTotal"},
     {"bytesLoaded", "bytesTotal"},
     "ProgressEvent"},
    {68, 5, kReadEvent | kReadText | kReadErrorId, {"text", "errorID"}, {"text"}, "IOErrorEvent"},
    {71, 0, 0, {}, {}, nullptr},
    {72, 4, kReadEvent | kReadText, {"text"}, {"text"}, "TextEvent"},
    {73, 5, kReadEvent | kReadText | kReadErrorId, {"text", "errorID"}, {"text"}, "ErrorEvent"},
    {80, 0, 0, {}, {}, nullptr},
    {83, 7, kReadEvent | kReadText, {}, {}, "FocusEvent"},
    {107, 0, 0, {}, {}, nullptr},
    {108, 19, kReadEvent | kReadModifiers, {}, {}, "TouchEvent"}};

static const event_class *class_of(int32_t id) {
  for (const event_class &c : kClasses)
    if (c.id == id) return &c;
  return nullptr;
}

static const char *class_name(int32_t id) { return ixa_class_text(id + IXA_CLASS_OFFSET); }

static void store(ixa_object *o, const char *name, ixa_variant *value) {
  ixa_name_key key = ixa_builtin_name_key(name);
  ixa_object_store_member(o, &key, value, IXA_COPY_SHARE, true, 0, 0);
}

// An id without a row in kClasses gives null, so no other object type can be made through here.
ixa_object *ixa_event_object_new(int32_t class_id) {
  return class_of(class_id) ? ixa_object_new((int16_t)class_id) : nullptr;
}

// Hands the object's reference over to the result: the old value is released first and no count is
// added, so the caller must not release `o` afterwards. `o` must not be null, because its type is
// read.
static void set_object_result(ixa_variant *result, ixa_object *o) {
  variant_object_free(result);
  result->tag = IXA_TAG_OBJECT;
  result->sub = o->type;
  result->v.p = o;
}

// bubbles is refused; cancelable is reported and kept.
static void read_flag(const event_class *c, const char *name, ixa_object *o, ixa_variant *v) {
  // A false flag stores no member; cancelable then reads as false through its fallback in
  // kGetters.
  if (!ixa_variant_get_boolean(v)) return;
  ixa_report_value_unsupported(IXA_ACCESS_CONSTRUCT, class_name(c->id), name, v);
  if (strcmp(name, "cancelable") == 0) {
    ixa_name_key key = ixa_builtin_name_key(name);
    ixa_object_set_boolean(o, &key, true);
  }
}

// Positions from 3 on map to extra[i - 3]: for ErrorEvent, argument 3 is stored as text and
// argument 4 as errorID. MouseEvent has no extras, so its argument 3 and later ones are logged
// with their zero-based index and dropped.
static void read_argument(const event_class *c, ixa_object *o, int32_t i, ixa_variant *v) {
  if (i == 0)
    store(o, "type", v);
  else if (i == 1)
    read_flag(c, "bubbles", o, v);
  else if (i == 2)
    read_flag(c, "cancelable", o, v);
  else if (i - 3 < 2 && c->extra[i - 3])
    store(o, c->extra[i - 3], v);
  else
    ixa_log_error(kModule, "%s init data nth(%d) aruguments not supported.", class_name(c->id), i);
}

int32_t ixa_event_new_from_args(int32_t class_id, ixa_native_call *call) {
  const event_class *c = class_of(class_id);
  if (!c || !c->max_args) {
    ixa_report_construct_unsupported(ixa_class_data_get_class_name_id(class_id + IXA_CLASS_OFFSET));
    return -4;
  }
  ixa_object *o = ixa_event_object_new(class_id);
  set_object_result(call->result, o);
  // A wrong count is reported but does not stop construction, as the object is already in the
  // result. KeyboardEvent called with 20 arguments still reads the first 11; called with none, it
  // gets no type stored here.
  if (call->argc < 1 || call->argc > c->max_args)
    ixa_report_new_argc(class_name(class_id), call->argc);
  int32_t count = call->argc < c->max_args ? call->argc : c->max_args;
  for (int32_t i = 0; i < count; i++)
    if (ixa_variant *v = ixa_native_call_arg(call, i)) read_argument(c, o, i, v);
  return 0;
}

// How a readable member answers.
enum {
  // Values before kTarget are plain member reads that differ only in their fallback, and they are
  // passed on to fallback_value. Those from kTarget on need their own case in `answer`.
  kNullFallback,
  kFalseFallback,
  kNanFallback,
  kZeroFallback,
  kEmptyFallback,
  kTarget,
  kModifier,
  kKeyCode,
  kCharCode
};

typedef struct event_getter {
  const char *name;
  uint8_t group;
  uint8_t answer;
  uint8_t bit;  // of the modifier slot
} event_getter;

// bubbles has no row, so reading it ends in -4. A row counts only when its group is among the
// class's `reads`: keyCode on a MouseEvent is refused the same way.
static const event_getter kGetters[] = {{"target", kReadEvent, kTarget, 0},
                                        {"currentTarget", kReadEvent, kNullFallback, 0},
                                        {"cancelable", kReadEvent, kFalseFallback, 0},
                                        {"stageX", kReadPointer, kNanFallback, 0},
                                        {"stageY", kReadPointer, kNanFallback, 0},
                                        {"localX", kReadPointer, kNanFallback, 0},
                                        {"localY", kReadPointer, kNanFallback, 0},
                                        {"buttonDown", kReadPointer, kFalseFallback, 0},
                                        {"altKey", kReadModifiers, kModifier, IXA_KEY_MOD_ALT},
                                        {"ctrlKey", kReadModifiers, kModifier, IXA_KEY_MOD_CTRL},
                                        {"shiftKey", kReadModifiers, kModifier, IXA_KEY_MOD_SHIFT},
                                        {"keyCode", kReadKeys, kKeyCode, 0},
                                        {"charCode", kReadKeys, kCharCode, 0},
                                        {"bytesLoaded", kReadProgress, kZeroFallback, 0},
                                        {"bytesTotal", kReadProgress, kZeroFallback, 0},
                                        {"text", kReadText, kEmptyFallback, 0},
                                        {"errorID", kReadErrorId, kZeroFallback, 0}};

static void fallback_value(int32_t answer, ixa_variant *out) {
  // The caller passes uninitialised stack memory, so it is zeroed before a setter touches it.
  memset(out, 0, sizeof *out);
  switch (answer) {
    case kFalseFallback: ixa_variant_set_boolean(out, 0); break;
    case kNanFallback: ixa_variant_set_nan(out); break;
    case kZeroFallback: ixa_variant_set_integer(out, 0); break;
    case kEmptyFallback: ixa_variant_set_const_string(out, IXA_NAME_EMPTY); break;
    default: ixa_variant_set_null(out); break;
  }
}

static bool read_or(ixa_object *o, const char *name, int32_t answer, ixa_variant *result) {
  ixa_variant fallback;
  fallback_value(answer, &fallback);
  ixa_name_key key = ixa_builtin_name_key(name);
  return ixa_object_read_value(o, &key, result, &fallback);
}

// A missing slot and a failed read both count as 0, which makes every modifier read as false.
static int32_t slot_integer(ixa_object *o, uint8_t slot) {
  int32_t status = 0;
  int32_t value = ixa_object_find_key(o, slot) ? ixa_object_key_get_integer(o, slot, &status) : 0;
  return status == 0 ? value : 0;
}

static void answer(ixa_object *o, const event_getter *g, ixa_variant *result) {
  int32_t modifiers = slot_integer(o, IXA_EVENT_MODIFIER_SLOT);
  switch (g->answer) {
    case kTarget:
      // An event that was given no target answers with currentTarget, and with null when that is
      // missing too.
      if (!read_or(o, "target", kNullFallback, result))
        read_or(o, "currentTarget", kNullFallback, result);
      return;
    case kModifier: return ixa_variant_set_boolean(result, (modifiers & g->bit) != 0);
    case kKeyCode: return ixa_variant_set_integer(result, slot_integer(o, IXA_EVENT_KEY_CODE_SLOT));
    case kCharCode: {
      int32_t shifted = (modifiers & IXA_KEY_MOD_SHIFT) != 0;
      return ixa_variant_set_integer(
          result, ixa_key_char(slot_integer(o, IXA_EVENT_KEY_CODE_SLOT), shifted));
    }
    default: read_or(o, g->name, g->answer, result); return;
  }
}

int32_t ixa_event_get_member(ixa_object *event, ixa_native_call *call) {
  const event_class *c = class_of(event->type);
  if (!c) return -4;
  for (const event_getter &g : kGetters) {
    // The group test comes first, so a name known to another class is passed over here rather than
    // answered with a fallback.
    if (!(c->reads & g.group) || !ixa_native_call_named(call, g.name)) continue;
    answer(event, &g, call->result);
    return 0;
  }
  return -4;
}

int32_t ixa_event_set_member(ixa_object *event, ixa_native_call *call) {
  const event_class *c = class_of(event->type);
  if (!c) return -4;
  // Only the `shown` fields can be written. errorID of an ErrorEvent is therefore readable but
  // refused here with -4, while text is stored.
  for (const char *field : c->shown) {
    if (!field || !ixa_native_call_named(call, field)) continue;
    store(event, field, call->result);
    return 0;
  }
  return -4;
}

// " name=value", the value quoted when it is a string.
static void append_field(char *text, int32_t size, ixa_object *o, const char *name) {
  ixa_name_key key = ixa_builtin_name_key(name);
  ixa_member *m = ixa_object_find_member(o, &key);
  // An absent member prints nothing at all, unlike a read, which would give its fallback.
  if (!m) return;
  char value[64];
  // The buffer limits each printed value to 63 bytes, so a long text appears shortened in toString
  // while the member itself keeps its full value.
  ixa_variant_get_string_core(&m->value, value, sizeof value, 0);
  const ixa_variant *v = &m->value;
  bool quoted = v->tag == IXA_TAG_STRING || v->tag == IXA_TAG_CONST_STRING ||
                (v->tag == IXA_TAG_OBJECT && v->sub == 42);
  size_t used = strlen(text);
  std_snprintf(text + used, (size_t)size - used, quoted ? " %s=\"%s\"" : " %s=%s", name, value);
}

// A ProgressEvent made with "progress", false, false, 10, 20 prints its class name followed by
// type="progress" bytesLoaded=10 bytesTotal=20, all within one pair of brackets.
static void to_string(const event_class *c, ixa_object *o, ixa_variant *result) {
  char text[256];
  std_snprintf(text, sizeof text, "[%s", class_name(o->type));
  append_field(text, sizeof text, o, "type");
  for (const char *field : c->shown)
    if (field) append_field(text, sizeof text, o, field);
  size_t used = strlen(text);
  // The bracket and its terminator need two bytes: at 254 used bytes they fill the last two of the
  // 256, and at 255 the bracket is left out.
  if (used + 1 < sizeof text) memcpy(text + used, "]", 2);
  ixa_variant_set_text(result, text);
}

// A new TimerEvent of this one's type and nothing else.
static void clone_timer_event(ixa_object *o, ixa_variant *result) {
  ixa_object *copy = ixa_event_object_new(IXA_EVENT_CLASS_TIMER);
  ixa_name_key key = ixa_builtin_name_key("type");
  // The type is stored before the copy is handed to the result; an event without a type gives a
  // clone without one.
  if (ixa_member *m = ixa_object_find_member(o, &key)) store(copy, "type", &m->value);
  set_object_result(result, copy);
}

int32_t ixa_event_method(ixa_object *event, ixa_native_call *call) {
  const event_class *c = class_of(event->type);
  if (!c || !c->max_args) return -4;
  bool timer = c->id == IXA_EVENT_CLASS_TIMER;
  bool known = ixa_native_call_named(call, "toString") ||
               (timer && (ixa_native_call_named(call, "clone") ||
                          ixa_native_call_named(call, "updateAfterEvent")));
  if (!known) return -4;
  // Surplus arguments are reported and then ignored. updateAfterEvent passes both tests below and
  // returns 0 with the result untouched.
  if (call->argc != 0) ixa_report_method_argc_of(c->argc_name, call);
  if (ixa_native_call_named(call, "toString"))
    to_string(c, event, call->result);
  else if (ixa_native_call_named(call, "clone"))
    clone_timer_event(event, call->result);
  return 0;
}
