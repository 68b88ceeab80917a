// The font layer over any font file bytes: installing them, sizing a font
// of each face, and every glyph call on one code. Input: a height byte
// (signed), a pen width byte, two code bytes, a character-set byte, then
// the file. Bitmaps must stay in the size the call reported and paths in
// their image.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ui-font.h"

namespace {

constexpr DWORD kCharsets[] = {ANSI_CHARSET, SHIFTJIS_CHARSET, HANGUL_CHARSET, GB2312_CHARSET,
                               CHINESEBIG5_CHARSET};
constexpr int kImageSide = 64;
constexpr uint8_t kGuard = 0xA5;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Family names as the font layer reads them.
std::vector<std::string> Families(const uint8_t *bytes, size_t size) {
  std::vector<std::string> families;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return families;
  FT_Long count = 1;
  for (FT_Long index = 0; index < count && index < 4; index++) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(size), index, &face) != 0) break;
    count = face->num_faces;
    if (face->family_name != nullptr) families.push_back(face->family_name);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return families;
}

void ExerciseGlyphs(HFONT font, UINT code, int pen) {
  TEXTMETRICA metrics = {};
  Check(GetTextMetricsA(font, &metrics) && metrics.tmHeight == metrics.tmAscent + metrics.tmDescent);
  GLYPHMETRICS glyph = {};
  DWORD size = GetGlyphOutlineA(font, code, GGO_GRAY8_BITMAP, &glyph, 0, nullptr, nullptr);
  if (size != GDI_ERROR && size < (1u << 22)) {
    std::vector<uint8_t> bitmap(size + 1, kGuard);
    DWORD again = GetGlyphOutlineA(font, code, GGO_GRAY8_BITMAP, &glyph, size, bitmap.data(), nullptr);
    Check(again == size && bitmap[size] == kGuard);
    for (DWORD i = 0; i < size; i++) Check(bitmap[i] <= 64);
  }
  std::vector<uint8_t> image(kImageSide * (kImageSide + 1), 0);
  DrawGlyphPath(font, code, 8, kImageSide / 2, pen, image.data(), kImageSide, kImageSide, kImageSide);
  for (int x = 0; x < kImageSide; x++) Check(image[kImageSide * kImageSide + x] == 0);
  ShrinkCoverage4x4(image.data(), kImageSide, kImageSide, kImageSide);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 5) return 0;
  int height = static_cast<int8_t>(data[0]);
  int pen = data[1] % 33;
  UINT code = static_cast<UINT>(data[2] << 8 | data[3]);
  DWORD charset = kCharsets[data[4] % 5];
  const uint8_t *bytes = data + 5;
  size_t length = size - 5;
  DWORD faces = 0;
  HANDLE resource = AddFontMemResourceEx(bytes, static_cast<DWORD>(length), nullptr, &faces);
  if (resource == nullptr) return 0;
  for (const std::string &family : Families(bytes, length)) {
    HFONT font = CreateFontA(height, 0, 1, 0, FW_NORMAL, 0, 0, 0, charset, OUT_TT_ONLY_PRECIS,
                             CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, family.c_str());
    if (font == nullptr) continue;
    ExerciseGlyphs(font, code, pen);
    ExerciseGlyphs(font, code & 0xFF, pen);
    DeleteObject(font);
  }
  Check(RemoveFontMemResourceEx(resource));
  return 0;
}
