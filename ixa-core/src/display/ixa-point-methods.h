// The display-object methods localToGlobal, globalToLocal and their 3D
// forms: points between an object's own space and the stage, through the
// stage's perspective when the object lies off the flat plane.
#ifndef IXA_POINT_METHODS_H
#define IXA_POINT_METHODS_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-play-work.h"

enum {
  IXA_METHOD_LOCAL_TO_GLOBAL = 1120,
  IXA_METHOD_GLOBAL_TO_LOCAL = 1127,
  IXA_METHOD_LOCAL_3D_TO_GLOBAL = 1145,
  IXA_METHOD_GLOBAL_TO_LOCAL_3D = 1146
};

// localToGlobal (Point) and local3DToGlobal (Vector3D) answer a new Point,
// globalToLocal a Point and globalToLocal3D a Vector3D; nothing for an
// argument of another class. 0, or -4 for another member.
int32_t ixa_play_work_point_method(ixa_play_work *w, ixa_native_call *call);

#endif
