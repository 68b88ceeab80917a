// The card entry authentication's question after the player log-in wait.
#include "scene-myroom.h"

bool IsLoginPairSettled(const int32_t pair[2]) { return pair[0] == 0 || pair[1] == 1; }
