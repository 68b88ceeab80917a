// The filter matches dictionary names byte-wise in the UTF-8 text and
// settings by their string "Id" only; a dictionary entry with a non-string
// "Id" stays and takes nothing with it. What it rewrites comes back on one
// line with the members in name order.
#include <algorithm>
#include <vector>

#include "nanojson.h"
#include "nullkit/physics-filter.h"

namespace {

const char kChestSway[] = "胸揺れ";

bool IsChestSwayEntry(const JsonValue &entry) {
  const JsonValue &id = JsonValue_Member(entry, "Id");
  const JsonValue &name = JsonValue_Member(entry, "Name");
  return JsonValue_IsString(id) && JsonValue_IsString(name) &&
         JsonValue_GetString(name).find(kChestSway) != std::string::npos;
}

// Removes the matching entries; answers their ids in walk order.
std::vector<std::string> RemoveDictionaryEntries(JsonArray &dictionary) {
  std::vector<std::string> ids;
  for (auto entry = dictionary.begin(); entry != dictionary.end();) {
    if (!IsChestSwayEntry(*entry)) {
      ++entry;
      continue;
    }
    ids.push_back(JsonValue_GetString(JsonValue_Member(*entry, "Id")));
    entry = dictionary.erase(entry);
  }
  return ids;
}

void RemoveSettings(JsonArray &settings, const std::vector<std::string> &ids) {
  settings.erase(std::remove_if(settings.begin(), settings.end(),
                                [&ids](const JsonValue &setting) {
                                  const JsonValue &id = JsonValue_Member(setting, "Id");
                                  return JsonValue_IsString(id) &&
                                         std::find(ids.begin(), ids.end(), JsonValue_GetString(id)) != ids.end();
                                }),
                 settings.end());
}

void RemoveChestSway(JsonValue &root, JsonValue &meta, JsonArray &dictionary) {
  std::vector<std::string> ids = RemoveDictionaryEntries(dictionary);
  JsonObject &members = JsonValue_GetObject(meta);
  auto count = members.find("PhysicsSettingCount");
  if (count != members.end() && JsonValue_IsInteger(count->second))
    count->second.integer -= static_cast<int64_t>(ids.size());
  JsonObject &root_members = JsonValue_GetObject(root);
  auto settings = root_members.find("PhysicsSettings");
  if (settings != root_members.end() && JsonValue_IsArray(settings->second))
    RemoveSettings(JsonValue_GetArray(settings->second), ids);
}

}  // namespace

std::string FilterPhysicsSettings(const std::string &text) {
  JsonValue root = JsonParse_String(text);
  if (!JsonValue_IsObject(root)) return text;
  JsonObject &members = JsonValue_GetObject(root);
  auto meta = members.find("Meta");
  if (meta == members.end() || !JsonValue_IsObject(meta->second)) return text;
  JsonObject &meta_members = JsonValue_GetObject(meta->second);
  auto dictionary = meta_members.find("PhysicsDictionary");
  if (dictionary != meta_members.end()) {
    if (!JsonValue_IsArray(dictionary->second)) return text;
    RemoveChestSway(root, meta->second, JsonValue_GetArray(dictionary->second));
  }
  return JsonValue_ToText(root, false);
}
