// Stand-in for the game helpers' game-end flag until the card-out scene
// that sets it is built: no game end is ever saved.
#ifndef DEVICE_STAND_INS_GAME_END_H
#define DEVICE_STAND_INS_GAME_END_H

bool IsGameEndSaved();

#endif
