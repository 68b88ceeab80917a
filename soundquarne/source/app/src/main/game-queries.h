// The game helpers' answers to the devices' questions, which the shell,
// above both floors, installs before the devices start.
#ifndef APP_MAIN_GAME_QUERIES_H
#define APP_MAIN_GAME_QUERIES_H

void InstallDeviceGameQueries();

#endif
