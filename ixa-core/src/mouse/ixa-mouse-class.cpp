// The Mouse class (showing and hiding the host's cursor) and the
// MouseCursor constants. The cursor's shape stays the host's own.
#include <string.h>

#include "ixa-mouse.h"
#include "ixa-render-table.h"
#include "ixa-script.h"
#include "ixa-variant.h"

// Handlers match the called member by name and return 0 once they recognise it, even when they
// also report a problem, or -4 for any other name.
static const char kMouse[] = "Mouse";

int32_t ixa_mouse_static(ixa_native_call *call) {
  bool hide = ixa_native_call_named(call, "hide");
  if (!hide && !ixa_native_call_named(call, "show")) return -4;
  // Arguments are reported but don't end the call: the cursor is still switched below.
  if (call->argc != 0) ixa_report_method_argc_of(kMouse, call);
  ixa_render_live.mouse_disp(hide ? 0 : 1);
  return 0;
}

int32_t ixa_mouse_static_set(ixa_native_call *call) {
  if (!ixa_native_call_named(call, "cursor")) return -4;
  // The assigned value is never read here; the store is only reported, and still counts as
  // handled.
  ixa_report_value_unsupported_of(kMouse, call);
  return 0;
}

int32_t ixa_mouse_cursor_get(ixa_native_call *call) {
  static const struct {
    const char *name, *value;
  } kCursors[] = {{"ARROW", "arrow"}, {"AUTO", "auto"}, {"BUTTON", "button"}, {"HAND", "hand"}, {"IBEAM", "ibeam"}};
  const char *name = ixa_native_call_member(call);
  // Matching is case-sensitive: "HAND" gives "hand", while "hand" falls through to -4.
  for (const auto &c : kCursors)
    if (strcmp(name, c.name) == 0) {
      // An id of 0 selects the plain text form instead.
      if (int32_t id = ixa_script_name_id(c.value)) ixa_variant_set_const_string(call->result, id);
      else ixa_variant_set_text(call->result, c.value);
      return 0;
    }
  return -4;
}
