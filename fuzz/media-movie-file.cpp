// Bytes as a movie file: the video library sets it up on a recording
// device and plays 60 frames of it on a clock the target moves. A file
// that is no movie must fail its setup, nothing else.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "d3d9lite/host_device.h"
#include "fuzz-data-root.h"
#include "media-video.h"

namespace {

struct MovieWorld {
  IDirect3DDevice9 *device = nullptr;
  std::string file;  // the host file of the movie
};

double g_clockMs = 0;
double FuzzClock(void *) { return g_clockMs; }

MovieWorld *Boot() {
  std::string root = fuzz_boot_data_root(32u << 20, "/tmp/fuzz-movie-XXXXXX", {"movie"}, "posix=1");
  if (root.empty()) return nullptr;
  auto *world = new MovieWorld;
  d3d9lite::DeviceConfig config;
  config.trace = [](const std::string &) {};
  if (d3d9lite::CreateDevice(config, &world->device) != D3D_OK) return nullptr;
  world->file = root + "/movie/fuzz.wmv";
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static MovieWorld *world = Boot();
  if (world == nullptr) return 0;
  std::ofstream(world->file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  std::unique_ptr<CVideoLibrary> library(CreateVideoLibraryImpl());
  IDirect3DTexture9 *texture = nullptr;
  g_clockMs = 0;
  if (SUCCEEDED(library->Setup(world->device, &texture, "/data/movie/fuzz.wmv", &FuzzClock, nullptr))) {
    library->Resume();
    for (int frame = 0; frame < 60 && !library->IsEnded(); frame++) {
      g_clockMs += 1000.0 / 30.0;
      library->UpdateTexture();
    }
  }
  library.reset();
  if (texture != nullptr) texture->Release();
  return 0;
}
