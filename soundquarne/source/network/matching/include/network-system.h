// The matching of two to four cabinets: partners found in the shop (the
// host election) or through the game server's matching list, linked over
// the peer links through the host, every member's 140-byte entry
// exchanged, the group closed, and the start of play aligned by a
// frame-count synchronisation. An in-store group can go online together:
// its members follow their host under the online key and the host lists
// the group's free places with the game server; stopping the online
// matching falls back to the group. One object for the program, advanced
// once a frame; the screens start and stop it and read its matching
// records.
//
// Matching records (message types 3 and 4, 160 bytes): 0 the entry, 140
// u8 assigned position, 141 u8 the record's position, 142 and 143 two
// flags (type 4: present, entry flag; type 3: entry flag, 0), 144 the
// sender's second endpoint and 152 its own (each u32 address, u16 port,
// 2 bytes 0, little-endian). Main thread only.
#ifndef NETWORK_NETWORK_SYSTEM_H
#define NETWORK_NETWORK_SYSTEM_H

#include <cstdint>
#include <functional>
#include <memory>

#include "matching-system.h"
#include "net-state-runner.h"
#include "p2p-tcp-system.h"
#include "p2p-udp-system.h"
#include "recv-data.h"
#include "ui-matching-info.h"
#include "wbq.h"

enum { kModeOnline = 0, kModeLocal = 1, kModeNone = 2 };
// The matching record's states.
enum {
  kMatchIdle = 0,
  kMatchFailed = 1,
  kMatchJoining = 2,
  kMatchSearching = 3,
  kMatchLinking = 4,
  kMatchAlone = 5,
  kMatchMatched = 6
};

// What a cabinet's network system runs on: the program's own are the
// credit library's shop network, its network property and the shop
// datagram settings; a test gives each of its cabinets others.
struct NetworkSetup {
  PeerTransport *transport = GetShopTransport();
  CRecvDataManager *store = CRecvDataManager::GetInstance();
  LanSettings lan;
  std::function<bool(wbq_net_property *)> readProperty;  // empty: the credit library's
  int32_t linkPort = -1;  // TCP and UDP: -1 the property's own port, 0 any free one
  std::function<bool()> matchingMode;  // empty: the game helpers' matching mode
};

class CNetworkSystem {
 public:
  explicit CNetworkSystem(const NetworkSetup &setup);
  virtual ~CNetworkSystem();
  CNetworkSystem(const CNetworkSystem &) = delete;
  CNetworkSystem &operator=(const CNetworkSystem &) = delete;

  // The program's one system: made (or reset) at start, gone at the end.
  static bool CreateInstance(const NetworkSetup &setup = NetworkSetup());
  static void DestroyInstance();
  static CNetworkSystem *GetInstance();

  void Update();
  void StartLocalMatching(const MatchingPlayerEntry &entry, int32_t group, int32_t timeoutSeconds, bool ownEntryFlag);
  void StartOnlineMatching(const MatchingPlayerEntry &entry, int32_t entryParameter, int32_t timeoutSeconds,
                           bool joinOnly);
  void StopOnlineMatching();
  void StopLocalMatching();
  void Reset();
  bool RequestMatchingExit();
  bool RequestMatchingExit2() { return RequestMatchingExit(); }

  bool IsMatchingEnabled() const { return onlineEstablished_ || localEstablished_; }
  // The online information is the active one: searching, or its group
  // closed and not yet stopped.
  bool IsOnlineMatchingRunning() const { return active_ == &online_; }
  bool IsLocalMatchingEnabled() const { return localEstablished_; }
  // The second of the two session flags, the in-store one.
  bool GetMatchingFlag() const { return localEstablished_; }
  // For traces: the peer link's keep-alive count while the position is
  // present, else -1.
  int32_t GetPeerStatus(int32_t position) const;
  bool IsHost() const;
  int32_t GetOwnPosition() const;
  int32_t GetActiveMatchingState() const { return active_ ? active_->GetMatchState() : 0; }
  int32_t GetOnlineMatchingState() const;
  const LocalMatchingInfo &GetLocalMatchingInfo() const { return local_; }
  const OnlineMatchingInfo &GetOnlineMatchingInfo() const { return online_; }
  bool GetLocalEntryFlag(int32_t position) const { return local_.GetEntry(position).bytes[0] != 0; }
  bool IsSyncDone() const;
  int32_t GetKeepAliveCount(int32_t position) const { return tcp_->GetKeepAliveCount(position); }
  int32_t GetMode() const { return mode_; }

  // To the host; false on the host itself.
  bool Send(int32_t type, const uint8_t *item);
  // To every other member.
  bool SendAlways(int32_t type, const uint8_t *item);
  void StartSync(int32_t limitFrames);
  void SendKeepAliveNow();

  CP2PTcpSystem &Tcp() { return *tcp_; }
  CP2PUdpSystem &Udp() { return *udp_; }
  CMatchingSystem &Matching() { return *matching_; }
  CRecvDataManager &Store() { return *store_; }

 private:
  struct Progress {
    int32_t received = 0, echoed = 0, receivedEntries = 0;
    bool exitRequested = false;
    bool echoedPositions[kPeerPositions] = {};
  };

  void StateIdle() {}
  void StateSearch();
  void StateHost();
  void StateGuest();
  void StateSync();
  void HostStart();
  void HostAssign();
  void HostCollect();
  void HostPublish();
  void HostDecide();
  void GuestConnect();
  void GuestAwaitPosition();
  void GuestWaitGroup();
  void TakeGroupRecords();
  // The positions whose entry's first byte is set, left members' too.
  int32_t EntriesInUse() const;
  void HostSync();
  void GuestSync();
  void SyncEnd();
  void BeginLink();
  void BeginPromotion();
  void BeginJoining();
  void StatePromoteHost();
  void StatePromoteGuest();
  void PromoteHostAnnounce();
  void PromoteHostGather();
  void PromoteHostComplete();
  void PromoteHostOpen();
  void PromoteGuestAnnounce();
  void PromoteGuestWait();
  void TakeFollowerRecords();
  bool EchoNextRecord();
  bool AllLocalMembersFollowed() const;
  void CopyMissingLocalMembers();
  void SwitchToOnlineKey(uint64_t key);
  bool SendRetried(int32_t type, const uint8_t *item, int32_t destination);
  void Finish(int32_t members);
  void Abort();
  void EndMatching(CBaseMatchingInfo *info);
  void OnPeerLost(int32_t row);
  void Begin(int32_t mode, CBaseMatchingInfo *info, const MatchingPlayerEntry &entry, int32_t timeoutSeconds);
  void Idle() { runner_.Change(&CNetworkSystem::StateIdle); }

  // The matching records.
  void BuildRecord(int32_t position, bool own, uint8_t out[kPeerRecordBytes]) const;
  void StoreRecord(const uint8_t record[kPeerRecordBytes], bool fromHost);
  static int32_t RecordPosition(const uint8_t record[kPeerRecordBytes]);
  NetEndpoint OwnEndpoint(int32_t kind) const;
  bool InOwnSubnet(uint32_t address) const;
  bool SendTo(int32_t type, const uint8_t *item, int32_t destination);
  bool SendPosition(int32_t type, int32_t position, int32_t destination);

  std::unique_ptr<CP2PTcpSystem> tcp_;
  std::unique_ptr<CP2PUdpSystem> udp_;
  std::unique_ptr<CMatchingSystem> matching_;
  NetStateRunner<CNetworkSystem> runner_;
  CRecvDataManager *store_;
  std::function<bool(wbq_net_property *)> readProperty_;
  std::function<bool()> matchingMode_;
  uint16_t linkPort_ = 0;
  bool onlineEstablished_ = false, localEstablished_ = false;
  OnlineMatchingInfo online_;
  LocalMatchingInfo local_;
  Progress progress_;
  int32_t mode_ = kModeNone;
  bool syncDone_ = true;
  int32_t syncLimit_ = -1;
  int32_t ownRoundTrip_ = 0, syncWait_ = 0;
  int32_t sent_ = 0;
  CBaseMatchingInfo *active_ = nullptr;
  uint8_t endpoints_[kPeerPositions][16] = {};  // each member's two, as its record carried them
  bool ownEntryFlag_ = false;
  int32_t entryParameter_ = -1, timeoutSeconds_ = 0;
};

// The mode's name in the module's traces: "match/on", "match/lo", "match/**".
const char *GetMatchingModeName();

#endif
