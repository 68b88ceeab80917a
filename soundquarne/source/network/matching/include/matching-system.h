// Who is host and whom a guest links to. In the shop: an election over the
// shop datagram library, where searching cabinets of one group and
// matching version announce themselves every 60 frames and the one with
// the lowest endpoint becomes host 135 frames after it last heard a lower
// one. Online: an entry in the game server's matching list; a listed
// cabinet is joined as guest, preferring the first in the own subnet (its
// own address, reached directly) over the first listed (its second
// address, reached from outside); with nobody listed the cabinet hosts,
// unless it only joins.
//
// Discovery packets (big-endian fields): id 1 announcement, 5 bytes: u8
// flag (1 once a host answered), u8 version, u8 group, u16 own value; id 2
// host reply, 4 bytes: u8 version, u8 group, u16 own value. The election
// is unauthenticated: its wire form is shared with other cabinets. Main
// thread only. The matching version is the game helpers' ("matchingver:").
#ifndef NETWORK_MATCHING_SYSTEM_H
#define NETWORK_MATCHING_SYSTEM_H

#include <cstdint>

#include "lan-comm.h"
#include "ovm-serv-records.h"
#include "wbq.h"

// Outcomes of the discovery polls.
enum {
  kSearchPending = 0,
  kSearchHost = 1,
  kSearchGuest = 2,
  kSearchNobody = 3,
  kSearchFailed = 4  // also: LAN discovery not started
};
// What an online entry asks for.
enum { kEntryAny = 0, kEntryHostOnly = 1, kEntryJoinOnly = 2 };
constexpr uint16_t kDefaultPeerPort = 5700;

// An address and port in host order, as the shop network's calls take them.
struct NetEndpoint {
  uint32_t address = 0;
  uint16_t port = 0;
};
// Kind 0: the second pair of the network property; kind 1: the own pair
// (port 5700 when it reads 0). Zero address and port when the property
// cannot be read, the own pair's port then 5700.
NetEndpoint GetNetEndpoint(int32_t kind);
// The address is in the own subnet; false when the property cannot be read.
bool IsSameSubnet(uint32_t address);
// The same of a property read before; null for one that could not be read.
NetEndpoint NetEndpointOf(const wbq_net_property *property, int32_t kind);
bool InSubnetOf(const wbq_net_property *property, uint32_t address);

class CMatchingSystem {
 public:
  explicit CMatchingSystem(const LanSettings &settings = LanSettings());
  virtual ~CMatchingSystem();
  CMatchingSystem(const CMatchingSystem &) = delete;
  CMatchingSystem &operator=(const CMatchingSystem &) = delete;

  bool LanDiscoveryOpen();
  // False unless the library opens and the group is 0..255.
  bool LanDiscoveryStart(int32_t group, uint16_t ownValue);
  void LanDiscoveryUpdate();
  int32_t LanDiscoveryPoll();
  void LanDiscoveryStop();

  // Queues the entry; false when the request machine refused it.
  bool OnlineEntryStart(int32_t kind, NetEndpoint second, uint32_t ownAddress, int32_t minimum, int32_t maximum,
                        int32_t parameter, int32_t timeoutSeconds);
  int32_t OnlineEntryPoll();
  // The outcome of the server's answer to the entry.
  int32_t TakeEntryAnswer(const MatchingAnswer &answer);
  void OnlineEntryEnd();
  void MatchingEndSearch();

  // After a host or guest outcome: the session key (the host's address as
  // a number) and, for a guest, where to link and the host's value.
  uint64_t GetSessionKey() const { return sessionKey_; }
  NetEndpoint GetPeer() const { return peer_; }
  uint16_t GetPeerValue() const { return peerValue_; }
  int32_t GetDiscoveryState() const { return state_; }
  bool IsLanStarted() const { return lanStarted_; }
  LanComm &Comm() { return comm_; }

  // The discovery handlers (also fed by the fuzz target).
  void OnLanAnnounce(const LanEndpoint &from, const uint8_t *payload, int32_t length);
  void OnLanHostReply(const LanEndpoint &from, const uint8_t *payload, int32_t length);

 private:
  void Announce();
  bool SameMatch(uint8_t version, uint8_t group) const;

  LanSettings settings_;
  LanComm comm_;
  bool lanStarted_ = false;
  int32_t state_ = 0;
  bool joined_ = false;
  int32_t countdown_ = 0;
  int32_t announceTimer_ = 0;
  int32_t announceCount_ = 0;
  uint8_t group_ = 0;
  uint16_t ownValue_ = 0;
  LanEndpoint lanPeer_;
  NetEndpoint peer_;
  uint16_t peerValue_ = 0;
  uint64_t sessionKey_ = 0;
  uint32_t entryNumber_ = 0;
};

#endif
