/*
 * Answers the boot query with a fixed no for every caller.
 */
#include "screen/game-helper-stand-ins.h"

namespace TL2D {

bool IsLocalBootstrap() { return false; }

}  // namespace TL2D
