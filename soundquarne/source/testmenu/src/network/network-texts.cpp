#include "network/network-texts.h"

#include "ov3-share.h"

#include <netinet/in.h>
#include <resolv.h>

#include <cstdio>
#include <cstring>

void FormatNetworkAddress(int32_t answer, const uint8_t bytes[4], char out[kNetworkAddressTextSize]) {
  if (answer < 1) {
    std::snprintf(out, kNetworkAddressTextSize, "0.0.0.0");
    return;
  }
  std::snprintf(out, kNetworkAddressTextSize, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

void FormatNetworkMac(int32_t answer, const uint8_t bytes[6], char out[kNetworkMacTextSize]) {
  if (answer < 1) {
    std::snprintf(out, kNetworkMacTextSize, "--:--:--:--:--:--");
    return;
  }
  std::snprintf(out, kNetworkMacTextSize, "%X%X:%X%X:%X%X:%X%X:%X%X:%X%X", bytes[0] >> 4, bytes[0] & 15,
                bytes[1] >> 4, bytes[1] & 15, bytes[2] >> 4, bytes[2] & 15, bytes[3] >> 4, bytes[3] & 15,
                bytes[4] >> 4, bytes[4] & 15, bytes[5] >> 4, bytes[5] & 15);
}

void ReadNetworkDomainName(char out[kNetworkDomainTextSize]) {
  out[0] = 0;
  struct __res_state state;
  std::memset(&state, 0, sizeof state);
  if (res_ninit(&state) != 0) return;
  // Cut to what the row shows.
  std::snprintf(out, kNetworkDomainTextSize, "%.*s", kNetworkDomainTextSize - 1, state.defdname);
  res_nclose(&state);
}

const char *ShareServerStateText(int32_t answer, int32_t state) {
  if (answer != 0) return "OFF";
  switch (state) {
    case SHARE_SERVER_SERVING: return "SERVING";
    case SHARE_SERVER_PORT_TAKEN: return "PORT TAKEN";
    default: return "OFF";
  }
}
