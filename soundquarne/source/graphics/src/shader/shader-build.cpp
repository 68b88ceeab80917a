// Building the shaders from their texts with the helper library's
// assembler and compiler.
#include <cstring>

#include "d3d9lite/known_shaders.h"
#include "kzm-log.h"
#include "shader/shaders.h"

namespace TL2D {
namespace {

constexpr const char *kShaderTag = "ixa_pixel_shader";

// Compiler messages go to the debug output only.
void ReportMessages(ID3DXBuffer *messages) {
  if (messages == nullptr) return;
  // The length limit comes from the buffer's own size, so printing does not depend on a
  // terminating zero.
  log_misc(kShaderTag, "%.*s", static_cast<int>(messages->GetBufferSize()),
           static_cast<const char *>(messages->GetBufferPointer()));
  messages->Release();
}

// Returns null both when the text does not assemble and when the device refuses the code. The
// caller owns the shader returned.
IDirect3DPixelShader9 *AssemblePixel(IDirect3DDevice9 *device, const char *text) {
  ID3DXBuffer *code = nullptr, *messages = nullptr;
  if (D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, 0, &code,
                         &messages) != D3D_OK) {
    ReportMessages(messages);
    return nullptr;
  }
  if (messages != nullptr) messages->Release();
  IDirect3DPixelShader9 *shader = nullptr;
  // The result needs no check of its own, because shader starts null and stays so on failure. The
  // device keeps its own copy of the code, so the buffer can go right after.
  device->CreatePixelShader(static_cast<const DWORD *>(code->GetBufferPointer()), &shader);
  code->Release();
  return shader;
}

// Like AssemblePixel, but for HLSL text with a named entry function. Pass null for constants when
// no value will be set by name.
IDirect3DPixelShader9 *CompilePixel(IDirect3DDevice9 *device, const char *text, const char *entry,
                                    ID3DXConstantTable **constants) {
  ID3DXBuffer *code = nullptr, *messages = nullptr;
  ID3DXConstantTable *table = nullptr;
  if (D3DXCompileShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, entry,
                        "ps_2_b", 0, &code, &messages, &table) != D3D_OK) {
    ReportMessages(messages);
    return nullptr;
  }
  if (messages != nullptr) messages->Release();
  IDirect3DPixelShader9 *shader = nullptr;
  device->CreatePixelShader(static_cast<const DWORD *>(code->GetBufferPointer()), &shader);
  code->Release();
  // The table goes to the caller only along with a shader, and the caller must then release it. In
  // every other case it is released here and the caller's pointer is left untouched.
  if (constants != nullptr && shader != nullptr) {
    *constants = table;
  } else if (table != nullptr) {
    table->Release();
  }
  return shader;
}

// Makes the 256 x 1 lookup texture and leaves it bound to its sampler; its texels are not filled
// here. A dynamic texture can be locked from the CPU even in the default pool.
bool CreateCurveTexture(PixelShaderSet *set) {
  IDirect3DDevice9 *device = set->device;
  if (device->CreateTexture(256, 1, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                            &set->curve, nullptr) != D3D_OK) {
    set->curve = nullptr;
    return false;
  }
  device->SetTexture(kCurveSampler, set->curve);
  // Clamping stops a lookup at either end of the curve from blending with the opposite end.
  device->SetSamplerState(kCurveSampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(kCurveSampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetSamplerState(kCurveSampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(kCurveSampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(kCurveSampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  return true;
}

// Safe to repeat, and to call on a part that was never made, since the pointer is tested first and
// nulled after.
template <typename T>
void ReleaseOne(T **object) {
  if (*object != nullptr) (*object)->Release();
  *object = nullptr;
}

}  // namespace

// Stops at the first part that fails, leaving those already made in the set for
// ReleasePixelShaderSet. False can also mean that only the HSV shader, the last one tried, is
// missing while every other entry is filled. The set is overwritten at the start, so release a
// filled one first.
bool CreatePixelShaderSet(PixelShaderSet *set, IDirect3DDevice9 *device) {
  *set = {};
  set->device = device;
  set->basic = AssemblePixel(device, d3d9lite::kBasicPixelAsm);
  if (set->basic == nullptr) return false;
  set->colorAdjust = CompilePixel(device, d3d9lite::kColorAdjustHlsl, "main", nullptr);
  if (set->colorAdjust == nullptr || !CreateCurveTexture(set)) return false;
  set->twoTexture = AssemblePixel(device, d3d9lite::kTwoTexturePixelAsm);
  if (set->twoTexture == nullptr) return false;
  // A borrowed pointer with no reference of its own; set->basic remains the owner.
  set->byIndex[kShaderIndexBase] = set->basic;
  set->byIndex[kShaderIndexGray] =
      CompilePixel(device, d3d9lite::kGrayHlsl, "RenderGrayPixelShader", nullptr);
  if (set->byIndex[kShaderIndexGray] == nullptr) return false;
  set->byIndex[kShaderIndexSepia] =
      CompilePixel(device, d3d9lite::kSepiaHlsl, "RenderSepiaPixelShader", nullptr);
  if (set->byIndex[kShaderIndexSepia] == nullptr) return false;
  set->byIndex[kShaderIndexRasterScroll] = CompilePixel(
      device, d3d9lite::kRasterScrollHlsl, "RasterScrollShader", &set->rasterScrollConstants);
  if (set->byIndex[kShaderIndexRasterScroll] == nullptr) return false;
  set->byIndex[kShaderIndexAlphaBlur] =
      CompilePixel(device, d3d9lite::kAlphaBlurHlsl, "AlphaBlurShader", nullptr);
  if (set->byIndex[kShaderIndexAlphaBlur] == nullptr) return false;
  // The HSV text as shipped names an undeclared multiplier and does not
  // build: index 5 then draws without a pixel shader.
  set->hsv = CompilePixel(device, d3d9lite::kHsvHlsl, "HSVPixelShader", &set->hsvConstants);
  set->byIndex[kShaderIndexHsv] = set->hsv;
  return set->hsv != nullptr;
}

// The loop skips the base and HSV entries because they only repeat pointers owned by named
// members, and SelectBaseShader may have changed which one the base entry repeats. Releasing them
// here as well would drop the same reference twice.
void ReleasePixelShaderSet(PixelShaderSet *set) {
  for (int32_t i = kShaderIndexGray; i < kShaderIndexHsv; i++) ReleaseOne(&set->byIndex[i]);
  ReleaseOne(&set->basic);
  ReleaseOne(&set->colorAdjust);
  ReleaseOne(&set->twoTexture);
  ReleaseOne(&set->hsv);
  ReleaseOne(&set->hsvConstants);
  ReleaseOne(&set->rasterScrollConstants);
  ReleaseOne(&set->curve);
  *set = {};
}

// The holder is overwritten without releasing its shader, so call ReleaseVertexShader2D before
// filling it again.
bool CreateVertexShader2D(VertexShader2D *holder, IDirect3DDevice9 *device) {
  *holder = {device, nullptr};
  ID3DXBuffer *code = nullptr, *messages = nullptr;
  const char *text = d3d9lite::kVertex2DAsm;
  if (D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, 0, &code,
                         &messages) != D3D_OK) {
    ReportMessages(messages);
    return false;
  }
  if (messages != nullptr) messages->Release();
  device->CreateVertexShader(static_cast<const DWORD *>(code->GetBufferPointer()), &holder->shader);
  code->Release();
  // Catches a refusal by the device, which leaves the pointer null.
  return holder->shader != nullptr;
}

// Keeps the device pointer, which the holder does not own.
void ReleaseVertexShader2D(VertexShader2D *holder) {
  ReleaseOne(&holder->shader);
}

}  // namespace TL2D
