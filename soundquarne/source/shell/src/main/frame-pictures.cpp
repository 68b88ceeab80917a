// The back buffer of a frame saved as a PNG, for the picture checks of
// tests and for an operator's screenshot.
#include "frame-pictures.h"

#include "d3d9lite/d3dx9.h"
#include "kzm-log.h"

namespace {

const char kPictureModule[] = "App";

bool WritePicture(IDirect3DDevice9 *device, int32_t frame, const std::string &path) {
  IDirect3DSurface9 *back = nullptr;
  HRESULT hr = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  if (SUCCEEDED(hr)) {
    hr = D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, back, nullptr, nullptr);
    back->Release();
  }
  if (FAILED(hr)) {
    log_warning(kPictureModule, "frame %d: cannot write the picture %s (%08x)", frame, path.c_str(), (unsigned)hr);
    return false;
  }
  log_info(kPictureModule, "frame %d: picture written to %s", frame, path.c_str());
  return true;
}

}  // namespace

bool FramePictured(int32_t frame, const std::vector<GameConfig::PngAt> &pictures) {
  for (const GameConfig::PngAt &picture : pictures)
    if (picture.frame == frame) return true;
  return false;
}

bool WriteFramePictures(IDirect3DDevice9 *device, int32_t frame, const std::vector<GameConfig::PngAt> &pictures) {
  bool written = true;
  for (const GameConfig::PngAt &picture : pictures)
    if (picture.frame == frame && !WritePicture(device, frame, picture.path)) written = false;
  return written;
}
