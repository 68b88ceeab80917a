// The demo forbidden-word file of the game's "/data/others/taboo": its
// header with the CRC-32 of the rest, six header numbers and one line per
// word list (equal, contains, equal, contains, starts with, ends with), the
// words already folded as the filter folds names.
#ifndef KZM_GAMEDATA_TABOO_DEMO_H
#define KZM_GAMEDATA_TABOO_DEMO_H

#include <string>

std::string taboo_file_demo();

#endif
