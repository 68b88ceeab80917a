// Saving level 0 of a texture as a 32-bit bottom-up bitmap file.
#include <cstdio>
#include <cstring>

#include "core/device.h"
#include "d3dx/buffer.h"
#include "d3dx/image.h"

namespace d3d9lite {

// Bitmap fields are little-endian, so bytes are written low first whatever the host's order: 54
// through Put32 gives 36 00 00 00 in hex.
static void Put16(std::vector<uint8_t> &out, size_t at, uint32_t v) {
  out[at] = (uint8_t)v;
  out[at + 1] = (uint8_t)(v >> 8);
}
static void Put32(std::vector<uint8_t> &out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) out[at + i] = (uint8_t)(v >> (8 * i));
}

// Shared by both save functions; `out` is filled only once the surface has been read, so a failure
// leaves it untouched.
static HRESULT EncodeBmp(IDirect3DBaseTexture9 *texture, std::vector<uint8_t> *out) {
  Texture *t = AsTexture(texture);
  if (!t) return D3DERR_INVALIDCALL;
  Surface &top = t->level(0);
  // A render target's latest pixels are with the executor, so they are brought back before
  // ReadSurface, under the device's mutex.
  if (top.IsRenderTarget()) {
    std::lock_guard<std::recursive_mutex> guard(t->device()->mutex());
    t->device()->executor().ReadBack(&top);
  }
  ArgbImage image;
  HRESULT hr = ReadSurface(top, RECT{0, 0, (LONG)top.desc().Width, (LONG)top.desc().Height}, &image);
  if (FAILED(hr)) return hr;
  // A 14-byte file header and a 40-byte info header precede the pixels. Rows of 4-byte pixels need
  // no padding, so a 2 by 2 image takes 54 + 16 = 70 bytes.
  const size_t header = 14 + 40, pixels = (size_t)image.width * image.height * 4;
  out->assign(header + pixels, 0);
  (*out)[0] = 'B';
  (*out)[1] = 'M';
  Put32(*out, 2, (uint32_t)(header + pixels));
  Put32(*out, 10, (uint32_t)header);
  Put32(*out, 14, 40);
  Put32(*out, 18, image.width);
  // A positive height marks the rows as bottom-up, which the loop below must match.
  Put32(*out, 22, image.height);
  Put16(*out, 26, 1);
  Put16(*out, 28, 32);
  Put32(*out, 34, (uint32_t)pixels);
  Put32(*out, 38, 2835);
  Put32(*out, 42, 2835);
  uint8_t *p = out->data() + header;
  // Tests before decrementing, so the unsigned counter runs from height - 1 down to 0 and stops
  // without wrapping.
  for (unsigned y = image.height; y-- > 0;)
    for (unsigned x = 0; x < image.width; x++, p += 4) {
      uint32_t c = image.At(x, y);
      memcpy(p, &c, 4);
    }
  return D3D_OK;
}

}  // namespace d3d9lite

using namespace d3d9lite;

HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer **ppDestBuf, D3DXIMAGE_FILEFORMAT destFormat,
                                      IDirect3DBaseTexture9 *pSrcTexture, const PALETTEENTRY *) {
  if (!ppDestBuf || !pSrcTexture || destFormat != D3DXIFF_BMP) return D3DERR_INVALIDCALL;
  *ppDestBuf = nullptr;
  // From here on a failure leaves the caller's pointer null.
  std::vector<uint8_t> bytes;
  HRESULT hr = EncodeBmp(pSrcTexture, &bytes);
  if (SUCCEEDED(hr)) *ppDestBuf = MakeBuffer(bytes.data(), bytes.size());
  return hr;
}

HRESULT D3DXSaveTextureToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT destFormat, IDirect3DBaseTexture9 *pSrcTexture,
                               const PALETTEENTRY *) {
  if (!pDestFile || !pSrcTexture || destFormat != D3DXIFF_BMP) return D3DERR_INVALIDCALL;
  std::vector<uint8_t> bytes;
  HRESULT hr = EncodeBmp(pSrcTexture, &bytes);
  if (FAILED(hr)) return hr;
  // Opened only after encoding succeeded, so a texture that cannot be read does not truncate an
  // existing file.
  FILE *file = fopen(pDestFile, "wb");
  if (!file) return D3DERR_INVALIDCALL;
  bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that it runs even after a short write; it also reports errors from
  // flushing the last bytes.
  written = fclose(file) == 0 && written;
  return written ? D3D_OK : E_FAIL;
}
