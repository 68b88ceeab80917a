// The 2D engine's jacket and appeal-card managers read the musics and the
// cards through a table of the shell's: the game data store's music
// database and card list, and the cabinet's region. Installed with the
// other floor links before the devices start.
#ifndef APP_MAIN_TEXTURE_SOURCE_LINKS_H
#define APP_MAIN_TEXTURE_SOURCE_LINKS_H

void InstallTextureSourceLinks();

#endif
