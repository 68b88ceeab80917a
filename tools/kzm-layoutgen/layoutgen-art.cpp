// Pictures drawn from code: a fill in two palette colours picked by the
// FNV-1a hash of the image's name, a darker border, and the caption
// centred on a soft shadow, shrunk until it fits.
#include <algorithm>

#include "layoutgen.h"

namespace layoutgen {

namespace {

const uint8_t kPalette[][3] = {
    {0x1f, 0x4e, 0x9c}, {0xc2, 0x3b, 0x4a}, {0x2f, 0x8f, 0x5b}, {0xe0, 0x9a, 0x1e}, {0x6d, 0x3f, 0xa8},
    {0x1c, 0x8c, 0x9e}, {0xb8, 0x4f, 0x8c}, {0x55, 0x66, 0x77}, {0x8a, 0x6b, 0x2e}, {0x23, 0x2a, 0x4d},
    {0xd9, 0x5d, 0x27}, {0x4c, 0xa3, 0xd6},
};
constexpr uint32_t kColours = sizeof kPalette / sizeof kPalette[0];
constexpr int kChecker = 16;

void put(Rgba *out, int x, int y, const uint8_t rgb[3], uint8_t alpha) {
  uint8_t *p = &out->pixels[((size_t)y * out->width + x) * 4];
  p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = alpha;
}

void fill(const Image &image, const uint8_t *base, const uint8_t *accent, Rgba *out) {
  for (int y = 0; y < out->height; y++)
    for (int x = 0; x < out->width; x++) {
      uint8_t rgb[3];
      for (int c = 0; c < 3; c++) {
        switch (image.fill) {
          case Fill::Solid: rgb[c] = base[c]; break;
          case Fill::Gradient:
            rgb[c] = (uint8_t)((base[c] * (out->height - 1 - y) + accent[c] * y) / std::max(1, out->height - 1));
            break;
          case Fill::Checker: rgb[c] = ((x / kChecker + y / kChecker) & 1) ? accent[c] : base[c]; break;
        }
      }
      put(out, x, y, rgb, 255);
    }
}

void border(int width, const uint8_t *base, Rgba *out) {
  uint8_t dark[3] = {(uint8_t)(base[0] / 2), (uint8_t)(base[1] / 2), (uint8_t)(base[2] / 2)};
  for (int y = 0; y < out->height; y++)
    for (int x = 0; x < out->width; x++)
      if (x < width || y < width || x >= out->width - width || y >= out->height - width) put(out, x, y, dark, 255);
}

// Coverage over the picture: a black shadow one pixel down and right,
// then the white text.
void compose(const Rgba &text, int left, int top, Rgba *out) {
  for (int pass = 0; pass < 2; pass++) {
    int shift = pass == 0 ? 1 : 0;
    uint8_t ink = pass == 0 ? 0 : 255;
    for (int y = 0; y < text.height; y++)
      for (int x = 0; x < text.width; x++) {
        int tx = left + x + shift, ty = top + y + shift;
        if (tx < 0 || ty < 0 || tx >= out->width || ty >= out->height) continue;
        uint32_t a = text.pixels[((size_t)y * text.width + x) * 4 + 3];
        uint8_t *p = &out->pixels[((size_t)ty * out->width + tx) * 4];
        for (int c = 0; c < 3; c++) p[c] = (uint8_t)((p[c] * (255 - a) + ink * a) / 255);
      }
  }
}

}  // namespace

uint32_t Fnv1a(const std::string &text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

bool DrawImage(const Image &image, const std::string &font, Rgba *out, std::string *error) {
  out->width = image.width, out->height = image.height;
  out->pixels.assign((size_t)image.width * image.height * 4, 0);
  uint32_t h = Fnv1a(image.name);
  const uint8_t *base = kPalette[h % kColours], *accent = kPalette[(h / kColours + 1 + h % kColours) % kColours];
  if (accent == base) accent = kPalette[(h % kColours + 1) % kColours];
  if (image.has_colours) base = image.colour, accent = image.accent;
  fill(image, base, accent, out);
  border(image.border, base, out);
  std::string caption = image.caption.empty() ? image.name : image.caption;
  int room_w = image.width - 2 * image.border - 4, room_h = image.height - 2 * image.border - 2;
  if (room_w < 4 || room_h < 4) return true;
  int size = std::min(room_h, std::max(8, image.height / 2));
  Rgba text;
  for (;;) {
    if (!BakeCaption(caption, font, size, &text, error)) return false;
    if ((text.width <= room_w && text.height <= room_h + 2) || size <= 6) break;
    size = std::max(6, size * std::min(room_w, text.width) / std::max(1, text.width) - 1);
  }
  compose(text, (image.width - text.width) / 2, (image.height - text.height) / 2, out);
  return true;
}

}  // namespace layoutgen
