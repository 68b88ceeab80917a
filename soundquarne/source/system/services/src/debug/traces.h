// The rings behind the trace functions, for the dump.
#ifndef APP_DEBUG_TRACES_H
#define APP_DEBUG_TRACES_H

#include "debug/trace-ring.h"

TraceRing &DebugTraceRing();
TraceRing &CrashTraceRing();
TraceRing &DeveloperTraceRing();

#endif
