// What the texture primitives use of the play engine, until it exists:
// the cabinet's PC number test and the play engine's two shared texture
// primitives. The play engine owns the primitives; null while it runs no
// play. Tests install their own.
#ifndef TL2D_PLAY_ENGINE_STAND_INS_H
#define TL2D_PLAY_ENGINE_STAND_INS_H

#include "tl2d-texture-prim.h"

namespace TL2D {

// The cabinet's PC number is fixed at 5.
bool IsPcNumberAboveOne();

// The play engine's 12-quad primitive for image drawing helpers.
extern CTexturePrim *GlobalTexturePrim;
// The play HUD's shared primitive.
extern CTexturePrim *HudTexturePrim;

}  // namespace TL2D

#endif
