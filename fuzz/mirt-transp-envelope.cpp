// Arbitrary bytes as the transparent channel's envelopes: the envelope
// reader must take or drop them without failing, and the sender's answer
// path must survive them with messages in flight. The same bytes, as the
// game's payload, must come back unchanged from a written envelope.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/serial-link.h"
#include "transp/envelope.h"
#include "transp/hex.h"
#include "transp/transp-data.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

struct Channel {
  mirt::DeviceDataStore store;
  mirt::SerialLink link{store};
  mirt::CSDT_TranspData transp{link, store};
};

void RoundTrip(const uint8_t *data, size_t size) {
  std::string text = mirt::MessageEnvelope(123456789, mirt::kCommChannel, data, size);
  mirt::ReceivedEnvelope envelope;
  check(mirt::ReadEnvelope(reinterpret_cast<const uint8_t *>(text.data()), text.size(), envelope));
  check(envelope.seq == 123456789 && envelope.code == "Comm" && !envelope.isAnswer);
  check(mirt::HexDecode(envelope.message) == std::vector<uint8_t>(data, data + size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Channel channel;
  // Exactly the input, so the sanitizer sees reads past it.
  std::vector<uint8_t> bytes(data, data + size);
  mirt::ReceivedEnvelope envelope;
  mirt::ReadEnvelope(bytes.data(), bytes.size(), envelope);
  mirt::HexDecode(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
  if (size <= 1024) RoundTrip(bytes.data(), bytes.size());

  if (size <= 65535 - 9) {
    channel.store.SetServerSequence(size);
    const uint8_t message[] = {0xAB};
    channel.transp.Send(mirt::kPayoutChannel, message, 1);
    channel.transp.FlushSendQueue(10);
    std::vector<uint8_t> frame = mirt::BuildFrame(0, 0, 255, bytes);
    channel.transp.OnAnswer(mirt::FrameView{frame.data(), (int)frame.size()});
    // Give up whatever is left, so entries do not pile up across inputs.
    for (int tick = 0; tick < 3; ++tick) channel.transp.TickInFlight(5000);
  }
  return 0;
}
