// The endpoint and token requests as the device boot runs them, for the
// table the shell installs in the devices.
#include <cstring>

#include "device-partner-requests.h"
#include "partner-board-requests.h"

namespace {

// The text, cut to the field: the device's fields are as wide as the
// requests' own or one byte narrower.
template <size_t N>
void CopyText(char (&field)[N], const char *text) {
  size_t length = strnlen(text, N - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

void ReadAccess(PartnerAccess *access) {
  CNetServ_GetEndpoint *endpoint = CNetServ_GetEndpoint::GetInstance();
  CNetServ_GetToken *token = CNetServ_GetToken::GetInstance();
  CopyText(access->endpoint, endpoint->Url());
  CopyText(access->token, token->Token());
  CopyText(access->secret, token->Secret());
  access->expiration = token->Expiration();
}

const DevicePartnerRequests kRequests = {
    [] { CNetServ_GetEndpoint::GetInstance()->Start(); }, [] { CNetServ_GetToken::GetInstance()->Start(); },
    [] { return static_cast<int>(CNetServ_GetEndpoint::GetInstance()->Poll()); },
    [] { return static_cast<int>(CNetServ_GetToken::GetInstance()->Poll()); }, ReadAccess};

}  // namespace

const DevicePartnerRequests *PartnerBoard_DeviceRequests() { return &kRequests; }
