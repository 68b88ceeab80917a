// Event queries over the common data's list. Names compare byte by byte;
// an entry's name is its text up to the first white space. Nothing here
// allocates but the caller's vector.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gamedata-manager.h"
#include "gamehelper-events.h"

namespace {

constexpr char kAlwaysOn[] = "DUMMY_AVAILABLE";
constexpr char kAlwaysOff[] = "DUMMY_UNAVAILABLE";
constexpr size_t kTokenSize = 256;

const CCommonGameData *loaded_events() {
  CCommonGameData *common = GetCommonGameData();
  return common && common->IsLoaded() ? common : nullptr;
}

// Splits text into the name token and the token after the white space
// (each at most 255 characters); the number of tokens found.
int split_entry(const char *text, char *name, char *second) {
  name[0] = second[0] = '\0';
  return std::sscanf(text, "%255s %255s", name, second);
}

// One integer at *cursor; false when none starts there.
bool read_integer(const char **cursor, int32_t *value) {
  char *end = nullptr;
  long n = std::strtol(*cursor, &end, 10);
  if (end == *cursor) return false;
  *value = (int32_t)n;
  *cursor = end;
  return true;
}

void append_list(const char *list, std::vector<int32_t> &values) {
  const char *cursor = list;
  int32_t n;
  while (read_integer(&cursor, &n)) {
    if (*cursor == ',') {
      values.push_back(n);
      ++cursor;
      continue;
    }
    if (*cursor != '~') {
      values.push_back(n);
      return;
    }
    ++cursor;
    int32_t m;
    if (read_integer(&cursor, &m))
      for (int64_t v = n; v <= m; ++v) values.push_back((int32_t)v);
    if (*cursor != ',') return;
    ++cursor;
  }
}

}  // namespace

bool IsEventActive(const char *name) {
  if (!name) return false;
  if (!std::strcmp(name, kAlwaysOn)) return true;
  if (!std::strcmp(name, kAlwaysOff)) return false;
  const CCommonGameData *events = loaded_events();
  if (!events) return false;
  for (int32_t i = 0; i < events->GetEventCount(); ++i)
    if (!std::strcmp(events->GetEventText(i), name)) return true;
  return false;
}

bool GetEventParam(const char *name, int32_t *out) {
  if (!name) return false;
  if (!std::strcmp(name, kAlwaysOn)) return true;
  if (!std::strcmp(name, kAlwaysOff)) return false;
  const CCommonGameData *events = loaded_events();
  if (!events) return false;
  char token[kTokenSize];
  int value;
  for (int32_t i = 0; i < events->GetEventCount(); ++i) {
    int found = std::sscanf(events->GetEventText(i), "%255s %d", token, &value);
    if (found < 1 || std::strcmp(token, name) != 0) continue;
    if (found == 2 && out) *out = value;
    return true;
  }
  return false;
}

int32_t GetEventParamList(const char *name, std::vector<int32_t> &values) {
  const CCommonGameData *events = loaded_events();
  if (!name || !events) return 0;
  values.clear();
  char token[kTokenSize], list[kTokenSize];
  for (int32_t i = 0; i < events->GetEventCount(); ++i)
    if (split_entry(events->GetEventText(i), token, list) == 2 && !std::strcmp(token, name))
      append_list(list, values);
  return (int32_t)values.size();
}
