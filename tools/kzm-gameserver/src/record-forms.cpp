// The record forms. The game's documents reach here as the property
// library writes JSON: numbers as numbers (or digit texts), one child of a
// name as an object and several as an array. Values a save leaves out keep
// what the record held.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "gameserver-forms.h"

namespace kzm_gameserver {

namespace {

constexpr int64_t kBlasterEnergyMax = 10000;

// The values of the music-record answer's "param" array: music id, chart,
// score, clear mark, grade, a value the game only keeps, play count and
// three score details.
constexpr int kMusicParams = 10;

bool Has(const JsonValue &object, const std::string &name) {
  return !JsonValue_IsUndefined(JsonValue_Member(object, name));
}

// A whole number as the game sends one (a number, a digit text or a
// truth value) into out; false for anything else, a fraction or a value
// past 64 bits among them, which a save is refused for rather than kept
// as 0.
bool ReadInteger(const JsonValue &value, int64_t *out) {
  if (JsonValue_IsInteger(value)) return *out = JsonValue_GetInteger(value), true;
  if (JsonValue_IsBool(value)) return *out = JsonValue_GetBool(value) ? 1 : 0, true;
  if (JsonValue_IsReal(value)) {
    double real = JsonValue_GetReal(value);
    if (!(real >= -0x1p63 && real < 0x1p63) || real != static_cast<double>(static_cast<int64_t>(real))) return false;
    return *out = static_cast<int64_t>(real), true;
  }
  if (!JsonValue_IsString(value)) return false;
  const std::string &text = JsonValue_GetString(value);
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char *end = nullptr;
  errno = 0;
  long long number = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  return *out = number, true;
}

// Only for values already read once (kept records, checked saves).
int64_t IntegerOf(const JsonValue &value) {
  int64_t number = 0;
  ReadInteger(value, &number);
  return number;
}

int64_t Integer(const JsonValue &object, const std::string &name) {
  return IntegerOf(JsonValue_Member(object, name));
}

// The children of one name, whether the writer made an object or an array.
JsonArray Children(const JsonValue &group, const std::string &name) {
  const JsonValue &children = JsonValue_Member(group, name);
  if (JsonValue_IsArray(children)) return JsonValue_GetArray(children);
  if (JsonValue_IsObject(children)) return {children};
  return {};
}

void Copy(const JsonValue &sent, const std::string &from, const std::string &to, JsonObject *record) {
  const JsonValue &value = JsonValue_Member(sent, from);
  if (!JsonValue_IsUndefined(value)) (*record)[to] = value;
}

void Add(const JsonValue &sent, const std::string &earned, const std::string &total, JsonObject *record,
         int64_t low = 0, int64_t high = UINT32_MAX) {
  if (!Has(sent, earned)) return;
  JsonValue before = JsonValue_FromObject(*record);
  // Both within their bounds first, so that the sum cannot overflow.
  int64_t kept = std::clamp(Integer(before, total), low, high), more = std::clamp(Integer(sent, earned), -high, high);
  (*record)[total] = JsonValue_FromInt64(std::clamp(kept + more, low, high));
}

// The entries of group/info keyed by type and id, each replaced by the
// entry a save sent for it, in the order they were first sent; an entry
// keeps the members the loads read.
void MergeEntries(const JsonValue &sent, const std::string &group, JsonObject *record) {
  JsonArray entries = Children(JsonValue_Member(JsonValue_FromObject(*record), group), "info");
  for (const JsonValue &entry : Children(JsonValue_Member(sent, group), "info")) {
    JsonObject kept;
    for (const char *member : {"type", "id", "param"}) Copy(entry, member, member, &kept);
    auto same = std::find_if(entries.begin(), entries.end(), [&](const JsonValue &old) {
      return Integer(old, "type") == Integer(entry, "type") && Integer(old, "id") == Integer(entry, "id");
    });
    if (same != entries.end()) *same = JsonValue_FromObject(kept);
    else entries.push_back(JsonValue_FromObject(kept));
  }
  if (!entries.empty()) (*record)[group] = JsonValue_FromObject({{"info", JsonValue_FromArray(entries)}});
}

// The play settings keep their names from save to load, but for the last
// chosen music.
void MergeSettings(const JsonValue &sent, JsonObject *record) {
  for (const char *name : {"appeal_id", "skill_level", "skill_base_id", "skill_name_id", "hispeed", "lanespeed",
                           "gauge_option", "ars_option", "notes_option", "early_late_disp", "draw_adjust",
                           "eff_c_left", "eff_c_right", "sort_type", "narrow_down", "headphone", "name"})
    Copy(sent, name, name, record);
  Copy(sent, "music_id", "last_music_id", record);
  Copy(sent, "music_type", "last_music_type", record);
}

JsonValue MergePlayer(const JsonValue *previous, const JsonValue &sent) {
  JsonObject record = previous && JsonValue_IsObject(*previous) ? JsonValue_GetObject(*previous) : JsonObject{};
  record["result"] = JsonValue_FromInt64(0);
  MergeSettings(sent, &record);
  Add(sent, "earned_gamecoin_packet", "gamecoin_packet", &record);
  Add(sent, "earned_gamecoin_block", "gamecoin_block", &record);
  Add(sent, "earned_blaster_energy", "blaster_energy", &record, 0, kBlasterEnergyMax);
  Add(sent, "blaster_count", "blaster_count", &record);
  // Every save of a play carries the play's end; a registration does not.
  if (Has(sent, "p_end")) {
    JsonValue before = JsonValue_FromObject(record);
    record["play_count"] = JsonValue_FromInt64(Integer(before, "play_count") + 1);
  }
  MergeEntries(sent, "item", &record);
  MergeEntries(sent, "param", &record);
  return JsonValue_FromObject(record);
}

JsonValue MergeMusic(const JsonValue *previous, const JsonValue &sent) {
  JsonValue before = previous && JsonValue_IsObject(*previous) ? *previous : JsonValue_FromObject({});
  JsonObject record;
  record["music_id"] = JsonValue_FromInt64(Integer(sent, "music_id"));
  record["music_type"] = JsonValue_FromInt64(Integer(sent, "music_type"));
  const struct {
    const char *sent, *kept;
  } bests[] = {{"score", "score"}, {"clear_type", "clear_mark"}, {"score_grade", "grade"}};
  for (const auto &best : bests)
    record[best.kept] = JsonValue_FromInt64(std::max(Integer(before, best.kept), Integer(sent, best.sent)));
  record["play_count"] = JsonValue_FromInt64(Integer(before, "play_count") + 1);
  return JsonValue_FromObject(record);
}

JsonValue MusicEntry(const JsonValue &record) {
  JsonArray param(kMusicParams, JsonValue_FromInt64(0));
  const char *const kKept[] = {"music_id", "music_type", "score", "clear_mark", "grade"};
  for (int i = 0; i < 5; ++i) param[i] = JsonValue_FromInt64(Integer(record, kKept[i]));
  param[6] = JsonValue_FromInt64(Integer(record, "play_count"));
  return JsonValue_FromObject({{"param", JsonValue_FromArray(param)}});
}

}  // namespace

bool IsRecordForm(const std::string &form) { return form.empty() || form == "player" || form == "music"; }

bool SaveHolds(const std::string &form, const JsonValue &sent, std::string *reason) {
  bool holds = true;
  auto want = [&](const JsonValue &object, const char *name, const std::string &where) {
    const JsonValue &value = JsonValue_Member(object, name);
    int64_t ignored = 0;
    if (!holds || JsonValue_IsUndefined(value) || ReadInteger(value, &ignored)) return;
    *reason = "\"" + where + name + "\" is " + JsonValue_ToText(value, true) + ", not a whole number of 64 bits";
    holds = false;
  };
  if (form == "player") {
    for (const char *name : {"earned_gamecoin_packet", "earned_gamecoin_block", "earned_blaster_energy",
                             "blaster_count"})
      want(sent, name, "");
    for (const char *group : {"item", "param"})
      for (const JsonValue &entry : Children(JsonValue_Member(sent, group), "info")) {
        want(entry, "type", std::string(group) + "/info/");
        want(entry, "id", std::string(group) + "/info/");
      }
  } else if (form == "music") {
    for (const char *name : {"music_id", "music_type", "score", "clear_type", "score_grade"}) want(sent, name, "");
  }
  return holds;
}

JsonValue MergeSave(const std::string &form, const JsonValue *previous, const JsonValue &sent) {
  if (form == "player") return MergePlayer(previous, sent);
  if (form == "music") return MergeMusic(previous, sent);
  return sent;
}

JsonValue LoadData(const std::string &form, const std::string &name, const std::vector<JsonValue> &records,
                   JsonValue data) {
  if (!JsonValue_IsObject(data)) data = JsonValue_FromObject({});
  JsonObject &members = JsonValue_GetObject(data);
  if (form == "player") {
    // A player without a record is answered with the data file alone.
    if (!records.empty() && JsonValue_IsObject(records.front()))
      for (const auto &member : JsonValue_GetObject(records.front())) members[member.first] = member.second;
  } else if (form == "music") {
    JsonArray entries;
    for (const JsonValue &record : records) entries.push_back(MusicEntry(record));
    members["music"] = JsonValue_FromObject({{"info", JsonValue_FromArray(entries)}});
  } else {
    members[name] = JsonValue_FromArray(records);
  }
  return data;
}

}  // namespace kzm_gameserver
