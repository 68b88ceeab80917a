// The peer packet's header and the checks a received one passes.
#include "peer-packet.h"

#include <cstring>

#include "net-byte-order.h"

namespace {

// Defines the layout of a peer packet, a header followed by an item whose size follows from its
// type alone. BuildPeerPacket writes one, CheckPeerPacket decides whether a received one is taken,
// and PeerPacketConcerns then tells whether its item is meant for this cabinet. Building and
// checking share this size table, so a new type needs its entry here.
const int32_t kItemSizes[kPeerTypes] = {2, 2, 4, 160, 160, 1, 10, 2, 4, 8, 2, 36, 144, 5, 2, 2, 36, 144};

}  // namespace

int32_t PeerItemSize(int32_t type) { return type >= 0 && type < kPeerTypes ? kItemSizes[type] : -1; }

int32_t BuildPeerPacket(uint8_t *out, const PeerHeader &header, const uint8_t *item) {
  int32_t size = PeerItemSize(header.type);
  if (size < 0) return -1;
  PutLe64(out, header.key);
  PutLe16(out + 8, (uint16_t)header.type);
  out[10] = (uint8_t)header.sender;
  out[11] = (uint8_t)header.destination;
  std::memset(out + 12, 0, 4);
  std::memcpy(out + kPeerHeaderBytes, item, (size_t)size);
  return kPeerHeaderBytes + size;
}

// The header is filled in before most checks, so a caller may use it only when kDropReasons, the
// result for a good packet, comes back.
DropReason CheckPeerPacket(const uint8_t *packet, int32_t size, uint64_t key, PeerLinkSender link,
                           PeerHeader *out) {
  if (size < kPeerHeaderBytes) return kDropLength;
  out->key = GetLe64(packet);
  out->type = GetLe16(packet + 8);
  out->sender = packet[10];
  out->destination = packet[11];
  if (out->key != key) return kDropKey;
  int32_t itemSize = PeerItemSize(out->type);
  if (itemSize < 0 || size != kPeerHeaderBytes + itemSize) return kDropSize;
  // The host relays others' packets, so a guest accepts from it every sender but itself; a guest's
  // link may speak for its own position alone.
  bool vouched = link.fromHost ? out->sender != link.position : out->sender == link.position;
  if (out->sender >= kPeerPositions || !vouched) return kDropSender;
  return kDropReasons;
}

bool PeerPacketConcerns(int32_t destination, int32_t ownPosition) {
  if (destination == kToAll || destination == kToEveryReceiver) return true;
  return destination < kPeerPositions && destination == ownPosition;
}
