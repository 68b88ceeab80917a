// The boot thread's side of the installed partner requests.
#ifndef DEVICE_BOOT_PARTNER_REQUESTS_H
#define DEVICE_BOOT_PARTNER_REQUESTS_H

#include "device-partner-requests.h"

void StartPartnerEndpointRequest();
void StartPartnerTokenRequest();
int PollPartnerEndpointRequest();
int PollPartnerTokenRequest();
// Zero-filled when no table is installed.
PartnerAccess ReadPartnerAccess();

#endif
