// ICMP echo datagrams of the keep-alive prober.
#include <cstring>

#include "keepalive-target.h"

namespace {

uint16_t checksum(const uint8_t *data, int32_t length) {
  uint32_t sum = 0;
  for (int32_t i = 0; i + 1 < length; i += 2) sum += (uint32_t)(data[i] << 8 | data[i + 1]);
  if (length & 1) sum += (uint32_t)data[length - 1] << 8;
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return (uint16_t)~sum;
}

void put16(uint8_t *p, uint16_t v) {
  p[0] = (uint8_t)(v >> 8);
  p[1] = (uint8_t)v;
}

uint16_t get16(const uint8_t *p) { return (uint16_t)(p[0] << 8 | p[1]); }

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void keepalive_echo_request(uint8_t out[16], uint16_t identifier, uint16_t sequence, uint32_t desc) {
  std::memset(out, 0, 16);
  out[0] = 8;
  put16(out + 4, identifier);
  put16(out + 6, sequence);
  out[8] = 0xff;
  out[9] = (uint8_t)(desc >> 24);
  out[10] = (uint8_t)(desc >> 16);
  out[11] = (uint8_t)(desc >> 8);
  out[12] = (uint8_t)desc;
  out[13] = 13;
  out[14] = 14;
  out[15] = 15;
  put16(out + 2, checksum(out, 16));
}

bool keepalive_echo_reply(const uint8_t *data, int32_t length, uint16_t identifier,
                          uint32_t *desc, uint16_t *sequence) {
  if (length < 1 || (data[0] >> 4) != 4) return false;
  int32_t header = (data[0] & 15) * 4;
  if (header < 20 || length < header + 16) return false;
  const uint8_t *icmp = data + header;
  if (icmp[0] != 0 || get16(icmp + 4) != identifier || icmp[8] != 0xff) return false;
  *desc = (uint32_t)icmp[9] << 24 | (uint32_t)icmp[10] << 16 | (uint32_t)icmp[11] << 8 | icmp[12];
  *sequence = get16(icmp + 6);
  return *desc != 0;
}

void keepalive_percent_decode(char *text) {
  char *out = text;
  for (const char *p = text; *p; ++p) {
    if (*p != '%') {
      *out++ = *p;
      continue;
    }
    int high = hex(p[1]), low = high < 0 ? -1 : hex(p[2]);
    if (high < 0 || low < 0) break;
    *out++ = (char)(high << 4 | low);
    p += 2;
  }
  *out = 0;
}
