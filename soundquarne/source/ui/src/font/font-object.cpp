// Font objects: a face of its own, opened on the installed bytes and
// sized once. The cell height the platform means by a positive height is
// the face's Windows ascent plus descent (the horizontal header's when
// the face has no OS/2 table).
#include <set>
#include <string>

#include FT_TRUETYPE_TABLES_H

#include "font/font-internal.h"
#include "kzm-log.h"

namespace ui_font {
namespace {

// Creates font objects by resolving a name to an installed face, opening a separate FreeType face
// on the shared bytes, and sizing it along with its metrics. A failure at any of these steps gives
// null and leaves nothing allocated for the font. DeleteObject ends what CreateFontA began.
constexpr const char *kDefaultFaceName = "DFPMaruGothic-Bd";

struct VerticalUnits {
  long ascent, descent;
};

VerticalUnits CellUnits(FT_Face face) {
  const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0)
    return {os2->usWinAscent, os2->usWinDescent};
  // FreeType's descender is normally negative, so its sign is turned to make the sum a height.
  return {face->ascender, face->descender < 0 ? -face->descender : face->descender};
}

long RoundedDivide(long long value, long long by) { return static_cast<long>((value + by / 2) / by); }

// Sizes the face and fills in the metrics; false when FreeType refuses.
bool SizeFace(UiFontObject *font, int height) {
  FT_Face face = font->face;
  VerticalUnits units = CellUnits(face);
  long cell = units.ascent + units.descent;
  if (cell <= 0 || face->units_per_EM == 0) return false;
  // At 72 dpi a point is a pixel. With 1000 units per em, ascent 1000 and descent 250, height 20
  // gives 1024, a 16 pixel em; height -20 asks for the em itself, 1280, and a cell of 25.
  long long em64 = height > 0 ? RoundedDivide(64LL * height * face->units_per_EM, cell)
                              : -64LL * height;
  if (em64 <= 0 || FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(em64), 72, 72) != 0)
    return false;
  if (height > 0) {
    font->metrics.tmAscent = RoundedDivide(static_cast<long long>(height) * units.ascent, cell);
    // Taken as the remainder so the cell is exactly the height asked for. Height 10 split 850 to
    // 150 gives 9 and 1, where rounding both would give 9 and 2.
    font->metrics.tmDescent = height - font->metrics.tmAscent;
  } else {
    long long em = -height;
    font->metrics.tmAscent = RoundedDivide(em * units.ascent, face->units_per_EM);
    font->metrics.tmDescent = RoundedDivide(em * units.descent, face->units_per_EM);
  }
  font->metrics.tmHeight = font->metrics.tmAscent + font->metrics.tmDescent;
  return true;
}

const InstalledFace *FaceOrDefault(const char *name) {
  const InstalledFace *face = FindFace(name != nullptr ? name : "");
  if (face != nullptr) return face;
  static std::set<std::string> logged;
  // Each missing name is logged once, however many fonts ask for it.
  if (logged.insert(name != nullptr ? name : "").second)
    log_warning(kFontTag, "no face \"%s\": drawn with \"%s\"", name != nullptr ? name : "",
                kDefaultFaceName);
  // The default goes through the aliases too, and can itself be missing.
  return FindFace(kDefaultFaceName);
}

}  // namespace
}  // namespace ui_font

HFONT CreateFontA(int height, int, int, int, int, DWORD, DWORD, DWORD, DWORD charSet, DWORD, DWORD,
                  DWORD, DWORD, LPCSTR faceName) {
  if (height == 0) return nullptr;
  const ui_font::InstalledFace *installed = ui_font::FaceOrDefault(faceName);
  if (installed == nullptr) return nullptr;
  // The font takes its own share of the bytes, which keeps them alive after the resource is
  // removed.
  auto *font = new UiFontObject{installed->bytes, nullptr, charSet, {}};
  if (FT_New_Memory_Face(ui_font::Library(), font->bytes->data(),
                         static_cast<FT_Long>(font->bytes->size()), installed->index,
                         &font->face) != 0) {
    // No face is open yet, so a plain delete is enough; after this point DeleteObject must close
    // it.
    delete font;
    return nullptr;
  }
  if (!ui_font::SizeFace(font, height)) {
    DeleteObject(font);
    return nullptr;
  }
  return font;
}

BOOL DeleteObject(HFONT font) {
  if (font == nullptr) return 0;
  // The face is closed first because it still reads the bytes that the delete may release.
  FT_Done_Face(font->face);
  delete font;
  return 1;
}

BOOL GetTextMetricsA(HFONT font, TEXTMETRICA *metrics) {
  if (font == nullptr || metrics == nullptr) return 0;
  *metrics = font->metrics;
  return 1;
}
