// Saving a surface as an 8-bit RGBA PNG through libpng. A render target
// is read back from the executor first, so the file holds what was drawn.
// The file is written under a temporary name beside the target and renamed
// into place: a failed save leaves no partial picture.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>

#include "core/device.h"
#include "d3dx/image.h"

namespace d3d9lite {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void FailWrite(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWrite(png_structp, png_const_charp) {}

// The one step that may longjmp; the rows it reads are owned outside.
bool WriteRows(png_structp png, png_infop info, const ArgbImage &image, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Each 0xAARRGGBB word sits in memory as blue, green, red, alpha.
  png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

bool WriteFile(const char *path, const std::vector<uint8_t> &bytes) {
  std::string temporary = std::string(path) + ".part";
  FILE *file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fclose(file) == 0 && written;
  if (written && std::rename(temporary.c_str(), path) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

}  // namespace

HRESULT EncodePng(const ArgbImage &image, std::vector<uint8_t> *out) {
  if (!out || image.width == 0 || image.height == 0) return D3DERR_INVALIDCALL;
  out->clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailWrite, QuietWrite);
  if (!png) return E_OUTOFMEMORY;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return E_OUTOFMEMORY;
  }
  png_set_write_fn(png, out, AppendBytes, nullptr);
  std::vector<png_bytep> rows(image.height);
  for (unsigned y = 0; y < image.height; y++)
    rows[y] = reinterpret_cast<png_bytep>(const_cast<uint32_t *>(&image.pixels[(size_t)y * image.width]));
  bool ok = WriteRows(png, info, image, rows.data());
  png_destroy_write_struct(&png, &info);
  if (!ok) out->clear();
  return ok ? D3D_OK : E_FAIL;
}

}  // namespace d3d9lite

using namespace d3d9lite;

HRESULT D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT destFormat, IDirect3DSurface9 *pSrcSurface,
                               const PALETTEENTRY *, const RECT *pSrcRect) {
  Surface *surface = pSrcSurface ? AsSurface(pSrcSurface) : nullptr;
  if (!pDestFile || !surface || destFormat != D3DXIFF_PNG) return D3DERR_INVALIDCALL;
  RECT rect = pSrcRect ? *pSrcRect : RECT{0, 0, (LONG)surface->desc().Width, (LONG)surface->desc().Height};
  if (surface->IsRenderTarget()) {
    std::lock_guard<std::recursive_mutex> guard(surface->device()->mutex());
    if (!surface->device()->executor().HoldsDrawing(*surface))
      return surface->device()->Refuse("D3DXSaveSurfaceToFile", "its drawing was left out", surface->Name());
    surface->device()->executor().ReadBack(surface);
  }
  ArgbImage image;
  HRESULT hr = ReadSurface(*surface, rect, &image);
  if (FAILED(hr)) return hr;
  std::vector<uint8_t> bytes;
  hr = EncodePng(image, &bytes);
  if (FAILED(hr)) return hr;
  return WriteFile(pDestFile, bytes) ? D3D_OK : E_FAIL;
}
