// The matching records' byte layout (see the header); the reserved bytes
// are written as 0 and ignored when read.
#include <cstring>

#include "match-records.h"

// Turns match status records into fixed-size little-endian blocks and back. Going byte by byte
// keeps the result independent of the machine's byte order and of how the buffer is aligned. A
// host item is kMatchPositions status blocks back to back, so it reuses the single-record
// functions. The pack and read sides share no table of offsets, so a change to one must be made in
// the other.
void PutLe16(uint8_t *p, uint16_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}

void PutLe32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

uint16_t GetLe16(const uint8_t *p) { return (uint16_t)(p[0] | (p[1] << 8)); }

uint32_t GetLe32(const uint8_t *p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

void PackMatchStatus(const MatchStatusRecord &r, uint8_t out[kMatchStatusBytes]) {
  // Has to come before the fields: it fills the gaps between them and would wipe values already
  // written.
  std::memset(out, 0, kMatchStatusBytes);
  PutLe32(out, r.sequence);
  PutLe32(out + 4, (uint32_t)r.playTick);
  PutLe32(out + 8, (uint32_t)r.score);
  PutLe16(out + 16, r.normalGauge);
  PutLe16(out + 18, r.hardGauge);
  out[kMatchStatusPositionOffset] = r.position;
  out[21] = r.choice;
  out[22] = r.flags;
}

MatchStatusRecord ReadMatchStatus(const uint8_t in[kMatchStatusBytes]) {
  MatchStatusRecord r;
  r.sequence = GetLe32(in);
  // Signed fields travel as their two's complement bits: -1 is packed as four FF bytes and the
  // cast gives -1 back.
  r.playTick = (int32_t)GetLe32(in + 4);
  r.score = (int32_t)GetLe32(in + 8);
  r.normalGauge = GetLe16(in + 16);
  r.hardGauge = GetLe16(in + 18);
  r.position = in[kMatchStatusPositionOffset];
  r.choice = in[21];
  r.flags = in[22];
  return r;
}

void PackMatchHostItem(const MatchStatusRecord records[kMatchPositions], uint8_t out[kMatchHostItemBytes]) {
  for (int i = 0; i < kMatchPositions; ++i) PackMatchStatus(records[i], out + i * kMatchStatusBytes);
}

void ReadMatchHostItem(const uint8_t in[kMatchHostItemBytes], MatchStatusRecord records[kMatchPositions]) {
  for (int i = 0; i < kMatchPositions; ++i) records[i] = ReadMatchStatus(in + i * kMatchStatusBytes);
}
