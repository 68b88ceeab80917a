// The filter constant classes: BitmapFilterType, BitmapFilterQuality and
// DisplacementMapFilterMode.
#include "ixa-filter-class.h"
#include "ixa-number.h"

int32_t ixa_bitmap_filter_type_static(ixa_native_call *call) {
  static const ixa_constant_name kRows[] = {{"FULL", "full"}, {"INNER", "inner"}, {"OUTER", "outer"}};
  return ixa_constant_names(kRows, call);
}

int32_t ixa_displacement_mode_static(ixa_native_call *call) {
  static const ixa_constant_name kRows[] = {{"CLAMP", "clamp"}, {"COLOR", "color"}, {"IGNORE", "ignore"}, {"WRAP", "wrap"}};
  return ixa_constant_names(kRows, call);
}

int32_t ixa_bitmap_filter_quality_static(ixa_native_call *call) {
  static const char *const kLevels[] = {"LOW", "MEDIUM", "HIGH"};
  for (int32_t i = 0; i < 3; i++) {
    if (!ixa_native_call_named(call, kLevels[i])) continue;
    ixa_variant_set_integer(call->result, i + 1);
    return 0;
  }
  return -4;
}
