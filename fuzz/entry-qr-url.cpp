// Outside bytes as the partner's QR URL: the first two bytes the length
// the partner library reports, the rest the URL it writes. A length the
// card prompt refuses paints nothing; otherwise the device's copy (at most
// 134 bytes) goes to the painter, which paints the prompt's texture or
// leaves it untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3d9lite/host_device.h"
#include "entry-qr-code.h"

namespace {

using namespace CardEntryComponent;

IDirect3DTexture9 *Texture() {
  static IDirect3DTexture9 *texture = [] {
    d3d9lite::DeviceConfig config;
    IDirect3DDevice9 *device = nullptr;
    IDirect3DTexture9 *made = nullptr;
    if (FAILED(d3d9lite::CreateDevice(config, &device))) abort();
    if (FAILED(device->CreateTexture(kQrImagePixels, kQrImagePixels, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made,
                                     nullptr)))
      abort();
    return made;
  }();
  return texture;
}

std::vector<uint8_t> Texels() {
  D3DLOCKED_RECT locked = {};
  if (FAILED(Texture()->LockRect(0, &locked, nullptr, 0))) abort();
  std::vector<uint8_t> texels;
  const uint8_t *bits = static_cast<const uint8_t *>(locked.pBits);
  for (int y = 0; y < kQrImagePixels; ++y)
    texels.insert(texels.end(), bits + y * locked.Pitch, bits + y * locked.Pitch + kQrImagePixels * 4);
  Texture()->UnlockRect(0);
  return texels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const int32_t reported = static_cast<int16_t>(data[0] | data[1] << 8);
  if (!IsQrUrlShown(reported)) return 0;
  char url[kQrUrlBytes] = {};
  std::memcpy(url, data + 2, size - 2 < sizeof url ? size - 2 : sizeof url);
  const std::vector<uint8_t> before = Texels();
  if (!DrawEntryQrCode(Texture(), url, reported) && Texels() != before) abort();
  return 0;
}
