// Any bytes as the member's status items reaching the host of a group of
// two matched in the shop and taken online by the plays, the host being
// the program's network system and its play matching state under way (or,
// when bit 0 of the first byte is set, collecting the final records). Each
// item is a route byte (bit 0: over UDP as type 16, else over TCP as type
// 11; bit 1: from a stranger's endpoint, else the guest's; bits 2..3: the
// sender position claimed), a length byte and up to 36 bytes of the
// record, packed with the session key into a packet for the link's
// receive path; the play takes a step after each. Whatever arrives, the
// records the state holds keep their positions and name only members.
#include <arpa/inet.h>

#include <cstring>

#include "fuzz-core-boot.h"
#include "fuzz-support.h"
#include "kzm-net.h"
#include "matching/matching-state.h"
#include "net/net.h"
#include "network-system.h"
#include "play-matching.h"
#include "pair-shop.h"
#include "switch-cabinet.h"

namespace {

const uint32_t kHost = 0x7f000002u, kGuest = 0x7f000003u, kStranger = 0x7f000009u;

using switch_net::Cabinet;
using switch_net::FreeShopPort;
using switch_net::PairShop;

void Step(Cabinet &host, Cabinet &guest) {
  host.system->Update();
  guest.system->Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_core(16u << 20), kzm_net_boot(nullptr), true);
  static const uint16_t lanPort = FreeShopPort(kHost);
  (void)booted;
  if (size < 1) return 0;
  bool finalCollection = (data[0] & 1) != 0;
  switch_net::Switch net;
  Cabinet host(&net, kHost, PairShop(kHost, kGuest, lanPort), true), guest(&net, kGuest, PairShop(kGuest, kHost, lanPort));
  PlayerEntryRecord entry;
  entry.bytes[0] = 1;
  host.system->StartLocalMatching(ToMatchingEntry(entry), 1, 45, false);
  guest.system->StartLocalMatching(ToMatchingEntry(entry), 1, 45, false);
  for (int32_t frame = 0; frame < 400; ++frame) {
    Step(host, guest);
    if (frame == 300) host.system->RequestMatchingExit();
  }
  SetPlayMatchingActive(true);
  InitPlayMatching(0, 0);
  StartPlayMatching(1, entry);
  StepPlayMatching();
  // The guest's play takes the group online with the host's.
  guest.system->StartOnlineMatching(ToMatchingEntry(entry), 1, 30, false);
  for (int32_t frame = 0; frame < 100 && host.system->GetOnlineMatchingState() != kMatchMatched; ++frame)
    Step(host, guest);
  check(host.system->GetOnlineMatchingState() == kMatchMatched);
  PlayMatchingState &s = MatchingState();
  s.memberCount = 2;
  s.mode = finalCollection ? kMatchModeEnd : kMatchModePlay;
  s.subState = finalCollection ? 7 : 4;
  uint64_t key = (uint64_t)host.system->GetOnlineMatchingInfo().GetMatchId();

  for (size_t at = 1; at + 2 <= size;) {
    uint8_t route = data[at];
    size_t length = data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    uint8_t item[kMatchStatusBytes] = {};
    std::memcpy(item, data + at, length < sizeof item ? length : sizeof item);
    at += length;
    bool udp = route & 1;
    uint8_t packet[kPeerTcpBuffer];
    int32_t bytes = BuildPeerPacket(packet, PeerHeader{key, udp ? 16 : 11, (route >> 2) & 3, kToHost}, item);
    if (udp)
      host.system->Udp().ReceiveDatagram(packet, bytes,
                                         NetEndpoint{(route & 2) ? kStranger : kGuest, guest.transport.UdpPort()});
    else
      host.system->Tcp().ReceivePacket(0, packet, bytes);
    Step(host, guest);
    StepPlayMatching();
  }
  for (int32_t p = 0; p < kMatchPositions; ++p) {
    const MatchStatusRecord &r = GetReceivedMatchStatus(p);
    check(r.sequence == 0 || r.position == p);
    check(r.sequence == 0 || p < 2);
  }
  SetPlayMatchingActive(false);
  InitPlayMatching(0, 0);
  return 0;
}
