// STAND-INS until frame scripts of the newer dialect can be attached:
// addFrameScript refuses, so no clip ever believes it holds one.
#ifndef IXA_CLIP_STANDINS_H
#define IXA_CLIP_STANDINS_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-play-work.h"

// addFrameScript (frame, closure pairs) on a clip; IXA_SCRIPT_ABANDONED here.
int32_t ixa_abc_add_frame_script(ixa_play_work *clip, ixa_native_call *call);

#endif
