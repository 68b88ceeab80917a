#include <zlib.h>

#include <cstring>

#include "state/state.h"

namespace wbq {

namespace {

const uint8_t kMagic[4] = {'W', 'B', 'Q', 'S'};
const uint32_t kVersion = 2;
const size_t kOvcoinOffset = 88;

void put32(uint8_t *out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t get32(const uint8_t *in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
         static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

uint32_t checksum(const uint8_t *bytes, size_t size) {
  return static_cast<uint32_t>(crc32(0L, bytes, static_cast<uInt>(size)));
}

// The four counters in file order.
int32_t *counter(wbq_credit_status *credit, int i) {
  int32_t *fields[4] = {&credit->credits, &credit->coins, &credit->services, &credit->coin_total};
  return fields[i];
}

}  // namespace

void state_default(State *state) {
  std::memset(state, 0, sizeof *state);
  // The game's default image: free play and kind 4 at 0, every other
  // field 1; the unused last byte 0.
  std::memset(state->options.bytes, 1, WBQ_KIND_COUNT);
  state->options.bytes[0] = 0;
  state->options.bytes[4] = 0;
}

void state_encode(const State &state, uint8_t out[kStateFileSize]) {
  std::memcpy(out, kMagic, 4);
  put32(out + 4, kVersion);
  std::memcpy(out + 8, state.options.bytes, WBQ_CREDIT_OPTIONS_SIZE);
  wbq_credit_status credit = state.credit;
  for (int i = 0; i < 4; ++i) put32(out + 72 + 4 * i, static_cast<uint32_t>(*counter(&credit, i)));
  std::memcpy(out + kOvcoinOffset, state.ovcoin.bytes, WBQ_OVCOIN_OPTIONS_SIZE);
  put32(out + kStateFileSize - 4, checksum(out, kStateFileSize - 4));
}

bool state_decode(const uint8_t *bytes, size_t size, State *state) {
  uint32_t version = size >= 8 ? get32(bytes + 4) : 0;
  bool known = (version == kVersion && size == kStateFileSize) ||
               (version == 1 && size == kStateFileSizeV1);
  if (!known || std::memcmp(bytes, kMagic, 4) != 0 ||
      get32(bytes + size - 4) != checksum(bytes, size - 4)) {
    return false;
  }
  State decoded;
  state_default(&decoded);
  if (version == kVersion)
    std::memcpy(decoded.ovcoin.bytes, bytes + kOvcoinOffset, WBQ_OVCOIN_OPTIONS_SIZE);
  std::memcpy(decoded.options.bytes, bytes + 8, WBQ_CREDIT_OPTIONS_SIZE);
  for (int i = 0; i < 4; ++i) {
    int32_t value = static_cast<int32_t>(get32(bytes + 72 + 4 * i));
    if (value < 0) return false;
    *counter(&decoded.credit, i) = value;
  }
  *state = decoded;
  return true;
}

}  // namespace wbq
