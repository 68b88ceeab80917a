// ixalib: the static method switch, version queries and log output.
#include <stdio.h>

#include "ixa-global.h"
#include "ixa-ixalib.h"
#include "ixa-log.h"
#include "ixa-number.h"
#include "ixa-system.h"

// Dispatches the scripts' static calls: a switch on the call's name id picks the method, for many
// of them after an argument count check, and answers go into the call's result. Version queries,
// log output and area texts are handled here, while number formatting and digit drawing go to the
// class's other functions. Handled names give 0, except that completion passes on its own code and
// the fatal method does not come back; other names give -4.
static const char kModule[] = "ixalib";

// Version record of the class.
static const char kName[] = "ixalib3";
enum {
  kMajor = 1,
  kMinor = 0,
  kPatch = 0,
  kYear = 2011,
  kMonth = 4,
  kDay = 20,
  kHour = 11,
  kMinute = 0,
  kVerboseScript = 0x2000
};

// Allowed argument counts of a method (max -1: any).
static void check_argc(const ixa_native_call *call, int32_t min, int32_t max) {
  // Only reports: nothing is handed back to the switch, which goes on to the method, so the
  // methods look at argc or null arguments themselves.
  if (call->argc >= min && (max < 0 || call->argc <= max)) return;
  ixa_report_method_argc(kModule, ixa_native_call_member(call), call->name_id, call->argc);
}

static void set_version_text(ixa_native_call *call, bool full) {
  char text[96];
  if (full) {
    snprintf(text, sizeof text, "%s ver %d.%d.%d %04d/%02d/%02d %02d:%02d", kName, kMajor, kMinor,
             kPatch, kYear, kMonth, kDay, kHour, kMinute);
  } else {
    snprintf(text, sizeof text, "%d.%d.%d", kMajor, kMinor, kPatch);
  }
  ixa_variant_set_text(call->result, text);
}

// Text of argument 0 into the buffer ("" when missing).
static const char *text_arg(const ixa_native_call *call, char *buffer, int32_t size) {
  ixa_variant *v = ixa_native_call_arg(call, 0);
  buffer[0] = '\0';
  if (v) ixa_variant_get_string_core(v, buffer, size, 0);
  return buffer;
}

static void warning(const ixa_native_call *call) {
  // Tested first, so the text is not fetched when warnings are off.
  if (!(ixa_log_effective_verbose() & IXA_VERBOSE_WARNINGS)) return;
  char text[IXA_LOG_TEXT_SIZE];
  // The script's text goes in through "%s", so a percent sign in it is printed as it stands.
  ixa_log_warning_direct(kModule, "%s", text_arg(call, text, sizeof text));
}

// The script asked to stop: only the running script is abandoned, the
// player goes on.
[[noreturn]] static void fatal(const ixa_native_call *call) {
  char text[IXA_LOG_TEXT_SIZE];
  ixa_abandon(kModule, "%s", text_arg(call, text, sizeof text));
}

static void verbose_script(const ixa_native_call *call) {
  ixa_variant *on = ixa_native_call_arg(call, 0);
  uint32_t value = on && ixa_variant_get_boolean(on) ? kVerboseScript : 0;
  // The bit is passed both times; the last argument is the bit again for on and 0 for off.
  ixa_system_command(IXA_CMD_VERBOSE, IXA_ALL_ID, (uint32_t)kVerboseScript, value);
}

void ixa_ixalib_areacode2str(ixa_native_call *call) {
  ixa_variant_set_text(call->result, "");
  ixa_variant *code = ixa_native_call_arg(call, 0);
  if (!code) return;
  char text[64];
  ixa_variant_get_string_core(code, text, sizeof text, 0);
  ixa_variant *suffix_arg = call->argc > 1 ? ixa_native_call_arg(call, 1) : nullptr;
  // The suffix is added unless the script passes a second argument that is false: "JP-13" gives
  // 東京都, and with false 東京.
  bool with_suffix = !suffix_arg || ixa_variant_get_boolean(suffix_arg);
  const char *suffix;
  const char *name = ixa_ixalib_area_name(text, &suffix);
  // An unknown code is reported and leaves the result as the empty text set at the start.
  if (!name) return ixa_report_arg_error(ixa_class_text(IXA_CLASS_IXALIB3), ixa_native_call_member(call), "code", code);
  char out[128];
  snprintf(out, sizeof out, "%s%s", name, with_suffix ? suffix : "");
  ixa_variant_set_text(call->result, out);
}

int32_t ixa_ixalib_call(ixa_native_call *call) {
  switch (call->name_id) {
    case IXA_NAME_IXA_COMPLETE: return ixa_ixalib_complete(call);
    case IXA_NAME_IXA_MAKE_GRADIENT_DATA: return 0;
    case IXA_NAME_IXA_AVAILABLE: ixa_variant_set_boolean(call->result, 1); return 0;
    case IXA_NAME_GET_VERSION:
      check_argc(call, 0, 0);
      // Minor and patch take one byte each below the major number, so 1.0.0 gives 65536. Higher
      // versions compare as larger while both stay under 256.
      ixa_variant_set_integer(call->result, kMajor * 65536 + kMinor * 256 + kPatch);
      return 0;
    case IXA_NAME_GET_VERSION_STR: check_argc(call, 0, 0); set_version_text(call, false); return 0;
    case IXA_NAME_GET_VERSION_FULL_STR: check_argc(call, 0, 0); set_version_text(call, true); return 0;
    case IXA_NAME_IXA_VERBOSE_SCRIPT: check_argc(call, 1, 1); verbose_script(call); return 0;
    case IXA_NAME_NUM2STR_COMMA: check_argc(call, 1, 2); ixa_ixalib_num2str_comma(call); return 0;
    case IXA_NAME_NUM2STR_PERIOD: check_argc(call, 2, 3); ixa_ixalib_num2str_period(call); return 0;
    case IXA_NAME_GET_COLUMNS: check_argc(call, 1, 1); ixa_ixalib_get_columns(call); return 0;
    case IXA_NAME_NUM2MC: check_argc(call, 4, 7); ixa_ixalib_num2mc(call); return 0;
    case IXA_NAME_AREACODE2STR: check_argc(call, 1, 2); ixa_ixalib_areacode2str(call); return 0;
    case IXA_NAME_WARNING: check_argc(call, 1, 1); warning(call); return 0;
    // Needs no return of its own: fatal is noreturn, so control cannot fall into the default.
    case IXA_NAME_FATAL: check_argc(call, 1, 1); fatal(call);
    default: return -4;
  }
}
