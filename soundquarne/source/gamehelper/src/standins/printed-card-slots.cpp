// No printed-card slots yet: nothing queued, and the card-printing gate of
// this cabinet answers 0, so nothing is printable.
#include "gamehelper-printed-cards.h"

int32_t CountRealGeneratorCardsOfKinds(int32_t) { return 0; }
int32_t GetRealGeneratorPrintLimit() { return 0; }
