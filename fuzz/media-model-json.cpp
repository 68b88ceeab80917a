// Bytes as a model's settings, one motion and its physics file, cut at the
// first two zero bytes: the null kit loads the model (every other byte
// decides whether the chest sway is filtered), starts every motion group
// the settings name and runs 120 ticks; the physics filter reads the
// third part on its own too. Nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz-data-root.h"
#include "media-character-model.h"
#include "model/registry.h"
#include "nullkit/model-setting.h"
#include "nullkit/physics-filter.h"

namespace {

std::string g_root;

void WriteFile(const std::string &name, const std::string &bytes) {
  std::ofstream(g_root + "/m/" + name, std::ios::binary) << bytes;
}

// The part before the next zero byte; the rest stays in text.
std::string Cut(std::string *text) {
  size_t zero = text->find('\0');
  std::string part = text->substr(0, zero);
  *text = zero == std::string::npos ? "" : text->substr(zero + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (g_root.empty()) g_root = fuzz_boot_data_root(16u << 20, "/tmp/fuzz-models-XXXXXX", {"m"});
  if (g_root.empty() || size == 0 || size > (256u << 10)) return 0;
  std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
  std::string settings = Cut(&rest);
  std::string motion = Cut(&rest);
  WriteFile("m.model3.json", settings);
  WriteFile("motion.motion3.json", motion);
  WriteFile("physics.physics3.json", rest);
  FilterPhysicsSettings(rest);

  LAppModel *model = GetLAppLive2DManager()->CreateModel("/data/m/m.model3.json", (data[0] & 1) != 0);
  nullkit::ModelSetting setting =
      nullkit::ParseModelSetting(reinterpret_cast<const uint8_t *>(settings.data()), static_cast<uint32_t>(settings.size()));
  model->SetAutoIdle(true);
  for (const nullkit::MotionGroup &group : setting.groups) model->StartMotionOfGroup(group.name.c_str(), kMotionPriorityForce);
  for (int tick = 0; tick < 120; ++tick) model->Tick();
  delete model;
  return 0;
}
