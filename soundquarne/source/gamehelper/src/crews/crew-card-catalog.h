// The printed-card catalogue as the crews and the battle members read it:
// its row count, the crew a card names and a card's battle values. The
// catalogue itself is not part of this build yet, so it holds no rows:
// no card names a crew and no card has battle values.
#ifndef GAMEHELPER_CREW_CARD_CATALOG_H
#define GAMEHELPER_CREW_CARD_CATALOG_H

#include <cstdint>

#include "gamedata-story-rules.h"

// Rows of the catalogue, row 0 included; 0 while it is empty.
int32_t CrewCardCatalogRows();
// The crew the card of the row names, -1 for none.
int32_t CrewOfCatalogCard(int32_t row);
// False when the card has no catalogue record.
bool CatalogCardBattleValues(int32_t card_id, BattleCardRecord *out);

#endif
