// The game-server request machine's links: its starts and states in the
// hooks of the game data store, the game helpers and the music select,
// and the game helpers' functions the machine's documents use. Installed
// with the other floor links before the devices start.
#ifndef APP_MAIN_REQUEST_LINKS_H
#define APP_MAIN_REQUEST_LINKS_H

void InstallRequestLinks();

#endif
