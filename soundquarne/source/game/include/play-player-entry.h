// The player entry every matched member publishes (140 bytes):
//   0 valid, 1 name (9), 10 shop name (58), 68 difficulty, 69 skill level,
//   70 stage state + 1, 71 skill shown, 72 rank, 74 u16 appeal card,
//   76 player code (17), 96 u32 creator items, 100 u32 flags (bits 1..7
//   skill analyzer, bit 8 matching music condition, bit 9 ARS allowed,
//   bit 10 mirrored chart, bit 11 shuffled lanes), 103 skill form,
//   104 skill name id, 105 gauge kind, 106 failed stages, 107 bonus,
//   108 s32, 112 rank class, 113 crew level, 114 crew id, 115..118 crew
//   values, 119 crew rarity, 120 s32 play mode, 124 s32 operation value,
//   128 3 x s32 title parts. Multi-byte fields are little-endian.
#ifndef PLAY_PLAYER_ENTRY_H
#define PLAY_PLAYER_ENTRY_H

#include <cstdint>
#include <string>

#include "match-records.h"

void SetEntryDifficulty(PlayerEntryRecord *entry, int32_t value);
void SetEntrySkill(PlayerEntryRecord *entry, int32_t level, int32_t nameId, int32_t analyzer);
// Flags bits 1..7: the value when 1..3, else 0.
void SetEntrySkillAnalyzer(PlayerEntryRecord *entry, int32_t value);
void SetEntryGaugeOption(PlayerEntryRecord *entry, int32_t kind);
// Flags bits 10 and 11: the chart was mirrored, its lanes shuffled.
void SetEntryChartOptions(PlayerEntryRecord *entry, bool mirrored, bool shuffled);
uint32_t GetEntryFlags(const PlayerEntryRecord &entry);
void SetEntryCrew(PlayerEntryRecord *entry, int32_t crewId, int32_t level, const uint8_t values[4]);
// 0..4 stored (true); another value stores 0 (false).
bool SetEntryCrewRarity(PlayerEntryRecord *entry, int32_t rarity);
// Byte 114 + i for i 0..4, else 0.
int32_t GetEntryCrewByte(const PlayerEntryRecord &entry, int32_t i);
int32_t GetEntrySkillAnalyzer(const PlayerEntryRecord &entry);
// The skill level; out: the skill name id for the later skill forms,
// else the level when 0..10, else 0.
int32_t GetEntrySkillValue(const PlayerEntryRecord &entry, int32_t *out);
int32_t GetEntrySkillShown(const PlayerEntryRecord &entry, int32_t *out);
int32_t GetEntryRank(const PlayerEntryRecord &entry);
// The name: up to 8 bytes, ended by a NUL or the field's end whatever a
// peer sent.
std::string GetEntryName(const PlayerEntryRecord &entry);
// (flags bits 16..31) x 256 + flag bit 8; callers use the low byte.
uint32_t GetEntryStageRuleFlag(const PlayerEntryRecord &entry);

// A placeholder member for the developer test scenes.
struct LocalMatchingMember {
  LocalMatchingMember(int32_t difficulty, int32_t crewId, const uint8_t crewValues[4], const int32_t titleParts[3]);
  // The place name (58 bytes with its terminator): a longer text is cut.
  void SetPlace(const char *place);
  PlayerEntryRecord entry;
};

#endif
