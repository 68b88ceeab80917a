// STAND-INS (see the header): nothing is found.
#include "ixa-hit-standins.h"

ixa_play_work *ixa_button_check_mouse_focus(ixa_play_work *, const float *) { return nullptr; }
