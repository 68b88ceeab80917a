// Captions: UTF-8 text rendered with FreeType into white coverage on a
// transparent picture, one line on a common baseline. The face stays open
// for the whole run and keeps every glyph it rendered, by size and code;
// rendering is the same on every machine with the same font file.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "layoutgen.h"

namespace layoutgen {

namespace {

struct Glyph {
  int width = 0, rows = 0, left = 0, top = 0, advance = 0;
  std::vector<uint8_t> cover;  // rows of width bytes
};

struct Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string path;
  int size = 0;
  int ascender = 0, descender = 0;
  std::map<std::pair<int, uint32_t>, Glyph> glyphs;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Face *open_face(const std::string &path, std::string *error) {
  static std::unique_ptr<Face> open;
  if (open && open->path == path) return open.get();
  auto f = std::make_unique<Face>();
  f->path = path;
  if (FT_Init_FreeType(&f->library) != 0) return *error = "cannot start FreeType", nullptr;
  if (FT_New_Face(f->library, path.c_str(), 0, &f->face) != 0)
    return *error = path + ": cannot read the font", nullptr;
  open = std::move(f);
  return open.get();
}

// The next code point of UTF-8 text; a malformed byte stands for itself.
uint32_t next_code(const std::string &text, size_t *at) {
  unsigned char c = (unsigned char)text[(*at)++];
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  uint32_t code = more ? c & (0x3F >> more) : c;
  for (int i = 0; i < more && *at < text.size(); i++) {
    unsigned char n = (unsigned char)text[*at];
    if ((n & 0xC0) != 0x80) break;
    code = code << 6 | (n & 0x3F);
    (*at)++;
  }
  return code;
}

void set_size(Face *f, int pixel_height) {
  if (f->size == pixel_height) return;
  FT_Set_Pixel_Sizes(f->face, 0, (FT_UInt)pixel_height);
  f->size = pixel_height;
  f->ascender = (int)(f->face->size->metrics.ascender >> 6);
  f->descender = (int)(f->face->size->metrics.descender >> 6);
}

// The glyph of a code at the face's current size; a code the face cannot
// render is an empty glyph without advance.
const Glyph &glyph(Face *f, uint32_t code) {
  auto key = std::make_pair(f->size, code);
  auto it = f->glyphs.find(key);
  if (it != f->glyphs.end()) return it->second;
  Glyph &g = f->glyphs[key];
  if (FT_Load_Char(f->face, code, FT_LOAD_RENDER) != 0) return g;
  FT_GlyphSlot slot = f->face->glyph;
  const FT_Bitmap &b = slot->bitmap;
  g.width = (int)b.width, g.rows = (int)b.rows, g.left = slot->bitmap_left, g.top = slot->bitmap_top;
  g.advance = (int)(slot->advance.x >> 6);
  g.cover.resize((size_t)g.width * g.rows);
  for (int r = 0; r < g.rows; r++) std::memcpy(&g.cover[(size_t)r * g.width], b.buffer + r * b.pitch, (size_t)g.width);
  return g;
}

void blit(const Glyph &g, int left, int top, Rgba *out) {
  for (int row = 0; row < g.rows; row++) {
    int y = top + row;
    if (y < 0 || y >= out->height) continue;
    for (int col = 0; col < g.width; col++) {
      int x = left + col;
      if (x < 0 || x >= out->width) continue;
      uint8_t cover = g.cover[(size_t)row * g.width + col];
      uint8_t *p = &out->pixels[((size_t)y * out->width + x) * 4];
      if (cover > p[3]) p[0] = p[1] = p[2] = 255, p[3] = cover;
    }
  }
}

}  // namespace

bool BakeCaption(const std::string &text, const std::string &font, int pixel_height, Rgba *out,
                 std::string *error) {
  Face *f = open_face(font, error);
  if (!f) return false;
  set_size(f, pixel_height < 4 ? 4 : pixel_height);
  std::vector<const Glyph *> line;
  int width = 0;
  for (size_t at = 0; at < text.size();) {
    line.push_back(&glyph(f, next_code(text, &at)));
    width += line.back()->advance;
  }
  out->width = width + 2;
  out->height = f->ascender - f->descender + 2;
  out->pixels.assign((size_t)out->width * out->height * 4, 0);
  int baseline = f->ascender + 1, pen = 1;
  for (const Glyph *g : line) {
    blit(*g, pen + g->left, baseline - g->top, out);
    pen += g->advance;
  }
  return true;
}

}  // namespace layoutgen
