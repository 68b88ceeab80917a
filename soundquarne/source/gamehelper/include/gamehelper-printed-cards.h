// The printed-card slots as the generators and the battle members ask
// them. The slots themselves come with the printed-card data; until then
// no card is queued and nothing can be printed.
#ifndef GAMEHELPER_PRINTED_CARDS_H
#define GAMEHELPER_PRINTED_CARDS_H

#include <cstdint>

// Queued printed cards of the kinds 0, 1, 2 and 5 in the slot state.
int32_t CountRealGeneratorCardsOfKinds(int32_t state_filter);
// How many cards may be printed now.
int32_t GetRealGeneratorPrintLimit();

#endif
