// What the catalogue shares with its random picks: the rows, and the
// rarity lists that the picks build from them and a load forgets.
#ifndef GAMEHELPER_GENESIS_ROWS_H
#define GAMEHELPER_GENESIS_ROWS_H

#include <vector>

#include "gamedata-genesis-card.h"

const std::vector<GenesisCardDefinition> &genesis_rows();
void ForgetGenesisRarityLists();

#endif
