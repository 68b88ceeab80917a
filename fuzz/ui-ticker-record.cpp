// The service's ticker record through the network information's ticker.
// Input: three little-endian 32-bit integers (y, width, speed x 100), then
// the format, the box text and the two arguments, each ended by a zero
// byte (a missing one is empty). The ticker must stay on its period: while
// active its x lies between 1080 - (width + 1080) and 1080 (give or take
// the float's rounding), and a box is
// kept only when its text parsed (and the format was not empty).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "d3d9lite/host_device.h"
#include "fuzz-data-root.h"
#include "gamedata-fixed-tables.h"
#include "netinfo/netinfo-internal.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "ui-fontset.h"
#include "ui-text-line.h"

namespace {

bool BootTickerWorld() {
  if (fuzz_boot_data_root(32u << 20, "/tmp/fuzz-ticker-XXXXXX", {"graphics"}, "posix=1").empty())
    return false;
  IDirect3DDevice9 *device = nullptr;
  d3d9lite::DeviceConfig config;
  config.trace = [](const std::string &) {};
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return false;
  TL2D::InitializeAllocator();
  if (TL2D::SystemInitialize(device) != 1) return false;
  // A set that was never made: the text calls on it do nothing.
  static FontSetHandle noFontSet;
  GetSharedInlineText()->Create(nullptr, &noFontSet);
  return true;
}

int32_t TakeInteger(const uint8_t *&data, size_t &size) {
  uint32_t value = 0;
  for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) value |= (uint32_t)*data << (8 * i);
  return (int32_t)value;
}

void TakeText(const uint8_t *&data, size_t &size, char *out, size_t room) {
  size_t length = 0;
  while (length < size && data[length] != 0) ++length;
  std::snprintf(out, room, "%.*s", (int)length, reinterpret_cast<const char *>(data));
  size_t used = length < size ? length + 1 : length;
  data += used;
  size -= used;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = BootTickerWorld();
  if (!booted) return 0;
  static ExtendData record;
  record = ExtendData{};
  record.paramNum[0] = 6;
  for (int k = 1; k <= 3; ++k) record.paramNum[k] = TakeInteger(data, size);
  for (int k = 1; k <= 4; ++k) TakeText(data, size, record.paramStr[k], sizeof record.paramStr[k]);

  ui_overlay::ReloadNetworkTicker(&record, true);
  const ui_overlay::NetworkTicker &ticker = ui_overlay::GetNetworkTicker();
  int32_t box[4];
  TL2D::PrimitiveColor color;
  // An empty format equals the stopped line's text, which reloads nothing.
  bool started = record.paramStr[1][0] != 0;
  if (started && ticker.hasBox != ui_overlay::ParseTickerBox(record.paramStr[2], box, &color))
    __builtin_trap();
  for (int frame = 0; frame < 4; ++frame) {
    ui_overlay::AdvanceNetworkTicker();
    ui_overlay::RenderNetworkTicker();
    if (ticker.width == 0) continue;
    // The distance is a float: wide texts round by a few pixels.
    double period = (double)ticker.width + 1080.0;
    double slack = 1.0 + period * 1e-6;
    if (ticker.x > 1080 + slack || ticker.x < 1080.0 - period - slack) __builtin_trap();
  }
  ui_overlay::ReloadNetworkTicker(nullptr, false);
  if (ticker.width != 0 || ticker.hasBox) __builtin_trap();
  return 0;
}
