// The stage-level state a Transform without display object works on: the
// stage's matrix record, 3D flag and colour transform. Each setter answers
// 0, or a negative status when the stage cannot take the change.
#ifndef IXA_GEOM_STAGE_H
#define IXA_GEOM_STAGE_H

#include <stdint.h>

#include "ixa-geom.h"

int32_t ixa_stage_enter_3d(void);
int32_t ixa_stage_clear_3d(void);
// Copies the 16 floats and identity flag; both changed flags are set.
int32_t ixa_stage_set_matrix(const ixaMatrix44Ext *record);
// The stage's colour transform, or null when it has none.
const ixaColorTransform *ixa_stage_color_transform(void);
int32_t ixa_stage_set_color_transform(const ixaColorTransform *record);

#endif
