// A kind of message the library sends to the board. Messages wait in the
// send queue (filled by the game's threads, under the lock), go out with a
// sequence number from the pump thread, stay in flight until the board's
// answer, are resent at their interval and given up after their resends;
// some kinds keep what was given up in a retry queue that goes out again
// whenever the link is up. All timers count pump cycles.
#ifndef MIRT_SENDER_H
#define MIRT_SENDER_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "link/frame.h"
#include "link/serial-link.h"
#include "store/data-store.h"

namespace mirt {

constexpr int kPumpTick = 10;
constexpr int kUnlimited = -1;

struct SendEntry {
  int64_t id = 0;
  int position = 0;  // 1-based; 0 for the machine
  int value = 0;
  int tries = 0;
  int resendLimit = 2;
  int elapsed = 0;
  int interval = 5000;
  std::vector<uint8_t> playerId;  // 20 bytes or none
  std::vector<uint8_t> data;
  std::vector<uint8_t> raw;
};

using EntryPtr = std::unique_ptr<SendEntry>;
using EntryList = std::vector<EntryPtr>;

class CSendDataTp {
 public:
  CSendDataTp(uint8_t id, SerialLink &link, DeviceDataStore &store, bool numbered = false);
  virtual ~CSendDataTp() = default;
  CSendDataTp(const CSendDataTp &) = delete;
  CSendDataTp &operator=(const CSendDataTp &) = delete;

  uint8_t MessageId() const { return id_; }

  virtual void OnAnswer(const FrameView &frame);
  virtual void FlushRetryQueue();
  virtual void FlushSendQueue(int tick);
  void TickInFlight(int tick);

  size_t Queued() {
    std::lock_guard<std::mutex> hold(lock_);
    return sendQueue_.size();
  }
  size_t InFlightCount() const { return inFlight_.size(); }
  size_t RetryCount() const { return retry_.size(); }
  const EntryList &Retry() const { return retry_; }

 protected:
  virtual std::vector<uint8_t> Frame(const SendEntry &entry) const = 0;
  virtual void OnAnswerOk(const FrameView &) {}
  virtual void OnAnswerRefused(const FrameView &) {}
  virtual void OnGiveUp(EntryPtr) {}
  // Sends a queued entry with a new sequence number and keeps it in flight.
  virtual void Dispatch(EntryPtr entry);

  // A new entry for position `position` (1-based) with that position's
  // player id copy.
  EntryPtr EntryFor(int position) const;
  void Enqueue(EntryPtr entry);
  void Transmit(SendEntry &entry, bool newSequence);
  void TransmitNow(const SendEntry &entry) { link_.Send(Frame(entry)); }
  void KeepInFlight(EntryPtr entry) { inFlight_.push_back(std::move(entry)); }
  EntryPtr RemoveInFlightBySeq(int position, int64_t id);
  EntryPtr RemoveInFlight(int position);
  // The entry's 20 id bytes, zero when it has none.
  static void AppendPlayerId(std::vector<uint8_t> &payload, const SendEntry &entry);

  SerialLink &link_;
  DeviceDataStore &store_;
  std::mutex lock_;
  EntryList sendQueue_;  // under lock_
  EntryList retry_, inFlight_;

 private:
  uint8_t id_;
  bool numbered_;
};

// Kinds whose failures are simply dropped: an answer either way removes the
// first entry of its position.
class DroppingSender : public CSendDataTp {
 public:
  using CSendDataTp::CSendDataTp;

 protected:
  void OnAnswerOk(const FrameView &frame) override { RemoveInFlight(frame.Position()); }
  void OnAnswerRefused(const FrameView &frame) override { RemoveInFlight(frame.Position()); }
};

// Kinds whose newest copy waits in the retry queue after a failure.
class LatestCopySender : public CSendDataTp {
 public:
  using CSendDataTp::CSendDataTp;

 protected:
  void OnAnswerOk(const FrameView &) override { RemoveInFlight(0); }
  void OnAnswerRefused(const FrameView &) override { KeepLatest(RemoveInFlight(0)); }
  void OnGiveUp(EntryPtr entry) override { KeepLatest(std::move(entry)); }

 private:
  void KeepLatest(EntryPtr entry);
};

}  // namespace mirt

#endif
