// Bytes as a mission reward definition text: merged for steps 0 to 5 with
// 0 to 3 halvings, with and without force, and counted. The merged record
// keeps its texts terminated and the step it was asked for.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz-data-root.h"
#include "gamedata-manager.h"
#include "gamehelper-mission-reward.h"

namespace {

bool Boot() {
  if (fuzz_boot_data_root(16u << 20, "/tmp/fuzz-mission-XXXXXX", {"others"}).empty()) return false;
  CreateAllGameData();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = Boot();
  if (!booted) return 0;
  std::string text(reinterpret_cast<const char *>(data), size);
  for (int32_t step = 0; step <= 5; ++step)
    for (int32_t halvings = 0; halvings <= 3; ++halvings)
      for (bool force : {false, true}) {
        StoryMissionReward reward;
        MergeStoryMissionStep(step, text.c_str(), &reward, halvings, step == 5, force);
        if (reward.step != step || !std::memchr(reward.explanation, 0, sizeof reward.explanation) ||
            !std::memchr(reward.reward_text, 0, sizeof reward.reward_text))
          __builtin_trap();
      }
  CountStoryMissionSteps(text.c_str());
  return 0;
}
