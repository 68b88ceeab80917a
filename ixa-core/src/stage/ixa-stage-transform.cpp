// The stage-level state a Transform without a display object changes: the
// current layer's Stage holds it. Without a current layer there is no
// stage to take a change.
#include "ixa-geom-stage.h"
#include "ixa-stage.h"

static const int32_t kNoStage = -4;

int32_t ixa_stage_enter_3d(void) {
  ixa_stage *s = ixa_stage_get();
  if (!s) return kNoStage;
  ixa_stage_matrix_make(s);
  return 0;
}

int32_t ixa_stage_clear_3d(void) {
  ixa_stage *s = ixa_stage_get();
  if (!s) return kNoStage;
  ixa_stage_matrix_clear(s);
  return 0;
}

int32_t ixa_stage_set_matrix(const ixaMatrix44Ext *record) {
  ixa_stage *s = ixa_stage_get();
  if (!s) return kNoStage;
  ixa_stage_matrix_set(s, record);
  return 0;
}

const ixaColorTransform *ixa_stage_color_transform(void) {
  ixa_stage *s = ixa_stage_get();
  return s ? ixa_stage_cxform_get(s) : nullptr;
}

int32_t ixa_stage_set_color_transform(const ixaColorTransform *record) {
  ixa_stage *s = ixa_stage_get();
  if (!s) return kNoStage;
  ixa_stage_cxform_set(s, record);
  return 0;
}
