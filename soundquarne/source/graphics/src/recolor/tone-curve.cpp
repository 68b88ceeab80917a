// Tone-curve tables and their shader. A ramp reaches its middle colour at
// texel 127 and starts again from it at texel 128, so the table holds two
// straight pieces per input rather than one bent line.
#include "d3d9lite/known_shaders.h"
#include "tl2d-color-changed.h"
#include "tl2d-device-utils.h"

namespace TL2D {
namespace {

constexpr int32_t kRampHalf = 128;

uint32_t ChannelByte(float value) {
  return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu;
}

uint32_t PackToneTexel(const ToneColor &from, const ToneColor &to, float t) {
  float r = (1.0f - t) * from.r + t * to.r;
  float g = (1.0f - t) * from.g + t * to.g;
  float b = (1.0f - t) * from.b + t * to.b;
  float a = (1.0f - t) * from.a + t * to.a;
  return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

}  // namespace

ToneCurveTable CColorChangedTextureLoader::BuildToneCurveTable(const ToneColor colors[9]) {
  ToneCurveTable table = {};
  for (int32_t row = 0; row < 3; row++) {
    const ToneColor *ramp = colors + 3 * row;
    for (int32_t i = 0; i < kRampHalf; i++) {
      float t = static_cast<float>(i) / static_cast<float>(kRampHalf - 1);
      table.texels[row][i] = PackToneTexel(ramp[0], ramp[1], t);
      table.texels[row][kRampHalf + i] = PackToneTexel(ramp[1], ramp[2], t);
    }
  }
  return table;
}

ToneCurveTable CColorChangedTextureLoader::MakeToneCurve(const ToneColor &red,
                                                         const ToneColor &green,
                                                         const ToneColor &blue) {
  const ToneColor black = {0.0f, 0.0f, 0.0f, 1.0f}, white = {1.0f, 1.0f, 1.0f, 1.0f};
  const ToneColor colors[9] = {black, red, white, black, green, white, black, blue, white};
  return BuildToneCurveTable(colors);
}

IDirect3DPixelShader9 *CColorChangedTextureLoader::CompileToneCurveShader(
    IDirect3DDevice9 *device) {
  if (device == nullptr) return nullptr;
  return CompilePixelShader(device, d3d9lite::kToneCurveHlsl);
}

}  // namespace TL2D
