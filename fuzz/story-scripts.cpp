// Bytes as "story_scripts.xml": the table read from them, then every chat
// played through the drama player on a recording device (without the
// engine's frames: no drama package is there, so every trigger is met at
// once), the owner resuming pauses, until it ends or a frame budget runs
// out (then the owner ends it). The player must end every chat and never stall.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "d3d9lite/host_device.h"
#include "fuzz-data-root.h"
#include "gamedata-manager.h"
#include "scene-story-scripts.h"
#include "scene-story.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-package-loader.h"

namespace {

constexpr int32_t kFrameBudget = 4000;
constexpr int32_t kChatLimit = 64;

std::string Boot() {
  std::string root = fuzz_boot_data_root(64u << 20, "/tmp/fuzz-story-XXXXXX", {"others/story", "graphics"}, "posix=1");
  if (root.empty()) return "";
  IDirect3DDevice9 *device = nullptr;
  d3d9lite::DeviceConfig config;
  config.trace = [](const std::string &) {};
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return "";
  TL2D::InitializeAllocator();
  if (TL2D::SystemInitialize(device) != 1) return "";
  GraphicUtility::InitPackageLoader();
  CreateAllGameData();
  return root + "/others/story/story_scripts.xml";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string path = Boot();
  if (path.empty()) return 0;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  ReloadStoryScripts();
  int32_t chats = static_cast<int32_t>(GetStoryScriptTable()->chats.size());
  CStoryComponent story;
  story.Reset();
  for (int32_t chat = 0; chat < chats && chat < kChatLimit; ++chat) {
    story.PlayChat(chat);
    for (int32_t frame = 0; frame < kFrameBudget && !story.IsIdleAndSettled(); ++frame) {
      if (story.IsIdle() && story.GetStep() != -1) story.Setup();
      story.Update();
    }
    story.Finish();
    story.Update();
    if (!story.IsIdleAndSettled()) __builtin_trap();
    story.GetDramaTitle(chat);
  }
  return 0;
}
