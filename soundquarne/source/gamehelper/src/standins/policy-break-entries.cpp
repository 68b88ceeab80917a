// No policy-break queries yet: no entries.
#include "gamehelper-policy-break.h"

int32_t CountPolicyBreakEntries() { return 0; }
