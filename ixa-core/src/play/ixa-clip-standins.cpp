// STAND-INS (see the header): the frame script table is refused.
#include "ixa-clip-standins.h"

#include "ixa-script-status.h"

int32_t ixa_abc_add_frame_script(ixa_play_work *, ixa_native_call *) { return IXA_SCRIPT_ABANDONED; }
