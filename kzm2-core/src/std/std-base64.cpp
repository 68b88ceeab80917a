// Base64 encoding and decoding into caller buffers.
#include <array>
#include <climits>

#include "kzm-base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kSpace = 254;
constexpr uint8_t kPad = 253;
constexpr uint8_t kBad = 255;

// Built at compile time, so concurrent first calls share one finished table.
constexpr std::array<uint8_t, 256> make_reverse_table() {
  std::array<uint8_t, 256> table{};
  for (uint8_t &v : table) v = kBad;
  for (int i = 0; i < 64; ++i) table[(unsigned char)kAlphabet[i]] = (uint8_t)i;
  for (unsigned char c : {'\t', '\n', '\r', ' '}) table[c] = kSpace;
  table['='] = kPad;
  return table;
}

constexpr std::array<uint8_t, 256> kReverse = make_reverse_table();

// The reverse table once per symbol position, each value already shifted to
// its place in the group's 24 bits; white space, padding and bad characters
// carry kNotPlain so one test sends the whole group to the careful path.
constexpr uint32_t kNotPlain = 1u << 31;
using ShiftedTable = std::array<std::array<uint32_t, 256>, 4>;

constexpr ShiftedTable make_shifted_tables() {
  ShiftedTable tables{};
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 256; ++c)
      tables[k][c] = kReverse[c] < 64 ? (uint32_t)kReverse[c] << (18 - 6 * k) : kNotPlain;
  return tables;
}

constexpr ShiftedTable kShifted = make_shifted_tables();

void encode_group(const uint8_t *in, int32_t count, char group[4]) {
  uint32_t bits = (uint32_t)in[0] << 16;
  if (count > 1) bits |= (uint32_t)in[1] << 8;
  if (count > 2) bits |= in[2];
  group[0] = kAlphabet[bits >> 18 & 63];
  group[1] = kAlphabet[bits >> 12 & 63];
  group[2] = count > 1 ? kAlphabet[bits >> 6 & 63] : '=';
  group[3] = count > 2 ? kAlphabet[bits & 63] : '=';
}

int32_t encoded_length(int32_t in_len) {
  int64_t length = ((int64_t)in_len + 2) / 3 * 4;
  return length > INT32_MAX ? INT32_MAX : (int32_t)length;
}

// Reads the next four symbols, skipping white space. Returns 4, 0 when the
// input ends before the first one, or -1 for a bad character or an input that
// ends inside the group.
int32_t read_group(const char *in, int32_t in_len, int32_t &pos, uint8_t group[4]) {
  if (in_len - pos >= 4) {  // common case: four symbols in a row
    for (int i = 0; i < 4; ++i) group[i] = kReverse[(unsigned char)in[pos + i]];
    if ((group[0] | group[1] | group[2] | group[3]) < 64) {
      pos += 4;
      return 4;
    }
  }
  int32_t count = 0;
  while (count < 4 && pos < in_len) {
    uint8_t value = kReverse[(unsigned char)in[pos++]];
    if (value == kBad) return -1;
    if (value != kSpace) group[count++] = value;
  }
  return count == 4 ? 4 : count == 0 ? 0 : -1;
}

// Decodes the groups ahead made of four alphabet symbols each while three
// bytes of room remain; stops at anything else and returns the bytes written.
int32_t decode_plain_groups(const char *in, int32_t in_len, int32_t &pos, uint8_t *out,
                            int32_t room) {
  int32_t written = 0;
  for (; in_len - pos >= 4 && room - written >= 3; pos += 4, written += 3) {
    const unsigned char *s = reinterpret_cast<const unsigned char *>(in + pos);
    uint32_t bits = kShifted[0][s[0]] | kShifted[1][s[1]] | kShifted[2][s[2]] | kShifted[3][s[3]];
    if (bits & kNotPlain) break;
    out[written] = (uint8_t)(bits >> 16);
    out[written + 1] = (uint8_t)(bits >> 8);
    out[written + 2] = (uint8_t)bits;
  }
  return written;
}

}  // namespace

extern "C" {

int32_t base64_encode(char *out, int32_t out_size, const void *in, int32_t in_len) {
  if (in_len < 0) in_len = 0;
  int32_t result = encoded_length(in_len);
  if (out_size <= 0) return result;
  const uint8_t *bytes = static_cast<const uint8_t *>(in);
  int32_t limit = (out_size - 1) / 4 * 4;
  int32_t pos = 0, left = in_len;
  for (; left >= 3 && pos + 4 <= limit; left -= 3, bytes += 3, pos += 4)
    encode_group(bytes, 3, out + pos);
  if (left > 0) {
    char group[4];
    encode_group(bytes, left, group);
    for (int i = 0; i < 4 && pos < out_size - 1; ++i) out[pos++] = group[i];
  }
  out[pos] = 0;
  return result;
}

int32_t base64_decode(void *out, int32_t out_size, const char *in, int32_t in_len) {
  uint8_t *bytes = static_cast<uint8_t *>(out);
  int32_t room = out_size > 0 ? out_size : 0;
  int32_t written = 0, pos = 0;
  for (;;) {
    written += decode_plain_groups(in, in_len, pos, bytes + written, room - written);
    uint8_t s[4];
    int32_t got = read_group(in, in_len, pos, s);
    if (got <= 0) return got == 0 ? written : -1;
    if (s[0] == kPad || s[1] == kPad) return -1;
    int32_t count = s[2] == kPad ? 1 : s[3] == kPad ? 2 : 3;
    if (room - written < count) return -1;
    uint32_t bits = (uint32_t)s[0] << 18 | (uint32_t)s[1] << 12;
    if (count > 1) bits |= (uint32_t)s[2] << 6;
    if (count > 2) bits |= s[3];
    bytes[written++] = (uint8_t)(bits >> 16);
    if (count > 1) bytes[written++] = (uint8_t)(bits >> 8);
    if (count > 2) bytes[written++] = (uint8_t)bits;
    if (count < 3) return written;
  }
}

}  // extern "C"
