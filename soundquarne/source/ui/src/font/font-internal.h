// What the font calls share: the one FreeType library, the installed
// faces, and the font object, which owns a face of its own opened on the
// installed bytes (so it keeps its size, and outlives the removal of its
// resource).
#ifndef UI_FONT_INTERNAL_H
#define UI_FONT_INTERNAL_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui-font.h"

namespace ui_font {

constexpr const char *kFontTag = "FontManager";

typedef std::shared_ptr<const std::vector<uint8_t>> FontBytes;

// One face of an installed resource.
struct InstalledFace {
  HANDLE resource;
  FontBytes bytes;
  FT_Long index;
  std::string family, style;
};

FT_Library Library();
// The first installed face named so ("family style" before "family"),
// else the one its alias names; null when neither is installed.
const InstalledFace *FindFace(const char *name);
// The alias table's family for a name, or null.
const char *FindAlias(const char *name);

// Unicode of a code of the character set's code page; 0 when it has none.
uint32_t NarrowCodeToUnicode(DWORD charSet, UINT code);

}  // namespace ui_font

struct UiFontObject {
  ui_font::FontBytes bytes;
  FT_Face face;
  DWORD charSet;
  TEXTMETRICA metrics;
};

#endif
