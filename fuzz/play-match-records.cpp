// Any bytes as datagrams that reach a matched cabinet: the first byte picks
// this cabinet's position (0..3) and whether the play is under way or
// collecting the final records; then each datagram is a sender byte (the
// member at that position, 4 a port that is no member), a length byte and
// that many bytes, handed to the stand-in's receive path, after which the
// play matching state takes its step. Whatever arrives, every datagram is
// either dropped or stored, and the records the state holds keep their
// positions.
#include <cstring>

#include "fuzz-core-boot.h"
#include "fuzz-support.h"
#include "matching-standin.h"
#include "matching/matching-state.h"
#include "play-matching.h"

#include <arpa/inet.h>

namespace {

constexpr uint16_t kMemberPorts[kMatchPositions + 1] = {40001, 40002, 40003, 40004, 40999};

int32_t StoredItems() {
  int32_t n = 0;
  for (int32_t kind = 0; kind < kRecvKinds; ++kind) n += GetRecvDataManager()->Count(kind);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_boot_core_once(16u << 20);
  if (size < 1) return 0;
  int32_t own = data[0] & 3;
  bool finalCollection = (data[0] & 4) != 0;
  CNetworkSystem net;
  net.SetOwnPosition(own);
  for (int32_t p = 0; p < kMatchPositions; ++p) net.SetMember(p, kMemberPorts[p]);
  SetNetworkSystem(&net);
  SetPlayMatchingActive(true);
  InitPlayMatching(0, 0);
  PlayerEntryRecord entry;
  entry.bytes[0] = 1;
  StartPlayMatching(1, entry);
  StepPlayMatching();
  PlayMatchingState &s = MatchingState();
  s.memberCount = kMatchPositions;
  s.mode = finalCollection ? kMatchModeEnd : kMatchModePlay;
  s.subState = finalCollection ? 7 : 4;

  int32_t datagrams = 0, stored = 0;
  for (size_t at = 1; at + 2 <= size;) {
    int32_t from = data[at] % (kMatchPositions + 1);
    size_t length = data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    int32_t dropped = net.GetDroppedCount(), before = StoredItems();
    net.Receive(data + at, length, htonl(INADDR_LOOPBACK), kMemberPorts[from]);
    ++datagrams;
    stored += StoredItems() > before;
    check(net.GetDroppedCount() >= dropped);
    at += length;
    StepPlayMatching();
  }
  check(net.GetDroppedCount() + stored <= datagrams);
  for (int32_t p = 1; p < kMatchPositions && !finalCollection && own == 0; ++p) {
    const MatchStatusRecord &r = GetReceivedMatchStatus(p);
    check(r.sequence == 0 || r.position == p);
  }
  SetPlayMatchingActive(false);
  InitPlayMatching(0, 0);
  SetNetworkSystem(nullptr);
  return 0;
}
