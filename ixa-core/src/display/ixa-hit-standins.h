// STAND-IN until buttons reach the focus search: it finds nothing, so no
// hit is ever reported for content a button would own.
#ifndef IXA_HIT_STANDINS_H
#define IXA_HIT_STANDINS_H

#include "ixa-play-work.h"

// The button (or a target inside it) under the point; null here.
ixa_play_work *ixa_button_check_mouse_focus(ixa_play_work *button, const float *point);

#endif
