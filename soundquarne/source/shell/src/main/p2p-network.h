// The shell's network system: made when the shell starts with the game
// configuration's in-store search endpoints, stepped once a frame, gone at
// the end.
#ifndef APP_MAIN_P2P_NETWORK_H
#define APP_MAIN_P2P_NETWORK_H

#include "app-game-config.h"

void BootP2PNetwork(const GameConfig &config);
void ShutdownP2PNetwork();

#endif
