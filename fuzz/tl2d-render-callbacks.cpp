// Vertices, counts, layout flags, primitive types, blend kinds, filter
// blocks and masks through the game's render callbacks on a recording
// device. Every draw hands as many vertices as it names; nothing may be
// read or written outside them or the device context.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "d3d9lite/host_device.h"
#include "ixa-render.h"
#include "render/directx.h"
#include "tl2d-render.h"

namespace {

const int32_t kFilterKinds[] = {6, 100, 101, 102, 103, 7};
constexpr size_t kFilterBytes = 4 + 5 * 256;

struct DrawRecord {
  int32_t type, flags, textureId, reserved;
  float multiply[4], add[4];
};

bool Ready() {
  static bool ready = [] {
    IDirect3DDevice9 *device = nullptr;
    d3d9lite::DeviceConfig config;
    config.trace = [](const std::string &) {};
    if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return false;
    TL2D::SetScreenSize(1080, 1920);
    TL2D::InitDirectX(TL2D::GetDirectX(), device, 1080, 1920);
    return true;
  }();
  return ready;
}

template <typename F>
F Callback(int32_t slot) {
  return reinterpret_cast<F>(TL2D::GetGameRenderParams()->callbacks[slot - 1]);
}

int32_t FloatsPerVertex(int32_t flags) {
  int32_t n = (flags & 0x8 ? 2 : 0) + (flags & 0x10 ? 2 : 0) + (flags & 0x4 ? 1 : 0);
  return n + (flags & 0x2 ? 3 : (flags & 0x1 ? 2 : 0));
}

// One operation from the front of the input; answers the bytes it used.
size_t RunOne(const uint8_t *data, size_t size) {
  if (size < 4) return size;
  switch (data[0] % 5) {
    case 0: {
      int32_t flags = data[1] & 0x1F;
      int32_t perVertex = FloatsPerVertex(flags);
      size_t floats = (size - 4) / 4;
      int32_t count = perVertex == 0 ? data[3] : static_cast<int32_t>(floats / perVertex);
      // Far beyond the vertex buffer now and then, by repeating the input.
      int32_t repeat = data[3] & 0x80 ? 20 : 1;
      std::vector<float> values(static_cast<size_t>(count) * perVertex * repeat + 1);
      for (size_t i = 0; i + 1 < values.size(); i++)
        std::memcpy(&values[i], data + 4 + (i % floats) * 4, 4);
      DrawRecord record = {data[2] % 8, flags, 0, 0, {1, 1, 1, 1}, {}};
      Callback<ixa_render_draw_primitive_fn>(IXA_RENDER_DRAW_PRIMITIVE)(values.data(),
                                                                       count * repeat, &record, 0);
      return size;
    }
    case 1:
      Callback<ixa_render_set_mask_fn>(IXA_RENDER_SET_MASK)(data[1] % 4, data[2] % 18,
                                                            static_cast<int8_t>(data[3]), 10, 64, 48);
      return 4;
    case 2:
      Callback<ixa_render_set_blend_func_fn>(IXA_RENDER_SET_BLEND_FUNC)(data[1]);
      return 2;
    case 3: {
      std::vector<uint8_t> filter(kFilterBytes);
      std::memcpy(filter.data(), data, size < kFilterBytes ? size : kFilterBytes);
      Callback<ixa_render_set_filter_fn>(IXA_RENDER_SET_FILTER)(
          kFilterKinds[data[1] % (sizeof kFilterKinds / sizeof kFilterKinds[0])], data[2] & 1,
          filter.data());
      return size < kFilterBytes ? size : kFilterBytes;
    }
    default:
      Callback<ixa_render_init_frame_fn>(IXA_RENDER_INIT_FRAME)();
      return 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!Ready()) return 0;
  Callback<ixa_render_init_frame_fn>(IXA_RENDER_INIT_FRAME)();
  for (size_t used = 0; used < size;) used += RunOne(data + used, size - used);
  Callback<ixa_render_finish_frame_fn>(IXA_RENDER_FINISH_FRAME)();
  return 0;
}
