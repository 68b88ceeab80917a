// The musics a play opened, as the unlock window's notices: the unlock
// rules run over the catalog, and every entry they raised is announced
// once (the collection acknowledges it).
#ifndef RESULT_UNLOCKS_H
#define RESULT_UNLOCKS_H

#include <vector>

#include "ui-music-unlock-window.h"

std::vector<MusicUnlockNotice> CollectUnlockedMusic();

#endif
