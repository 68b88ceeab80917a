// A short byte string of at most 255 bytes, as the board and the game hand
// them over: player ids, QR texts, fault and model codes. A QR symbol's
// module bytes use the same record with a buffer of the symbol's size.
#ifndef MIRT_BYTE_RECORD_H
#define MIRT_BYTE_RECORD_H

#include <cstdint>
#include <vector>

namespace mirt {

constexpr int kRecordCapacity = 255;

struct ByteRecord {
  int length = 0;
  std::vector<uint8_t> buffer = std::vector<uint8_t>(kRecordCapacity);

  // Keeps min(count, 255) bytes, zero after them; a null source or a
  // negative count empties the record.
  void Assign(const uint8_t *bytes, int count);
  // Replaces the buffer with exactly `bytes` (the module matrix).
  void Replace(std::vector<uint8_t> bytes);
  bool Equals(const uint8_t *bytes, int count) const;
};

}  // namespace mirt

#endif
