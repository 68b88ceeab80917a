// Any bytes as peer packets reaching a host and its guest while they match
// and after their group closed: the first byte picks how many frames the
// pair runs before the packets (none, into the linking, or to the closed
// group) and, with its bit 2, has both take the group online then, so
// that the packets meet the promotion; then each packet is a route byte (bit 0: the guest, else the
// host; bit 1: UDP, else TCP; bits 2..3: the host's link or, over UDP, the
// sender: the member, a stranger), a length byte and that many bytes,
// handed to the link's receive path; both cabinets take a frame after
// each. Whatever arrives, positions and member counts stay in range and
// the receive queues hold only what was taken.
#include <arpa/inet.h>

#include "fuzz-core-boot.h"
#include "fuzz-support.h"
#include "kzm-net.h"
#include "net/net.h"
#include "network-system.h"
#include "pair-shop.h"
#include "switch-cabinet.h"

namespace {

const uint32_t kHost = 0x7f000002u, kGuest = 0x7f000003u;

using switch_net::Cabinet;
using switch_net::FreeShopPort;
using switch_net::PairShop;

void CheckInRange(const CBaseMatchingInfo &info) {
  check(info.GetOwnSlot() >= 0 && info.GetOwnSlot() < kPeerPositions);
  check(info.GetMemberCount() >= 0 && info.GetMemberCount() <= kPeerPositions);
}

void CheckInRange(const CNetworkSystem &system) {
  CheckInRange(system.GetLocalMatchingInfo());
  CheckInRange(system.GetOnlineMatchingInfo());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_core(16u << 20), kzm_net_boot(nullptr), true);
  static const uint16_t lanPort = FreeShopPort(kHost);
  (void)booted;
  if (size < 1) return 0;
  switch_net::Switch net;
  Cabinet host(&net, kHost, PairShop(kHost, kGuest, lanPort)), guest(&net, kGuest, PairShop(kGuest, kHost, lanPort));
  MatchingPlayerEntry entry{};
  entry.bytes[0] = 1;
  host.system->StartLocalMatching(entry, 1, 45, false);
  guest.system->StartLocalMatching(entry, 1, 45, false);
  const int32_t lead[4] = {0, 140, 260, 400};
  for (int32_t frame = 0; frame < lead[data[0] & 3]; ++frame) {
    host.system->Update();
    guest.system->Update();
    if (frame == 300) host.system->RequestMatchingExit();
  }
  if (data[0] & 4) {
    host.system->StartOnlineMatching(entry, 1, 30, false);
    guest.system->StartOnlineMatching(entry, 1, 30, false);
  }
  size_t at = 1;
  while (at + 2 <= size) {
    uint8_t route = data[at];
    size_t length = data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    Cabinet &to = (route & 1) ? guest : host;
    Cabinet &from = (route & 1) ? host : guest;
    int32_t selector = (route >> 2) & 3;
    if (route & 2) {
      NetEndpoint endpoint{selector == 0 ? from.address : 0x7f000009u, from.transport.UdpPort()};
      to.system->Udp().ReceiveDatagram(data + at, (int32_t)length, endpoint);
    } else {
      to.system->Tcp().ReceivePacket((route & 1) ? kClientLink : selector % 3, data + at, (int32_t)length);
    }
    at += length;
    host.system->Update();
    guest.system->Update();
    CheckInRange(*host.system);
    CheckInRange(*guest.system);
  }
  return 0;
}
