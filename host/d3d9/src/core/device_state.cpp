// State setters and getters: checked, stored, and noted to the executor.
#include <cstdio>

#include "core/device.h"
#include "core/names.h"
#include "core/shader.h"

namespace d3d9lite {

// Both statements land in the calling function, so the lock is held until that function returns
// and the macro cannot be the body of an unbraced if. Setters use it and then follow one order:
// check, store, note. A refused call therefore leaves the stored state as it was. Getters take the
// lock without the thread test.
#define RENDER_CALL(name)                                     \
  std::lock_guard<std::recursive_mutex> guard(mutex_);        \
  if (!OnRenderThread(name)) return D3DERR_INVALIDCALL

// Maps the three transforms the layer keeps to their index in state_.transforms. The others, such
// as texture matrices, give -1, which the callers must test before indexing.
static int TransformSlot(D3DTRANSFORMSTATETYPE state) {
  if (state == D3DTS_WORLD) return 0;
  if (state == D3DTS_VIEW) return 1;
  if (state == D3DTS_PROJECTION) return 2;
  return -1;
}

// Indexed by the result of TransformSlot, so the order here has to match it.
static const char *const kTransformNames[] = {"WORLD", "VIEW", "PROJECTION"};

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX *pMatrix) {
  RENDER_CALL("SetTransform");
  int slot = TransformSlot(state);
  if (slot < 0 || !pMatrix)
    return Refuse("SetTransform", "not WORLD, VIEW or PROJECTION, or no matrix", Format("%d", (int)state));
  state_.transforms[slot] = *pMatrix;
  // The matrix is read as 16 consecutive floats starting at _11, that is row by row. The text is
  // built only when calls are noted, which spares the formatting otherwise.
  if (NotesCalls())
    executor_->Note(Format("SetTransform %s %s", kTransformNames[slot], Floats(&pMatrix->_11, 16).c_str()));
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX *pMatrix) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  int slot = TransformSlot(state);
  if (slot < 0 || !pMatrix)
    return Refuse("GetTransform", "not WORLD, VIEW or PROJECTION, or no place for the answer",
                  Format("%d", (int)state));
  *pMatrix = state_.transforms[slot];
  return D3D_OK;
}

// Covers the whole current render target. Right and bottom are one past the last pixel, so a 640
// by 480 target gives 0, 0, 640, 480. It dereferences render_target_, so a target must be set.
RECT Device::TargetRect() const {
  const D3DSURFACE_DESC &desc = render_target_->desc();
  return RECT{0, 0, (LONG)desc.Width, (LONG)desc.Height};
}

// The call name is part of the text because this is the line given to the executor. SetViewport
// reuses it in its refusal and cuts off the first 12 characters, "SetViewport " with its space; a
// changed prefix needs a changed cut.
static std::string ViewportText(const D3DVIEWPORT9 &v) {
  char text[96];
  snprintf(text, sizeof text, "SetViewport %u %u %u %u %g %g", v.X, v.Y, v.Width, v.Height, v.MinZ, v.MaxZ);
  return text;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9 *pViewport) {
  RENDER_CALL("SetViewport");
  if (!pViewport) return Refuse("SetViewport", "no viewport", "null");
  const D3DSURFACE_DESC &desc = render_target_->desc();
  const D3DVIEWPORT9 &v = *pViewport;
  // X is compared with the target width before it is subtracted, so the unsigned difference cannot
  // wrap. On a target 640 wide, X 600 with width 40 passes and width 41 does not. The depth test
  // is written as a negated "in range", so a NaN, for which every comparison is false, is refused
  // too.
  if (v.Width == 0 || v.Height == 0 || v.X > desc.Width || v.Width > desc.Width - v.X || v.Y > desc.Height ||
      v.Height > desc.Height - v.Y || !(v.MinZ >= 0.0f && v.MinZ <= v.MaxZ && v.MaxZ <= 1.0f))
    return Refuse("SetViewport", "empty, outside the target or depth not within 0 to 1", ViewportText(v).substr(12));
  state_.viewport = v;
  if (NotesCalls()) executor_->Note(ViewportText(v));
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9 *pViewport) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pViewport) return Refuse("GetViewport", "no place for the answer", "null");
  *pViewport = state_.viewport;
  return D3D_OK;
}

HRESULT Device::SetScissorRect(const RECT *pRect) {
  RENDER_CALL("SetScissorRect");
  if (!pRect) return Refuse("SetScissorRect", "no rectangle", "null");
  // Equal edges pass, so an empty rectangle is a valid scissor. Unlike the viewport, the rectangle
  // is not compared with the size of the target.
  if (pRect->left > pRect->right || pRect->top > pRect->bottom)
    return Refuse("SetScissorRect", "right or bottom before left or top",
                  Format("%d %d %d %d", pRect->left, pRect->top, pRect->right, pRect->bottom));
  state_.scissor = *pRect;
  if (!NotesCalls()) return D3D_OK;
  char text[96];
  snprintf(text, sizeof text, "SetScissorRect %d %d %d %d", pRect->left, pRect->top, pRect->right, pRect->bottom);
  executor_->Note(text);
  return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT *pRect) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pRect) return Refuse("GetScissorRect", "no place for the answer", "null");
  *pRect = state_.scissor;
  return D3D_OK;
}

// Material and lights are kept for the getters and state blocks; the
// executors draw unlit.
HRESULT Device::SetMaterial(const D3DMATERIAL9 *pMaterial) {
  RENDER_CALL("SetMaterial");
  if (!pMaterial) return Refuse("SetMaterial", "no material", "null");
  // Stored without a note to the executor, as are the lights below.
  state_.material = *pMaterial;
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9 *pMaterial) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pMaterial) return Refuse("GetMaterial", "no place for the answer", "null");
  *pMaterial = state_.material;
  return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT9 *pLight) {
  RENDER_CALL("SetLight");
  // Storing a light does not switch it on; LightEnable keeps that in a separate array, and the two
  // calls may come in either order.
  if (!pLight || index >= kLights) return Refuse("SetLight", "no light or index past the lights", Format("%u", index));
  state_.lights[index] = *pLight;
  return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  RENDER_CALL("LightEnable");
  if (index >= kLights) return Refuse("LightEnable", "index past the lights", Format("%u", index));
  // Any nonzero value is stored as TRUE, so equal settings compare equal.
  state_.light_enabled[index] = enable ? TRUE : FALSE;
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  RENDER_CALL("SetRenderState");
  // The state's numeric value is used directly as the array index, so this test also keeps the
  // access below within the array. A state added to RenderStateKept must fit in state_.render.
  if (!RenderStateKept(state))
    return Refuse("SetRenderState", "not a state the layer keeps", Format("%d %u", (int)state, value));
  state_.render[state] = value;
  if (NotesCalls()) executor_->Note(Format("SetRenderState %s", RenderStateText(state, value).c_str()));
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD *pValue) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // States the layer does not keep are refused here as well, instead of being answered with a
  // made-up value.
  if (!pValue || !RenderStateKept(state))
    return Refuse("GetRenderState", "not a state the layer keeps, or no place for the answer",
                  Format("%d", (int)state));
  *pValue = state_.render[state];
  return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  RENDER_CALL("SetSamplerState");
  // The sampler is bounded by kSamplers and the type by SamplerStateKept; both go on to index the
  // two-dimensional array.
  if (sampler >= kSamplers || !SamplerStateKept(type))
    return Refuse("SetSamplerState", "not a sampler or state the layer keeps",
                  Format("%u %d %u", sampler, (int)type, value));
  state_.sampler[sampler][type] = value;
  if (NotesCalls()) executor_->Note(Format("SetSamplerState %u %s", sampler, SamplerStateText(type, value).c_str()));
  return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD *pValue) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pValue || sampler >= kSamplers || !SamplerStateKept(type))
    return Refuse("GetSamplerState", "not a sampler or state the layer keeps, or no place for the answer",
                  Format("%u %d", sampler, (int)type));
  *pValue = state_.sampler[sampler][type];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  RENDER_CALL("SetTextureStageState");
  // Stages have their own limit, kStages, apart from the kSamplers that bounds textures and
  // sampler states.
  if (stage >= kStages || !StageStateKept(type))
    return Refuse("SetTextureStageState", "not a stage or state the layer keeps",
                  Format("%u %d %u", stage, (int)type, value));
  state_.stage[stage][type] = value;
  if (NotesCalls()) executor_->Note(Format("SetTextureStageState %u %s", stage, StageStateText(type, value).c_str()));
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD *pValue) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pValue || stage >= kStages || !StageStateKept(type))
    return Refuse("GetTextureStageState", "not a stage or state the layer keeps, or no place for the answer",
                  Format("%u %d", stage, (int)type));
  *pValue = state_.stage[stage][type];
  return D3D_OK;
}

static std::string TextureName(Texture *texture) {
  return texture ? Format("#%u", texture->id()) : std::string("null");
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9 *pTexture) {
  RENDER_CALL("SetTexture");
  Texture *texture = AsTexture(pTexture);
  // Despite the parameter's name the limit is the number of samplers, as textures are stored per
  // sampler.
  if (stage >= kSamplers) return Refuse("SetTexture", "not a sampler", Format("%u", stage));
  // A null pointer is a valid argument and unbinds the texture; only a non-null pointer that
  // AsTexture does not recognise is refused.
  if (pTexture && !texture) return Refuse("SetTexture", "not a texture of this layer", Format("%u", stage));
  if (texture && texture->pool() == D3DPOOL_SYSTEMMEM)
    return Refuse("SetTexture", "a system-memory texture cannot be sampled", Format("%u #%u", stage, texture->id()));
  Rebind(state_.textures[stage], texture);
  if (NotesCalls()) executor_->Note(Format("SetTexture %u %s", stage, TextureName(texture).c_str()));
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9 **ppTexture) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!ppTexture || stage >= kSamplers)
    return Refuse("GetTexture", "not a sampler, or no place for the answer", Format("%u", stage));
  Texture *texture = state_.textures[stage];
  // The reference added here belongs to the caller. An empty sampler gives null and success.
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

// Gives the object's id and port, for instance "#12 sepia", or "null" when a shader is being
// unbound.
static std::string ShaderName(Shader *shader) {
  if (!shader) return "null";
  return Format("#%u %s", shader->id(), PortName(shader->port()));
}

// Shared by both create calls, which hold the device lock around it. The tokens are not compiled:
// ReadShaderTokens matches them to a port the layer knows, and the new object carries that port.
// On failure out is left untouched, so the caller has to initialise it.
static HRESULT MakeShader(Device *device, const DWORD *tokens, bool pixel, Shader **out) {
  ShaderPort port;
  const char *call = pixel ? "CreatePixelShader" : "CreateVertexShader";
  if (!tokens) return device->Refuse(call, "no tokens", "null");
  if (!ReadShaderTokens(tokens, pixel, &port))
    return device->Refuse(call, "not a shader the layer knows", Format("version 0x%08x", tokens[0]));
  // Asked only after the tokens have been accepted, so a refused call does not use up an injected
  // failure.
  if (device->ConsumeInjectedFailure(CreationKind::Shader)) return E_OUTOFMEMORY;
  *out = new Shader(device, port, pixel);
  // Creation is noted without asking NotesCalls, unlike the setters.
  device->executor().Note(Format("%s %s", pixel ? "CreatePixelShader" : "CreateVertexShader", ShaderName(*out).c_str()));
  return D3D_OK;
}

// Takes the lock but makes no render-thread check, so shaders may be created from other threads.
HRESULT Device::CreateVertexShader(const DWORD *pFunction, IDirect3DVertexShader9 **ppShader) {
  if (!ppShader) return Refuse("CreateVertexShader", "no place for the answer", "null");
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // Starts as null and is copied out whatever the result, so the caller's pointer is null after a
  // failed creation, not stale.
  Shader *shader = nullptr;
  HRESULT hr = MakeShader(this, pFunction, false, &shader);
  *ppShader = shader;
  return hr;
}

HRESULT Device::CreatePixelShader(const DWORD *pFunction, IDirect3DPixelShader9 **ppShader) {
  if (!ppShader) return Refuse("CreatePixelShader", "no place for the answer", "null");
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // As for vertex shaders, a failure leaves null in the caller's pointer.
  Shader *shader = nullptr;
  HRESULT hr = MakeShader(this, pFunction, true, &shader);
  *ppShader = shader;
  return hr;
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9 *pShader) {
  RENDER_CALL("SetVertexShader");
  Shader *shader = pShader ? static_cast<Shader *>(pShader) : nullptr;
  // Both kinds are the same Shader class, so the flag given at creation is what tells them apart.
  // Null skips the test and unbinds the shader.
  if (shader && shader->pixel()) return Refuse("SetVertexShader", "a pixel shader", ShaderName(shader));
  Rebind(state_.vertex_shader, shader);
  if (NotesCalls()) executor_->Note(Format("SetVertexShader %s", ShaderName(shader).c_str()));
  return D3D_OK;
}

HRESULT Device::GetVertexShader(IDirect3DVertexShader9 **ppShader) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!ppShader) return Refuse("GetVertexShader", "no place for the answer", "null");
  if (state_.vertex_shader) state_.vertex_shader->AddRef();
  *ppShader = state_.vertex_shader;
  return D3D_OK;
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9 *pShader) {
  RENDER_CALL("SetPixelShader");
  Shader *shader = pShader ? static_cast<Shader *>(pShader) : nullptr;
  // The mirror of the test in SetVertexShader: here the flag must be set.
  if (shader && !shader->pixel()) return Refuse("SetPixelShader", "a vertex shader", ShaderName(shader));
  Rebind(state_.pixel_shader, shader);
  if (NotesCalls()) executor_->Note(Format("SetPixelShader %s", ShaderName(shader).c_str()));
  return D3D_OK;
}

HRESULT Device::GetPixelShader(IDirect3DPixelShader9 **ppShader) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!ppShader) return Refuse("GetPixelShader", "no place for the answer", "null");
  // The caller owns the added reference; null comes back when no pixel shader is set.
  if (state_.pixel_shader) state_.pixel_shader->AddRef();
  *ppShader = state_.pixel_shader;
  return D3D_OK;
}

// The start is checked first so that N - start cannot wrap, and start + count is never formed, as
// that sum could overflow. In a bank of 32 registers, start 30 with count 2 passes and count 3
// fails. A count of 0 passes even at start 32, and then nothing is copied.
template <size_t N>
static bool ConstantsOk(const void *data, UINT start, UINT count) {
  return data && start <= N && count <= N - start;
}

// Describes the refused range for the message. The data pointer is only tested, not read, as the
// range has already failed its check.
static std::string ConstantRange(const void *data, UINT start, UINT count) {
  return data ? Format("start %u count %u", start, count) : std::string("null");
}

// One register is four floats, so count is in registers and data must hold count * 4 values. With
// start 5 and count 2, data[0] to data[3] fill register 5 and data[4] to data[7] fill register 6;
// the other registers keep their values. Bounds are not tested here, so ConstantsOk has to come
// first.
template <size_t N>
static void StoreConstants(std::array<std::array<float, 4>, N> &bank, UINT start, const float *data, UINT count) {
  for (UINT i = 0; i < count; i++)
    for (unsigned k = 0; k < 4; k++) bank[start + i][k] = data[i * 4 + k];
}

// The reverse copy, under the same precondition: the caller's array needs room for count * 4
// floats.
template <size_t N>
static void LoadConstants(const std::array<std::array<float, 4>, N> &bank, UINT start, float *data, UINT count) {
  for (UINT i = 0; i < count; i++)
    for (unsigned k = 0; k < 4; k++) data[i * 4 + k] = bank[start + i][k];
}

HRESULT Device::SetVertexShaderConstantF(UINT start, const float *data, UINT count) {
  RENDER_CALL("SetVertexShaderConstantF");
  // The bank size is taken from the array's own type, so resizing vs_constants moves this limit
  // with it.
  if (!ConstantsOk<std::tuple_size_v<decltype(state_.vs_constants)>>(data, start, count))
    return Refuse("SetVertexShaderConstantF", "no data or registers past the bank", ConstantRange(data, start, count));
  StoreConstants(state_.vs_constants, start, data, count);
  // The note lists all count * 4 floats, so it is formatted only on request.
  if (NotesCalls())
    executor_->Note(Format("SetVertexShaderConstantF %u %s", start, Floats(data, count * 4).c_str()));
  return D3D_OK;
}

HRESULT Device::GetVertexShaderConstantF(UINT start, float *data, UINT count) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!ConstantsOk<std::tuple_size_v<decltype(state_.vs_constants)>>(data, start, count))
    return Refuse("GetVertexShaderConstantF", "no place for the answer or registers past the bank",
                  ConstantRange(data, start, count));
  LoadConstants(state_.vs_constants, start, data, count);
  return D3D_OK;
}

HRESULT Device::SetPixelShaderConstantF(UINT start, const float *data, UINT count) {
  RENDER_CALL("SetPixelShaderConstantF");
  // Uses the size of the pixel bank, which is declared separately from the vertex bank.
  if (!ConstantsOk<std::tuple_size_v<decltype(state_.ps_constants)>>(data, start, count))
    return Refuse("SetPixelShaderConstantF", "no data or registers past the bank", ConstantRange(data, start, count));
  StoreConstants(state_.ps_constants, start, data, count);
  if (NotesCalls())
    executor_->Note(Format("SetPixelShaderConstantF %u %s", start, Floats(data, count * 4).c_str()));
  return D3D_OK;
}

HRESULT Device::GetPixelShaderConstantF(UINT start, float *data, UINT count) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!ConstantsOk<std::tuple_size_v<decltype(state_.ps_constants)>>(data, start, count))
    return Refuse("GetPixelShaderConstantF", "no place for the answer or registers past the bank",
                  ConstantRange(data, start, count));
  LoadConstants(state_.ps_constants, start, data, count);
  return D3D_OK;
}

// ---- whole state ----------------------------------------------------------

void Device::ApplyState(const State &state) {
  // A refused SetFVF before this point no longer applies, since the format now comes from the new
  // state; left set, the flag would make CheckDraw refuse every draw.
  fvf_refused_ = false;
  // The new objects are held before the old ones are let go. An object bound in both states would
  // otherwise lose what may be its last reference and be destroyed before the copy.
  HoldObjects(state);
  UnholdObjects(state_);
  // A plain copy is enough because the references were settled above. Nothing is noted to the
  // executor here; draws pass it the address of state_, so it sees the new values at the next one.
  state_ = state;
}

}  // namespace d3d9lite
