// Pictures drawn from code: a fill in two palette colours picked by the
// FNV-1a hash of the image's name (a checker's second squares near the
// first; a frame and a clear picture none), a darker border, and, but on
// a frame, which is its border alone, the caption (a word filling the
// box, or else the name, small) centred on a soft shadow, shrunk until it
// fits; a number set's glyph is drawn alone on a dark shade of the fill.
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
// A glyph's digits stand this share of the room's height.
constexpr int kGlyphPercent = 80;
// A picture whose role no word names shows its name at this height at
// most: a small label, never lettering across the screen.
constexpr int kNameHeight = 16;

void put(Rgba *out, int x, int y, const uint8_t rgb[3], uint8_t alpha) {
  uint8_t *p = &out->pixels[((size_t)y * out->width + x) * 4];
  p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = alpha;
}

void fill(const Image &image, const uint8_t *base, const uint8_t *accent, Rgba *out) {
  if (image.fill == Fill::Frame || image.fill == Fill::Clear) return;  // left clear
  for (int y = 0; y < out->height; y++)
    for (int x = 0; x < out->width; x++) {
      uint8_t rgb[3];
      for (int c = 0; c < 3; c++) {
        switch (image.fill) {
          case Fill::Frame:
          case Fill::Clear:
          case Fill::Solid: rgb[c] = base[c]; break;
          case Fill::Gradient:
            rgb[c] = (uint8_t)((base[c] * (out->height - 1 - y) + accent[c] * y) / std::max(1, out->height - 1));
            break;
          // The checker's second squares lie a third of the way to the
          // accent: a pattern, not a glare.
          case Fill::Checker:
            rgb[c] = ((x / kChecker + y / kChecker) & 1) ? (uint8_t)((2 * base[c] + accent[c]) / 3) : base[c];
            break;
        }
      }
      put(out, x, y, rgb, 255);
    }
}

void border(int width, const uint8_t *base, Rgba *out, const uint8_t *edge = nullptr) {
  uint8_t dark[3] = {(uint8_t)(base[0] / 2), (uint8_t)(base[1] / 2), (uint8_t)(base[2] / 2)};
  const uint8_t *rgb = edge ? edge : dark;
  for (int y = 0; y < out->height; y++)
    for (int x = 0; x < out->width; x++)
      if (x < width || y < width || x >= out->width - width || y >= out->height - width) put(out, x, y, rgb, 255);
}

// Coverage over the picture: a black shadow one pixel down and right,
// then the white text. Laid over what is there, so that on a clear
// ground the letters and their shadow are all that shows.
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
        uint32_t under = p[3] * (255 - a), alpha = a * 255 + under;
        if (alpha == 0) continue;
        for (int c = 0; c < 3; c++) p[c] = (uint8_t)((ink * a * 255 + p[c] * under) / alpha);
        p[3] = (uint8_t)(alpha / 255);
      }
  }
}

// The rows and columns of a baked text that hold ink.
struct Ink {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom past the last
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

Ink ink_of(const Rgba &text) {
  Ink ink{text.width, text.height, 0, 0};
  for (int y = 0; y < text.height; y++)
    for (int x = 0; x < text.width; x++)
      if (text.pixels[((size_t)y * text.width + x) * 4 + 3] > 0)
        ink.left = std::min(ink.left, x), ink.top = std::min(ink.top, y), ink.right = std::max(ink.right, x + 1),
        ink.bottom = std::max(ink.bottom, y + 1);
  if (ink.right == 0) ink = Ink{};
  return ink;
}

// The text's coverage laid in one colour, its top left at (left, top).
void stamp(const Rgba &text, int left, int top, const uint8_t rgb[3], Rgba *out) {
  for (int y = 0; y < text.height; y++)
    for (int x = 0; x < text.width; x++) {
      int tx = left + x, ty = top + y;
      if (tx < 0 || ty < 0 || tx >= out->width || ty >= out->height) continue;
      uint32_t a = text.pixels[((size_t)y * text.width + x) * 4 + 3];
      uint8_t *p = &out->pixels[((size_t)ty * out->width + tx) * 4];
      for (int c = 0; c < 3; c++) p[c] = (uint8_t)((p[c] * (255 - a) + rgb[c] * a) / 255);
    }
}

// The text's coverage as the alpha of one colour, on a clear picture.
void lay(const Rgba &text, int left, int top, const uint8_t rgb[3], Rgba *out) {
  for (int y = 0; y < text.height; y++)
    for (int x = 0; x < text.width; x++) {
      int tx = left + x, ty = top + y;
      if (tx < 0 || ty < 0 || tx >= out->width || ty >= out->height) continue;
      put(out, tx, ty, rgb, text.pixels[((size_t)y * text.width + x) * 4 + 3]);
    }
}

// The text's strokes at full strength across their width: the coverage
// doubled, so that a stroke the font draws over two half-covered pixels
// comes out whole, and the glyph keeps its shape and its counters.
void embolden(Rgba *text) {
  for (size_t i = 3; i < text->pixels.size(); i += 4) text->pixels[i] = (uint8_t)std::min(255, 2 * text->pixels[i]);
}

void clear_window(const Image &image, Rgba *out) {
  const int *w = image.window;
  for (int y = w[1]; y < w[1] + w[3]; y++)
    std::fill_n(&out->pixels[((size_t)y * out->width + w[0]) * 4], (size_t)w[2] * 4, 0);
}

// One digit or sign of a number set: the glyph in a light tint of the
// set's colour on a dark shade of its own (so that a region still tells
// one glyph from another by its colour), every glyph of the set at the
// size that makes a "0" stand kGlyphPercent of the room, on the same
// baseline. A clear set has no ground: its glyphs stand alone, for a game
// that tints them to the colour it wants.
bool draw_glyph(const Image &image, const std::string &font, Rgba *out, std::string *error) {
  const uint8_t *set = image.has_colours ? image.colour : kPalette[Fnv1a(image.glyph_set) % kColours];
  const uint8_t *own = image.has_colours ? image.colour : kPalette[Fnv1a(image.name) % kColours];
  uint8_t dark[3], light[3];
  for (int c = 0; c < 3; c++) dark[c] = (uint8_t)(own[c] / 2), light[c] = (uint8_t)(set[c] + (255 - set[c]) * 4 / 5);
  const bool grounded = image.fill != Fill::Clear;
  if (grounded) {
    Image ground = image;
    ground.fill = Fill::Solid;
    fill(ground, dark, dark, out);
    border(image.border, set, out);
  }
  int room_w = image.width - 2 * image.border - 2, room_h = image.height - 2 * image.border - 2;
  if (room_w < 2 || room_h < 2) return true;
  int size = std::max(4, room_h);
  Rgba zero, text;
  for (int pass = 0; pass < 3; pass++) {
    if (!BakeCaption("0", font, size, &zero, error)) return false;
    Ink ink = ink_of(zero);
    if (ink.Height() == 0) break;
    int by_height = size * room_h * kGlyphPercent / 100 / ink.Height();
    int by_width = size * room_w / std::max(1, ink.Width());
    int next = std::max(4, std::min(by_height, by_width));
    if (next == size) break;
    size = next;
  }
  if (!BakeCaption("0", font, size, &zero, error) || !BakeCaption(image.caption, font, size, &text, error))
    return false;
  if (image.bold) embolden(&text);
  Ink zero_ink = ink_of(zero), ink = ink_of(text);
  int top = (image.height - zero_ink.Height()) / 2 - zero_ink.top;
  int left = (image.width - ink.Width()) / 2 - ink.left;
  if (grounded) stamp(text, left, top, light, out);
  else lay(text, left, top, light, out);
  return true;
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
  if (!image.glyph_set.empty()) return draw_glyph(image, font, out, error);
  uint32_t h = Fnv1a(image.name);
  uint8_t base[3], accent[3];
  const uint8_t *a = kPalette[(h / kColours + 1 + h % kColours) % kColours];
  if (a == kPalette[h % kColours]) a = kPalette[(h % kColours + 1) % kColours];
  std::copy(kPalette[h % kColours], kPalette[h % kColours] + 3, base);
  std::copy(a, a + 3, accent);
  if (image.has_colours) std::copy(image.colour, image.colour + 3, base), std::copy(image.accent, image.accent + 3, accent);
  fill(image, base, accent, out);
  border(image.border, base, out, image.has_edge ? image.edge : nullptr);
  if (image.fill == Fill::Frame) return true;
  Rgba text;
  int size = 0;
  if (!FitCaption(image, font, &text, &size, error)) return false;
  if (size > 0) compose(text, (image.width - text.width) / 2, (image.height - text.height) / 2, out);
  clear_window(image, out);
  return true;
}

bool FitCaption(const Image &image, const std::string &font, Rgba *text, int *pixel_height, std::string *error) {
  *pixel_height = 0;
  int room_w = image.width - 2 * image.border - 4, room_h = image.height - 2 * image.border - 2;
  if (room_w < 4 || room_h < 4) return true;
  const std::string &caption = image.caption.empty() ? image.name : image.caption;
  int size = image.caption.empty() ? std::min(room_h, kNameHeight) : room_h;
  for (;;) {
    if (!BakeCaption(caption, font, size, text, error)) return false;
    if ((text->width <= room_w && text->height <= room_h + 2) || size <= 6) break;
    size = std::max(6, size * std::min(room_w, text->width) / std::max(1, text->width) - 1);
  }
  *pixel_height = size;
  return true;
}

}  // namespace layoutgen
