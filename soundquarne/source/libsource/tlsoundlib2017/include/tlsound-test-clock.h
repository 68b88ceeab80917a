// Drives a sound manager started with the null back end on the "manual"
// clock: the sample clock moves only here, and every output block whose
// start it reaches is rendered (and recorded) on the caller's thread.
#ifndef TLSOUND_TEST_CLOCK_H
#define TLSOUND_TEST_CLOCK_H

#include <cstdint>

#include "tlsound-manager.h"

namespace TLSoundLib2017 {

void AdvanceFrames(CSoundManager &manager, uint64_t frames);

}  // namespace TLSoundLib2017

#endif
