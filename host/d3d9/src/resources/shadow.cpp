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

HRESULT BeginLock(Shadow &shadow, DWORD flags, size_t offset, size_t length) {
  std::lock_guard<std::mutex> guard(shadow.mutex);
  if (shadow.locked) return D3DERR_INVALIDCALL;
  // Only the bytes the lock spans are handed out: a glyph written into a
  // corner of a big page copies its rows, not the page. A discarding lock
  // promises to write what it needs, so it is handed the buffer the last
  // one left, uncopied: a movie frame a frame costs no copy of the whole
  // picture, nor a fresh block.
  if (flags & D3DLOCK_DISCARD)
    shadow.staging.resize(length);
  else
    shadow.staging.assign(shadow.bytes.begin() + (ptrdiff_t)offset, shadow.bytes.begin() + (ptrdiff_t)(offset + length));
  shadow.locked = true;
  shadow.lock_flags = flags;
  shadow.lock_offset = offset;
  return D3D_OK;
}

HRESULT EndLock(Shadow &shadow) {
  std::lock_guard<std::mutex> guard(shadow.mutex);
  if (!shadow.locked) return D3DERR_INVALIDCALL;
  if (!(shadow.lock_flags & D3DLOCK_READONLY)) {
    if (shadow.lock_offset == 0 && shadow.staging.size() == shadow.bytes.size())
      shadow.bytes.swap(shadow.staging);
    else
      std::copy(shadow.staging.begin(), shadow.staging.end(), shadow.bytes.begin() + (ptrdiff_t)shadow.lock_offset);
  }
  if (!(shadow.lock_flags & D3DLOCK_DISCARD)) shadow.staging = std::vector<uint8_t>();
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
