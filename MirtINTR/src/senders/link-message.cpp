#include "senders/link-message.h"

namespace mirt {

CSDT_ZLB::CSDT_ZLB(SerialLink &link, DeviceDataStore &store)
    : CSendDataTp(kLinkMessageId, link, store) {}

std::vector<uint8_t> CSDT_ZLB::HelloFrame() { return BuildFrame(0, 0, kLinkMessageId, nullptr, 0); }

std::vector<uint8_t> CSDT_ZLB::Frame(const SendEntry &) const { return HelloFrame(); }

void CSDT_ZLB::FlushSendQueue(int tick) {
  if (!enabled_.load() || !inFlight_.empty()) return;
  elapsed_ += tick;
  if (elapsed_ < kPeriod) return;
  elapsed_ = 0;
  auto entry = std::make_unique<SendEntry>();
  entry->interval = 1000;
  Transmit(*entry, true);
  KeepInFlight(std::move(entry));
}

void CSDT_ZLB::OnAnswerOk(const FrameView &frame) {
  // An answer without a message of ours in flight (the hello of the port
  // search) says nothing about the link yet.
  if (!RemoveInFlight(0)) return;
  inComm_.store(true);
  serverConnected_.store(frame.P(0) == 0);
}

void CSDT_ZLB::OnGiveUp(EntryPtr) {
  inComm_.store(false);
  serverConnected_.store(false);
}

}  // namespace mirt
