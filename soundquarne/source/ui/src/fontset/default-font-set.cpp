// The default font set and its face table. Faces 8 and 9 are first the
// Latin display faces and then, by the last two rows, the simplified
// Chinese ones; faces 1, 2, 3, 5 and 10..15 stay empty and draw with the
// set's default font object.
#include "ui-default-font-set.h"
#include "ui-font.h"

namespace {

struct DefaultFace {
  int32_t face;
  const char *name;
  uint32_t charset;
};

const DefaultFace kDefaultFaces[] = {
    {0, "DFPMaruGothic-SB", SHIFTJIS_CHARSET},
    {4, "DFMaruGothic-SB", SHIFTJIS_CHARSET},
    {6, "Digital", ANSI_CHARSET},
    {7, "DFPMaruGothic-Bd", SHIFTJIS_CHARSET},
    {8, "Commador Extended Normal", ANSI_CHARSET},
    {9, "Atilla Wide Bold", ANSI_CHARSET},
    {8, "DFPYuanW9-GB", GB2312_CHARSET},
    {9, "DFPYuanW7-GB", GB2312_CHARSET},
};
constexpr int32_t kImageGlyphFaces = 10;

// Never destroyed: a set outliving the engine at exit must not be
// released after the device has gone.
FontSetHandle &DefaultSet() {
  static FontSetHandle *handle = new FontSetHandle;
  return *handle;
}
bool g_defaultCreated = false;

void RegisterImageGlyphs() {
  for (int32_t face = 0; face < kImageGlyphFaces; face++) RegisterExChipTable(&DefaultSet(), face);
}

}  // namespace

FontSetHandle *GetDefaultFontSet() {
  if (!g_defaultCreated) CreateDefaultFontSet();
  return &DefaultSet();
}

void CreateDefaultFontSet() {
  ReleaseFontSet(&DefaultSet());
  g_defaultCreated = false;
  CreateFontSet(&DefaultSet(), kDefaultFontSetGlyphs, kDefaultFontSetTextureSide,
                kDefaultFontSetTextureSide);
  for (const DefaultFace &row : kDefaultFaces)
    SetFontFace(&DefaultSet(), row.face, row.name, row.charset);
  g_defaultCreated = true;
  ClearFontSetChips(&DefaultSet());
  RegisterImageGlyphs();
}

void RefreshDefaultFontSet() {
  if (!g_defaultCreated) return;
  ClearFontSetChips(&DefaultSet());
  RegisterImageGlyphs();
}

void ReleaseDefaultFontSet() {
  ReleaseFontSet(&DefaultSet());
  g_defaultCreated = false;
}
