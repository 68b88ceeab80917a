// Bytes as one compressed camera sample: the MJPEG decoder worker takes it
// through the transform driver's MJPEG decoder at 64 x 32 and, when it
// decodes, hands the frame back. A sample that is no picture of that size
// must be dropped, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "d3d9lite/host_device.h"
#include "fuzz-data-root.h"
#include "media-camera.h"

namespace {

struct CameraWorld {
  IDirect3DDevice9 *device = nullptr;
  PlayVideo::CAsyncMJpgFrameDecoderCpu decoder;
};

CameraWorld *Boot() {
  if (fuzz_boot_data_root(16u << 20, "/tmp/fuzz-camera-XXXXXX", {}).empty()) return nullptr;
  auto *world = new CameraWorld;
  d3d9lite::DeviceConfig config;
  config.trace = [](const std::string &) {};
  if (d3d9lite::CreateDevice(config, &world->device) != D3D_OK) return nullptr;
  if (!world->decoder.Start(world->device, 64, 32)) return nullptr;
  return world;
}

void Taken(void *, IDirect3DSurface9 *, int64_t) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static CameraWorld *world = Boot();
  if (world == nullptr || size == 0 || size > (1u << 20)) return 0;
  if (!world->decoder.Enqueue(MfMp4::MakeSample(data, static_cast<uint32_t>(size), 1))) __builtin_trap();
  world->decoder.WaitIdle();
  world->decoder.Dequeue(&Taken, nullptr);
  return 0;
}
