// Play-count expressions: whitespace-separated "name:argument" terms
// summed over the stages of the current play. The first term of an unknown
// name ends the sum; terms without ":" are passed over.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "extend/extend-numbers.h"
#include "gamedata-manager.h"
#include "gamehelper-extend.h"

namespace {

constexpr size_t kTermMax = 1023;

// The numbers of a list argument: an optional minus sign and digits, one
// comma after each; the list ends at an element that is not a number.
template <typename Visit>
void for_each_list_number(const char *p, Visit visit) {
  while (*p == '-' || std::isdigit((unsigned char)*p)) {
    int32_t value = 0;
    const char *next = ParseExtendInt(p, &value);
    if (!next) return;
    visit(value);
    p = *next == ',' ? next + 1 : next;
  }
}

bool list_holds(const char *list, int32_t value) {
  bool found = false;
  for_each_list_number(list, [&](int32_t v) { found = found || v == value; });
  return found;
}

bool music_has_listed_genre(uint32_t music_id, const char *list) {
  const MusicInfoData *music =
      GetMusicInfoGameData() ? GetMusicInfoGameData()->FindMusic((int32_t)music_id) : nullptr;
  if (!music) return false;
  bool found = false;
  for_each_list_number(list, [&](int32_t mask) { found = found || music->IsGenre(mask); });
  return found;
}

template <typename Test>
int32_t count_stages(Test test) {
  const CStageResultGameData *stages = GetStageResultGameData();
  int32_t count = 0;
  for (int32_t i = 0; stages && i < stages->GetStageCount(); ++i) count += test(*stages->GetStage(i));
  return count;
}

// The term's value; false for a name that is none of the four.
bool term_value(const char *name, size_t name_length, const char *argument, int32_t *value) {
  auto is = [&](const char *known) {
    return std::strlen(known) == name_length && std::strncmp(name, known, name_length) == 0;
  };
  *value = 0;
  if (is("None")) return true;
  if (is("Constant")) {
    if (!ParseExtendInt(argument, value)) *value = 0;
    return true;
  }
  if (is("PlayMusic")) {
    *value =
        count_stages([&](const StageResultData &s) { return list_holds(argument, (int32_t)s.music_id); });
    return true;
  }
  if (is("PlayGenre")) {
    *value =
        count_stages([&](const StageResultData &s) { return music_has_listed_genre(s.music_id, argument); });
    return true;
  }
  return false;
}

}  // namespace

int32_t EvaluatePlayCountExpression(const char *text) {
  // Summed as the wrapping 32-bit integer the server's numbers are meant in.
  uint32_t sum = 0;
  const unsigned char *p = (const unsigned char *)(text ? text : "");
  for (;;) {
    while (*p && *p <= ' ') ++p;
    if (!*p) break;
    const unsigned char *start = p;
    while (*p > ' ') ++p;
    char term[kTermMax + 1];
    size_t length = std::min((size_t)(p - start), kTermMax);
    std::memcpy(term, start, length);
    term[length] = 0;
    const char *colon = std::strchr(term, ':');
    if (!colon) continue;
    int32_t value = 0;
    if (!term_value(term, (size_t)(colon - term), colon + 1, &value)) break;
    sum += (uint32_t)value;
  }
  return (int32_t)sum;
}
