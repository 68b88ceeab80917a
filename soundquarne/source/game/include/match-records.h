// The records matched cabinets exchange, packed and read field by field in
// little-endian order, never by casting:
//   MatchStatusRecord (36 bytes): 0 u32 sequence, 4 s32 play tick, 8 s32
//   score, 12 reserved, 16 u16 normal gauge, 18 u16 hard gauge, 20 u8
//   position, 21 u8 choice, 22 u8 flags, 23 u8 message (0 none, 1..4),
//   24..35 reserved (0).
//   The host's item: the four records in position order (144 bytes).
//   PlayerEntryRecord (140 bytes): the entry every member publishes; its
//   bytes are kept as they are.
#ifndef MATCH_RECORDS_H
#define MATCH_RECORDS_H

#include <cstddef>
#include <cstdint>

enum {
  kMatchPositions = 4,
  kMatchStatusBytes = 36,
  kMatchHostItemBytes = kMatchStatusBytes * kMatchPositions,
  kPlayerEntryRecordBytes = 140,
  kMatchStatusPositionOffset = 20
};
// The kinds the records travel as, and when: a member sends its own
// record on frames 2 x its position of every ten, the host the four on
// frame 0; every tenth send of each goes as the kind the other side keeps.
enum {
  kMatchMemberKeptKind = 11,
  kMatchHostKeptKind = 12,
  kMatchMemberKind = 16,
  kMatchHostKind = 17,
  kMatchSendSlots = 10,
  kMatchKeptEvery = 10
};
// The status flags.
enum : uint8_t {
  kMatchFlagSent = 1 << 0,
  kMatchFlagFinished = 1 << 1,
  kMatchFlagChoice = 1 << 2,
  kMatchFlagReady = 1 << 3,
  kMatchFlagNoError = 1 << 4,
  kMatchFlagCrashed = 1 << 5,
  kMatchFlagArs = 1 << 6,
  kMatchFlagSkip = 1 << 7
};

struct MatchStatusRecord {
  uint32_t sequence = 0;
  int32_t playTick = 0;
  int32_t score = 0;
  uint16_t normalGauge = 0, hardGauge = 0;
  uint8_t position = 0, choice = 0, flags = 0;
  // The waiting room's message the member sends, 1..4 (0 none).
  uint8_t message = 0;
};

struct PlayerEntryRecord {
  uint8_t bytes[kPlayerEntryRecordBytes] = {};
};

void PackMatchStatus(const MatchStatusRecord &record, uint8_t out[kMatchStatusBytes]);
MatchStatusRecord ReadMatchStatus(const uint8_t in[kMatchStatusBytes]);
void PackMatchHostItem(const MatchStatusRecord records[kMatchPositions], uint8_t out[kMatchHostItemBytes]);
void ReadMatchHostItem(const uint8_t in[kMatchHostItemBytes], MatchStatusRecord records[kMatchPositions]);

#endif
