// What the footer reads from a service that comes later: the network
// system's service-credit counter.
#ifndef UI_FOOTER_STAND_INS_H
#define UI_FOOTER_STAND_INS_H

#include <cstdint>

// Service credits granted since start, read with the coin counter.
void AddServiceCredit();
int32_t GetServiceCreditCount();

#endif
