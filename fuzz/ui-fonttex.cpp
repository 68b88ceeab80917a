// The font texture's walk of a text and its "@" commands over any bytes,
// measured with the graphics layer's font on a recording device. Input:
// one control byte (bit 0: the flowing position, bit 1: a rectangle of a
// given width), then the text. Parameters that run to the text's end,
// broken numbers and a double-byte lead at the end must stay inside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3d9lite/host_device.h"
#include "kzm-log.h"
#include "tl2d-texture.h"
#include "ui-font-texture.h"

namespace {

bool SetUpFontTex() {
  log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE);
  static IDirect3DDevice9 *device = nullptr;
  d3d9lite::DeviceConfig config;
  config.texture_budget = 64ull << 20;
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return false;
  TL2D::SetTextureDevice(device);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = SetUpFontTex();
  if (!ready) __builtin_trap();
  if (size < 1) return 0;
  std::vector<char> text(data + 1, data + size);
  text.push_back('\0');
  cQNFontTex texture;
  int16_t x = data[0] & 1 ? kFontTexFlowing : 3;
  int16_t width = data[0] & 2 ? 40 : 0;
  FontTexRect rect = {x, 4, width, 20};
  texture.Measure(&rect, text.data());
  FontTexRect drawn = {x, 4, width, 20};
  texture.Draw(&drawn, text.data());
  texture.Draw(&drawn, text.data());
  return 0;
}
