// Formats, sizes, creation modes, rectangles and bytes through the
// engine's three texture callbacks on a recording device. Refusals are
// fine; writes outside a texture, or its staging copy, are not.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3d9lite/host_device.h"
#include "tl2d-texture.h"

namespace {

const int32_t kFormats[] = {1, 11, 14, 16, 19, 21, 22, 26, 27, 30, 31, 32, 0, 5};
// Larger than any source block a rectangle of up to 71 x 71 can name.
constexpr size_t kPixelBytes = 80 * 80 * 4;

IDirect3DDevice9 *Device() {
  static IDirect3DDevice9 *device = [] {
    IDirect3DDevice9 *made = nullptr;
    d3d9lite::DeviceConfig config;
    config.trace = [](const std::string &) {};
    d3d9lite::CreateDevice(config, &made);
    TL2D::SetTextureDevice(made);
    return made;
  }();
  return device;
}

int32_t Coordinate(uint8_t byte) { return static_cast<int8_t>(byte) % 72; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 10 || Device() == nullptr) return 0;
  const ixau_texture_callbacks *callbacks = TL2D::GetTextureCallbacks();
  int32_t format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
  int32_t width = 1 + data[1] % 64, height = 1 + data[2] % 64;
  TL2D::SetTextureCreationMode(data[3] % 4);
  uint32_t handle = callbacks->create_texture(format, width, height, 0, 0, 0, 0);
  std::vector<uint8_t> pixels(kPixelBytes);
  for (size_t i = 0; i + 10 < size && i < pixels.size(); i++) pixels[i] = data[10 + i];
  int32_t imageFormat = data[4] & 1 ? format : kFormats[data[4] / 2 % (sizeof kFormats / sizeof kFormats[0])];
  callbacks->set_texture_image(handle, imageFormat, width, height, Coordinate(data[5]),
                               Coordinate(data[6]), Coordinate(data[7]), Coordinate(data[8]),
                               pixels.data());
  if (data[9] & 1) TL2D::FindTextureById(static_cast<int32_t>(handle));
  callbacks->destroy_texture(handle);
  return 0;
}
