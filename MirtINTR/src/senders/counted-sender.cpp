#include <algorithm>
#include <cstdint>

#include "senders/sender-kinds.h"

namespace mirt {

namespace {

// Same position, same kind byte (none for gifts) and same player.
bool SameCounter(const SendEntry &a, const SendEntry &b) {
  return a.position == b.position && a.data == b.data && a.playerId == b.playerId;
}

// Counts add up without overflowing; a count this large never comes from a
// coin slot.
void AddCount(SendEntry &into, int count) {
  into.value = (int)std::min<int64_t>((int64_t)into.value + count, INT32_MAX);
}

}  // namespace

CountedSender::CountedSender(uint8_t id, SerialLink &link, DeviceDataStore &store, int chunk)
    : CSendDataTp(id, link, store, true), chunk_(chunk) {}

void CountedSender::Dispatch(EntryPtr entry) {
  while (entry->value > chunk_) {
    auto part = std::make_unique<SendEntry>(*entry);
    part->value = chunk_;
    entry->value -= chunk_;
    CSendDataTp::Dispatch(std::move(part));
  }
  CSendDataTp::Dispatch(std::move(entry));
}

void CountedSender::OnAnswerOk(const FrameView &frame) {
  RemoveInFlightBySeq(frame.Position(), frame.P(0));
}

void CountedSender::OnAnswerRefused(const FrameView &frame) {
  MergeIntoRetry(RemoveInFlight(frame.Position()));
}

void CountedSender::OnGiveUp(EntryPtr entry) { MergeIntoRetry(std::move(entry)); }

void CountedSender::MergeIntoRetry(EntryPtr entry) {
  if (!entry) return;
  auto same = std::find_if(retry_.begin(), retry_.end(),
                           [&](const EntryPtr &kept) { return SameCounter(*kept, *entry); });
  if (same != retry_.end())
    AddCount(**same, entry->value);
  else
    retry_.push_back(std::move(entry));
}

void CountedSender::QueueMerged(EntryPtr entry) {
  std::lock_guard<std::mutex> hold(lock_);
  auto same = std::find_if(sendQueue_.begin(), sendQueue_.end(),
                           [&](const EntryPtr &waiting) { return SameCounter(*waiting, *entry); });
  if (same == sendQueue_.end()) {
    sendQueue_.push_back(std::move(entry));
    return;
  }
  AddCount(**same, entry->value);
  (*same)->elapsed = 0;
}

void CountedSender::FlushAfterWait(int tick) {
  EntryList due;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (size_t i = 0; i < sendQueue_.size();) {
      SendEntry &entry = *sendQueue_[i];
      entry.elapsed += tick;
      if (entry.elapsed < entry.interval) {
        ++i;
        continue;
      }
      entry.elapsed = 0;
      entry.interval = 5000;
      due.push_back(std::move(sendQueue_[i]));
      sendQueue_.erase(sendQueue_.begin() + (long)i);
    }
  }
  for (auto &entry : due) Dispatch(std::move(entry));
}

}  // namespace mirt
