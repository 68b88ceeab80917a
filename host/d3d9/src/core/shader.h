// Shader objects: byte code made by the shader compiler of this layer is a
// token naming one port, a shader the executors know how to run.
#pragma once

#include "core/object.h"
#include "d3d9lite/known_shaders.h"

namespace d3d9lite {

class Device;

class Shader final : public IDirect3DVertexShader9, public IDirect3DPixelShader9, public Counted {
 public:
  Shader(Device *device, ShaderPort port, bool pixel);
  ~Shader() override;
  ULONG AddRef() override { return AddPublic(); }
  ULONG Release() override { return ReleasePublic(); }
  HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override;
  ShaderPort port() const { return port_; }
  bool pixel() const { return pixel_; }
  unsigned id() const { return id_; }

 protected:
  void OnUnused() override { delete this; }

 private:
  Device *device_;
  ShaderPort port_;
  bool pixel_;
  unsigned id_;
};

// Byte code of a port: version token, tag, port, end token.
constexpr DWORD kShaderTag = 0x504c3944;  // "D9LP"
constexpr DWORD kShaderEnd = 0x0000ffff;
constexpr unsigned kShaderTokens = 4;
void WriteShaderTokens(ShaderPort port, DWORD out[kShaderTokens]);
// The port of well-formed byte code of the given kind, or false.
bool ReadShaderTokens(const DWORD *tokens, bool pixel, ShaderPort *port);

}  // namespace d3d9lite
