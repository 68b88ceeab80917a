// Process facts and the debug break.
#include <signal.h>
#include <unistd.h>

#include <cstdint>

#include "kzm-sysdep.h"
#include "sysdep/sysdep.h"

extern "C" {

uint32_t kzm_sysdep_get_pid(void) { return (uint32_t)getpid(); }

void sysdep_debug_break(void) { raise(SIGTRAP); }

}  // extern "C"
