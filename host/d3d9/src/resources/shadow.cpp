#include "resources/shadow.h"

#include <algorithm>

namespace d3d9lite {

Image MakeImage(const FormatInfo &info, unsigned width, unsigned height) {
  Image image;
  image.info = &info;
  image.width = width;
  image.height = height;
  image.pitch = FormatPitch(info, width);
  image.rows = FormatRows(info, height);
  return image;
}

HRESULT BeginLock(Shadow &shadow, DWORD flags) {
  std::lock_guard<std::mutex> guard(shadow.mutex);
  if (shadow.locked) return D3DERR_INVALIDCALL;
  shadow.staging = shadow.bytes;
  shadow.locked = true;
  shadow.lock_flags = flags;
  return D3D_OK;
}

HRESULT EndLock(Shadow &shadow) {
  std::lock_guard<std::mutex> guard(shadow.mutex);
  if (!shadow.locked) return D3DERR_INVALIDCALL;
  if (!(shadow.lock_flags & D3DLOCK_READONLY)) shadow.bytes.swap(shadow.staging);
  shadow.staging = std::vector<uint8_t>();
  shadow.locked = false;
  return D3D_OK;
}

void AddWritten(Shadow &shadow, const RECT &rect) {
  RECT &w = shadow.written;
  if (w.left >= w.right || w.top >= w.bottom) {
    w = rect;
    return;
  }
  w = RECT{std::min(w.left, rect.left), std::min(w.top, rect.top), std::max(w.right, rect.right),
           std::max(w.bottom, rect.bottom)};
}

void ReplaceBytes(Shadow &shadow, const std::vector<uint8_t> &bytes) {
  shadow.bytes = bytes;
  shadow.dropped = false;
  shadow.patches.clear();
}

}  // namespace d3d9lite
