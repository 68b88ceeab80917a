#include "qr/request-code.h"

#include <qrencode.h>

#include <algorithm>
#include <string>

namespace mirt {

CSDT_RequestCode::CSDT_RequestCode(SerialLink &link, DeviceDataStore &store)
    : CSendDataTp(112, link, store) {}

void CSDT_RequestCode::QueueRequests() {
  for (int position = 1; position <= store_.PlayerCount(); ++position) {
    auto entry = std::make_unique<SendEntry>();
    entry->position = position;
    entry->resendLimit = kUnlimited;
    Enqueue(std::move(entry));
  }
}

std::vector<uint8_t> CSDT_RequestCode::Frame(const SendEntry &entry) const {
  return BuildFrame(0, (uint8_t)entry.position, MessageId(), nullptr, 0);
}

void CSDT_RequestCode::OnAnswerOk(const FrameView &frame) {
  int position = frame.Position();
  int length = frame.PayloadLength();
  // An answer for a position we do not have would land outside the tables.
  if (position == 0 || length < 2 || position > store_.PlayerCount()) return;
  store_.SetQrText(position - 1, frame.Payload(), length);
  std::vector<uint8_t> modules = EncodeQrModules(frame.Payload(), length);
  if (!modules.empty()) store_.SetQrModules(position - 1, std::move(modules));
  RemoveInFlight(position);
}

void CSDT_RequestCode::OnAnswerRefused(const FrameView &frame) {
  if (EntryPtr entry = RemoveInFlight(frame.Position())) retry_.push_back(std::move(entry));
}

std::vector<uint8_t> EncodeQrModules(const uint8_t *text, int length) {
  int stored = std::min(length, kRecordCapacity);
  const uint8_t *end = std::find(text, text + stored, 0);
  std::string value(text, end);
  QRcode *code = QRcode_encodeString(value.c_str(), 1, QR_ECLEVEL_H, QR_MODE_8, 1);
  if (!code) return {};
  int width = code->width;
  std::vector<uint8_t> modules((size_t)width * (size_t)width);
  for (int row = 0; row < width; ++row) {
    const unsigned char *source = code->data + (size_t)row * (size_t)width;
    uint8_t *target = modules.data() + (size_t)(width - 1 - row) * (size_t)width;
    for (int column = 0; column < width; ++column) target[column] = (source[column] & 1) ? 0x00 : 0xFF;
  }
  QRcode_free(code);
  return modules;
}

}  // namespace mirt
