// CProcess defaults.
#include "app-memory.h"
#include "app-process.h"

CProcess::CProcess() { info_.state = kProcessAttaching; }

// The leading :: reaches the free function; without it this method would call itself.
CMemory *CProcess::GetMemory() { return ::GetMemory(); }
