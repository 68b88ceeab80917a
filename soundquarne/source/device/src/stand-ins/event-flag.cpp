#include "stand-ins/event-flag.h"

bool IsEventActive(const char *) { return false; }
