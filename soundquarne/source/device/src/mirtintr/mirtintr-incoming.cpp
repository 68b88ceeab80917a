// Items the library's threads deliver wait in an incoming table per
// channel until the main thread's Update moves them into the slots the
// game polls. An item's stored length never exceeds the bytes it holds;
// when every incoming item is taken the event is dropped.
#include <cstring>

#include "device-mirtintr.h"
#include "kzm-thread.h"

namespace {

int CopiedLength(const uint8_t *data, int size, int room) {
  if (!data || size <= 0) return 0;
  return size < room ? size : room;
}

// Locks a channel's mutex for one scope; a mutex that cannot be locked
// (the device is not initialised) leaves the table alone.
class ChannelLock {
 public:
  explicit ChannelLock(int32_t mutex) : mutex_(mutex), held_(mutex > 0 && kzm_mutex_lock(mutex) == 0) {}
  ~ChannelLock() {
    if (held_) kzm_mutex_unlock(mutex_);
  }
  ChannelLock(const ChannelLock &) = delete;
  ChannelLock &operator=(const ChannelLock &) = delete;
  bool held() const { return held_; }

 private:
  int32_t mutex_;
  bool held_;
};

}  // namespace

void MirtINTRDevice::StoreTransp(int64_t sequence, bool ok, const uint8_t *data, int size) {
  ChannelLock lock(transp_mutex_);
  if (!lock.held()) return;
  if (sequence == 0) sequence = -(++transp_received_);
  for (MirtTranspSlot &item : transp_incoming_) {
    if (item.state != kTranspFree) continue;
    memset(&item, 0, sizeof item);
    item.sequence = sequence;
    item.channel = data && size >= 2 ? data[1] : 0;
    item.state = kTranspAnswered;
    if (ok) {
      item.length = CopiedLength(data, size, kMirtTranspDataSize);
      if (item.length > 0) memcpy(item.data, data, item.length);
    }
    ++transp_incoming_count_;
    return;
  }
}

void MirtINTRDevice::StorePayout(int64_t sequence, bool ok, const uint8_t *data, int size) {
  ChannelLock lock(payout_mutex_);
  if (!lock.held() || sequence == 0) return;
  for (MirtPayoutSlot &item : payout_incoming_) {
    if (item.sequence != 0) continue;
    memset(&item, 0, sizeof item);
    item.sequence = sequence;
    item.answered = 1;
    item.failed = !ok;
    if (ok) {
      item.length = CopiedLength(data, size, kMirtPayoutDataSize);
      if (item.length > 0) memcpy(item.data, data, item.length);
    }
    ++payout_incoming_count_;
    return;
  }
}

void MirtINTRDevice::StoreComm(int64_t sequence, bool ok, const uint8_t *data, int size) {
  ChannelLock lock(comm_mutex_);
  if (!lock.held()) return;
  if (sequence == 0) sequence = -(++comm_received_);
  for (MirtCommSlot &item : comm_incoming_) {
    if (item.sequence != 0) continue;
    memset(&item, 0, sizeof item);
    item.sequence = sequence;
    item.answered = 1;
    item.failed = !ok;
    if (ok) {
      item.length = CopiedLength(data, size, kMirtCommDataSize);
      if (item.length > 0) memcpy(item.data, data, item.length);
    }
    ++comm_incoming_count_;
    return;
  }
}

// Unsolicited data takes the first free slot on the channel its second
// byte names, a reply the slot waiting for its number; an item that finds
// no slot waits for the next frame.
void MirtINTRDevice::MoveTranspItems() {
  ChannelLock lock(transp_mutex_);
  if (!lock.held() || transp_incoming_count_ == 0) return;
  for (MirtTranspSlot &item : transp_incoming_) {
    if (item.sequence == 0) continue;
    MirtTranspSlot *slot = nullptr;
    for (MirtTranspSlot &candidate : transp_slots_) {
      bool fits = item.sequence < 0 ? candidate.state == kTranspFree
                                    : candidate.state == kTranspWaiting &&
                                          candidate.sequence == item.sequence;
      if (fits) {
        slot = &candidate;
        break;
      }
    }
    if (!slot) continue;
    // A reply stays on the channel the game asked on.
    int channel = item.sequence > 0 ? slot->channel : item.channel;
    *slot = item;
    slot->channel = channel;
    memset(&item, 0, sizeof item);
    --transp_incoming_count_;
  }
}

// Replies without a waiting slot are dropped.
void MirtINTRDevice::MovePayoutItems() {
  ChannelLock lock(payout_mutex_);
  if (!lock.held() || payout_incoming_count_ == 0) return;
  for (MirtPayoutSlot &item : payout_incoming_) {
    if (item.sequence == 0) continue;
    MirtPayoutSlot *slot = FindPayout(item.sequence);
    if (slot) {
      uint8_t channel = slot->channel;
      *slot = item;
      slot->channel = channel;
    }
  }
  memset(payout_incoming_, 0, sizeof payout_incoming_);
  payout_incoming_count_ = 0;
}

// Unsolicited items take the first free slot; replies without a waiting
// slot are dropped.
void MirtINTRDevice::MoveCommItems() {
  ChannelLock lock(comm_mutex_);
  if (!lock.held() || comm_incoming_count_ == 0) return;
  for (MirtCommSlot &item : comm_incoming_) {
    if (item.sequence == 0) continue;
    MirtCommSlot *slot = item.sequence > 0 ? FindComm(item.sequence) : nullptr;
    if (item.sequence < 0) {
      for (MirtCommSlot &candidate : comm_slots_) {
        if (candidate.sequence == 0) {
          slot = &candidate;
          break;
        }
      }
    }
    if (slot) *slot = item;
  }
  memset(comm_incoming_, 0, sizeof comm_incoming_);
  comm_incoming_count_ = 0;
}
