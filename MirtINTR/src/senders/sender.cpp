/*
 * Moves entries from the send and retry queues through Dispatch into the in-flight list, which
 * they leave through an answer or after their last resend. Here lock_ guards the send queue alone,
 * so flushing, ticking and answer handling must share one thread. Derived kinds build the frame
 * and decide in their hooks what becomes of a refused or given-up entry.
 */
#include "senders/sender.h"

#include <algorithm>

namespace mirt {

CSendDataTp::CSendDataTp(uint8_t id, SerialLink &link, DeviceDataStore &store, bool numbered)
    : link_(link), store_(store), id_(id), numbered_(numbered) {
  retry_.reserve(16);
  sendQueue_.reserve(16);
  inFlight_.reserve(16);
}

void CSendDataTp::OnAnswer(const FrameView &frame) {
  if (frame.IsRefused())
    OnAnswerRefused(frame);
  else
    OnAnswerOk(frame);
}

void CSendDataTp::FlushRetryQueue() {
  EntryList entries;
  // Taking the whole list first makes an entry that returns to retry_ during the loop wait for the
  // next flush.
  entries.swap(retry_);
  for (auto &entry : entries) Dispatch(std::move(entry));
}

void CSendDataTp::FlushSendQueue(int) {
  EntryList entries;
  {
    // The lock covers just the swap, so Enqueue never waits for the link.
    std::lock_guard<std::mutex> hold(lock_);
    entries.swap(sendQueue_);
  }
  for (auto &entry : entries) Dispatch(std::move(entry));
}

void CSendDataTp::TickInFlight(int tick) {
  for (size_t i = 0; i < inFlight_.size();) {
    SendEntry &entry = *inFlight_[i];
    entry.elapsed += tick;
    if (entry.elapsed < entry.interval) {
      ++i;
      continue;
    }
    entry.tries += 1;
    // Keeps the overshoot for the next round. With interval 5000 and limit 2, resends fall at 5000
    // and 10000 and the entry is given up at 15000.
    entry.elapsed -= entry.interval;
    if (entry.resendLimit >= 0 && entry.tries > entry.resendLimit) {
      EntryPtr given = std::move(inFlight_[i]);
      // The next entry slides into index i, so i must not advance.
      inFlight_.erase(inFlight_.begin() + (long)i);
      OnGiveUp(std::move(given));
      continue;
    }
    Transmit(entry, false);
    ++i;
  }
}

void CSendDataTp::Dispatch(EntryPtr entry) {
  entry->tries = 0;
  entry->elapsed = 0;
  Transmit(*entry, true);
  KeepInFlight(std::move(entry));
}

EntryPtr CSendDataTp::EntryFor(int position) const {
  auto entry = std::make_unique<SendEntry>();
  entry->position = position;
  // Position 0 becomes index -1, for which the store returns no id.
  entry->playerId = store_.PlayerIdCopy(position - 1);
  return entry;
}

void CSendDataTp::Enqueue(EntryPtr entry) {
  std::lock_guard<std::mutex> hold(lock_);
  sendQueue_.push_back(std::move(entry));
}

void CSendDataTp::Transmit(SendEntry &entry, bool newSequence) {
  // A resend keeps its id so that a late answer still matches.
  if (newSequence && numbered_) entry.id = store_.NextSequence();
  TransmitNow(entry);
}

EntryPtr CSendDataTp::RemoveInFlightBySeq(int position, int64_t id) {
  auto found = std::find_if(inFlight_.begin(), inFlight_.end(), [&](const EntryPtr &entry) {
    return entry->position == position && entry->id == id;
  });
  if (found == inFlight_.end()) return nullptr;
  EntryPtr entry = std::move(*found);
  inFlight_.erase(found);
  return entry;
}

EntryPtr CSendDataTp::RemoveInFlight(int position) {
  auto found = std::find_if(inFlight_.begin(), inFlight_.end(),
                            [&](const EntryPtr &entry) { return entry->position == position; });
  if (found == inFlight_.end()) return nullptr;
  EntryPtr entry = std::move(*found);
  inFlight_.erase(found);
  return entry;
}

void CSendDataTp::AppendPlayerId(std::vector<uint8_t> &payload, const SendEntry &entry) {
  size_t start = payload.size();
  payload.resize(start + kPlayerIdSize, 0);
  std::copy_n(entry.playerId.begin(), std::min<size_t>(entry.playerId.size(), kPlayerIdSize),
              payload.begin() + (long)start);
}

void LatestCopySender::KeepLatest(EntryPtr entry) {
  // Null when the refusal matched nothing in flight.
  if (!entry) return;
  if (retry_.empty())
    retry_.push_back(std::move(entry));
  else
    retry_.front()->data = std::move(entry->data);
}

}  // namespace mirt
