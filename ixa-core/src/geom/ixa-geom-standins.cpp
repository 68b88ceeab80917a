// STAND-INS, to be deleted when the stage state of the Stage object is
// merged: the stage-level state is not held yet, so every change is
// refused and the stage has no colour transform.
#include "ixa-geom-stage.h"

int32_t ixa_stage_enter_3d(void) { return -4; }
int32_t ixa_stage_clear_3d(void) { return -4; }
int32_t ixa_stage_set_matrix(const ixaMatrix44Ext *) { return -4; }
const ixaColorTransform *ixa_stage_color_transform(void) { return nullptr; }
int32_t ixa_stage_set_color_transform(const ixaColorTransform *) { return -4; }
