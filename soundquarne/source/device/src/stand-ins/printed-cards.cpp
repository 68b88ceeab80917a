#include "stand-ins/printed-cards.h"

int32_t CountRealGeneratorCardsAnyKind(int32_t) { return 0; }
