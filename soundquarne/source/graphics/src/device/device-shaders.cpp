// Shaders compiled from HLSL text with entry "main".
#include <cstring>

#include "tl2d-device-utils.h"

namespace TL2D {
namespace {

// The byte code, or null; the error text is not kept.
ID3DXBuffer *Compile(const char *source, const char *profile) {
  if (source == nullptr) return nullptr;
  ID3DXBuffer *code = nullptr, *errors = nullptr;
  HRESULT result = D3DXCompileShader(source, static_cast<UINT>(std::strlen(source)), nullptr,
                                     nullptr, "main", profile, 0, &code, &errors, nullptr);
  ReleaseComPointer(&errors);
  if (result != D3D_OK) ReleaseComPointer(&code);
  return code;
}

}  // namespace

IDirect3DPixelShader9 *CompilePixelShader(IDirect3DDevice9 *device, const char *source) {
  ID3DXBuffer *code = Compile(source, "ps_2_b");
  if (code == nullptr) return nullptr;
  IDirect3DPixelShader9 *shader = nullptr;
  if (device->CreatePixelShader(static_cast<const DWORD *>(code->GetBufferPointer()), &shader) !=
      D3D_OK)
    shader = nullptr;
  code->Release();
  return shader;
}

IDirect3DVertexShader9 *CompileVertexShader(IDirect3DDevice9 *device, const char *source) {
  ID3DXBuffer *code = Compile(source, "vs_2_0");
  if (code == nullptr) return nullptr;
  IDirect3DVertexShader9 *shader = nullptr;
  if (device->CreateVertexShader(static_cast<const DWORD *>(code->GetBufferPointer()), &shader) !=
      D3D_OK)
    shader = nullptr;
  code->Release();
  return shader;
}

}  // namespace TL2D
