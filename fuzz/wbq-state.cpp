// The credit library's state file: any bytes are decoded; a state that
// decodes from the current version encodes back to the same bytes. With
// the first byte odd, the rest gets a valid checksum first, so the fields
// behind it are reached.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> bytes(data + 1, data + size);
  if ((data[0] & 1) && bytes.size() >= 8) {
    uint32_t crc = static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size() - 4)));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  wbq::State state;
  if (!wbq::state_decode(bytes.data(), bytes.size(), &state)) return 0;
  bool current = bytes[4] == 4 && bytes[5] == 0 && bytes[6] == 0 && bytes[7] == 0;
  if (current && wbq::state_encode(state) != bytes) __builtin_trap();
  return 0;
}
