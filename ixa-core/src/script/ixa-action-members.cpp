// The member operations of older-dialect actions: variables that name
// built-in classes, calls of functions and methods, member stores and the
// goto action, handed to the movie clips that own the scripts.
#include <string.h>

#include "ixa-action-codes.h"
#include "ixa-action-run.h"
#include "ixa-class-table.h"
#include "ixa-clip-methods.h"
#include "ixa-global.h"
#include "ixa-global-function.h"
#include "ixa-library-call.h"
#include "ixa-log.h"
#include "ixa-member-access.h"
#include "ixa-movie-work.h"
#include "ixa-str32.h"

static const char kModule[] = "ixa-action";

enum { kMakeGradientData = 1035, kMakeAlphaTexture = 1036 };

// Tries the built-in classes, then the library classes. A miss returns -4 with the result
// untouched, so that the caller can go on to the clip's variables.
static int32_t class_variable(const ixa_name_ref *name, ixa_variant *result) {
  int32_t n = ixa_built_in_class_find_by_name_id(name->id, false);
  if (!n) n = ixa_library_class_of_name(name->id);
  if (!n) return -4;
  variant_object_free(result);
  result->tag = IXA_TAG_POINTER;
  // A class value is a pointer with the class number as its type and no object; library_class
  // recognises it later by just that.
  result->sub = (int16_t)n;
  result->v.p = nullptr;
  return 0;
}

// A member of a clip through its play work: its display properties and
// the members scripts stored on it.
static int32_t clip_member(ixa_play_work *w, const ixa_name_key *key, ixa_variant *result) {
  ixa_property_request r = {*key, 0, nullptr, result};
  return ixa_play_work_get_member(w, w->header.type, &r);
}

static bool copy_padded(char *out, int32_t size, const char *text, size_t length) {
  // A text that does not fit with its terminator is refused, not cut, since a cut path could name
  // a different clip.
  if (length >= (size_t)size) return false;
  memcpy(out, text, length);
  out[length] = 0;
  ixa_str32_pad(out);
  return true;
}

// "path:member" or "path.member": a member of the clip the path names.
static int32_t member_by_path(ixa_play_work *w, const char *text, ixa_variant *result) {
  // A ':' wins over any '.', even a later one: "a.b:c" splits into "a.b" and "c", and "a:b.c" into
  // "a" and "b.c". Without a ':' the last '.' counts, so "_root.menu.x" gives "_root.menu" and
  // "x".
  const char *split = strrchr(text, ':');
  if (!split) split = strrchr(text, '.');
  // Refuses a text without separator, with nothing before it (":x") or with nothing after it
  // ("a.").
  if (!split || split == text || !split[1]) return -4;
  alignas(4) char head[256], tail[256];
  if (!copy_padded(head, (int32_t)sizeof head - 1, text, (size_t)(split - text)) ||
      !copy_padded(tail, (int32_t)sizeof tail, split + 1, strlen(split + 1)))
    return -4;
  ixa_play_work *clip = ixa_play_work_resolve_path(w, w, head, 0x1);
  if (!clip) return -4;
  int32_t id = ixa_builtin_name_find(tail);
  // A name that is not built in looks up as 0 and gets id 1 in the key; its text goes along in
  // either case.
  ixa_name_key key = {tail, (uint16_t)(id ? id : 1), 0};
  return clip_member(clip, &key, result);
}

// A variable of a clip: one of its members, else the clip a target path
// from it names ("this", "_root", "_parent", child names), else a member
// of the clip named by the path before its last ':' or '.'.
static int32_t clip_variable(const ixa_variant *self, const ixa_name_ref *name, ixa_variant *result) {
  if (!self || !ixa_value_is_display_object(self)) return -4;
  auto *w = (ixa_play_work *)self->v.p;
  ixa_name_key key = {name->text, name->id, 0};
  // Members come first, so a variable stored on the clip hides a child clip of the same name.
  if (clip_member(w, &key, result) == 0) return 0;
  // The name may come as an id alone, but the path search needs its text.
  const char *text = name->text ? name->text : ixa_builtin_name_get(name->id);
  if (!text) return -4;
  if (ixa_play_work *found = ixa_play_work_resolve_path(w, w, text, 0x1)) {
    variant_object_free(result);
    ixa_variant_set_pointer(result, found, found->header.type);
    return 0;
  }
  return member_by_path(w, text, result);
}

static int32_t get_variable(ixa_action_run *run, const ixa_name_ref *name, ixa_variant *result) {
  // Class names go first, so a clip's variable named like a class is not reached through this
  // lookup.
  if (class_variable(name, result) == 0) return 0;
  return clip_variable(run->this_value, name, result);
}

// The call's values (arguments, count, name and what lies above them)
// give way to the result.
static void replace_by_result(ixa_value_stack *stack, int32_t values, ixa_variant *result) {
  // Limited to what the stack holds. A call with 2 arguments replaces 5 values by one, leaving the
  // stack 4 shorter.
  if (values > stack->count) values = stack->count;
  ixa_value_stack_pop(stack, values);
  ixa_value_stack_push(stack, 1);
  // Moved, not copied: the value passes from the caller's local variant to the stack.
  ixa_variant_move(ixa_value_stack_at(stack, 0), result);
}

// Reads the argument count at the given depth and limits it to the values that lie below it. With
// 5 values on the stack and the count at depth 1 there is room for 3, so a count of 9 becomes 3; a
// negative count, or a stack too short to hold one, gives 0.
static int32_t argc_at(ixa_value_stack *stack, int32_t depth) {
  int32_t argc = depth < stack->count ? ixa_variant_get_integer(ixa_value_stack_at(stack, depth)) : 0;
  int32_t room = stack->count - depth - 1;
  if (argc < 0) argc = 0;
  return argc > room ? room : argc;
}

static void fill_call(ixa_native_call *call, ixa_action_run *run, const ixa_name_ref *name, int32_t argc,
                      ixa_variant *result) {
  *call = {};
  // The text may lie in the caller's local buffer, so the call record must not be kept beyond the
  // caller.
  call->name = name->text;
  call->name_id = name->id;
  call->result = result;
  call->stack = &run->stack;
  call->state = run->state;
  // Three values lie above the arguments on the stack, which is where the callee finds them.
  // call_function pushes an extra value to keep to this.
  call->header = 3;
  call->argc = argc;
  call->mode = IXA_CALL_MODE_ACTION;
}

// An unknown member leaves the result undefined and the script going; any
// other failure ends it.
static int32_t settle(int32_t status) { return status == -4 ? 0 : status; }

static int32_t call_function(ixa_action_run *run) {
  // A short stack is filled up so that the name at depth 0 and the count at depth 1 can be read.
  if (run->stack.count < 2) ixa_value_stack_push(&run->stack, 2 - run->stack.count);
  alignas(4) char buffer[256];
  ixa_name_ref name;
  ixa_variant_get_name(ixa_value_stack_at(&run->stack, 0), &name, buffer, sizeof buffer);
  if (name.id == kMakeGradientData || name.id == kMakeAlphaTexture) return 0;
  int32_t argc = argc_at(&run->stack, 1);
  // Above its arguments a function call has only count and name, a method call also the target.
  // The extra value brings both to the three that the header states, and it is removed with the
  // rest through argc + 3.
  ixa_value_stack_push(&run->stack, 1);
  ixa_variant result = {};
  ixa_native_call call;
  fill_call(&call, run, &name, argc, &result);
  ixa_play_work *clip = run->timeline;
  // The clip's own methods go before the global functions; only -4 passes the call on, so any
  // other failure of a method is final.
  int32_t status = clip ? ixa_clip_call_method(clip, &call) : -4;
  if (status == -4) status = ixa_global_function_call(&call);
  if (status == -4) ixa_log_error(kModule, "unknown %s [vnr=%d]", ixa_native_call_member(&call), argc);
  replace_by_result(&run->stack, argc + 3, &result);
  return settle(status);
}

static int32_t call_clip_method(const ixa_variant *target, ixa_native_call *call) {
  ixa_play_work *w = (ixa_play_work *)target->v.p;
  const char *member = ixa_native_call_member(call);
  // A value can still point to a clip that has been removed. The call is then logged and treated
  // as an unknown member, so the script continues.
  if (w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_REMOVED)) {
    ixa_log_error(kModule, "call method[%s] at %s owner is not exist.", member,
                  ixa_variant_get_debug_string(target));
    return -4;
  }
  // The type stored in the value must still be that of the work it points to, class stubs
  // excepted, and it must be a display type.
  if ((w->header.type != target->sub && w->header.type != IXA_TYPE_CLASS_STUB) ||
      !ixa_type_is_display(w->header.type)) {
    ixa_log_error(kModule, "call method[%s] at %s work error.", member, ixa_variant_get_debug_string(target));
    return -4;
  }
  return ixa_clip_call_method(w, call);
}

// The library classes answer through a class value (no object).
static bool library_class(const ixa_variant *target) {
  return target->tag == IXA_TAG_POINTER && !target->v.p &&
         (target->sub == IXA_CLASS_NUMBER_EXTERNAL_INTERFACE || target->sub == IXA_CLASS_NUMBER_ASDLIB ||
          target->sub == IXA_CLASS_NUMBER_AEPLIB);
}

static int32_t call_library_method(const ixa_variant *target, ixa_native_call *call) {
  switch (target->sub) {
    case IXA_CLASS_NUMBER_EXTERNAL_INTERFACE: return ixa_external_interface_static(call);
    case IXA_CLASS_NUMBER_ASDLIB: return ixa_asdlib_static(call);
    // The third library needs no test of its own, because library_class lets only these three
    // numbers through.
    default: return ixa_aeplib_static(call);
  }
}

static void report_bad_target(const ixa_variant *target, ixa_native_call *call) {
  // Tolerated names silence only this message; the unknown call is still reported by the caller.
  if (ixa_member_tolerated(call->name_id)) return;
  const char *member = ixa_native_call_member(call);
  if (target->tag == IXA_TAG_UNDEFINED)
    ixa_log_error(kModule, "call_method[%s:%#x] object is undefined", member, call->name_id);
  else
    ixa_log_error(kModule, "unknown target type(%s) at call_method[%s]", ixa_variant_get_debug_string(target),
                  member);
}

static bool function_value(const ixa_variant *target) { return target->tag == IXA_TAG_BUILTIN_METHOD; }

int32_t ixa_action_call_method_core(const ixa_variant *target, ixa_native_call *call) {
  // The target kinds are tried in a fixed order: display object, library class, function value. A
  // target of no kind gets -4 without being called.
  bool display = ixa_value_is_display_object(target), library = !display && library_class(target);
  bool function = function_value(target);
  int32_t status = display    ? call_clip_method(target, call)
                   : library  ? call_library_method(target, call)
                   : function ? ixa_function_method(target, call)
                              : -4;
  if (status == -4) {
    // Only targets that nothing could take are reported as bad; for the others just the method was
    // unknown. The -4 itself is returned, and call_method turns it into success through settle.
    if (!display && !library && !function) report_bad_target(target, call);
    ixa_report_unknown_call_at(ixa_native_call_member(call), call->argc, ixa_variant_get_debug_string(target));
  }
  return status;
}

static int32_t call_method(ixa_action_run *run) {
  // From the top the stack holds name, target, count and then the arguments, hence the count at
  // depth 2 and the argc + 3 values replaced at the end.
  if (run->stack.count < 3) ixa_value_stack_push(&run->stack, 3 - run->stack.count);
  alignas(4) char buffer[256];
  ixa_name_ref name;
  ixa_variant_get_name(ixa_value_stack_at(&run->stack, 0), &name, buffer, sizeof buffer);
  int32_t argc = argc_at(&run->stack, 2);
  ixa_variant result = {};
  ixa_native_call call;
  fill_call(&call, run, &name, argc, &result);
  int32_t status = ixa_action_call_method_core(ixa_value_stack_at(&run->stack, 1), &call);
  replace_by_result(&run->stack, argc + 3, &result);
  return settle(status);
}

static bool odd_name(const ixa_variant *name) {
  return name->tag == IXA_TAG_UNDEFINED || name->tag == IXA_TAG_NAN || name->tag == IXA_TAG_INFINITY;
}

static int32_t set_member(ixa_action_run *run) {
  // From the top: the new value, the member name, the object.
  if (run->stack.count < 3) ixa_value_stack_push(&run->stack, 3 - run->stack.count);
  ixa_variant *object = ixa_value_stack_at(&run->stack, 2);
  ixa_variant *member = ixa_value_stack_at(&run->stack, 1);
  // Such a name is only logged; the store still goes ahead with the text it converts to.
  if (odd_name(member))
    ixa_log_error(kModule, "ActionSetMember member is [%s] in [%s]", ixa_variant_get_debug_string(member),
                  ixa_variant_get_debug_string(object));
  alignas(4) char buffer[256];
  ixa_name_ref name;
  ixa_variant_get_name(member, &name, buffer, sizeof buffer);
  ixa_native_call call;
  // In a store, the call's result is the input: the setter reads the new value from it. It points
  // at the stack slot itself, so the three values may be popped only after the store.
  fill_call(&call, run, &name, 0, ixa_value_stack_at(&run->stack, 0));
  ixa_action_set_member_core(object, &call);
  ixa_value_stack_pop(&run->stack, 3);
  return 0;
}

enum { kGotoPlays = 0x1 };

static int32_t goto_frame(ixa_action_run *run, int32_t flags, int32_t bias) {
  ixa_play_work *clip = run->timeline;
  if (!clip) return 0;
  // The frame operand is read in place at the top of the stack and is not popped here.
  return ixa_clip_goto(clip, ixa_value_stack_at(&run->stack, 0), bias, (flags & kGotoPlays) != 0,
                       ixa_action_code_name(IXA_ACTION_GOTO_FRAME2));
}

static bool owner_stopped(ixa_action_run *run) {
  ixa_play_work *clip = run->timeline;
  // A run without a timeline never counts as stopped, since there is no clip that could have been
  // removed under it.
  return clip && (clip->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_REMOVED));
}

static void quit(void) { ixa_set_complete("erase"); }

// Matched by position with the fields of ixa_action_engine, like the defaults it replaces once
// installed.
const ixa_action_engine ixa_clip_action_engine = {get_variable, call_function, call_method, set_member,
                                                  goto_frame,     owner_stopped, quit};
