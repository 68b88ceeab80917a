// Any bytes as shop datagrams reaching a searching cabinet: each datagram
// is a sender byte (the last octet of a loopback sender; 2 is the cabinet
// itself), a length byte and that many bytes, handed to the datagram
// library's dispatch, whose handlers are the host election's; a discovery
// step follows each. Whatever arrives, a datagram is either handled or
// counted as dropped, and the election only ever reports an outcome it
// knows.
#include <arpa/inet.h>

#include "fuzz-core-boot.h"
#include "fuzz-support.h"
#include "matching-system.h"
#include "net/net.h"

namespace {

uint32_t Loopback(uint8_t octet) { return htonl(0x7f000000u | octet); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_core(16u << 20), kzm_net_boot(nullptr), true);
  (void)booted;
  LanSettings settings;
  settings.bindAddress = Loopback(2);
  settings.bindPort = 0;
  settings.targets.push_back(LanEndpoint{Loopback(3), 9});
  CMatchingSystem cabinet(settings);
  check(cabinet.LanDiscoveryStart(1, 100));
  const LanEndpoint own = cabinet.Comm().OwnEndpoint();
  size_t at = 0;
  while (at + 2 <= size) {
    uint8_t octet = data[at];
    size_t length = data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    LanEndpoint from{Loopback(octet), octet == 2 ? own.port : (uint16_t)9};
    int32_t dropped = cabinet.Comm().Drops().Total();
    cabinet.Comm().Dispatch(data + at, (int32_t)length, from);
    check(cabinet.Comm().Drops().Total() >= dropped);
    at += length;
    cabinet.LanDiscoveryUpdate();
    int32_t outcome = cabinet.LanDiscoveryPoll();
    check(outcome >= kSearchPending && outcome <= kSearchGuest);
  }
  return 0;
}
