// What the off-screen target asks of the game helpers, until they are
// built: their boot query.
#ifndef TL2D_SCREEN_GAME_HELPER_STAND_INS_H
#define TL2D_SCREEN_GAME_HELPER_STAND_INS_H

namespace TL2D {

// True when the boot version names a local bootstrap; a cabinet's does
// not.
bool IsLocalBootstrap();

}  // namespace TL2D

#endif
