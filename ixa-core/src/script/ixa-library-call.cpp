// ExternalInterface comes with the host calls. Until then a call is
// reported as not supported and answers as an unknown member: the script
// goes on with an undefined result and nothing is done.
#include "ixa-library-call.h"

static int32_t not_there(const char *class_text, const ixa_native_call *call) {
  ixa_report_unsupported(class_text, ixa_native_call_member(call));
  return -4;
}

int32_t ixa_external_interface_static(ixa_native_call *call) { return not_there("ExternalInterface", call); }
