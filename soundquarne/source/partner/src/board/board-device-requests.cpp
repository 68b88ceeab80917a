// The endpoint and token requests as the device boot runs them, for the
// table the shell installs in the devices.
#include <cstdio>

#include "device-partner-requests.h"
#include "partner-board-requests.h"

namespace {

void ReadAccess(PartnerAccess *access) {
  CNetServ_GetEndpoint *endpoint = CNetServ_GetEndpoint::GetInstance();
  CNetServ_GetToken *token = CNetServ_GetToken::GetInstance();
  std::snprintf(access->endpoint, sizeof access->endpoint, "%.255s", endpoint->Url());
  std::snprintf(access->token, sizeof access->token, "%s", token->Token());
  std::snprintf(access->secret, sizeof access->secret, "%s", token->Secret());
  access->expiration = token->Expiration();
}

const DevicePartnerRequests kRequests = {
    [] { CNetServ_GetEndpoint::GetInstance()->Start(); }, [] { CNetServ_GetToken::GetInstance()->Start(); },
    [] { return static_cast<int>(CNetServ_GetEndpoint::GetInstance()->Poll()); },
    [] { return static_cast<int>(CNetServ_GetToken::GetInstance()->Poll()); }, ReadAccess};

}  // namespace

const DevicePartnerRequests *PartnerBoard_DeviceRequests() { return &kRequests; }
