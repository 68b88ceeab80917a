// A loopback stand-in for the matching network system, until the real one
// is built: cabinets on one machine exchange the play's items as UDP
// datagrams on 127.0.0.1 through the platform core's sockets. Each cabinet
// binds an ephemeral port; its members are given by position and port (the
// game configuration's "matching/peers", test support). Without members a
// cabinet plays alone: it sends nothing and matches with nobody.
//
// Datagram: 0 u8 version (1), 1 u8 kind, 2 u8 sender position, 3 u8 flags
// (bit 0 asks for an acknowledgement), 4 u32 sequence, then the payload.
// Kinds 0..17 carry the play's items (11 and 16 a 36-byte status record,
// 12 and 17 the host's 144 bytes); the stand-in's own kinds carry the
// entry (140 bytes), the sync mark (u32), the acknowledgement and the
// keep-alive. A datagram is taken only from a member's address and port,
// with its kind's size and that member's position; anything else is
// dropped and counted. Main thread only: the socket is read in Update.
#ifndef MATCHING_STANDIN_H
#define MATCHING_STANDIN_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "match-records.h"
#include "ui-matching-info.h"

enum { kRecvKinds = 18, kNoMatchPosition = 5 };
// The online matching states the play reads.
enum { kOnlineNone = 0, kOnlineLocal = 1, kOnlineWaiting = 3, kOnlineEnded = 5, kOnlineMatched = 6 };

class CRecvDataManager {
 public:
  void ClearList(int32_t kind);
  // The oldest item of the kind into out (the kind's size); false when none.
  bool TakeItem(int32_t kind, uint8_t *out);
  void Push(int32_t kind, const uint8_t *data, size_t size);
  int32_t Count(int32_t kind) const;

 private:
  std::deque<std::vector<uint8_t>> lists_[kRecvKinds];
};

CRecvDataManager *GetRecvDataManager();

class CNetworkSystem {
 public:
  // Received play items go to the store (another one for a test's peers).
  explicit CNetworkSystem(CRecvDataManager *store = GetRecvDataManager());
  ~CNetworkSystem();
  CNetworkSystem(const CNetworkSystem &) = delete;
  CNetworkSystem &operator=(const CNetworkSystem &) = delete;

  // Binds 127.0.0.1 on an ephemeral port; false without a socket.
  bool Open();
  uint16_t GetPort() const { return port_; }
  // Test support: this cabinet's position 0..3 and a member's port.
  void SetOwnPosition(int32_t position);
  void SetMember(int32_t position, uint16_t port);
  int32_t GetConfiguredMembers() const;

  // Reads every waiting datagram, resends what is not acknowledged, keeps
  // the links alive and times out a sync.
  void Update();
  // The receive path of one datagram (Update and the fuzz target).
  void Receive(const uint8_t *data, size_t size, uint32_t address, uint16_t port);

  void StartOnlineMatching(const PlayerEntryRecord &entry, int32_t musicId, int32_t seconds, bool restricted);
  void StopOnlineMatching();
  int32_t GetOnlineMatchingState() const;
  bool RequestMatchingExit();
  bool IsOnlineMatchingRunning() const;
  bool IsLocalMatchingEnabled() const { return false; }
  bool GetMatchingFlag() const { return false; }
  bool StartSync(int32_t limit);
  bool IsSyncDone() const;
  // 0 not configured, 1 linked, 2 silent (lost).
  int32_t GetPeerStatus(int32_t peer) const;
  bool Send(int32_t kind, const uint8_t *data);
  bool SendAlways(int32_t kind, const uint8_t *data);
  bool GetLocalEntryFlag(int32_t) const { return false; }
  const CBaseMatchingInfo &GetOnlineMatchingInfo() const { return info_; }

  int32_t GetDroppedCount() const { return dropped_; }
  int32_t GetSentCount() const { return sent_; }

 private:
  struct Member {
    uint16_t port = 0;
    bool entryIn = false;
    int32_t silentSteps = 0;
    uint32_t syncMark = 0;
    std::deque<uint32_t> seen;  // reliable sequences lately taken
  };
  struct Pending {
    int32_t position;
    uint32_t sequence;
    int32_t waitSteps;
    std::vector<uint8_t> datagram;
  };
  bool SendItem(int32_t kind, const uint8_t *payload, size_t size, bool reliable);
  void SendTo(int32_t position, const std::vector<uint8_t> &datagram);
  void Acknowledge(int32_t position, uint32_t sequence);
  int32_t MemberOf(uint32_t address, uint16_t port) const;
  bool Accepts(int32_t kind, int32_t position, const uint8_t *payload, size_t size) const;
  void Take(int32_t kind, int32_t position, const uint8_t *payload);
  void Resend();
  void RefreshInfo();

  int32_t socket_ = -1;
  uint16_t port_ = 0;
  int32_t own_ = kNoMatchPosition;
  Member members_[kMatchPositions];
  std::vector<Pending> pending_;
  uint32_t sequence_ = 0;
  bool running_ = false, exitRequested_ = false;
  uint32_t syncMark_ = 0;
  int32_t syncStepsLeft_ = 0;
  int32_t keepAliveSteps_ = 0;
  int32_t dropped_ = 0, sent_ = 0;
  OnlineMatchingInfo info_;
  CRecvDataManager *store_;
};

// The one network system and store the play reaches; null until the
// shell makes them.
CNetworkSystem *GetNetworkSystem();
void SetNetworkSystem(CNetworkSystem *system);

#endif
