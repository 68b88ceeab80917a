// The stage constant classes: StageQuality, StageAlign, StageScaleMode and
// the three Context3D name classes. Every value is a built-in name.
#include "ixa-number.h"
#include "ixa-stage.h"

// Answers the constants of six script classes. Each function holds a static table pairing a
// constant's name with its text value, passes it to ixa_constant_names together with the call, and
// returns that status unchanged. A new constant needs only a new row, and the functions share no
// state.
int32_t ixa_stage_quality_static(ixa_native_call *call) {
  static const ixa_constant_name kRows[] = {
      {"LOW", "low"}, {"MEDIUM", "medium"}, {"HIGH", "high"}, {"BEST", "best"}};
  return ixa_constant_names(kRows, call);
}

int32_t ixa_stage_align_static(ixa_native_call *call) {
  // Corner values put the vertical letter first: BOTTOM_LEFT is "BL", not "LB".
  static const ixa_constant_name kRows[] = {{"LEFT", "L"},        {"RIGHT", "R"},           {"BOTTOM", "B"},
                                       {"BOTTOM_LEFT", "BL"}, {"BOTTOM_RIGHT", "BR"},  {"TOP", "T"},
                                       {"TOP_LEFT", "TL"},   {"TOP_RIGHT", "TR"}};
  return ixa_constant_names(kRows, call);
}

int32_t ixa_stage_scale_mode_static(ixa_native_call *call) {
  static const ixa_constant_name kRows[] = {{"EXACT_FIT", "exactFit"},
                                       {"NO_BORDER", "noBorder"},
                                       {"NO_SCALE", "noScale"},
                                       {"SHOW_ALL", "showAll"}};
  return ixa_constant_names(kRows, call);
}

int32_t ixa_context3d_program_type_static(ixa_native_call *call) {
  static const ixa_constant_name kRows[] = {{"FRAGMENT", "fragment"}, {"VERTEX", "vertex"}};
  return ixa_constant_names(kRows, call);
}

int32_t ixa_context3d_texture_format_static(ixa_native_call *call) {
  // The packed values end in digits that their names lack, as in BGRA_PACKED and "bgraPacked4444",
  // so a value cannot be worked out from its name.
  static const ixa_constant_name kRows[] = {{"BGRA", "bgra"},
                                       {"BGRA_PACKED", "bgraPacked4444"},
                                       {"BGR_PACKED", "bgrPacked565"},
                                       {"COMPRESSED", "compressed"},
                                       {"COMPRESSED_ALPHA", "compressedAlpha"}};
  return ixa_constant_names(kRows, call);
}

int32_t ixa_context3d_vertex_format_static(ixa_native_call *call) {
  // Here the underscore goes and the digit stays: FLOAT_3 is "float3".
  static const ixa_constant_name kRows[] = {{"BYTES_4", "bytes4"}, {"FLOAT_1", "float1"}, {"FLOAT_2", "float2"},
                                       {"FLOAT_3", "float3"}, {"FLOAT_4", "float4"}};
  return ixa_constant_names(kRows, call);
}
