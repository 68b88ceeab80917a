// Pictures in the texture formats the package reader streams. A picture
// starts as 8-bit RGBA (from a PNG or a seeded pattern) and is packed by
// the format's name: byte formats hold their channels in the order the
// name gives, 16-bit formats are little-endian words with the first named
// channel in the high bits ("rev" formats name them the other way round),
// block formats are rows of 4 x 4 blocks (DXT encoded; the PowerVR and
// ETC formats, which nothing here encodes, hold seeded bytes). Only the
// DXT words change in the other byte order: they are all the reader swaps.
#include <cstdio>
#include <cstring>

#include <spng.h>

#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

#include "ngppack-fail.h"
#include "ngppack.h"

namespace ngppack {

namespace {

struct FormatInfo {
  const char *name;
  int bits;   // 0: a format the reader does not stream
  bool block;
};

// By format number; 59 has no name.
const FormatInfo kFormats[] = {
    {"a4", 0, false},        {"a8", 8, false},          {"i4", 0, false},
    {"i8", 8, false},        {"l4", 0, false},          {"l8", 8, false},
    {"la44", 0, false},      {"la62", 0, false},        {"rgba2222", 0, false},
    {"rgb332", 0, false},    {"rgbx5551", 16, false},   {"rgb565", 16, false},
    {"rgba5551", 0, false},  {"rgba4444", 16, false},   {"rgb888", 24, false},
    {"rgbx8888", 0, false},  {"rgba8888", 32, false},   {"p4", 0, false},
    {"p8", 0, false},        {"argb1555", 16, false},   {"xrgb8888", 32, false},
    {"argb8888", 32, false}, {"dxt1", 4, true},         {"dxt2", 0, true},
    {"dxt3", 8, true},       {"dxt4", 0, true},         {"dxt5", 8, true},
    {"la88", 16, false},     {"al44", 0, false},        {"al26", 0, false},
    {"al88", 16, false},     {"argb4444", 16, false},   {"argb8888rev", 32, false},
    {"ati2n", 0, true},      {"rgba4444rev", 16, false}, {"rgb565rev", 16, false},
    {"rgba5551rev", 16, false}, {"dxt1rev", 0, true},   {"dxt2rev", 0, true},
    {"dxt3rev", 0, true},    {"dxt4rev", 0, true},      {"dxt5rev", 0, true},
    {"rgb16f", 0, false},    {"rgba16f", 0, false},     {"a16f", 0, false},
    {"i16f", 0, false},      {"l16f", 0, false},        {"la16f", 0, false},
    {"rgb32f", 0, false},    {"rgba32f", 0, false},     {"a32f", 0, false},
    {"i32f", 0, false},      {"l32f", 0, false},        {"la32f", 0, false},
    {"pvrtc_rgba2v1", 2, true}, {"pvrtc_rgba4v1", 4, true}, {"pvrtc_rgba2v2", 2, true},
    {"pvrtc_rgba4v2", 4, true}, {"etc1", 4, true},      {"", 0, false},
    {"xrgb8888rev", 32, false}, {"xrgb1555", 16, false},
};
constexpr int kFormatCount = (int)(sizeof kFormats / sizeof kFormats[0]);

enum { kDxt1 = 22, kDxt3 = 24, kDxt5 = 26 };

// ---- sources ----

uint32_t next_random(uint32_t *state) {
  uint32_t x = *state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return *state = x;
}

// Tiles of 8 x 8 pixels in a few seeded colours, with a seeded gradient
// running under them: repeats for the LZ kinds, edges for the block ones.
std::vector<uint8_t> pattern(uint32_t seed, uint32_t width, uint32_t height) {
  uint32_t state = seed * 2654435761u + 0x9e3779b9u;
  uint8_t palette[8][4];
  for (auto &colour : palette)
    for (uint8_t &c : colour) c = (uint8_t)next_random(&state);
  std::vector<uint8_t> rgba((size_t)width * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t tile = (x / 8 * 7 + y / 8 * 13 + seed) % 8;
      uint8_t *p = &rgba[((size_t)y * width + x) * 4];
      std::memcpy(p, palette[tile], 4);
      if (tile == 0) p[0] = (uint8_t)(x + y), p[3] = (uint8_t)(255 - y);
    }
  return rgba;
}

bool read_png(const std::string &path, uint32_t width, uint32_t height, std::vector<uint8_t> *rgba,
              std::string *error) {
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(error, "cannot open the picture '" + path + "'");
  spng_ctx *ctx = spng_ctx_new(0);
  spng_set_png_file(ctx, f);
  spng_ihdr ihdr;
  size_t size = 0;
  int rc = spng_get_ihdr(ctx, &ihdr);
  if (rc == 0) rc = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
  if (rc == 0 && (ihdr.width != width || ihdr.height != height)) {
    spng_ctx_free(ctx);
    std::fclose(f);
    return fail(error, "the picture '" + path + "' is " + std::to_string(ihdr.width) + " x " +
                           std::to_string(ihdr.height) + ", not " + std::to_string(width) + " x " +
                           std::to_string(height));
  }
  if (rc == 0) {
    rgba->resize(size);
    rc = spng_decode_image(ctx, rgba->data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  }
  spng_ctx_free(ctx);
  std::fclose(f);
  if (rc != 0) return fail(error, "cannot read the picture '" + path + "': " + spng_strerror(rc));
  return true;
}

// ---- packing ----

uint8_t luminance(const uint8_t *p) { return (uint8_t)((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8); }

uint32_t bits(uint8_t value, int n) { return (uint32_t)value >> (8 - n); }

// A 16-bit word of four fields, first field highest; sizes 0 skip.
uint16_t word4(const uint8_t v[4], const int n[4]) {
  uint32_t w = 0;
  for (int i = 0; i < 4; ++i)
    if (n[i]) w = w << n[i] | bits(v[i], n[i]);
  return (uint16_t)w;
}

// One pixel of a pixel format; false for a format without a packing.
bool pack_pixel(const std::string &name, const uint8_t *p, std::vector<uint8_t> *out) {
  uint8_t r = p[0], g = p[1], b = p[2], a = p[3], l = luminance(p);
  auto put = [out](std::initializer_list<uint8_t> bytes) { out->insert(out->end(), bytes); };
  auto put16 = [out](uint16_t w) { out->insert(out->end(), {(uint8_t)w, (uint8_t)(w >> 8)}); };
  auto packed = [&](std::initializer_list<uint8_t> values, std::initializer_list<int> sizes) {
    uint8_t v[4] = {0, 0, 0, 0};
    int n[4] = {0, 0, 0, 0};
    std::copy(values.begin(), values.end(), v);
    std::copy(sizes.begin(), sizes.end(), n);
    put16(word4(v, n));
  };
  if (name == "a8") put({a});
  else if (name == "i8" || name == "l8") put({l});
  else if (name == "rgbx5551") packed({r, g, b, 255}, {5, 5, 5, 1});
  else if (name == "rgb565") packed({r, g, b}, {5, 6, 5});
  else if (name == "rgba4444") packed({r, g, b, a}, {4, 4, 4, 4});
  else if (name == "argb1555") packed({a, r, g, b}, {1, 5, 5, 5});
  else if (name == "xrgb1555") packed({255, r, g, b}, {1, 5, 5, 5});
  else if (name == "argb4444") packed({a, r, g, b}, {4, 4, 4, 4});
  else if (name == "rgba4444rev") packed({a, b, g, r}, {4, 4, 4, 4});
  else if (name == "rgb565rev") packed({b, g, r}, {5, 6, 5});
  else if (name == "rgba5551rev") packed({a, b, g, r}, {1, 5, 5, 5});
  else if (name == "la88") put({l, a});
  else if (name == "al88") put({a, l});
  else if (name == "rgb888") put({r, g, b});
  else if (name == "rgba8888") put({r, g, b, a});
  else if (name == "xrgb8888") put({255, r, g, b});
  else if (name == "argb8888") put({a, r, g, b});
  else if (name == "argb8888rev") put({b, g, r, a});
  else if (name == "xrgb8888rev") put({b, g, r, 255});
  else return false;
  return true;
}

// Explicit 4-bit alpha of a 4 x 4 block, then its colours as DXT1.
void dxt3_block(uint8_t *dest, const uint8_t *rgba) {
  for (int i = 0; i < 8; ++i)
    dest[i] = (uint8_t)(rgba[(2 * i) * 4 + 3] >> 4 | (rgba[(2 * i + 1) * 4 + 3] & 0xF0));
  stb_compress_dxt_block(dest + 8, rgba, 0, STB_DXT_NORMAL);
}

void pack_dxt(int format, const std::vector<uint8_t> &rgba, uint32_t width, uint32_t height,
              std::vector<uint8_t> *out) {
  size_t block_bytes = format == kDxt1 ? 8 : 16;
  for (uint32_t by = 0; by < height; by += 4)
    for (uint32_t bx = 0; bx < width; bx += 4) {
      uint8_t block[64];
      for (int row = 0; row < 4; ++row)
        std::memcpy(block + row * 16, &rgba[((size_t)(by + row) * width + bx) * 4], 16);
      uint8_t dest[16];
      if (format == kDxt3) dxt3_block(dest, block);
      else stb_compress_dxt_block(dest, block, format == kDxt5 ? 1 : 0, STB_DXT_NORMAL);
      out->insert(out->end(), dest, dest + block_bytes);
    }
}

void swap_words(std::vector<uint8_t> *bytes) {
  for (size_t i = 0; i + 1 < bytes->size(); i += 2) std::swap((*bytes)[i], (*bytes)[i + 1]);
}

}  // namespace

int FormatNumber(const std::string &name) {
  for (int i = 0; i < kFormatCount; ++i)
    if (kFormats[i].name[0] && name == kFormats[i].name) return i;
  return -1;
}

int FormatBitsPerPixel(int format) {
  return format >= 0 && format < kFormatCount ? kFormats[format].bits : 0;
}

bool FormatIsBlock(int format) {
  return format >= 0 && format < kFormatCount && kFormats[format].block;
}

bool BuildPixels(const Pixels &pixels, const std::string &base, int format, uint32_t width,
                 uint32_t height, Order order, std::vector<uint8_t> *out, std::string *error) {
  out->clear();
  if (pixels.bytes) {
    *out = *pixels.bytes;
    return true;
  }
  int bpp = FormatBitsPerPixel(format);
  if (bpp == 0) return fail(error, "no pixels can be drawn in format " + std::to_string(format));
  bool block = FormatIsBlock(format);
  if (block && (width % 4 || height % 4))
    return fail(error, "a block format picture must be whole 4 x 4 blocks");
  bool dxt = format == kDxt1 || format == kDxt3 || format == kDxt5;
  if (block && !dxt) {
    if (!pixels.png.empty()) return fail(error, "pictures cannot be encoded in this format");
    uint32_t state = pixels.seed * 2654435761u + 1;
    out->resize((size_t)width * height * bpp / 8);
    for (uint8_t &b : *out) b = (uint8_t)next_random(&state);
    return true;
  }
  std::vector<uint8_t> rgba;
  if (pixels.png.empty()) rgba = pattern(pixels.seed, width, height);
  else if (!read_png(pixels.png[0] == '/' ? pixels.png : base + "/" + pixels.png, width, height,
                     &rgba, error))
    return false;
  if (dxt) {
    pack_dxt(format, rgba, width, height, out);
    if (order == Order::Other) swap_words(out);
    return true;
  }
  const std::string name = kFormats[format].name;
  for (size_t i = 0; i < rgba.size(); i += 4) pack_pixel(name, &rgba[i], out);
  return true;
}

}  // namespace ngppack
