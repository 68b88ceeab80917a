// The matching records' byte layout (see the header); the reserved bytes
// are written as 0 and ignored when read.
#include <cstring>

#include "match-records.h"
#include "net-byte-order.h"

// Clearing first gives the bytes no field covers, such as 12 to 15, a fixed value. Signed fields
// travel as their 32-bit pattern, so a playTick of -1 comes back as -1.
void PackMatchStatus(const MatchStatusRecord &r, uint8_t out[kMatchStatusBytes]) {
  std::memset(out, 0, kMatchStatusBytes);
  PutLe32(out, r.sequence);
  PutLe32(out + 4, (uint32_t)r.playTick);
  PutLe32(out + 8, (uint32_t)r.score);
  PutLe16(out + 16, r.normalGauge);
  PutLe16(out + 18, r.hardGauge);
  out[kMatchStatusPositionOffset] = r.position;
  out[21] = r.choice;
  out[22] = r.flags;
  out[23] = r.message;
}

MatchStatusRecord ReadMatchStatus(const uint8_t in[kMatchStatusBytes]) {
  MatchStatusRecord r;
  r.sequence = GetLe32(in);
  r.playTick = (int32_t)GetLe32(in + 4);
  r.score = (int32_t)GetLe32(in + 8);
  r.normalGauge = GetLe16(in + 16);
  r.hardGauge = GetLe16(in + 18);
  r.position = in[kMatchStatusPositionOffset];
  r.choice = in[21];
  r.flags = in[22];
  r.message = in[23];
  return r;
}

// Records lie end to end in index order, record 2 starting at 2 * kMatchStatusBytes. The out
// buffer must hold them all, as the array size in the parameter isn't checked.
void PackMatchHostItem(const MatchStatusRecord records[kMatchPositions], uint8_t out[kMatchHostItemBytes]) {
  for (int i = 0; i < kMatchPositions; ++i) PackMatchStatus(records[i], out + i * kMatchStatusBytes);
}

// A record's place in the item decides its index; its own position byte isn't consulted.
void ReadMatchHostItem(const uint8_t in[kMatchHostItemBytes], MatchStatusRecord records[kMatchPositions]) {
  for (int i = 0; i < kMatchPositions; ++i) records[i] = ReadMatchStatus(in + i * kMatchStatusBytes);
}
