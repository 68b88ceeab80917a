// The matching records the members exchange, and the cabinet's endpoints
// they carry.
#include <cstring>

#include "net-byte-order.h"
#include "network-system.h"

namespace {

// Turns the active matching's entries into the records that members exchange, and back.
// BuildRecord writes the cabinet's own entry or the one at a position, followed by value,
// position, flags and two endpoints. StoreRecord puts a received record into the entries and gives
// the UDP system the endpoint to reach that member at. Callers compare RecordPosition with the
// sender before they store a guest's record.
enum { kValueAt = 140, kPositionAt = 141, kFirstFlagAt = 142, kSecondFlagAt = 143, kSecondEndpointAt = 144,
       kOwnEndpointAt = 152 };

void PutEndpoint(uint8_t *out, NetEndpoint endpoint) {
  PutLe32(out, endpoint.address);
  PutLe16(out + 4, endpoint.port);
  // The two zero bytes fill the endpoint to 8, so the one at 144 ends where the next begins, at
  // 152.
  out[6] = out[7] = 0;
}

NetEndpoint GetEndpoint(const uint8_t *in) { return NetEndpoint{GetLe32(in), GetLe16(in + 4)}; }

}  // namespace

int32_t CNetworkSystem::RecordPosition(const uint8_t record[kPeerRecordBytes]) { return record[kPositionAt]; }

NetEndpoint CNetworkSystem::OwnEndpoint(int32_t kind) const {
  wbq_net_property property = {};
  NetEndpoint endpoint = NetEndpointOf(readProperty_(&property) ? &property : nullptr, kind);
  // The own endpoint is where the peer links' datagrams reach this cabinet.
  if (kind == 1 && udp_ && udp_->GetBoundPort()) endpoint.port = udp_->GetBoundPort();
  return endpoint;
}

bool CNetworkSystem::InOwnSubnet(uint32_t address) const {
  wbq_net_property property = {};
  return InSubnetOf(readProperty_(&property) ? &property : nullptr, address);
}

void CNetworkSystem::BuildRecord(int32_t position, bool own, uint8_t out[kPeerRecordBytes]) const {
  // Clearing first makes fields that are not set below, such as the second flag of an own record,
  // go out as 0.
  std::memset(out, 0, kPeerRecordBytes);
  const MatchingPlayerEntry &entry = own ? active_->GetOwnEntry() : active_->GetEntry(position);
  std::memcpy(out, entry.bytes, kMatchingEntryBytes);
  out[kValueAt] = (uint8_t)(own ? active_->GetOwnEntryValue() : active_->GetEntryValue(position));
  out[kPositionAt] = (uint8_t)position;
  if (own) {
    // An own record carries the entry flag here, where a position's record says whether the entry
    // is present.
    out[kFirstFlagAt] = ownEntryFlag_ ? 1 : 0;
  } else {
    out[kFirstFlagAt] = active_->HasEntry(position) ? 1 : 0;
    out[kSecondFlagAt] = active_->GetEntryFlag(position) ? 1 : 0;
  }
  // The host's own endpoints go with its position's record; a guest's go
  // with its own record and come back with its position's.
  if (own || position == active_->GetOwnSlot()) {
    PutEndpoint(out + kSecondEndpointAt, OwnEndpoint(0));
    PutEndpoint(out + kOwnEndpointAt, OwnEndpoint(1));
  } else {
    // A guest's endpoints go out byte for byte as StoreRecord kept them.
    std::memcpy(out + kSecondEndpointAt, endpoints_[position], 16);
  }
}

// fromHost has to match the way the record was built. An own record with flag 0, read as the
// host's, would mark its member as absent.
void CNetworkSystem::StoreRecord(const uint8_t record[kPeerRecordBytes], bool fromHost) {
  int32_t position = RecordPosition(record);
  // The position comes from one byte and cannot be negative, so the upper bound is enough.
  if (position >= kPeerPositions) return;
  MatchingPlayerEntry entry;
  std::memcpy(entry.bytes, record, kMatchingEntryBytes);
  active_->SetEntry(position, entry, record[kValueAt]);
  active_->SetHasEntry(position, fromHost ? record[kFirstFlagAt] == 1 : true);
  active_->SetEntryFlag(position, (fromHost ? record[kSecondFlagAt] : record[kFirstFlagAt]) == 1);
  std::memcpy(endpoints_[position], record + kSecondEndpointAt, 16);
  NetEndpoint own = GetEndpoint(record + kOwnEndpointAt);
  NetEndpoint second = GetEndpoint(record + kSecondEndpointAt);
  // A member in the same subnet is reached at its own endpoint, others at the second one.
  if (position != active_->GetOwnSlot()) udp_->SetPeer(position, InOwnSubnet(own.address) ? own : second);
}
