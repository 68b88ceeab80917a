// The UDP side of the peer links, for message types 14..17: a guest sends
// to the host's endpoint, the host to the members' endpoints and relays
// by destination. A datagram is taken only from the endpoint of the
// position it claims (on a guest: the host's). Main thread only.
#ifndef NETWORK_P2P_UDP_SYSTEM_H
#define NETWORK_P2P_UDP_SYSTEM_H

#include <cstdint>

#include "drop-counts.h"
#include "matching-system.h"
#include "peer-packet.h"
#include "peer-transport.h"
#include "recv-data.h"

class CP2PUdpSystem {
 public:
  CP2PUdpSystem(PeerTransport *transport, CRecvDataManager *store) : transport_(transport), store_(store) {}
  virtual ~CP2PUdpSystem();
  CP2PUdpSystem(const CP2PUdpSystem &) = delete;
  CP2PUdpSystem &operator=(const CP2PUdpSystem &) = delete;

  virtual bool Init();
  virtual void Term();
  virtual void Update();
  virtual void Reset();

  // The port the socket binds when it opens (0: any free one).
  void SetPort(uint16_t port) { port_ = port; }
  uint16_t GetBoundPort() const { return boundPort_; }
  // 0 when open; the shop network's failure otherwise, nothing changed.
  int Open(int32_t keyIndex, uint64_t key, int32_t packetPosition, int32_t ownPosition);
  void Close();
  bool IsOpen() const { return opened_; }
  void SetPeer(int32_t position, NetEndpoint endpoint);
  void ClearPeer(int32_t position) { SetPeer(position, NetEndpoint()); }
  bool Send(int32_t type, const uint8_t *item, int32_t destination);
  // One received datagram from an endpoint, as the receive loop takes it.
  void ReceiveDatagram(const uint8_t *packet, int32_t size, NetEndpoint from);
  void SetKeyIndex(int32_t index) { keyIndex_ = index; }
  void SetKey0(uint64_t key) { keys_[0] = key; }
  DropCounts &Drops() { return drops_; }

 private:
  bool IsHost() const { return ownPosition_ == 0; }
  bool SendTo(const uint8_t *packet, int32_t size, int32_t position);
  uint64_t Key() const { return keyIndex_ >= 0 && keyIndex_ < 2 ? keys_[keyIndex_] : (uint64_t)-1; }

  PeerTransport *transport_;
  CRecvDataManager *store_;
  bool opened_ = false;
  int32_t keyIndex_ = 2;
  uint64_t keys_[3] = {(uint64_t)-1, (uint64_t)-1, (uint64_t)-1};
  int32_t packetPosition_ = kNoPosition;
  NetEndpoint peers_[kPeerPositions];
  int32_t ownPosition_ = kNoPosition;
  uint16_t port_ = 0, boundPort_ = 0;
  DropCounts drops_{"P2PUdp"};
};

#endif
