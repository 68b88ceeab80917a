// The TCP side of the peer links: the host (position 0) accepts up to
// three guests and relays what they send by destination; each guest holds
// one link to the host. Every link is watched by a keep-alive of 5400
// frames that each side refreshes (the host sends one every 600 frames,
// a guest answers); a link that falls silent is closed and its position
// reported lost. A guest's connect is retried after 60, 90 and 120 frames
// and given up on the fourth failure. Main thread only.
#ifndef NETWORK_P2P_TCP_SYSTEM_H
#define NETWORK_P2P_TCP_SYSTEM_H

#include <cstdint>
#include <functional>
#include <vector>

#include "drop-counts.h"
#include "net-state-runner.h"
#include "peer-packet.h"
#include "peer-transport.h"
#include "recv-data.h"

enum { kTcpIdle = 0, kTcpStarting = 1, kTcpLinked = 2, kTcpGaveUp = 3, kTcpStartFailed = 4 };
enum { kKeyOnline = 0, kKeyLocal = 1, kKeyNone = 2 };
enum { kClientLink = -1, kClosedLink = 16, kKeepAliveFrames = 5400 };

class CP2PTcpSystem {
 public:
  CP2PTcpSystem(PeerTransport *transport, CRecvDataManager *store);
  virtual ~CP2PTcpSystem() = default;
  CP2PTcpSystem(const CP2PTcpSystem &) = delete;
  CP2PTcpSystem &operator=(const CP2PTcpSystem &) = delete;

  virtual bool Init();
  virtual void Term();
  virtual void Update();
  virtual void Reset();

  // Listens once on the port (0: any free one); true while listening.
  bool Listen(uint16_t port);
  uint16_t GetListenPort() const { return listenPort_; }
  void Start(int32_t keyIndex, bool asServer, uint64_t key, uint32_t address, uint16_t port);
  bool Send(int32_t type, const uint8_t *item, int32_t destination);
  bool SendToLink(int32_t type, const uint8_t *item, int32_t position);
  void StopAccepting();
  void KeepOnly();
  void SetPositionMap(const int32_t positions[kPeerPositions]);
  void CloseLink(int32_t link);
  void ClosePosition(int32_t position);
  void SendKeepAlive();
  // One received packet on a link, as the receive pass takes it.
  void ReceivePacket(int32_t link, const uint8_t *packet, int32_t size);

  int32_t GetStatus() const { return status_; }
  bool HasAnyLink() const { return anyLink_; }
  bool IsServer() const { return server_; }
  int32_t GetAcceptedPeers() const { return accepted_; }
  int32_t GetPeersSinceStart() const { return sinceStart_; }
  int32_t GetKeepAliveCount(int32_t position) const;
  bool IsPositionPresent(int32_t position) const;
  void SetKeyIndex(int32_t index) { keyIndex_ = index; }
  int32_t GetKeyIndex() const { return keyIndex_; }
  void SetOwnPosition(int32_t position) { ownPosition_ = position; }
  void SetKey0(uint64_t key) { keys_[kKeyOnline] = key; }
  int32_t GetKeyIndexOf(int32_t position) const { return ValidPosition(position) ? positionKey_[position] : kKeyNone; }
  // The network system's peer-loss handling, told the position of every
  // link that closes.
  void SetPeerLostHandler(std::function<void(int32_t)> handler) { peerLost_ = std::move(handler); }
  DropCounts &Drops() { return drops_; }

 private:
  void StateIdle() {}
  void StateAccept();
  void StateConnect();
  void StateLinked();
  void ReceivePass();
  void KeepAlive();
  void WatchKeepAlive();
  void ConnectStep0();
  void ConnectStep1();
  void ConnectStep2();
  void ConnectStep3();
  bool SendPacket(const uint8_t *packet, int32_t size, const std::vector<int32_t> &links);
  void Relay(const PeerHeader &header, const uint8_t *packet, int32_t size);
  bool IsOpen(int32_t link) const;
  int32_t PositionOfLink(int32_t link) const;
  uint64_t Key() const { return keyIndex_ < kKeyNone ? keys_[keyIndex_] : (uint64_t)-1; }
  static bool ValidPosition(int32_t position) { return position >= 0 && position < kPeerPositions; }

  PeerTransport *transport_;
  CRecvDataManager *store_;
  std::function<void(int32_t)> peerLost_;
  NetStateRunner<CP2PTcpSystem> runner_;
  uint64_t connectStartMs_ = 0;
  bool server_ = false;
  int32_t budget_ = 0, accepted_ = 0, sinceStart_ = 0, retries_ = 0;
  int32_t status_ = kTcpIdle;
  uint32_t connectAddress_ = 0;
  uint16_t connectPort_ = 0;
  int32_t keyIndex_ = kKeyNone;
  uint64_t keys_[3] = {(uint64_t)-1, (uint64_t)-1, (uint64_t)-1};
  int32_t ownPosition_ = kNoPosition;
  int32_t positionMap_[kPeerPositions];
  int32_t positionKey_[kPeerPositions];
  std::vector<int32_t> links_, closedLinks_;
  bool anyLink_ = false;
  bool listening_ = false;
  uint16_t listenPort_ = 0;
  int32_t keepAlive_[kPeerPositions];
  DropCounts drops_{"P2PTcp"};
};

#endif
