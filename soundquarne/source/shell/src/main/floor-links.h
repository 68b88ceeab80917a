// What the shell connects between libraries that must not include each
// other: the game helpers' answers to the game data's rule questions and
// to the devices' questions, the game data's boot rows the device boot
// writes, the partner board's endpoint and token requests the device boot
// runs, the devices' operations that the operator settings drive, the
// entry's payment rules that the memorial cards are paid by, the crews'
// voices the sound control plays, the musics and cards the 2D engine's
// texture managers read, and the scene whose packages the
// graphics loader keys. Installed before the
// devices start.
#ifndef APP_MAIN_FLOOR_LINKS_H
#define APP_MAIN_FLOOR_LINKS_H

void InstallFloorLinks();

#endif
