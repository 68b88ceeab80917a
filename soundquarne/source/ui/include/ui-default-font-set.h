// The default font set: the set every decorated text draws with unless its
// owner made its own, with the game's fixed face table; made on first use.
#ifndef UI_DEFAULT_FONT_SET_H
#define UI_DEFAULT_FONT_SET_H

#include "ui-fontset.h"

constexpr int32_t kDefaultFontSetGlyphs = 65536;
constexpr int32_t kDefaultFontSetTextureSide = 2048;

// The handle of the default set, made first when it does not exist.
FontSetHandle *GetDefaultFontSet();
// Makes the set again: faces from the table, the built-in image glyphs
// of faces 0..9.
void CreateDefaultFontSet();
// Drops every chip of the default set (the image glyphs come back), for
// instance after its texture filled up; nothing before it exists.
void RefreshDefaultFontSet();
void ReleaseDefaultFontSet();

#endif
