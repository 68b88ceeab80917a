// PNG files made by the tests with libpng's writer: any colour type, 8 or
// 16 bits, plain or interlaced, from 0xAARRGGBB pixels.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

// Encodes 0xAARRGGBB pixels as a PNG held in memory, in the shape that PngShape asks for. MakePng
// writes the header and any palette first, then spreads each pixel into the samples of its colour
// type and gives libpng one pointer per row, while PngAppend collects the output. Gradient makes
// input for it, in row order. The pixel list must hold at least width * height entries.
struct PngShape {
  unsigned width = 4, height = 4;
  int color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  int bit_depth = 8;
  bool interlaced = false;
  bool transparent_index0 = false;  // palette images: index 0 fully transparent
};

inline void PngAppend(png_structp png, png_bytep data, png_size_t size) {
  auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Palette images take the distinct colours in order of appearance (at most 256).
inline std::vector<uint8_t> MakePng(const PngShape &shape, const std::vector<uint32_t> &argb) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, PngAppend, nullptr);
  png_set_IHDR(png, info, shape.width, shape.height, shape.bit_depth, shape.color_type,
               shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<uint32_t> palette;
  if (shape.color_type == PNG_COLOR_TYPE_PALETTE) {
    for (uint32_t c : argb) {
      bool known = false;
      // Alpha takes part in the comparison, so 0xFF102030 and 0x00102030 get two entries with the
      // same RGB.
      for (uint32_t p : palette) known = known || p == c;
      if (!known) palette.push_back(c);
    }
    std::vector<png_color> colours;
    for (uint32_t c : palette) colours.push_back(png_color{(png_byte)(c >> 16), (png_byte)(c >> 8), (png_byte)c});
    png_set_PLTE(png, info, colours.data(), (int)colours.size());
    // The one tRNS entry covers index 0; later indices stay opaque by the PNG standard, whatever
    // alpha their pixels carry.
    if (shape.transparent_index0) {
      png_byte alpha = 0;
      png_set_tRNS(png, info, &alpha, 1, nullptr);
    }
  }
  png_write_info(png, info);
  if (shape.bit_depth == 16) png_set_swap(png);
  int channels = shape.color_type == PNG_COLOR_TYPE_GRAY ? 1
                 : shape.color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                 : shape.color_type == PNG_COLOR_TYPE_RGB ? 3
                 : shape.color_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                                                               : 1;
  size_t sample = shape.bit_depth == 16 ? 2 : 1;
  std::vector<uint8_t> rows((size_t)shape.width * shape.height * channels * sample);
  for (size_t i = 0; i < (size_t)shape.width * shape.height; i++) {
    uint32_t c = argb[i];
    uint8_t a = c >> 24, r = c >> 16, g = c >> 8, b = c;
    uint8_t values[4];
    int n = 0;
    switch (shape.color_type) {
      // Grey is the red byte alone: 0xFF204060 gives 0x20.
      case PNG_COLOR_TYPE_GRAY: values[n++] = r; break;
      case PNG_COLOR_TYPE_GRAY_ALPHA: values[n++] = r; values[n++] = a; break;
      case PNG_COLOR_TYPE_RGB: values[n++] = r; values[n++] = g; values[n++] = b; break;
      case PNG_COLOR_TYPE_RGB_ALPHA: values[n++] = r; values[n++] = g; values[n++] = b; values[n++] = a; break;
      default:
        for (size_t k = 0; k < palette.size(); k++)
          if (palette[k] == c) values[n] = (uint8_t)k;
        n++;
    }
    for (int k = 0; k < n; k++) {
      uint8_t *p = &rows[(i * channels + k) * sample];
      p[0] = values[k];
      // Repeating the byte scales 8 bits to 16 exactly, 0x80 becoming 0x8080, and reads the same
      // in either byte order.
      if (sample == 2) p[1] = values[k];
    }
  }
  std::vector<png_bytep> pointers(shape.height);
  for (unsigned y = 0; y < shape.height; y++) pointers[y] = &rows[(size_t)y * shape.width * channels * sample];
  // libpng runs the Adam7 passes itself here, going over the rows several times, so the whole
  // picture has to be laid out beforehand.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A picture whose pixels all differ: red by x, green by y, blue and alpha mixed.
inline std::vector<uint32_t> Gradient(unsigned width, unsigned height, bool opaque = false) {
  std::vector<uint32_t> argb((size_t)width * height);
  for (unsigned y = 0; y < height; y++)
    for (unsigned x = 0; x < width; x++) {
      uint32_t a = opaque ? 0xff : (x * 7 + y * 3 + 40) & 0xff;
      // Red spans 0 to 255 across the width: a width of 4 gives 0, 85, 170 and 255. A side of
      // length 1 divides by 1 instead of 0.
      argb[(size_t)y * width + x] = a << 24 | (x * 255 / (width > 1 ? width - 1 : 1)) << 16 |
                                    (y * 255 / (height > 1 ? height - 1 : 1)) << 8 | ((x ^ y) & 0xff);
    }
  return argb;
}
