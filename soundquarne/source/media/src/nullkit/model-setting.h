// A model's "model3.json" settings: the files it names (model, textures,
// physics, pose, user data, expressions, motions by group with their
// fades), its parameter groups (eye blink, lip sync), hit areas and
// layout. A file reference that could leave the model's folder ("..", a
// leading "/", a control byte) is refused and reads as missing ("").
#ifndef MEDIA_NULLKIT_MODEL_SETTING_H
#define MEDIA_NULLKIT_MODEL_SETTING_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nullkit {

struct MotionEntry {
  std::string file;
  float fade_in = -1.0f;  // below 0: the motion file's own
  float fade_out = -1.0f;
};

struct MotionGroup {
  std::string name;
  std::vector<MotionEntry> motions;
};

struct ModelSetting {
  std::string moc;
  std::vector<std::string> textures;
  std::string physics;
  std::string pose;
  std::string user_data;
  std::vector<std::pair<std::string, std::string>> expressions;  // name, file
  std::vector<MotionGroup> groups;
  std::vector<std::string> eye_blink_ids;
  std::vector<std::string> lip_sync_ids;
  std::vector<std::pair<std::string, std::string>> hit_areas;  // id, name
  std::map<std::string, float> layout;

  const MotionGroup *FindGroup(const char *name) const;
};

// Unreadable or foreign text gives settings without any file.
ModelSetting ParseModelSetting(const uint8_t *bytes, uint32_t size);
// Whether a file reference stays inside its model's folder.
bool IsSafeModelReference(const std::string &reference);

}  // namespace nullkit

#endif
