// The board's frame: 'S', flags, position, id, length, payload, checksum,
// 'Y'. Id 255 carries a two-byte little-endian length. The checksum sums
// every byte after 'S' up to the one before it.
#ifndef MIRT_FRAME_H
#define MIRT_FRAME_H

#include <cstdint>
#include <string>
#include <vector>

namespace mirt {

constexpr uint8_t kFrameStart = 'S';
constexpr uint8_t kFrameEnd = 'Y';
constexpr uint8_t kTransparentId = 255;
constexpr int kShortestFrame = 7;

// Flags of replies to the board's requests and of the board's answers.
constexpr uint8_t kFlagWrite = 0x40;
constexpr uint8_t kFlagReply = 0x80;
constexpr uint8_t kFlagRefuse = 0x83;
constexpr uint8_t kAnswerRefusedBits = 0x03;

uint8_t ComputeChecksum(const uint8_t *bytes, int last);

// Total length of the frame that starts at `bytes` (at least 7 held).
int FrameLength(const uint8_t *bytes);
bool IsValidFrame(const uint8_t *bytes, int length);

std::vector<uint8_t> BuildFrame(uint8_t flags, uint8_t position, uint8_t id,
                                const uint8_t *payload, int count);
inline std::vector<uint8_t> BuildFrame(uint8_t flags, uint8_t position, uint8_t id,
                                       const std::vector<uint8_t> &payload) {
  return BuildFrame(flags, position, id, payload.data(), (int)payload.size());
}

// "AD:" or "WD:" and two upper-case digits and a space per byte, with the
// terminating zero inside the string's size (3n + 4).
std::string HexDump(const char *prefix, const uint8_t *bytes, int count);

// A received frame. Payload bytes past the length the frame gives read as
// zero, whatever follows them.
struct FrameView {
  const uint8_t *bytes;
  int length;

  uint8_t Flags() const { return bytes[1]; }
  uint8_t Position() const { return bytes[2]; }
  uint8_t Id() const { return bytes[3]; }
  bool IsWrite() const { return Flags() & kFlagWrite; }
  bool IsRefused() const { return Flags() & kAnswerRefusedBits; }
  int PayloadLength() const;
  const uint8_t *Payload() const { return bytes + (Id() == kTransparentId ? 6 : 5); }
  uint8_t P(int k) const { return k < PayloadLength() ? Payload()[k] : 0; }
  unsigned W(int k) const { return P(k) | (unsigned)P(k + 1) << 8; }
  uint32_t D(int k) const { return W(k) | (uint32_t)W(k + 2) << 16; }
};

}  // namespace mirt

#endif
