// The empty catalogue, until the printed-card catalogue exists.
#include "crews/crew-card-catalog.h"

int32_t CrewCardCatalogRows() { return 0; }
int32_t CrewOfCatalogCard(int32_t /*row*/) { return -1; }
bool CatalogCardBattleValues(int32_t /*card_id*/, BattleCardRecord * /*out*/) { return false; }
