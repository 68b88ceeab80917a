// The transparent channel (255) to the partner's server through the board:
// numbered envelopes for the game's "Game", "Payout" and "Comm" messages,
// resent until answered and reported as succeeded or failed; the server's
// own messages delivered once each and always confirmed; the server's time,
// which seeds the sequence numbers and is counted on by a clock thread.
#ifndef MIRT_TRANSP_DATA_H
#define MIRT_TRANSP_DATA_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "senders/sender.h"
#include "transp/envelope.h"

namespace mirt {

// The longest envelope a frame can carry, its zero byte included.
constexpr size_t kLongestEnvelope = 65535;

struct ChannelCallbacks {
  std::atomic<MirtReceiveFn> receive{nullptr};
  std::atomic<MirtAnswerFn> failed{nullptr};
  std::atomic<MirtAnswerFn> succeeded{nullptr};
};

class CSDT_TranspData : public CSendDataTp {
 public:
  CSDT_TranspData(SerialLink &link, DeviceDataStore &store);
  ~CSDT_TranspData() override;

  // The message's sequence number, or -1 before the server's time or for
  // an envelope too long for a frame.
  int64_t Send(int channel, const uint8_t *bytes, int length);
  void QueueTimeRequest();
  void OnAnswer(const FrameView &frame) override;
  int64_t ServerTime() const { return serverTime_.load(); }

  ChannelCallbacks channels[kCommChannel + 1];

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
  void OnGiveUp(EntryPtr entry) override;

 private:
  void OnServerAnswer(const ReceivedEnvelope &envelope);
  void OnServerMessage(const ReceivedEnvelope &envelope);
  void Confirm(const std::string &code, int64_t seq);
  void StartClock();
  void StopClock();
  void ClockThread();

  std::atomic<int64_t> serverTime_{-1};
  std::mutex clockLock_;
  std::condition_variable clockWake_;
  bool clockRun_ = false;
  std::thread clock_;
};

}  // namespace mirt

#endif
