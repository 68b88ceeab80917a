#include "stand-ins/partner-requests.h"

namespace {

const PartnerAccess g_access = {};

}  // namespace

void StartPartnerEndpointRequest() {}
void StartPartnerTokenRequest() {}
int PollPartnerEndpointRequest() { return kPartnerRequestFailed; }
int PollPartnerTokenRequest() { return kPartnerRequestFailed; }
const PartnerAccess *GetPartnerAccess() { return &g_access; }
