// Choosing the pixel shader of a draw and setting the constants the draw
// code feeds it.
#include "shader/shaders.h"
#include "tl2d-log.h"

namespace TL2D {
namespace {

// Pixel shader constant registers. The matrix takes four in a row, 4 to 7, so a new constant must
// stay clear of them.
enum { kAddColorRegister = 0, kColorShiftRegister = 1, kContrastRegister = 2, kMatrixRegister = 4 };
// A vertex shader register. Vertex and pixel constants are separate sets, so this 4 does not
// collide with the matrix.
constexpr UINT kMultiplyColorRegister = 4;

// A value without a case of its own gets the basic shader.
IDirect3DPixelShader9 *BaseShaderOf(const PixelShaderSet *set, BaseShader base) {
  switch (base) {
    case kBaseShaderColorAdjust: return set->colorAdjust;
    case kBaseShaderTwoTexture: return set->twoTexture;
    case kBaseShaderHsv: return set->hsv;
    default: return set->basic;
  }
}

float ValueOrZero(const float *value) { return value != nullptr ? *value : 0.0f; }

}  // namespace

// Swaps what the base index stands for and binds it at once. The binding cannot be left to
// SelectShaderByIndex, which returns early when the base is already current and would keep the old
// shader on the device.
void SelectBaseShader(PixelShaderSet *set, BaseShader base) {
  set->byIndex[kShaderIndexBase] = BaseShaderOf(set, base);
  set->device->SetPixelShader(set->byIndex[kShaderIndexBase]);
}

void SelectShaderByIndex(PixelShaderSet *set, int32_t index) {
  // Only records the choice and leaves the device's shader as it is. The next request for the base
  // then differs from currentIndex and is bound again. This test comes first so that "none" is not
  // logged as a bad index.
  if (index == kShaderIndexNone) {
    set->currentIndex = index;
    return;
  }
  if (index < 0 || index >= kShaderIndexCount) {
    OutputErrorLog("ixa_pixel_shader", "不正なシェーダーIDが発行されました。");
    return;
  }
  // Only a repeated base is skipped; the other indices are bound anew on every call.
  if (index == kShaderIndexBase && set->currentIndex == kShaderIndexBase) return;
  set->currentIndex = index;
  set->device->SetPixelShader(set->byIndex[index]);
}

// Null means no added colour, sent as four zeros, so an earlier draw's value does not linger.
void SetAddColor(PixelShaderSet *set, const float *rgba) {
  const float zeros[4] = {};
  set->device->SetPixelShaderConstantF(kAddColorRegister, rgba != nullptr ? rgba : zeros, 1);
}

// Each channel may be null on its own and then counts as 0.
void SetColorShift(PixelShaderSet *set, const float *r, const float *g, const float *b,
                   const float *a) {
  const float shift[4] = {ValueOrZero(r), ValueOrZero(g), ValueOrZero(b), ValueOrZero(a)};
  set->device->SetPixelShaderConstantF(kColorShiftRegister, shift, 1);
}

// Both values are percentages: 50 and -20 reach the shader as 0.5 and -0.2, in x and y of one
// register.
void SetBrightnessContrast(PixelShaderSet *set, float brightness, float contrast) {
  const float values[4] = {brightness / 100.0f, contrast / 100.0f, 0.0f, 0.0f};
  set->device->SetPixelShaderConstantF(kContrastRegister, values, 1);
}

// Needs 16 floats, four per register. Null sends the identity, which leaves colours unchanged.
void SetColorMatrix(PixelShaderSet *set, const float *matrix16) {
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  set->device->SetPixelShaderConstantF(kMatrixRegister, matrix16 != nullptr ? matrix16 : kIdentity,
                                       4);
}

// Does nothing until the raster scroll shader has been built, as its table comes from that build.
// The values are looked up by name, so these strings must match the names in the shader's text.
void SetRasterScroll(PixelShaderSet *set, float period, float amplitude, float offset) {
  ID3DXConstantTable *table = set->rasterScrollConstants;
  if (table == nullptr) return;
  table->SetFloat(set->device, table->GetConstantByName(nullptr, "g_period"), period);
  table->SetFloat(set->device, table->GetConstantByName(nullptr, "g_amplitude"), amplitude);
  table->SetFloat(set->device, table->GetConstantByName(nullptr, "g_offset"), offset);
}

// A null shader puts the device back on its fixed vertex processing.
void BindVertexShader2D(const VertexShader2D *holder) {
  holder->device->SetVertexShader(holder->shader);
}

// Expects four floats and passes the pointer on as it is, with no default for null as in
// SetAddColor.
void SetMultiplyColor(const VertexShader2D *holder, const float *rgba) {
  holder->device->SetVertexShaderConstantF(kMultiplyColorRegister, rgba, 1);
}

}  // namespace TL2D
