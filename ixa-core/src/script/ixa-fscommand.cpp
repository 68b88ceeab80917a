// FSCommand names: display modes the cabinet does not have are refused
// with a warning, "quit" erases the current layer.
#include "ixa-fscommand.h"

#include <string.h>

#include "ixa-action-run.h"
#include "ixa-log.h"
#include "ixa-util.h"
#include "kzm-printf.h"
#include "kzm-std-number.h"

// Answers a host command by its numeric id: three display modes log a warning when their argument
// is true, one id calls the engine's quit, and any other id is logged as unknown.
enum { kFullscreen = 652, kShowmenu = 653, kAllowscale = 654, kQuit = 655, kArgumentSize = 64 };

bool ixa_fscommand_is_true(const char *text) {
  if (!text) return false;
  alignas(4) char padded[kArgumentSize] = {};
  std_snprintf(padded, sizeof padded, "%s", text);
  if (ixa_text_integer_kind(padded)) {
    // Only zero or non-zero matters, so the sign is skipped: "-5" is read as 5 and is true, "-0"
    // as 0 and is false.
    const char *digits = padded + (padded[0] == '-' || padded[0] == '+');
    return std_strtoul(digits, nullptr, 10) != 0;
  }
  if (ixa_text_is_number(padded, false)) return std_strtod(padded, nullptr) != 0;
  // The comparison is exact, so "TRUE" is false.
  return strcmp(padded, "true") == 0;
}

void ixa_action_fscommand(const char *name, int32_t name_id, const char *argument) {
  static const char kModule[] = "ixa-action";
  switch (name_id) {
    case kFullscreen:
      // A false argument returns silently; it does not reach the unknown-command warning below.
      if (ixa_fscommand_is_true(argument)) ixa_log_warning(kModule, "fullscreen mode is unsupported.");
      return;
    case kShowmenu:
      if (ixa_fscommand_is_true(argument)) ixa_log_warning(kModule, "showmenu mode is unsupported.");
      return;
    case kAllowscale:
      if (ixa_fscommand_is_true(argument)) ixa_log_warning(kModule, "allowscale mode is unsupported.");
      return;
    case kQuit: ixa_action_engine_get()->quit(); return;
  }
  ixa_log_warning(kModule, "unknown FSCommand \"%s\"", name ? name : "???");
}
