// PNG decoding through libpng: every colour type and bit depth, palettes
// and transparency chunks, plain or interlaced. Sixteen-bit samples keep
// their high byte, as stored (no gamma conversion).
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "d3dx/image.h"

namespace d3d9lite {

namespace {

struct Reader {
  const uint8_t *data;
  size_t size;
  size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto *reader = static_cast<Reader *>(png_get_io_ptr(png));
  if (count > reader->size - reader->at) png_error(png, "truncated");
  memcpy(out, reader->data + reader->at, count);
  reader->at += count;
}

void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Quiet(png_structp, png_const_charp) {}

// The two steps that may longjmp; they own nothing that needs unwinding.
bool ReadHeader(png_structp png, png_infop info, size_t size, D3DXIMAGE_INFO *facts) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  // Deflate expands at most about a thousandfold: rows that the input
  // cannot hold are refused before any pixel memory is taken.
  uint64_t row_bytes = 1 + ((uint64_t)width * png_get_bit_depth(png, info) * png_get_channels(png, info) + 7) / 8;
  if (row_bytes * height > (uint64_t)size * 1100 + 4096) return false;
  int type = png_get_color_type(png, info);
  bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  *facts = D3DXIMAGE_INFO{width, height, 1, 1, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8, D3DRTYPE_TEXTURE,
                          D3DXIFF_PNG};
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == (size_t)width * 4;
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// Blue, green, red, alpha in memory: one little-endian ARGB word each.
bool Decode(png_structp png, png_infop info, size_t size, ArgbImage *image, D3DXIMAGE_INFO *facts) {
  if (!ReadHeader(png, info, size, facts)) return false;
  if (!image) return true;
  image->width = facts->Width;
  image->height = facts->Height;
  image->pixels.assign((size_t)facts->Width * facts->Height, 0);
  std::vector<png_bytep> rows(facts->Height);
  for (UINT y = 0; y < facts->Height; y++)
    rows[y] = reinterpret_cast<png_bytep>(&image->pixels[(size_t)y * facts->Width]);
  return ReadRows(png, rows.data());
}

}  // namespace

HRESULT DecodePng(const void *data, size_t size, ArgbImage *image, D3DXIMAGE_INFO *info) {
  if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) return D3DXERR_INVALIDDATA;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (!png) return E_OUTOFMEMORY;
  png_infop png_info = png_create_info_struct(png);
  if (!png_info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return E_OUTOFMEMORY;
  }
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  Reader reader{static_cast<const uint8_t *>(data), size, 0};
  png_set_read_fn(png, &reader, ReadBytes);
  D3DXIMAGE_INFO facts{};
  bool ok = Decode(png, png_info, size, image, &facts);
  png_destroy_read_struct(&png, &png_info, nullptr);
  if (!ok) {
    if (image) *image = ArgbImage();
    return D3DXERR_INVALIDDATA;
  }
  if (info) *info = facts;
  return D3D_OK;
}

}  // namespace d3d9lite
