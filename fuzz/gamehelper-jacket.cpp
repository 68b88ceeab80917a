// Bytes as a jacket file: the file of music 5's normal jacket number 1
// holds the input, and the loader acquires and drops it on a recording
// device. An undecodable file must fall back to the dummy, nothing else.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "d3d9lite/host_device.h"
#include "fuzz-data-root.h"
#include "gamedata-manager.h"
#include "gamehelper-jacket.h"
#include "kzm-boot.h"
#include "kzm-vfs.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"

namespace {

struct JacketWorld {
  std::string jacket;  // the host file of the jacket
};

JacketWorld *Boot() {
  std::string root = fuzz_boot_data_root(64u << 20, "/tmp/fuzz-jacket-XXXXXX", {"music/0005_fuzz", "graphics"}, "posix=1");
  if (root.empty()) return nullptr;
  IDirect3DDevice9 *device = nullptr;
  d3d9lite::DeviceConfig config;
  config.trace = [](const std::string &) {};
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return nullptr;
  TL2D::InitializeAllocator();
  if (TL2D::SystemInitialize(device) != 1) return nullptr;
  CreateAllGameData();
  MusicInfoData music;
  InitMusicInfoData(&music);
  music.music_id = 5;
  std::snprintf(music.ascii, sizeof music.ascii, "fuzz");
  GetMusicInfo()->AddMusic(music);
  return new JacketWorld{root + "/music/0005_fuzz/jk_0005_1.png"};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static JacketWorld *world = Boot();
  // An empty file counts as missing for the rest of the process.
  if (world == nullptr || size == 0) return 0;
  std::ofstream(world->jacket, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  CIndividualJacketLoader &loader = GetIndividualJacketLoader();
  JacketHandle handle = loader.Acquire(5, 0, 2);
  if (handle == nullptr) __builtin_trap();
  handle->GetLevelDesc();
  loader.ReleaseAll();
  return 0;
}
