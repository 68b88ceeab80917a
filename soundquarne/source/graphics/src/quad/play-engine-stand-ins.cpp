/*
 * Defines a PC test that returns true and two null primitive pointers.
 */
#include "quad/play-engine-stand-ins.h"

namespace TL2D {

bool IsPcNumberAboveOne() { return true; }

CTexturePrim *GlobalTexturePrim = nullptr;
CTexturePrim *HudTexturePrim = nullptr;

}  // namespace TL2D
