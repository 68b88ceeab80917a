// Stand-in until the key system lands: no key input reaches the player
// yet, so no modifier key is down.
#include "ixa-key.h"

int32_t ixa_key_modifiers(void) { return 0; }
