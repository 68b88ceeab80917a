// Stand-in for the printed-card data of the game helpers until they are
// built: no printed card exists yet.
#ifndef DEVICE_STAND_INS_PRINTED_CARDS_H
#define DEVICE_STAND_INS_PRINTED_CARDS_H

#include <cstdint>

// Printed cards of any kind that hold the value.
int32_t CountRealGeneratorCardsAnyKind(int32_t value);

#endif
