// Captions: UTF-8 text rendered with FreeType into white coverage on a
// transparent picture, one line on a common baseline. The face stays open
// for the whole run; rendering is the same on every machine with the same
// font file.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <memory>

#include "layoutgen.h"

namespace layoutgen {

namespace {

struct Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string path;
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

// Pen advance of the whole line in pixels at the face's current size.
int line_width(FT_Face face, const std::string &text) {
  int width = 0;
  for (size_t at = 0; at < text.size();) {
    if (FT_Load_Char(face, next_code(text, &at), FT_LOAD_DEFAULT) == 0) width += (int)(face->glyph->advance.x >> 6);
  }
  return width;
}

void blit(const FT_Bitmap &glyph, int left, int top, Rgba *out) {
  for (unsigned row = 0; row < glyph.rows; row++) {
    int y = top + (int)row;
    if (y < 0 || y >= out->height) continue;
    for (unsigned col = 0; col < glyph.width; col++) {
      int x = left + (int)col;
      if (x < 0 || x >= out->width) continue;
      uint8_t cover = glyph.buffer[row * (unsigned)glyph.pitch + col];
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
  if (pixel_height < 4) pixel_height = 4;
  FT_Set_Pixel_Sizes(f->face, 0, (FT_UInt)pixel_height);
  out->width = line_width(f->face, text) + 2;
  out->height = (int)((f->face->size->metrics.ascender - f->face->size->metrics.descender) >> 6) + 2;
  out->pixels.assign((size_t)out->width * out->height * 4, 0);
  int baseline = (int)(f->face->size->metrics.ascender >> 6) + 1, pen = 1;
  for (size_t at = 0; at < text.size();) {
    if (FT_Load_Char(f->face, next_code(text, &at), FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = f->face->glyph;
    blit(g->bitmap, pen + g->bitmap_left, baseline - g->bitmap_top, out);
    pen += (int)(g->advance.x >> 6);
  }
  return true;
}

}  // namespace layoutgen
