// The settings reader keeps what the model object asks for and drops the
// rest. Groups come in member-name order.
#include <cstring>

#include "nanojson.h"
#include "nullkit/model-setting.h"

namespace nullkit {

namespace {

std::string Reference(const JsonValue &value) {
  if (!JsonValue_IsString(value)) return "";
  const std::string &text = JsonValue_GetString(value);
  return IsSafeModelReference(text) ? text : "";
}

// Takes 2 as well as 0.5, since the parser keeps integers and reals apart. The -1 for everything
// else is what MotionEntry reads as "the motion file's own" fade.
float Seconds(const JsonValue &value) {
  if (JsonValue_IsInteger(value)) return static_cast<float>(JsonValue_GetInteger(value));
  if (JsonValue_IsReal(value)) return static_cast<float>(JsonValue_GetReal(value));
  return -1.0f;
}

void ReadMotions(const JsonValue &motions, ModelSetting *setting) {
  if (!JsonValue_IsObject(motions)) return;
  for (const auto &group : JsonValue_GetObject(motions)) {
    MotionGroup out;
    out.name = group.first;
    // A group whose value is no array is still kept, with no motions, so FindGroup finds it by
    // name.
    if (JsonValue_IsArray(group.second)) {
      for (const JsonValue &motion : JsonValue_GetArray(group.second)) {
        MotionEntry entry;
        entry.file = Reference(JsonValue_Member(motion, "File"));
        entry.fade_in = Seconds(JsonValue_Member(motion, "FadeInTime"));
        entry.fade_out = Seconds(JsonValue_Member(motion, "FadeOutTime"));
        // An entry with a refused file is kept with "" as its file, so motion indices stay those
        // of the settings file.
        out.motions.push_back(entry);
      }
    }
    setting->groups.push_back(out);
  }
}

void ReadFiles(const JsonValue &files, ModelSetting *setting) {
  setting->moc = Reference(JsonValue_Member(files, "Moc"));
  setting->physics = Reference(JsonValue_Member(files, "Physics"));
  setting->pose = Reference(JsonValue_Member(files, "Pose"));
  setting->user_data = Reference(JsonValue_Member(files, "UserData"));
  // A refused texture still takes its slot: of three with a bad second one, the third stays at
  // index 2.
  const JsonValue &textures = JsonValue_Member(files, "Textures");
  if (JsonValue_IsArray(textures))
    for (const JsonValue &texture : JsonValue_GetArray(textures)) setting->textures.push_back(Reference(texture));
  const JsonValue &expressions = JsonValue_Member(files, "Expressions");
  if (JsonValue_IsArray(expressions))
    for (const JsonValue &expression : JsonValue_GetArray(expressions)) {
      const JsonValue &name = JsonValue_Member(expression, "Name");
      setting->expressions.push_back(
          {JsonValue_IsString(name) ? JsonValue_GetString(name) : "", Reference(JsonValue_Member(expression, "File"))});
    }
  ReadMotions(JsonValue_Member(files, "Motions"), setting);
}

// Unlike the textures, entries of the wrong type are dropped here and later ones move up: ["A", 5,
// "B"] gives A, B.
std::vector<std::string> Strings(const JsonValue &array) {
  std::vector<std::string> out;
  if (!JsonValue_IsArray(array)) return out;
  for (const JsonValue &value : JsonValue_GetArray(array))
    if (JsonValue_IsString(value)) out.push_back(JsonValue_GetString(value));
  return out;
}

void ReadGroups(const JsonValue &groups, ModelSetting *setting) {
  if (!JsonValue_IsArray(groups)) return;
  for (const JsonValue &group : JsonValue_GetArray(groups)) {
    const JsonValue &name = JsonValue_Member(group, "Name");
    if (!JsonValue_IsString(name)) continue;
    // Assigned, not appended: when two groups carry the name, the later one replaces the ids of
    // the earlier.
    if (JsonValue_GetString(name) == "EyeBlink") setting->eye_blink_ids = Strings(JsonValue_Member(group, "Ids"));
    if (JsonValue_GetString(name) == "LipSync") setting->lip_sync_ids = Strings(JsonValue_Member(group, "Ids"));
  }
}

void ReadHitAreasAndLayout(const JsonValue &root, ModelSetting *setting) {
  const JsonValue &areas = JsonValue_Member(root, "HitAreas");
  if (JsonValue_IsArray(areas))
    for (const JsonValue &area : JsonValue_GetArray(areas)) {
      const JsonValue &id = JsonValue_Member(area, "Id");
      const JsonValue &name = JsonValue_Member(area, "Name");
      if (JsonValue_IsString(id) && JsonValue_IsString(name))
        setting->hit_areas.push_back({JsonValue_GetString(id), JsonValue_GetString(name)});
    }
  const JsonValue &layout = JsonValue_Member(root, "Layout");
  if (JsonValue_IsObject(layout))
    for (const auto &entry : JsonValue_GetObject(layout)) {
      // Seconds serves as a plain number reader here. Its -1 for a non-number looks like a real
      // -1, so the type check below decides: -1 is stored, "wide" is left out.
      float value = Seconds(entry.second);
      if (JsonValue_IsInteger(entry.second) || JsonValue_IsReal(entry.second)) setting->layout[entry.first] = value;
    }
}

}  // namespace

bool IsSafeModelReference(const std::string &reference) {
  if (reference.empty() || reference[0] == '/' || reference[0] == '\\') return false;
  // Refuses the two dots anywhere, not only as a path part, so "a..b.png" is turned down like
  // "../b.png".
  if (reference.find("..") != std::string::npos) return false;
  // The byte has to be unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative,
  // fall below 0x20 and get every non-ASCII name refused.
  for (unsigned char c : reference)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// Gives the first group of exactly that name, or null. The pointer leads into groups and holds
// only until that vector changes or the setting is destroyed; name must not be null.
const MotionGroup *ModelSetting::FindGroup(const char *name) const {
  for (const MotionGroup &group : groups)
    if (group.name == name) return &group;
  return nullptr;
}

ModelSetting ParseModelSetting(const uint8_t *bytes, uint32_t size) {
  ModelSetting setting;
  if (bytes == nullptr) return setting;
  const char *text = reinterpret_cast<const char *>(bytes);
  JsonValue root = JsonParse_Range(text, text + size);
  ReadFiles(JsonValue_Member(root, "FileReferences"), &setting);
  ReadGroups(JsonValue_Member(root, "Groups"), &setting);
  ReadHitAreasAndLayout(root, &setting);
  return setting;
}

}  // namespace nullkit
