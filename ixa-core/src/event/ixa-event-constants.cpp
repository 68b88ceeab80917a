// The type constants of the event classes: each is answered only by the
// class that declares it.
#include <string.h>

#include "ixa-event.h"
#include "ixa-script.h"
#include "ixa-str32.h"

// Answers script reads of the event classes' static constants from one fixed table. A property
// read turns the call's name id into text, finds the row for that class and name, and stores the
// row's string as the result; "hasOwnProperty" runs the same search on a name passed as an
// argument. Both entry points return -4 without touching the result when the request is not
// theirs, and 0 once they have set it. The table is the only data shared between them, and nothing
// writes to it.
typedef struct event_constant {
  int16_t class_id;
  const char *name;
  const char *value;
} event_constant;

// The number in a row is compared exactly with the class id asked for, with no step to a base
// class: 53 with "CLICK" gives "click", while 52 with "CLICK" finds nothing. Each pair of class
// and name occurs once, so the order of the rows does not affect the answer. The value is spelled
// out because it does not always follow from the name by one rule, as CONTEXT3D_CREATE and
// "context3DCreate" show.
static const event_constant kConstants[] = {{52, "ENTER_FRAME", "enterFrame"},
                                            {52, "ADDED_TO_STAGE", "addedToStage"},
                                            {52, "COMPLETE", "complete"},
                                            {52, "SOUND_COMPLETE", "soundComplete"},
                                            {52, "OPEN", "open"},
                                            {52, "INIT", "init"},
                                            {52, "REMOVED_FROM_STAGE", "removedFromStage"},
                                            {52, "REMOVED", "removed"},
                                            {52, "FRAME_CONSTRUCTED", "frameConstructed"},
                                            {52, "RESIZE", "resize"},
                                            {52, "ADDED", "added"},
                                            {52, "TAB_CHILDREN_CHANGE", "tabChildrenChange"},
                                            {52, "TAB_ENABLED_CHANGE", "tabEnabledChange"},
                                            {52, "TAB_INDEX_CHANGE", "tabIndexChange"},
                                            {52, "EXIT_FRAME", "exitFrame"},
                                            {52, "RENDER", "render"},
                                            {52, "ACTIVATE", "activate"},
                                            {52, "DEACTIVATE", "deactivate"},
                                            {52, "CLOSE", "close"},
                                            {52, "CONNECT", "connect"},
                                            {52, "MOUSE_LEAVE", "mouseLeave"},
                                            {52, "CHANGE", "change"},
                                            {52, "SCROLL", "scroll"},
                                            {52, "CONTEXT3D_CREATE", "context3DCreate"},
                                            {52, "UNLOAD", "unload"},
                                            {53, "CLICK", "click"},
                                            {53, "MOUSE_DOWN", "mouseDown"},
                                            {53, "MOUSE_MOVE", "mouseMove"},
                                            {53, "MOUSE_OUT", "mouseOut"},
                                            {53, "MOUSE_OVER", "mouseOver"},
                                            {53, "MOUSE_UP", "mouseUp"},
                                            {53, "MOUSE_WHEEL", "mouseWheel"},
                                            {53, "ROLL_OUT", "rollOut"},
                                            {53, "ROLL_OVER", "rollOver"},
                                            {53, "DOUBLE_CLICK", "doubleClick"},
                                            {53, "CONTEXT_MENU", "contextMenu"},
                                            {53, "MIDDLE_CLICK", "middleClick"},
                                            {53, "MIDDLE_MOUSE_DOWN", "middleMouseDown"},
                                            {53, "MIDDLE_MOUSE_UP", "middleMouseUp"},
                                            {53, "RELEASE_OUTSIDE", "releaseOutside"},
                                            {53, "RIGHT_CLICK", "rightClick"},
                                            {53, "RIGHT_MOUSE_DOWN", "rightMouseDown"},
                                            {53, "RIGHT_MOUSE_UP", "rightMouseUp"},
                                            {63, "KEY_DOWN", "keyDown"},
                                            {63, "KEY_UP", "keyUp"},
                                            {65, "TIMER", "timer"},
                                            {65, "TIMER_COMPLETE", "timerComplete"},
                                            {67, "PROGRESS", "progress"},
                                            {68, "IO_ERROR", "ioError"},
                                            {71, "SECURITY_ERROR", "securityError"},
                                            {72, "LINK", "link"},
                                            {72, "TEXT_INPUT", "textInput"},
                                            {73, "ERROR", "error"},
                                            {80, "DATA", "data"},
                                            {83, "FOCUS_IN", "focusIn"},
                                            {83, "FOCUS_OUT", "focusOut"},
                                            {83, "KEY_FOCUS_CHANGE", "keyFocusChange"},
                                            {83, "MOUSE_FOCUS_CHANGE", "mouseFocusChange"},
                                            {107, "MENU_ITEM_SELECT", "menuItemSelect"},
                                            {107, "MENU_SELECT", "menuSelect"},
                                            {108, "TOUCH_BEGIN", "touchBegin"},
                                            {108, "TOUCH_END", "touchEnd"},
                                            {108, "TOUCH_MOVE", "touchMove"},
                                            {108, "TOUCH_OUT", "touchOut"},
                                            {108, "TOUCH_OVER", "touchOver"},
                                            {108, "TOUCH_ROLL_OUT", "touchRollOut"},
                                            {108, "TOUCH_ROLL_OVER", "touchRollOver"},
                                            {108, "TOUCH_TAP", "touchTap"}};

// Linear search, case-sensitive, that needs a non-null name. The row returned lies in static
// storage, so callers may keep the pointer and must not free it.
static const event_constant *find_constant(int32_t class_id, const char *name) {
  for (const event_constant &c : kConstants)
    if (c.class_id == class_id && strcmp(c.name, name) == 0) return &c;
  return nullptr;
}

// For example, class 65 with the name id of "TIMER" ends with the id of "timer" in the result and
// status 0.
int32_t ixa_event_static_get(int32_t class_id, ixa_native_call *call) {
  // Ids below the first name are turned away before the name table is asked for their text.
  if (call->name_id < IXA_NAME_FIRST) return -4;
  const event_constant *c = find_constant(class_id, ixa_builtin_name_get(call->name_id));
  if (!c) return -4;
  // The value goes out as a constant string by name id, not as copied text; the dispatcher's
  // removal and query methods accept only strings of that kind as a type.
  ixa_variant_set_const_string(call->result, ixa_script_name_id(c->value));
  return 0;
}

// Only the Event class gets an answer here; the other classes in the table get -4 even for
// "hasOwnProperty", although their constants can be read.
int32_t ixa_event_static_method(int32_t class_id, ixa_native_call *call) {
  if (class_id != IXA_EVENT_CLASS_EVENT || call->name_id != ixa_script_name_id("hasOwnProperty"))
    return -4;
  // A wrong argument count is reported but does not end the call: extra arguments are ignored, and
  // a missing one leads to false below.
  if (call->argc != 1) ixa_report_method_argc_of("Event", call);
  const ixa_variant *name = ixa_native_call_arg(call, 0);
  // The longest name in the table has 19 characters, so 64 bytes hold every name that can match,
  // and a longer text cut to this size still equals no row.
  char text[64] = "";
  if (name) ixa_variant_get_string_core(name, text, sizeof text, 0);
  // The null test comes first because the buffer says nothing about the argument when there was
  // none to convert.
  ixa_variant_set_boolean(call->result, name && find_constant(class_id, text) != nullptr);
  return 0;
}
