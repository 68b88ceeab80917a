// STAND-INS until buttons and Graphics shape records reach the focus
// search: each finds nothing, so no hit is ever reported for
// content they would own.
#ifndef IXA_HIT_STANDINS_H
#define IXA_HIT_STANDINS_H

#include "ixa-play-work.h"

struct ixa_shape;

// The button (or a target inside it) under the point; null here.
ixa_play_work *ixa_button_check_mouse_focus(ixa_play_work *button, const float *point);
// The shape record a script drew with Graphics; null here.
struct ixa_shape *ixa_play_work_graphics_shape(ixa_play_work *w);

#endif
