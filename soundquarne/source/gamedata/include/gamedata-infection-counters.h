// The infection event's counters of the loaded player, as the game server
// last gave them: for each counter the value before this play and the
// value after it. The two-counter table (packet, block) comes from the
// load and the save answers' "pb_infection", the three-counter table
// (packet, block, coloris) from the load answer's "pbc_infection". Both
// live for the process and are zero until an answer was read. Main thread
// only.
#ifndef GAMEDATA_INFECTION_COUNTERS_H
#define GAMEDATA_INFECTION_COUNTERS_H

#include <cstdint>

#include "kzm-property.h"

enum InfectionCounter { kInfectionPacket = 0, kInfectionBlock = 1, kInfectionColoris = 2 };
constexpr int32_t kPacketBlockCounterCount = 2, kInfectionCounterCount = 3;
// Eight digits are shown: a larger value is stored as the largest shown.
constexpr int32_t kInfectionCounterMax = 99999999;

struct InfectionCounterTable {
  int32_t before[kInfectionCounterCount];
  int32_t after[kInfectionCounterCount];
};

// Zeroes the table, then reads "before" and "after" of each counter's
// sub-node of `node` (a null node leaves the table zero); an absent value
// stays 0.
void LoadPacketBlockCounters(property_node node);
void LoadInfectionCounters(property_node node);

// A packet or block value before the play above 0.
bool HasPacketBlockCounters();
bool HasInfectionCounters();

const InfectionCounterTable &GetPacketBlockCounters();
const InfectionCounterTable &GetInfectionCounters();

#endif
