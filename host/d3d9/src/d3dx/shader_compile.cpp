// The shader assembler and compiler: known texts become port byte code,
// anything else fails with the compiler's message in the error buffer.
#include <cstring>
#include <string>

#include "core/object.h"
#include "core/shader.h"
#include "d3dx/buffer.h"
#include "d3dx/shader_registry.h"

namespace d3d9lite {

namespace {

// Maps the constant names of a known shader to registers and writes values straight to the device,
// keeping none itself. shader_ is a reference, which holds because D3DXCompileShader passes an
// entry of the registry's static table. The object starts with one reference, owned by whoever
// receives the table.
class ConstantTable final : public ID3DXConstantTable, public Counted {
 public:
  ConstantTable(const KnownShader &shader, bool pixel) : Counted(1), shader_(shader), pixel_(pixel) {}
  ULONG AddRef() override { return AddPublic(); }
  ULONG Release() override { return ReleasePublic(); }
  // Hands out the registry's own text, not a copy, so the caller must not write to it. The size
  // leaves out the terminator.
  void *GetBufferPointer() override { return (void *)shader_.text; }
  DWORD GetBufferSize() override { return (DWORD)strlen(shader_.text); }

  D3DXHANDLE GetConstantByName(D3DXHANDLE parent, LPCSTR name) override {
    if (parent || !name) return nullptr;
    // The handle returned is the registry's name pointer, so it outlives the caller's string.
    // Constants have no members here, so a parent finds nothing.
    for (const ShaderConstant &c : shader_.constants)
      if (strcmp(c.name, name) == 0) return c.name;
    return nullptr;
  }
  HRESULT SetDefaults(IDirect3DDevice9 *device) override { return device ? D3D_OK : D3DERR_INVALIDCALL; }
  HRESULT SetFloat(IDirect3DDevice9 *device, D3DXHANDLE handle, FLOAT f) override {
    return SetFloatArray(device, handle, &f, 1);
  }
  HRESULT SetFloatArray(IDirect3DDevice9 *device, D3DXHANDLE handle, const FLOAT *pf, UINT count) override {
    const ShaderConstant *c = Find(handle);
    if (!device || !c || !pf) return D3DERR_INVALIDCALL;
    // Values fill the constant's registers lane by lane; a scalar lands in
    // x with the other lanes zero.
    float lanes[16] = {};
    // count is in floats and is cut to the constant's size: six floats for one register become
    // four. lanes holds four registers, the widest constant in the registry; a wider one needs a
    // larger array.
    UINT n = count < c->count * 4 ? count : c->count * 4;
    memcpy(lanes, pf, n * sizeof(float));
    return Upload(device, c->reg, lanes, c->count);
  }
  HRESULT SetVector(IDirect3DDevice9 *device, D3DXHANDLE handle, const D3DXVECTOR4 *v) override {
    if (!v) return D3DERR_INVALIDCALL;
    return SetFloatArray(device, handle, &v->x, 4);
  }
  // HLSL keeps matrices in columns: register i holds column i.
  HRESULT SetMatrix(IDirect3DDevice9 *device, D3DXHANDLE handle, const D3DXMATRIX *m) override {
    const ShaderConstant *c = Find(handle);
    if (!device || !c || !m || c->count != 4) return D3DERR_INVALIDCALL;
    float columns[4][4];
    // Transposing puts the fourth row of m, its translation, into lane w of the registers, so a
    // dot product with (x, y, z, 1) gives one output component. Only constants of exactly four
    // registers take a matrix.
    for (int i = 0; i < 4; i++)
      for (int k = 0; k < 4; k++) columns[i][k] = m->m[k][i];
    return Upload(device, c->reg, &columns[0][0], 4);
  }

 protected:
  void OnUnused() override { delete this; }

 private:
  // Accepts a handle from GetConstantByName, matched by address, or a plain name, matched by text.
  // A null handle finds nothing.
  const ShaderConstant *Find(D3DXHANDLE handle) const {
    for (const ShaderConstant &c : shader_.constants)
      if (handle == c.name || (handle && strcmp(handle, c.name) == 0)) return &c;
    return nullptr;
  }
  HRESULT Upload(IDirect3DDevice9 *device, unsigned reg, const float *data, unsigned count) {
    // Pixel and vertex shaders have separate constant registers, so the shader kind picks the
    // call. count is in registers of four floats.
    return pixel_ ? device->SetPixelShaderConstantF(reg, data, count)
                  : device->SetVertexShaderConstantF(reg, data, count);
  }
  const KnownShader &shader_;
  bool pixel_;
};

// Turns a lookup result into byte code or a message. An unknown text fails with a general error,
// and a known one with ShaderPort::None fails with its stored message. Otherwise the tokens depend
// on the port alone, not on the caller's text. *ppShader is written only on success, so callers
// clear it first.
HRESULT Emit(const KnownShader *known, const char *what, ID3DXBuffer **ppShader, ID3DXBuffer **ppErrors) {
  if (!known) return SetMessage(ppErrors, std::string("error X3000: ") + what + " is not a shader this device runs", E_FAIL);
  if (known->port == ShaderPort::None) return SetMessage(ppErrors, known->failure, E_FAIL);
  DWORD tokens[kShaderTokens];
  WriteShaderTokens(known->port, tokens);
  *ppShader = MakeBuffer(tokens, sizeof tokens);
  if (ppErrors) *ppErrors = nullptr;
  return D3D_OK;
}

// A length of zero means that the text ends at its terminator.
size_t SourceLength(LPCSTR text, UINT length) { return length ? length : strlen(text); }

}  // namespace

}  // namespace d3d9lite

using namespace d3d9lite;

HRESULT D3DXAssembleShader(LPCSTR pSrcData, UINT srcDataLen, const D3DXMACRO *pDefines, ID3DXInclude *pInclude,
                           DWORD, ID3DXBuffer **ppShader, ID3DXBuffer **ppErrorMsgs) {
  // Outputs are cleared before the arguments are checked, so a failed call does not leave a stale
  // pointer in them.
  if (ppErrorMsgs) *ppErrorMsgs = nullptr;
  if (!pSrcData || !ppShader) return D3DERR_INVALIDCALL;
  *ppShader = nullptr;
  // A macro list ends with an entry whose Name is null, so an empty list counts as no defines.
  if ((pDefines && pDefines->Name) || pInclude)
    return SetMessage(ppErrorMsgs, "error X3000: defines and includes are not supported", E_FAIL);
  const KnownShader *known =
      FindKnownShader(ShaderSource::Assembly, "", "", pSrcData, SourceLength(pSrcData, srcDataLen));
  return Emit(known, "the assembly text", ppShader, ppErrorMsgs);
}

HRESULT D3DXCompileShader(LPCSTR pSrcData, UINT srcDataLen, const D3DXMACRO *pDefines, ID3DXInclude *pInclude,
                          LPCSTR pFunctionName, LPCSTR pProfile, DWORD, ID3DXBuffer **ppShader,
                          ID3DXBuffer **ppErrorMsgs, ID3DXConstantTable **ppConstantTable) {
  if (ppErrorMsgs) *ppErrorMsgs = nullptr;
  if (ppConstantTable) *ppConstantTable = nullptr;
  if (!pSrcData || !ppShader || !pFunctionName || !pProfile) return D3DERR_INVALIDCALL;
  *ppShader = nullptr;
  if ((pDefines && pDefines->Name) || pInclude)
    return SetMessage(ppErrorMsgs, "error X3000: defines and includes are not supported", E_FAIL);
  const KnownShader *known = FindKnownShader(ShaderSource::Hlsl, pProfile, pFunctionName, pSrcData,
                                             SourceLength(pSrcData, srcDataLen));
  std::string what = std::string("entry '").append(pFunctionName).append("' for ").append(pProfile);
  HRESULT hr = Emit(known, what.c_str(), ppShader, ppErrorMsgs);
  // Emit fails on a null entry, so known can be dereferenced here. The first letter of the
  // profile, as in ps_2_b, selects pixel constants.
  if (SUCCEEDED(hr) && ppConstantTable) *ppConstantTable = new ConstantTable(*known, pProfile[0] == 'p');
  return hr;
}

// Reads none of the source: once the required pointers are present, it clears *ppEffect and
// reports a fixed message.
HRESULT D3DXCreateEffect(IDirect3DDevice9 *pDevice, const void *pSrcData, UINT, const D3DXMACRO *, ID3DXInclude *,
                         DWORD, ID3DXEffectPool *, ID3DXEffect **ppEffect, ID3DXBuffer **ppCompilationErrors) {
  if (ppCompilationErrors) *ppCompilationErrors = nullptr;
  if (!pDevice || !pSrcData || !ppEffect) return D3DERR_INVALIDCALL;
  *ppEffect = nullptr;
  return SetMessage(ppCompilationErrors, "error X3000: effects are not supported by this device", E_FAIL);
}
