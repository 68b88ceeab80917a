// A generator for the menu's tests: its cards all of the first rarity, so
// every draw is one of them and none is owned before.
#ifndef ENTRY_TESTS_GENERATOR_FIXTURE_H
#define ENTRY_TESTS_GENERATOR_FIXTURE_H

#include <cstdio>

#include "gamedata-generator-type.h"

namespace entry_test {

inline GeneratorTypeRecord PlainGenerator(int32_t id, const char *name, int32_t cards) {
  GeneratorTypeRecord type;
  type.id = id;
  std::snprintf(type.name, sizeof type.name, "%s", name);
  std::snprintf(type.frameTexture, sizeof type.frameTexture, "flame_blue");
  for (int32_t card = 1; card <= cards; ++card) type.prizes.push_back({card, 1, 1});
  type.countByRarity[1] = type.totalCount = type.weightByRarity[1] = cards;
  type.probabilityByRarity[1] = 10000;
  return type;
}

}  // namespace entry_test

#endif
