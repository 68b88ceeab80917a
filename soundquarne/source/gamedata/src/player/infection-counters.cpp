// The infection counters' two tables and their readers.
#include <algorithm>
#include <cstdio>

#include "gamedata-infection-counters.h"
#include "gamedata-readers.h"

namespace {

// Keeps two tables of before and after counter values, each loaded from a property node and read
// through const references. Both go through LoadInfectionTable, which empties the table first, so
// values of an earlier load never remain.
InfectionCounterTable g_packetBlockCounters = {};
InfectionCounterTable g_infectionCounters = {};

const char *const kInfectionCounterNodes[kInfectionCounterCount] = {"packet", "block", "coloris"};

int32_t ReadInfectionCounterValue(property_node node, const char *counter, const char *which) {
  // The longest path, "coloris/before", takes 15 bytes with its terminator.
  char path[32];
  std::snprintf(path, sizeof path, "%s/%s", counter, which);
  int32_t value = 0;
  if (ReadPropertyS32(nullptr, node, path, &value) <= 0) return 0;
  // A negative value becomes 0 and one above the maximum becomes the maximum.
  return std::clamp(value, 0, kInfectionCounterMax);
}

void LoadInfectionTable(InfectionCounterTable *table, int32_t counters, property_node node) {
  *table = {};
  // A null node leaves the table all zero, so the matching Has function returns false.
  if (node == nullptr) return;
  // counters picks the leading names of kInfectionCounterNodes and must not exceed its length;
  // entries past it stay 0.
  for (int32_t n = 0; n < counters; n++) {
    table->before[n] = ReadInfectionCounterValue(node, kInfectionCounterNodes[n], "before");
    table->after[n] = ReadInfectionCounterValue(node, kInfectionCounterNodes[n], "after");
  }
}

bool HasCounterBefore(const InfectionCounterTable &table) {
  return table.before[kInfectionBlock] > 0 || table.before[kInfectionPacket] > 0;
}

}  // namespace

void LoadPacketBlockCounters(property_node node) {
  LoadInfectionTable(&g_packetBlockCounters, kPacketBlockCounterCount, node);
}

void LoadInfectionCounters(property_node node) {
  LoadInfectionTable(&g_infectionCounters, kInfectionCounterCount, node);
}

bool HasPacketBlockCounters() { return HasCounterBefore(g_packetBlockCounters); }
bool HasInfectionCounters() { return HasCounterBefore(g_infectionCounters); }

const InfectionCounterTable &GetPacketBlockCounters() { return g_packetBlockCounters; }
const InfectionCounterTable &GetInfectionCounters() { return g_infectionCounters; }
