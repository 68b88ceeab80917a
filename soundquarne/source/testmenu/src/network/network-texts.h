// The texts NETWORK CHECK shows of the PC's network: the placeholders
// stand where a query answers nothing, so the check never blocks on it.
#ifndef TESTMENU_NETWORK_NETWORK_TEXTS_H
#define TESTMENU_NETWORK_NETWORK_TEXTS_H

#include <cstdint>

enum {
  kNetworkAddressTextSize = 16,  // "255.255.255.255"
  kNetworkMacTextSize = 18,      // "FF:FF:FF:FF:FF:FF"
  kNetworkDomainTextSize = 32    // cut to 31 characters
};

// The four bytes as "A.B.C.D", "0.0.0.0" when the query answered < 1.
void FormatNetworkAddress(int32_t answer, const uint8_t bytes[4], char out[kNetworkAddressTextSize]);
// The six bytes as "HH:HH:HH:HH:HH:HH", "--:--:--:--:--:--" when < 1.
void FormatNetworkMac(int32_t answer, const uint8_t bytes[6], char out[kNetworkMacTextSize]);
// The resolver's default domain, empty when it has none.
void ReadNetworkDomainName(char out[kNetworkDomainTextSize]);
// The LAN file share's peer server as the operator reads it: the share
// runs on without serving peers while another program holds its port, and
// only this row tells the shop so.
const char *ShareServerStateText(int32_t answer, int32_t state);

#endif
