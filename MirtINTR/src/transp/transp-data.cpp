/*
 * Carries JSON envelopes between the game and the server over the serial link. A time request must
 * be answered first, because that answer supplies the sequence numbers Send needs and starts the
 * clock thread. After that, Send queues messages, the base class transmits and resends them, and
 * OnAnswer routes what comes back to the channel callbacks. The clock thread shares just
 * serverTime_ and the state under clockLock_ with the rest.
 */
#include "transp/transp-data.h"

#include <chrono>

#include "transp/hex.h"

namespace mirt {

namespace {

std::vector<uint8_t> WithZero(const std::string &text) {
  std::vector<uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  return data;
}

// Callbacks get null rather than an unspecified pointer when there are no bytes.
uint8_t *Bytes(std::vector<uint8_t> &data) { return data.empty() ? nullptr : data.data(); }

}  // namespace

// Left unnumbered, so Dispatch keeps the id that Send put into the envelope.
CSDT_TranspData::CSDT_TranspData(SerialLink &link, DeviceDataStore &store)
    : CSendDataTp(kTransparentId, link, store) {}

CSDT_TranspData::~CSDT_TranspData() { StopClock(); }

int64_t CSDT_TranspData::Send(int channel, const uint8_t *bytes, int length) {
  if (!bytes || length <= 0) return -1;
  int64_t seq = store_.TakeServerSequence();
  if (seq < 0) return -1;
  std::vector<uint8_t> data = WithZero(MessageEnvelope(seq, channel, bytes, (size_t)length));
  // The size is known only once the number is in the text, so a message refused here leaves a gap
  // in the sequence.
  if (data.size() > kLongestEnvelope) return -1;
  auto entry = std::make_unique<SendEntry>();
  entry->id = seq;
  entry->value = channel;
  entry->data = std::move(data);
  // The original bytes are kept for the failed callback.
  entry->raw.assign(bytes, bytes + length);
  Enqueue(std::move(entry));
  return seq;
}

void CSDT_TranspData::QueueTimeRequest() {
  auto entry = std::make_unique<SendEntry>();
  // Send never queues a negative id, so -1 identifies the time request in flight.
  entry->id = -1;
  entry->value = kTimeChannel;
  entry->resendLimit = kUnlimited;
  entry->data = WithZero(TimeRequestEnvelope());
  Enqueue(std::move(entry));
}

std::vector<uint8_t> CSDT_TranspData::Frame(const SendEntry &entry) const {
  return BuildFrame(0, 0, MessageId(), entry.data);
}

void CSDT_TranspData::OnAnswer(const FrameView &frame) {
  int length = frame.PayloadLength();
  if (length == 0) return;
  ReceivedEnvelope envelope;
  if (!ReadEnvelope(frame.Payload(), (size_t)length, envelope)) return;
  if (envelope.isAnswer)
    OnServerAnswer(envelope);
  else
    OnServerMessage(envelope);
}

void CSDT_TranspData::OnServerAnswer(const ReceivedEnvelope &envelope) {
  int channel = ChannelOf(envelope.code);
  // Compares the code itself, because ChannelOf returns kTimeChannel for unknown codes too.
  if (envelope.code == ChannelCode(kTimeChannel)) {
    // The server's time in milliseconds becomes the next sequence number; the clock keeps whole
    // seconds.
    store_.SetServerSequence(envelope.serverTimeMs);
    serverTime_.store(envelope.serverTimeMs / 1000);
    StartClock();
    // Removal comes first in the condition, so a repeated answer finds no entry and does not call
    // back twice.
    RemoveInFlightBySeq(0, -1);
  } else if (RemoveInFlightBySeq(0, envelope.seq) && channel != kTimeChannel) {
    std::vector<uint8_t> answer = HexDecode(envelope.message);
    if (MirtAnswerFn succeeded = channels[channel].succeeded.load())
      succeeded(envelope.seq, Bytes(answer), (int)answer.size());
  }
  if (envelope.retCode == 1) Confirm(envelope.code, envelope.seq);
}

void CSDT_TranspData::OnServerMessage(const ReceivedEnvelope &envelope) {
  int channel = ChannelOf(envelope.code);
  if (store_.IsNewServerSeq(envelope.seq) && channel != kTimeChannel) {
    if (MirtReceiveFn receive = channels[channel].receive.load()) {
      std::vector<uint8_t> message = HexDecode(envelope.message);
      receive(Bytes(message), (int)message.size());
    }
  }
  // Repeats are confirmed too, so a lost confirmation is made good when the server sends the
  // message again.
  Confirm(envelope.code, envelope.seq);
}

void CSDT_TranspData::Confirm(const std::string &code, int64_t seq) {
  link_.Send(BuildFrame(0, 0, MessageId(), WithZero(ConfirmationEnvelope(code, seq))));
}

void CSDT_TranspData::OnGiveUp(EntryPtr entry) {
  if (entry->value == kTimeChannel) return;
  // The bytes belong to the entry, which is freed on return, so the callback must copy what it
  // keeps.
  if (MirtAnswerFn failed = channels[entry->value].failed.load())
    failed(entry->id, Bytes(entry->raw), (int)entry->raw.size());
}

void CSDT_TranspData::StartClock() {
  std::lock_guard<std::mutex> hold(clockLock_);
  // Later time answers find the clock running and just correct its value.
  if (clockRun_) return;
  clockRun_ = true;
  try {
    clock_ = std::thread(&CSDT_TranspData::ClockThread, this);
  } catch (const std::system_error &) {
    // Lets the next time answer try again.
    clockRun_ = false;
  }
}

void CSDT_TranspData::StopClock() {
  {
    std::lock_guard<std::mutex> hold(clockLock_);
    clockRun_ = false;
  }
  clockWake_.notify_all();
  // Joined without the lock, which the thread needs in order to wake and see clockRun_ cleared.
  if (clock_.joinable()) clock_.join();
}

void CSDT_TranspData::ClockThread() {
  std::unique_lock<std::mutex> hold(clockLock_);
  // A timeout with clockRun_ still set counts one second; StopClock ends the wait at once.
  while (!clockWake_.wait_for(hold, std::chrono::seconds(1), [this] { return !clockRun_; }))
    serverTime_.fetch_add(1);
}

}  // namespace mirt
