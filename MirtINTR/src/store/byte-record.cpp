/*
 * Assign always leaves a zero-padded buffer of 255 bytes, so callers may read a fixed-width field
 * past length, whereas Replace sizes the buffer to its content.
 */
#include "store/byte-record.h"

#include <algorithm>
#include <cstring>

namespace mirt {

void ByteRecord::Assign(const uint8_t *bytes, int count) {
  if (!bytes || count < 0) count = 0;
  count = std::min(count, kRecordCapacity);
  buffer.assign(kRecordCapacity, 0);
  if (count > 0) std::memcpy(buffer.data(), bytes, (size_t)count);
  length = count;
}

void ByteRecord::Replace(std::vector<uint8_t> bytes) {
  length = (int)bytes.size();
  buffer = std::move(bytes);
}

bool ByteRecord::Equals(const uint8_t *bytes, int count) const {
  // Null counts as empty, as in Assign.
  if (!bytes) count = 0;
  return count == length && (count == 0 || std::memcmp(buffer.data(), bytes, (size_t)count) == 0);
}

}  // namespace mirt
