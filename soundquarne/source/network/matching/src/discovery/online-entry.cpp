// The online entry through the request machine's EntryStart and EntryEnd.
#include <algorithm>

#include "net-byte-order.h"
#include "gamehelper-extend.h"
#include "matching-system.h"
#include "ovm-serv.h"

namespace {

const uint32_t kEntryFilter = 15;
const int32_t kStateRunning = 1, kStateFinished = 0;

}  // namespace

// Starts one entry, whose outcome OnlineEntryPoll reads and which OnlineEntryEnd ends. state_
// keeps the kind for TakeEntryAnswer, in the same field the LAN election uses for its state.
// entryNumber_ is zeroed, so a hosted entry has to be ended before the next start or its number is
// lost.
bool CMatchingSystem::OnlineEntryStart(int32_t kind, NetEndpoint second, uint32_t ownAddress, int32_t minimum,
                                       int32_t maximum, int32_t parameter, int32_t timeoutSeconds) {
  state_ = kind;
  entryNumber_ = 0;
  sessionKey_ = 0;
  MatchingEntryRecord record = {};
  record.c_ver = (uint8_t)GetMatchingVersion();
  record.p_num = (uint8_t)minimum;
  // A minimum of 2 and a maximum of 4 give 2 and 2; a maximum below the minimum gives 0 instead of
  // wrapping.
  record.p_rest = (uint8_t)(maximum > minimum ? maximum - minimum : 0);
  record.filter = kEntryFilter;
  record.mid = (uint32_t)parameter;
  record.sec = (uint32_t)timeoutSeconds;
  PutBe32(record.gip, second.address);
  PutBe32(record.lip, ownAddress);
  record.port = second.port;
  record.claim = kind == kEntryJoinOnly ? 2 : kind == kEntryHostOnly ? 1 : 0;
  return OvmServ::StartEntryStart(record);
}

int32_t CMatchingSystem::OnlineEntryPoll() {
  int32_t request = OvmServ::GetEntryStartState();
  if (request == kStateRunning) return kSearchPending;
  const MatchingAnswer *answer = OvmServ::GetEntryStartResult();
  if (request != kStateFinished || !answer) return kSearchFailed;
  return TakeEntryAnswer(*answer);
}

int32_t CMatchingSystem::TakeEntryAnswer(const MatchingAnswer &answer) {
  uint32_t listed = std::min<uint32_t>(answer.count, kOvmMatchingPeers);
  if (state_ == kEntryJoinOnly && listed == 0) return kSearchNobody;
  if (state_ != kEntryHostOnly && listed > 0) {
    // The first peer in the own subnet wins, otherwise the first one listed.
    const MatchingPeer *taken = &answer.peers[0];
    for (uint32_t i = 0; i < listed; ++i)
      if (IsSameSubnet(GetBe32(answer.peers[i].lip))) {
        taken = &answer.peers[i];
        break;
      }
    // Inside the subnet the host is reached at its lip on the port this cabinet itself uses,
    // otherwise at its gip and listed port. The key comes from lip either way, since a host takes
    // its own address as the key.
    bool inSubnet = IsSameSubnet(GetBe32(taken->lip));
    peer_.address = GetBe32(inSubnet ? taken->lip : taken->gip);
    peer_.port = inSubnet ? GetNetEndpoint(1).port : taken->port;
    sessionKey_ = GetBe32(taken->lip);
    return kSearchGuest;
  }
  entryNumber_ = answer.entry_id;
  sessionKey_ = GetNetEndpoint(1).address;
  return kSearchHost;
}

void CMatchingSystem::OnlineEntryEnd() {
  // Only the host outcome sets a number, and clearing it keeps a second call from ending the entry
  // twice.
  if (entryNumber_ != 0) {
    OvmServ::StartEntryEnd(entryNumber_);
    entryNumber_ = 0;
  }
  state_ = 0;
}

void CMatchingSystem::MatchingEndSearch() {
  OnlineEntryEnd();
  LanDiscoveryStop();
}
