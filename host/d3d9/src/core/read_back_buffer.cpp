// The back buffer for comparisons: the executor brings its pixels into
// the shadow, which is read row by row. A device drawing the frames asked
// for is told which ones here too.
#include <cstring>

#include "core/device.h"

namespace d3d9lite {

HRESULT Device::ReadBackBuffer(std::vector<uint32_t> *pixels) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!OnRenderThread("ReadBackBuffer")) return D3DERR_INVALIDCALL;
  if (!pixels || !back_buffer_) return Refuse("ReadBackBuffer", "no place for the answer or no back buffer", "null");
  if (!executor_->HoldsDrawing(*back_buffer_))
    return Refuse("ReadBackBuffer", "the frame's drawing was left out", back_buffer_->Name());
  executor_->ReadBack(back_buffer_);
  const Image &image = back_buffer_->image();
  pixels->resize((size_t)image.width * image.height);
  std::lock_guard<std::mutex> lock(back_buffer_->shadow().mutex);
  for (unsigned y = 0; y < image.height; y++) {
    uint32_t *row = pixels->data() + (size_t)y * image.width;
    memcpy(row, back_buffer_->shadow().bytes.data() + y * image.pitch, (size_t)image.width * 4);
    for (unsigned x = 0; x < image.width; x++) row[x] |= 0xFF000000u;  // X8R8G8B8
  }
  return D3D_OK;
}

HRESULT Device::DrawFrame() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!OnRenderThread("DrawFrame")) return D3DERR_INVALIDCALL;
  executor_->DrawFrame();
  return D3D_OK;
}

HRESULT DrawFrame(IDirect3DDevice9 *device) {
  Device *d = device ? AsDevice(device) : nullptr;
  return d ? d->DrawFrame() : D3DERR_INVALIDCALL;
}

HRESULT ReadBackBuffer(IDirect3DDevice9 *device, std::vector<uint32_t> *pixels) {
  Device *d = device ? AsDevice(device) : nullptr;
  return d ? d->ReadBackBuffer(pixels) : D3DERR_INVALIDCALL;
}

}  // namespace d3d9lite
