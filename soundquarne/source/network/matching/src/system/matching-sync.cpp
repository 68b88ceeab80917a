// The start synchronisation of an established group: the host probes every
// guest, each guest measures its round trip to the host and reports it,
// the host sends the table of round trips, and every member waits half of
// the largest minus its own so that all start on the same frame.
#include <algorithm>

#include "net-byte-order.h"
#include "network-system.h"

// Measures a linked group's round trips in frames and turns them into one common start frame.
// StartSync clears the old marks and hands control to StateSync, which the runner repeats until
// SyncEnd. Host and guest walk their own steps, trading messages through the store, and both meet
// at step 4, a countdown of syncWait_ frames. SyncEnd also runs when the links are gone or the
// limit has passed, so a finished sync does not prove a successful one.
void CNetworkSystem::StartSync(int32_t limitFrames) {
  if (!IsMatchingEnabled() || !tcp_->HasAnyLink() || !active_) return;
  syncDone_ = false;
  syncLimit_ = limitFrames < 0 ? -1 : limitFrames;
  active_->ClearSync();
  runner_.Change(&CNetworkSystem::StateSync);
}

void CNetworkSystem::SyncEnd() {
  syncDone_ = true;
  Idle();
}

void CNetworkSystem::StateSync() {
  if (!IsMatchingEnabled() || !tcp_->HasAnyLink() || !active_) return SyncEnd();
  // A limit of -1 never expires; passing any other one stops the whole matching, not just the
  // sync.
  if (syncLimit_ >= 0 && runner_.FramesInState() > syncLimit_) {
    if (onlineEstablished_)
      StopOnlineMatching();
    else
      StopLocalMatching();
    return SyncEnd();
  }
  if (runner_.Step() == 4) {
    if (runner_.FramesInStep() >= syncWait_) SyncEnd();
    return;
  }
  active_->IsHost() ? HostSync() : GuestSync();
}

namespace {

bool AllPresentMarked(const CBaseMatchingInfo &info, bool values) {
  return values ? info.AllSyncValuesSet() : info.AllSyncAcksReceived();
}

}  // namespace

void CNetworkSystem::HostSync() {
  uint8_t item[8];
  switch (runner_.Step()) {
    case 0:
      if (SendPosition(kPeerSyncProbe, 0, kToAll)) runner_.SetStep(1);
      break;
    case 1:
      if (store_->Pop(kPeerSyncProbe, item)) {
        int32_t position = GetLe16(item);
        if (position > 0 && position < kPeerPositions) {
          active_->SetSyncAck(position);
          SendPosition(kPeerSyncProbe, 0, position);
        }
      }
      if (AllPresentMarked(*active_, false)) runner_.SetStep(2);
      break;
    case 2:
      while (store_->Pop(kPeerSyncReport, item)) active_->SetSyncValue(GetLe16(item), (int16_t)GetLe16(item + 2));
      if (AllPresentMarked(*active_, true)) runner_.SetStep(3);
      break;
    default: {
      int32_t largest = 0;
      for (int32_t p = 0; p < kPeerPositions; ++p) {
        PutLe16(item + 2 * p, (uint16_t)active_->GetSyncValue(p));
        largest = std::max(largest, active_->GetSyncValue(p));
      }
      // A failed send leaves the step as it is, so the table is built and sent again on the next
      // run.
      if (!tcp_->Send(kPeerSyncTable, item, kToAll)) return;
      syncWait_ = largest / 2;
      runner_.SetStep(4);
      break;
    }
  }
}

void CNetworkSystem::GuestSync() {
  uint8_t item[8];
  int32_t own = active_->GetOwnSlot();
  switch (runner_.Step()) {
    case 0:
      // The guest goes straight to step 2, whose frame count, read when the host's echo arrives,
      // is the round trip.
      if (store_->Pop(kPeerSyncProbe, item) && GetLe16(item) == 0 && SendPosition(kPeerSyncProbe, own, kToHost))
        runner_.SetStep(2);
      break;
    case 2:
      if (store_->Pop(kPeerSyncProbe, item)) {
        ownRoundTrip_ = runner_.FramesInStep();
        PutLe16(item, (uint16_t)own);
        PutLe16(item + 2, (uint16_t)ownRoundTrip_);
        if (Send(kPeerSyncReport, item)) runner_.SetStep(3);
      }
      break;
    default:
      if (store_->Pop(kPeerSyncTable, item)) {
        int32_t largest = 0;
        for (int32_t p = 0; p < kPeerPositions; ++p) largest = std::max<int32_t>(largest, GetLe16(item + 2 * p));
        // With round trips of 10 and 4 the host waits 10 / 2 = 5 frames after sending. The guest
        // with 4 hears the table about 2 frames later and waits (10 - 4) / 2 = 3; the one with 10
        // hears it after about 5 and waits 0.
        syncWait_ = (largest - ownRoundTrip_) / 2;
        runner_.SetStep(4);
      }
      break;
  }
}
