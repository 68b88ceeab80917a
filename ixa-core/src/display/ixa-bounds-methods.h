// The display-object methods getBounds and getRect: an object's bounds in
// the space of another object or the stage.
#ifndef IXA_BOUNDS_METHODS_H
#define IXA_BOUNDS_METHODS_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-play-work.h"

enum { IXA_METHOD_GET_RECT = 1123, IXA_METHOD_GET_BOUNDS = 1124 };

// getBounds and getRect (the same answer): 0 with a new Rectangle, or -4
// for another member.
int32_t ixa_play_work_bounds_method(ixa_play_work *w, ixa_native_call *call);

#endif
