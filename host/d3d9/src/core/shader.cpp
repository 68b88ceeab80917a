/*
 * Byte code here names a port and carries no instructions: WriteShaderTokens packs the port into
 * four tokens, and ReadShaderTokens gives it back only if kind, tag, end token and port agree.
 */
#include "core/shader.h"

#include "core/device.h"

namespace d3d9lite {

Shader::Shader(Device *device, ShaderPort port, bool pixel)
    : Counted(1), device_(device), port_(port), pixel_(pixel), id_(device->NextId()) {
  // A hold, not a public reference, so the device outlives the shader without its visible count
  // rising.
  device_->Hold();
}

Shader::~Shader() { device_->Unhold(); }

HRESULT Shader::GetDevice(IDirect3DDevice9 **ppDevice) {
  if (!ppDevice) return device_->Refuse("GetDevice", "no place for the answer", "null");
  device_->AddRef();
  *ppDevice = device_;
  return D3D_OK;
}

static bool IsPixelPort(ShaderPort port) { return port != ShaderPort::Vertex2D && port != ShaderPort::None; }

void WriteShaderTokens(ShaderPort port, DWORD out[kShaderTokens]) {
  out[0] = IsPixelPort(port) ? D3DSI_SHADER_VERSION_PS(2, 0) : D3DSI_SHADER_VERSION_VS(2, 0);
  out[1] = kShaderTag;
  out[2] = (DWORD)port;
  out[3] = kShaderEnd;
}

// Reads four tokens without a length to check, so the caller must supply them; *port is written
// only on success.
bool ReadShaderTokens(const DWORD *tokens, bool pixel, ShaderPort *port) {
  // Only the high word is compared, so the version number itself, such as the 0x0200 of 2.0, is
  // not tested.
  DWORD kind = pixel ? 0xffff0000u : 0xfffe0000u;
  if ((tokens[0] & 0xffff0000u) != kind || tokens[1] != kShaderTag || tokens[3] != kShaderEnd) return false;
  ShaderPort found = (ShaderPort)tokens[2];
  if (tokens[2] > (DWORD)ShaderPort::ToneCurve || found == ShaderPort::None) return false;
  if (IsPixelPort(found) != pixel) return false;
  *port = found;
  return true;
}

}  // namespace d3d9lite
