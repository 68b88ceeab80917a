// The methods a display object inherits from its base classes: Sprite's
// dragging, the container's child list, DisplayObject's bounds, point and
// hit methods, and EventDispatcher's listener methods.
#ifndef IXA_DISPLAY_METHODS_H
#define IXA_DISPLAY_METHODS_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-play-work.h"

// The base-class methods of a display object of class id `class_id`, its
// own class's switch not included: 0 (or an event status), -4 when no
// base class has the member.
int32_t ixa_display_call_inherited(ixa_play_work *w, int32_t class_id, ixa_native_call *call);

#endif
