// Level names, matched without regard to case.
#include "kzm-property.h"
#include "kzm-std.h"
#include "logger/logger.h"

namespace {

// Turns a level name, given directly or as the level property of a node, into its number; -1 means
// an unknown or unreadable name, while a missing node or property means LOG_LEVEL_ALL.
struct level_name {
  const char *name;
  int32_t level;
};

// Must stay sorted by name for the binary search: Info is compared with fatal, then misc, then
// matches info and gives 3.
const level_name kLevels[] = {{"all", 5},  {"disable", 0}, {"fatal", 1},
                              {"info", 3}, {"misc", 4},    {"warning", 2}};

}  // namespace

extern "C" {

int32_t logger_level_by_name(const char *name) {
  if (!name) return -1;
  int32_t low = 0, high = 5;
  while (low <= high) {
    int32_t middle = (low + high) / 2;
    int32_t c = std_strcasecmp(name, kLevels[middle].name);
    if (c == 0) return kLevels[middle].level;
    if (c < 0) high = middle - 1;
    else low = middle + 1;
  }
  return -1;
}

int32_t logger_level_read(void *node) {
  if (!node) return LOG_LEVEL_ALL;
  property_node n = property_search(nullptr, static_cast<property_node>(node), "level");
  if (!n) return LOG_LEVEL_ALL;
  char text[8] = {0};
  if (property_node_read(n, PROP_TYPE_STR, text, sizeof text) < 0) return -1;
  return logger_level_by_name(text);
}

}  // extern "C"
