// The player's own static utility class of the game's scripts (ixalib in
// the older dialect, ixalib3 in the newer): version queries, log output,
// layer completion and number formatting for scores and counters.
#ifndef IXA_IXALIB_H
#define IXA_IXALIB_H

#include <stdint.h>

#include "ixa-native-call.h"

enum {
  IXA_NAME_IXA_COMPLETE = 1032,
  IXA_NAME_IXA_MAKE_GRADIENT_DATA = 1035,
  IXA_NAME_IXA_AVAILABLE = 2060,
  IXA_NAME_GET_VERSION = 2074,
  IXA_NAME_GET_VERSION_STR = 2075,
  IXA_NAME_IXA_VERBOSE_SCRIPT = 2086,
  IXA_NAME_GET_VERSION_FULL_STR = 2089,
  IXA_NAME_NUM2STR_COMMA = 2091,
  IXA_NAME_AREACODE2STR = 2092,
  IXA_NAME_NUM2STR_PERIOD = 2093,
  IXA_NAME_GET_COLUMNS = 2094,
  IXA_NAME_NUM2MC = 2095,
  IXA_NAME_WARNING = 2096,
  IXA_NAME_FATAL = 2097
};

// A static method of the class: 0 with the answer in the call's result, or
// -4 for a name that is none of its methods.
int32_t ixa_ixalib_call(ixa_native_call *call);

// The value rounded half up to a whole number, as Math.round does; false
// for NaN, the infinities and whole numbers past the 64-bit range.
bool ixa_ixalib_rounded(const ixa_variant *v, int64_t *whole);
// Decimal digits of a magnitude (1 for 0 to 9).
int32_t ixa_ixalib_decimal_digits(uint64_t v);

// The formatting methods (results into the call's result).
void ixa_ixalib_num2str_comma(ixa_native_call *call);
void ixa_ixalib_num2str_period(ixa_native_call *call);
void ixa_ixalib_get_columns(ixa_native_call *call);
void ixa_ixalib_num2mc(ixa_native_call *call);
// The name of an area code ("JP-13", "US-CA", "FR-*"), or null.
const char *ixa_ixalib_area_name(const char *code, const char **suffix);
void ixa_ixalib_areacode2str(ixa_native_call *call);

#endif
