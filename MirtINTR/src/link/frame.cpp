#include "link/frame.h"

namespace mirt {

uint8_t ComputeChecksum(const uint8_t *bytes, int last) {
  unsigned sum = 0;
  for (int i = 1; i <= last; ++i) sum += bytes[i];
  return (uint8_t)sum;
}

int FrameLength(const uint8_t *bytes) {
  if (bytes[3] == kTransparentId) return bytes[4] + 256 * bytes[5] + 8;
  return bytes[4] + 7;
}

bool IsValidFrame(const uint8_t *bytes, int length) {
  return bytes[length - 1] == kFrameEnd && bytes[length - 2] == ComputeChecksum(bytes, length - 3);
}

std::vector<uint8_t> BuildFrame(uint8_t flags, uint8_t position, uint8_t id,
                                const uint8_t *payload, int count) {
  std::vector<uint8_t> frame{kFrameStart, flags, position, id, (uint8_t)count};
  if (id == kTransparentId) frame.push_back((uint8_t)(count >> 8));
  frame.insert(frame.end(), payload, payload + count);
  frame.push_back(ComputeChecksum(frame.data(), (int)frame.size() - 1));
  frame.push_back(kFrameEnd);
  return frame;
}

std::string HexDump(const char *prefix, const uint8_t *bytes, int count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text(prefix);
  text.reserve(3 * (size_t)count + 4);
  for (int i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
    text += ' ';
  }
  text += '\0';
  return text;
}

int FrameView::PayloadLength() const {
  return Id() == kTransparentId ? bytes[4] | bytes[5] << 8 : bytes[4];
}

}  // namespace mirt
