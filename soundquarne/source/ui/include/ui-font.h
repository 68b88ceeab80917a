// Glyphs of installed font faces, in the shape of the platform's GDI font
// calls the font sets were written against, rendered by FreeType. Fonts
// are installed into this process only, from memory; a font object is one
// face at one size. Main thread only.
#ifndef UI_FONT_H
#define UI_FONT_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

struct UiFontObject;
typedef UiFontObject *HFONT;

constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;
constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_GRAY8_BITMAP = 6;

// Character sets of a font object: they pick the code page of narrow codes.
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD SHIFTJIS_CHARSET = 128;
constexpr DWORD HANGUL_CHARSET = 129;
constexpr DWORD GB2312_CHARSET = 134;
constexpr DWORD CHINESEBIG5_CHARSET = 136;

constexpr int FW_NORMAL = 400;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD OUT_TT_ONLY_PRECIS = 7;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD PROOF_QUALITY = 2;

struct TEXTMETRICA {
  LONG tmHeight;   // ascent + descent
  LONG tmAscent;
  LONG tmDescent;
};

struct GLYPHMETRICS {
  UINT gmBlackBoxX, gmBlackBoxY;
  POINT gmptGlyphOrigin;  // left of the black box, its top above the baseline
  int16_t gmCellIncX, gmCellIncY;
};

struct FIXED {
  WORD fract;
  int16_t value;
};
struct MAT2 {
  FIXED eM11, eM12, eM21, eM22;
};

// Registers every face of the bytes (copied) until removed; null when the
// bytes hold no face. fontCount receives the number of faces.
HANDLE AddFontMemResourceEx(const void *bytes, DWORD size, void *reserved, DWORD *fontCount);
// Font objects made from the faces keep working; false for an unknown handle.
BOOL RemoveFontMemResourceEx(HANDLE resource);

// The face of that family (or family and style) name, else of the alias
// table's family for it; an unknown name is logged once and takes the
// face of the default font object ("DFPMaruGothic-Bd"). A positive height
// is the cell height (ascent + descent), a negative one the em size.
// Width, escapement, orientation, weight, italic, underline, strike-out,
// precisions, quality and pitch are accepted as the platform's are and
// change nothing. Null when no face can be found or height is 0.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
BOOL DeleteObject(HFONT font);

BOOL GetTextMetricsA(HFONT font, TEXTMETRICA *metrics);

// GGO_GRAY8_BITMAP: 65 levels (0..64), rows padded to 4 bytes; without a
// buffer (or with GGO_METRICS) only the metrics and the size the bitmap
// needs. A code above 0xFF is lead byte x 256 + trail byte of the font's
// code page. GDI_ERROR for a code the face does not have. The matrix must
// be the identity (null is taken as it).
DWORD GetGlyphOutlineA(HFONT font, UINT code, UINT format, GLYPHMETRICS *metrics, DWORD bufferSize,
                       void *buffer, const MAT2 *matrix);

// The same for a UTF-16 unit, whatever the font's character set.
DWORD GetGlyphOutlineW(HFONT font, UINT unit, UINT format, GLYPHMETRICS *metrics, DWORD bufferSize,
                       void *buffer, const MAT2 *matrix);

// The glyph's outline as a path with its pen origin at (x, baseline y) of
// an 8-bit coverage image, y downwards: when penWidth > 0 stroked with a
// round pen that wide, then filled; coverage only grows. False for a code
// the face does not have.
bool DrawGlyphPath(HFONT font, UINT code, int x, int baselineY, int penWidth, uint8_t *image,
                   int width, int height, int pitch);

// Shrinks the top-left (width x height) area 4 : 1 onto itself, each
// target pixel the mean of a 4 x 4 box (the ragged edge boxes count their
// missing pixels as 0).
void ShrinkCoverage4x4(uint8_t *image, int width, int height, int pitch);

// Family names the face lookup tries for a name it does not find; the
// defaults are the game's. Replacing the table keeps at most 64 rows.
struct FontAlias {
  const char *name;
  const char *family;
};
void SetFontAliases(const FontAlias *aliases, int32_t count);
void ResetFontAliases();

#endif
