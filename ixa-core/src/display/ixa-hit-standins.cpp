// STAND-INS (see the header): nothing is found.
#include "ixa-hit-standins.h"

struct ixa_shape *ixa_play_work_graphics_shape(ixa_play_work *) { return nullptr; }
