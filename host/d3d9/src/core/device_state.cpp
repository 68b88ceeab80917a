// State setters and getters: checked, stored, and noted to the executor.
#include <cstdio>

#include "core/device.h"
#include "core/names.h"
#include "core/shader.h"

namespace d3d9lite {

#define RENDER_CALL(name)                                     \
  std::lock_guard<std::recursive_mutex> guard(mutex_);        \
  if (!OnRenderThread(name)) return D3DERR_INVALIDCALL

static int TransformSlot(D3DTRANSFORMSTATETYPE state) {
  if (state == D3DTS_WORLD) return 0;
  if (state == D3DTS_VIEW) return 1;
  if (state == D3DTS_PROJECTION) return 2;
  return -1;
}

static const char *const kTransformNames[] = {"WORLD", "VIEW", "PROJECTION"};

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX *pMatrix) {
  RENDER_CALL("SetTransform");
  int slot = TransformSlot(state);
  if (slot < 0 || !pMatrix) return D3DERR_INVALIDCALL;
  state_.transforms[slot] = *pMatrix;
  executor_->Note(Format("SetTransform %s %s", kTransformNames[slot], Floats(&pMatrix->_11, 16).c_str()));
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX *pMatrix) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  int slot = TransformSlot(state);
  if (slot < 0 || !pMatrix) return D3DERR_INVALIDCALL;
  *pMatrix = state_.transforms[slot];
  return D3D_OK;
}

RECT Device::TargetRect() const {
  const D3DSURFACE_DESC &desc = render_target_->desc();
  return RECT{0, 0, (LONG)desc.Width, (LONG)desc.Height};
}

static std::string ViewportText(const D3DVIEWPORT9 &v) {
  char text[96];
  snprintf(text, sizeof text, "SetViewport %u %u %u %u %g %g", v.X, v.Y, v.Width, v.Height, v.MinZ, v.MaxZ);
  return text;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9 *pViewport) {
  RENDER_CALL("SetViewport");
  if (!pViewport) return D3DERR_INVALIDCALL;
  const D3DSURFACE_DESC &desc = render_target_->desc();
  const D3DVIEWPORT9 &v = *pViewport;
  if (v.Width == 0 || v.Height == 0 || v.X > desc.Width || v.Width > desc.Width - v.X || v.Y > desc.Height ||
      v.Height > desc.Height - v.Y || !(v.MinZ >= 0.0f && v.MinZ <= v.MaxZ && v.MaxZ <= 1.0f))
    return D3DERR_INVALIDCALL;
  state_.viewport = v;
  executor_->Note(ViewportText(v));
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9 *pViewport) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pViewport) return D3DERR_INVALIDCALL;
  *pViewport = state_.viewport;
  return D3D_OK;
}

HRESULT Device::SetScissorRect(const RECT *pRect) {
  RENDER_CALL("SetScissorRect");
  if (!pRect || pRect->left > pRect->right || pRect->top > pRect->bottom) return D3DERR_INVALIDCALL;
  state_.scissor = *pRect;
  char text[96];
  snprintf(text, sizeof text, "SetScissorRect %d %d %d %d", pRect->left, pRect->top, pRect->right, pRect->bottom);
  executor_->Note(text);
  return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT *pRect) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pRect) return D3DERR_INVALIDCALL;
  *pRect = state_.scissor;
  return D3D_OK;
}

// Material and lights are kept for the getters and state blocks; the
// executors draw unlit.
HRESULT Device::SetMaterial(const D3DMATERIAL9 *pMaterial) {
  RENDER_CALL("SetMaterial");
  if (!pMaterial) return D3DERR_INVALIDCALL;
  state_.material = *pMaterial;
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9 *pMaterial) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pMaterial) return D3DERR_INVALIDCALL;
  *pMaterial = state_.material;
  return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT9 *pLight) {
  RENDER_CALL("SetLight");
  if (!pLight || index >= kLights) return D3DERR_INVALIDCALL;
  state_.lights[index] = *pLight;
  return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  RENDER_CALL("LightEnable");
  if (index >= kLights) return D3DERR_INVALIDCALL;
  state_.light_enabled[index] = enable ? TRUE : FALSE;
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  RENDER_CALL("SetRenderState");
  std::string text = RenderStateText(state, value);
  if (text.empty()) return D3DERR_INVALIDCALL;
  state_.render[state] = value;
  executor_->Note(Format("SetRenderState %s", text.c_str()));
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD *pValue) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pValue || RenderStateText(state, 0).empty()) return D3DERR_INVALIDCALL;
  *pValue = state_.render[state];
  return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  RENDER_CALL("SetSamplerState");
  std::string text = SamplerStateText(type, value);
  if (sampler >= kSamplers || text.empty()) return D3DERR_INVALIDCALL;
  state_.sampler[sampler][type] = value;
  executor_->Note(Format("SetSamplerState %u %s", sampler, text.c_str()));
  return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD *pValue) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pValue || sampler >= kSamplers || SamplerStateText(type, 0).empty()) return D3DERR_INVALIDCALL;
  *pValue = state_.sampler[sampler][type];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  RENDER_CALL("SetTextureStageState");
  std::string text = StageStateText(type, value);
  if (stage >= kStages || text.empty()) return D3DERR_INVALIDCALL;
  state_.stage[stage][type] = value;
  executor_->Note(Format("SetTextureStageState %u %s", stage, text.c_str()));
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD *pValue) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pValue || stage >= kStages || StageStateText(type, 0).empty()) return D3DERR_INVALIDCALL;
  *pValue = state_.stage[stage][type];
  return D3D_OK;
}

static std::string TextureName(Texture *texture) {
  return texture ? Format("#%u", texture->id()) : std::string("null");
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9 *pTexture) {
  RENDER_CALL("SetTexture");
  Texture *texture = AsTexture(pTexture);
  if (stage >= kSamplers || (pTexture && !texture)) return D3DERR_INVALIDCALL;
  if (texture && texture->pool() == D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  Rebind(state_.textures[stage], texture);
  executor_->Note(Format("SetTexture %u %s", stage, TextureName(texture).c_str()));
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9 **ppTexture) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!ppTexture || stage >= kSamplers) return D3DERR_INVALIDCALL;
  Texture *texture = state_.textures[stage];
  if (texture) texture->AddRef();
  *ppTexture = texture;
  return D3D_OK;
}

// ---- shaders --------------------------------------------------------------

static const char *PortName(ShaderPort port) {
  static const char *const names[] = {"none",   "vertex_2d", "basic",         "two_texture", "color_adjust",
                                      "gray",   "sepia",     "raster_scroll", "alpha_blur",  "tone_curve"};
  return names[(unsigned)port];
}

static std::string ShaderName(Shader *shader) {
  if (!shader) return "null";
  return Format("#%u %s", shader->id(), PortName(shader->port()));
}

static HRESULT MakeShader(Device *device, const DWORD *tokens, bool pixel, Shader **out) {
  ShaderPort port;
  if (!tokens || !ReadShaderTokens(tokens, pixel, &port)) return D3DERR_INVALIDCALL;
  if (device->ConsumeInjectedFailure(CreationKind::Shader)) return E_OUTOFMEMORY;
  *out = new Shader(device, port, pixel);
  device->executor().Note(Format("%s %s", pixel ? "CreatePixelShader" : "CreateVertexShader", ShaderName(*out).c_str()));
  return D3D_OK;
}

HRESULT Device::CreateVertexShader(const DWORD *pFunction, IDirect3DVertexShader9 **ppShader) {
  if (!ppShader) return D3DERR_INVALIDCALL;
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Shader *shader = nullptr;
  HRESULT hr = MakeShader(this, pFunction, false, &shader);
  *ppShader = shader;
  return hr;
}

HRESULT Device::CreatePixelShader(const DWORD *pFunction, IDirect3DPixelShader9 **ppShader) {
  if (!ppShader) return D3DERR_INVALIDCALL;
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Shader *shader = nullptr;
  HRESULT hr = MakeShader(this, pFunction, true, &shader);
  *ppShader = shader;
  return hr;
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9 *pShader) {
  RENDER_CALL("SetVertexShader");
  Shader *shader = pShader ? static_cast<Shader *>(pShader) : nullptr;
  if (shader && shader->pixel()) return D3DERR_INVALIDCALL;
  Rebind(state_.vertex_shader, shader);
  executor_->Note(Format("SetVertexShader %s", ShaderName(shader).c_str()));
  return D3D_OK;
}

HRESULT Device::GetVertexShader(IDirect3DVertexShader9 **ppShader) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!ppShader) return D3DERR_INVALIDCALL;
  if (state_.vertex_shader) state_.vertex_shader->AddRef();
  *ppShader = state_.vertex_shader;
  return D3D_OK;
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9 *pShader) {
  RENDER_CALL("SetPixelShader");
  Shader *shader = pShader ? static_cast<Shader *>(pShader) : nullptr;
  if (shader && !shader->pixel()) return D3DERR_INVALIDCALL;
  Rebind(state_.pixel_shader, shader);
  executor_->Note(Format("SetPixelShader %s", ShaderName(shader).c_str()));
  return D3D_OK;
}

HRESULT Device::GetPixelShader(IDirect3DPixelShader9 **ppShader) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!ppShader) return D3DERR_INVALIDCALL;
  if (state_.pixel_shader) state_.pixel_shader->AddRef();
  *ppShader = state_.pixel_shader;
  return D3D_OK;
}

template <size_t N>
static HRESULT StoreConstants(std::array<std::array<float, 4>, N> &bank, UINT start, const float *data,
                              UINT count) {
  if (!data || start > N || count > N - start) return D3DERR_INVALIDCALL;
  for (UINT i = 0; i < count; i++)
    for (unsigned k = 0; k < 4; k++) bank[start + i][k] = data[i * 4 + k];
  return D3D_OK;
}

template <size_t N>
static HRESULT LoadConstants(const std::array<std::array<float, 4>, N> &bank, UINT start, float *data, UINT count) {
  if (!data || start > N || count > N - start) return D3DERR_INVALIDCALL;
  for (UINT i = 0; i < count; i++)
    for (unsigned k = 0; k < 4; k++) data[i * 4 + k] = bank[start + i][k];
  return D3D_OK;
}

HRESULT Device::SetVertexShaderConstantF(UINT start, const float *data, UINT count) {
  RENDER_CALL("SetVertexShaderConstantF");
  HRESULT hr = StoreConstants(state_.vs_constants, start, data, count);
  if (SUCCEEDED(hr))
    executor_->Note(Format("SetVertexShaderConstantF %u %s", start, Floats(data, count * 4).c_str()));
  return hr;
}

HRESULT Device::GetVertexShaderConstantF(UINT start, float *data, UINT count) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return LoadConstants(state_.vs_constants, start, data, count);
}

HRESULT Device::SetPixelShaderConstantF(UINT start, const float *data, UINT count) {
  RENDER_CALL("SetPixelShaderConstantF");
  HRESULT hr = StoreConstants(state_.ps_constants, start, data, count);
  if (SUCCEEDED(hr))
    executor_->Note(Format("SetPixelShaderConstantF %u %s", start, Floats(data, count * 4).c_str()));
  return hr;
}

HRESULT Device::GetPixelShaderConstantF(UINT start, float *data, UINT count) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return LoadConstants(state_.ps_constants, start, data, count);
}

// ---- whole state ----------------------------------------------------------

void Device::ApplyState(const State &state) {
  HoldObjects(state);
  UnholdObjects(state_);
  state_ = state;
}

}  // namespace d3d9lite
