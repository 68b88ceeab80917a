// The packets of the peer links, the same on TCP and UDP (little-endian):
// 0 u64 session key, 8 u16 message type 0..17, 10 u8 sender position (0
// host, 1..3 guests), 11 u8 destination (0 host, 1..3 that position, 4
// every other member, 6 every receiver), 12 4 bytes reserved, 16 the
// type's item, whose size is fixed per type. Types 0..13 travel over TCP,
// 14..17 over UDP.
//
// A packet is taken only with the link's session key, its type's exact
// length and a sender the link vouches for: on a host, the position of
// the link (TCP) or of the endpoint (UDP) it came from; on a guest,
// anything the host relayed except the guest's own position. So the host
// relays only packets that passed.
#ifndef NETWORK_PEER_PACKET_H
#define NETWORK_PEER_PACKET_H

#include <cstdint>

#include "drop-counts.h"

enum {
  kPeerHeaderBytes = 16,
  kPeerTypes = 18,
  kPeerFirstUdpType = 14,
  kPeerPositions = 4,
  kNoPosition = 5,
  kPeerTcpBuffer = 528,
  kPeerUdpBuffer = 272,
  kPeerRecordBytes = 160
};
// Message types the matching itself uses.
enum {
  kPeerKeepAlive = 1,
  kPeerAssign = 2,
  kPeerOwnRecord = 3,
  kPeerRecord = 4,
  kPeerDecision = 5,
  kPeerPromote = 6,
  kPeerSyncProbe = 7,
  kPeerSyncReport = 8,
  kPeerSyncTable = 9,
  kPeerLeft = 10,
  kPeerLobby = 13,
  kPeerCloseRequest = 15
};
// Destinations.
enum { kToHost = 0, kToAll = 4, kToEveryReceiver = 6 };

// The item size of a type; -1 outside 0..17.
int32_t PeerItemSize(int32_t type);

struct PeerHeader {
  uint64_t key = 0;
  int32_t type = 0;
  int32_t sender = 0;
  int32_t destination = 0;
};

// The packet into out (kPeerHeaderBytes plus the item); its length, -1 for
// a type outside 0..17.
int32_t BuildPeerPacket(uint8_t *out, const PeerHeader &header, const uint8_t *item);

// Who may have sent a packet on the link it came on: the one position a
// host's link belongs to, or, on a guest's link to the host, any position
// but the guest's own.
struct PeerLinkSender {
  bool fromHost;
  int32_t position;  // the link's position (host), the own position (guest)
};

// Reads and checks a received packet; the reason it failed, or kDropReasons
// when it is taken.
DropReason CheckPeerPacket(const uint8_t *packet, int32_t size, uint64_t key, PeerLinkSender link,
                           PeerHeader *out);

// Whether a packet to the destination is delivered at the own position.
bool PeerPacketConcerns(int32_t destination, int32_t ownPosition);

#endif
