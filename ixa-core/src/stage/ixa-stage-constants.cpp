// The stage constant classes: StageQuality, StageAlign, StageScaleMode and
// the three Context3D name classes. Every value is a built-in name.
#include "ixa-script.h"
#include "ixa-stage.h"

typedef struct constant_row {
  const char *member, *value;
} constant_row;

template <size_t N>
static int32_t answer(const constant_row (&rows)[N], ixa_native_call *call) {
  for (const constant_row &row : rows) {
    if (!ixa_native_call_named(call, row.member)) continue;
    ixa_variant_set_const_string(call->result, ixa_script_name_id(row.value));
    return 0;
  }
  return -4;
}

int32_t ixa_stage_quality_static(ixa_native_call *call) {
  static const constant_row kRows[] = {
      {"LOW", "low"}, {"MEDIUM", "medium"}, {"HIGH", "high"}, {"BEST", "best"}};
  return answer(kRows, call);
}

int32_t ixa_stage_align_static(ixa_native_call *call) {
  static const constant_row kRows[] = {{"LEFT", "L"},        {"RIGHT", "R"},           {"BOTTOM", "B"},
                                       {"BOTTOM_LEFT", "BL"}, {"BOTTOM_RIGHT", "BR"},  {"TOP", "T"},
                                       {"TOP_LEFT", "TL"},   {"TOP_RIGHT", "TR"}};
  return answer(kRows, call);
}

int32_t ixa_stage_scale_mode_static(ixa_native_call *call) {
  static const constant_row kRows[] = {{"EXACT_FIT", "exactFit"},
                                       {"NO_BORDER", "noBorder"},
                                       {"NO_SCALE", "noScale"},
                                       {"SHOW_ALL", "showAll"}};
  return answer(kRows, call);
}

int32_t ixa_context3d_program_type_static(ixa_native_call *call) {
  static const constant_row kRows[] = {{"FRAGMENT", "fragment"}, {"VERTEX", "vertex"}};
  return answer(kRows, call);
}

int32_t ixa_context3d_texture_format_static(ixa_native_call *call) {
  static const constant_row kRows[] = {{"BGRA", "bgra"},
                                       {"BGRA_PACKED", "bgraPacked4444"},
                                       {"BGR_PACKED", "bgrPacked565"},
                                       {"COMPRESSED", "compressed"},
                                       {"COMPRESSED_ALPHA", "compressedAlpha"}};
  return answer(kRows, call);
}

int32_t ixa_context3d_vertex_format_static(ixa_native_call *call) {
  static const constant_row kRows[] = {{"BYTES_4", "bytes4"}, {"FLOAT_1", "float1"}, {"FLOAT_2", "float2"},
                                       {"FLOAT_3", "float3"}, {"FLOAT_4", "float4"}};
  return answer(kRows, call);
}
