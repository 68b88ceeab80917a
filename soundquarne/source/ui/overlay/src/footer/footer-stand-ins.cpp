// Until the network system exists: the service-credit counter lives here.
#include "ui-footer-stand-ins.h"

namespace {

int32_t g_serviceCredits = 0;

}  // namespace

void AddServiceCredit() { ++g_serviceCredits; }
int32_t GetServiceCreditCount() { return g_serviceCredits; }
