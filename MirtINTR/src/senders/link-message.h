// The periodic link message (105). Once the board has been found it goes
// out every 2 seconds after the previous one was answered or given up; its
// answers decide whether the board is in communication and whether the
// board reaches the partner's server.
#ifndef MIRT_LINK_MESSAGE_H
#define MIRT_LINK_MESSAGE_H

#include <atomic>

#include "senders/sender.h"

namespace mirt {

constexpr uint8_t kLinkMessageId = 105;

class CSDT_ZLB : public CSendDataTp {
 public:
  CSDT_ZLB(SerialLink &link, DeviceDataStore &store);

  void Enable() { enabled_.store(true); }
  bool InComm() const { return inComm_.load(); }
  bool ServerConnected() const { return serverConnected_.load(); }
  void FlushSendQueue(int tick) override;

  // The hello frame that finds the board: the link message itself.
  static std::vector<uint8_t> HelloFrame();

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
  void OnAnswerOk(const FrameView &frame) override;
  void OnGiveUp(EntryPtr entry) override;

 private:
  std::atomic<bool> enabled_{false};
  std::atomic<bool> inComm_{false}, serverConnected_{false};
  int elapsed_ = 0;
  static constexpr int kPeriod = 2000;
};

}  // namespace mirt

#endif
