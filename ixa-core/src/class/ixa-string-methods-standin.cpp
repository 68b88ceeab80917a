// Stand-in until the String class lands: no name is a String method yet,
// so reads of String methods fall through to Object's row.
#include "ixa-class-methods.h"

int32_t ixa_string_find_native_method(ixa_native_call *) { return ixa_not_handled(); }
