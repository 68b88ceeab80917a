// kzm-glyphgen <output.cpp> [font file]
//
// Rasterises thirty code page 932 symbols at the four sizes of the 2D
// engine's bitmap fonts (12, 16, 22 and 36 pixels) with the graphics
// layer's default face, and writes them as the engine's built-in glyph
// table: 8-bit coverage, run-length packed (a 0x00 or 0xFF byte is
// followed by its repeat count, any other byte stands for itself). The
// output depends only on the face and the FreeType version.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "d3d9lite/host_device.h"

namespace {

struct Symbol {
  uint16_t code;  // code page 932
  uint32_t unicode;
};

const Symbol kSymbols[] = {
    {0x819A, 0x2605}, {0x8199, 0x2606}, {0x819B, 0x25CB}, {0x819C, 0x25CF}, {0x819D, 0x25CE},
    {0x819E, 0x25C7}, {0x819F, 0x25C6}, {0x81A0, 0x25A1}, {0x81A1, 0x25A0}, {0x81A2, 0x25B3},
    {0x81A3, 0x25B2}, {0x81A4, 0x25BD}, {0x81A5, 0x25BC}, {0x81A6, 0x203B}, {0x81A8, 0x2192},
    {0x81A9, 0x2190}, {0x81AA, 0x2191}, {0x81AB, 0x2193}, {0x81F4, 0x266A}, {0x81F3, 0x266D},
    {0x81F2, 0x266F}, {0x81F5, 0x2020}, {0x81F6, 0x2021}, {0x81F7, 0x00B6}, {0x8189, 0x2642},
    {0x818A, 0x2640}, {0x81FC, 0x25EF}, {0x81A7, 0x3012}, {0x8198, 0x00A7}, {0x8194, 0xFF03},
};

struct SizeClass {
  int sizeClass;
  int pixels;
};
const SizeClass kSizes[] = {{3, 12}, {4, 16}, {5, 22}, {7, 36}};

struct Glyph {
  int sizeClass, pixels;
  uint16_t code;
  int width, height;
  std::vector<uint8_t> packed;
};

std::vector<uint8_t> Pack(const std::vector<uint8_t> &pixels) {
  std::vector<uint8_t> packed;
  for (size_t i = 0; i < pixels.size();) {
    uint8_t value = pixels[i];
    if (value != 0x00 && value != 0xFF) {
      packed.push_back(value);
      i++;
      continue;
    }
    size_t run = 1;
    while (i + run < pixels.size() && pixels[i + run] == value && run < 255) run++;
    packed.push_back(value);
    packed.push_back(static_cast<uint8_t>(run));
    i += run;
  }
  return packed;
}

// The glyph drawn into a cell as wide as its advance and as high as the
// size, its baseline at the face's ascender.
bool Rasterise(FT_Face face, const Symbol &symbol, const SizeClass &size, Glyph *glyph) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size.pixels)) != 0) return false;
  FT_UInt index = FT_Get_Char_Index(face, symbol.unicode);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  // Every symbol has ink: one that draws nothing comes from a damaged face.
  const FT_Bitmap &ink = slot->bitmap;
  bool inked = false;
  for (unsigned row = 0; row < ink.rows && !inked; row++)
    for (unsigned column = 0; column < ink.width && !inked; column++) inked = ink.buffer[row * ink.pitch + column] != 0;
  if (!inked) return false;
  int width = static_cast<int>((slot->advance.x + 32) >> 6);
  int height = size.pixels;
  int baseline = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  if (width < 1) width = 1;
  std::vector<uint8_t> cell(static_cast<size_t>(width) * height, 0);
  const FT_Bitmap &bitmap = slot->bitmap;
  for (unsigned row = 0; row < bitmap.rows; row++) {
    int y = baseline - slot->bitmap_top + static_cast<int>(row);
    if (y < 0 || y >= height) continue;
    for (unsigned column = 0; column < bitmap.width; column++) {
      int x = slot->bitmap_left + static_cast<int>(column);
      if (x < 0 || x >= width) continue;
      cell[static_cast<size_t>(y) * width + x] = bitmap.buffer[row * bitmap.pitch + column];
    }
  }
  *glyph = {size.sizeClass, size.pixels, symbol.code, width, height, Pack(cell)};
  return true;
}

void Write(FILE *out, const std::vector<Glyph> &glyphs) {
  std::fprintf(out, "// Written by kzm-glyphgen: do not edit.\n");
  std::fprintf(out, "#include \"device/builtin-glyphs.h\"\n\nnamespace TL2D {\nnamespace {\n\n");
  for (size_t i = 0; i < glyphs.size(); i++) {
    std::fprintf(out, "const uint8_t kPacked%zu[] = {", i);
    for (size_t j = 0; j < glyphs[i].packed.size(); j++)
      std::fprintf(out, "%s0x%02x,", j % 16 == 0 ? "\n    " : " ", glyphs[i].packed[j]);
    std::fprintf(out, "\n};\n");
  }
  std::fprintf(out, "\n}  // namespace\n\nconst BuiltinGlyph kBuiltinGlyphs[kBuiltinGlyphCount] = {\n");
  for (size_t i = 0; i < glyphs.size(); i++) {
    const Glyph &g = glyphs[i];
    std::fprintf(out, "    {%d, %d, 0x%04X, %d, %d, kPacked%zu, sizeof(kPacked%zu)},\n", g.sizeClass,
                 g.pixels, g.code, g.width, g.height, i, i);
  }
  std::fprintf(out, "};\n\n}  // namespace TL2D\n");
}

void Usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-glyphgen OUT.cpp [FONT]\n"
               "  rasterises the 2D engine's built-in symbol glyphs from FONT (the graphics\n"
               "  layer's default face) into the C++ table OUT.cpp\n");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    Usage(stdout);
    return 0;
  }
  bool option = false;
  for (int i = 1; i < argc; ++i) option = option || argv[i][0] == '-';
  if (argc < 2 || argc > 3 || option) {
    Usage(stderr);
    return 2;
  }
  std::string fontFile = argc == 3 ? argv[2] : d3d9lite::DeviceConfig().font_file;
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "kzm-glyphgen: the font library does not start\n");
    return 1;
  }
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "kzm-glyphgen: cannot open the face %s\n", fontFile.c_str());
    FT_Done_FreeType(library);
    return 1;
  }
  std::vector<Glyph> glyphs;
  bool complete = true;
  for (const SizeClass &size : kSizes) {
    for (const Symbol &symbol : kSymbols) {
      Glyph glyph;
      if (!Rasterise(face, symbol, size, &glyph)) {
        std::fprintf(stderr, "kzm-glyphgen: U+%04X at %d pixels is not in %s, or draws nothing (a damaged face?)\n",
                     symbol.unicode, size.pixels, fontFile.c_str());
        complete = false;
        continue;
      }
      glyphs.push_back(glyph);
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!complete) return 1;
  std::string temporary = std::string(argv[1]) + ".part";
  FILE *out = std::fopen(temporary.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "kzm-glyphgen: cannot write %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  Write(out, glyphs);
  bool written = !std::ferror(out);
  written = std::fclose(out) == 0 && written;
  if (!written || std::rename(temporary.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "kzm-glyphgen: cannot write %s: %s\n", argv[1], std::strerror(errno));
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
