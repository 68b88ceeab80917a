// Random genesis card picks. The rarity lists hold the row numbers of rows
// 1..count-1 by rarity; they are built at the first pick after a load, so a
// reload never leaves rows of the old catalogue in them. A pick tries
// random entries first and then walks its list once from the shared
// cursor, so it always ends.
#include <vector>

#include "app-numbers.h"
#include "gamehelper-genesis.h"
#include "genesis/genesis-rows.h"

namespace {

constexpr int32_t kRarityLists = 7;
constexpr int32_t kRarityLimits[kRarityLists] = {0, 0, 15, 55, 80, 95, 100};
constexpr int32_t kRandomTries = 100000;

std::vector<int32_t> g_by_rarity[kRarityLists];
bool g_lists_built = false;
size_t g_walk_cursor = 0;

void build_rarity_lists() {
  const std::vector<GenesisCardDefinition> &rows = genesis_rows();
  for (size_t row = 1; row < rows.size(); ++row) {
    int32_t rarity = rows[row].rarity;
    if (rarity >= 0 && rarity < kRarityLists) g_by_rarity[rarity].push_back((int32_t)row);
  }
  g_lists_built = true;
}

}  // namespace

void ForgetGenesisRarityLists() {
  for (std::vector<int32_t> &list : g_by_rarity) list.clear();
  g_lists_built = false;
  g_walk_cursor = 0;
}

int32_t PickGeneratorCardRarity() {
  int32_t r = RandomRange(1, 100);
  for (int32_t rarity = 0; rarity < kRarityLists; ++rarity)
    if (kRarityLimits[rarity] >= r) return rarity;
  return kRarityLists - 1;
}

int32_t PickRandomGeneratorCard(int32_t rarity) {
  if (rarity < 0 || rarity >= kRarityLists) rarity = 0;
  if (!g_lists_built) build_rarity_lists();
  const std::vector<int32_t> &list = g_by_rarity[rarity];
  if (list.empty()) return -1;
  for (int32_t t = 0; t < kRandomTries; ++t) {
    int32_t row = list[(size_t)RandomInt((int32_t)list.size())];
    if (IsGeneratorCardUsable(row)) return row;
  }
  for (size_t step = 0; step < list.size(); ++step) {
    g_walk_cursor = (g_walk_cursor + 1) % list.size();
    if (IsGeneratorCardUsable(list[g_walk_cursor])) return list[g_walk_cursor];
  }
  return -1;
}
