// The messages of a TCP link. TCP delivers a byte stream; to hand the
// receiver each message as it was sent, every message goes as a 4-byte
// header ("WQ", then the payload's length, 16-bit big-endian, 1 to
// WBQ_NET_MESSAGE_MAX) and the payload. A header that is not one of these
// breaks the stream for good: nothing after it can be trusted to start a
// message.
#ifndef WBQ_NET_FRAME_H
#define WBQ_NET_FRAME_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wbq {

enum : size_t { kFrameHeaderSize = 4 };

// The frame of a payload of 1 to WBQ_NET_MESSAGE_MAX bytes.
std::vector<uint8_t> frame_encode(const void *payload, size_t size);

// Collects the bytes a link received and cuts whole messages out of them.
class FrameReader {
 public:
  enum Result { kNone, kMessage, kBroken };

  void feed(const uint8_t *bytes, size_t size);
  // The first whole message, left in place until pop.
  Result peek(const uint8_t **payload, size_t *size) const;
  void pop();
  void clear();

 private:
  std::vector<uint8_t> bytes_;
  size_t start_ = 0;  // where the first message not yet popped begins
};

}  // namespace wbq

#endif
