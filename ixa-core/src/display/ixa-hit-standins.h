// STAND-IN until Graphics shape records reach the focus search: it finds
// nothing, so no hit is ever reported for content it would own.
#ifndef IXA_HIT_STANDINS_H
#define IXA_HIT_STANDINS_H

#include "ixa-play-work.h"

struct ixa_shape;

// The shape record a script drew with Graphics; null here.
struct ixa_shape *ixa_play_work_graphics_shape(ixa_play_work *w);

#endif
