// The text markup: narrow texts with tags in square brackets, turned into
// a flat array of glyph commands. The parser owns no memory and keeps no
// state between calls: the caller gives the output array, its capacity, a
// metrics callback and the character sets of the sixteen faces.
//
// Each text is read three times, and the commands come out in that order:
// every drop-shadow glyph, then every outline glyph, then every face glyph,
// so drawing the array in order puts all shadows under all outlines and
// all outlines under all faces.
#ifndef UI_MARKUP_H
#define UI_MARKUP_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

// Windows character-set numbers of the faces that have two-byte codes;
// any other value means single-byte text.
enum : uint32_t {
  kCharsetShiftJis = 128,
  kCharsetHangul = 129,
  kCharsetGb2312 = 134,
  kCharsetChineseBig5 = 136,
};

// True when `byte` starts a two-byte character of a text in `charset`:
// 0x81..0x9F and 0xE0..0xFC for Shift-JIS, 0x81..0xFE for the three
// Chinese and Korean code pages.
bool IsMarkupLeadByte(uint32_t charset, uint8_t byte);

// Metrics of one glyph, as the font answers them. The parser takes the
// cell increment x as the advance and the ascent as the glyph's height.
struct CHARMETRICS {
  int32_t blackBoxX;
  int32_t blackBoxY;
  int32_t glyphOriginX;
  int32_t glyphOriginY;
  int16_t cellIncX;
  int16_t cellIncY;
  int32_t height;
  int32_t ascent;
};

class FontRenderScriptParser {
 public:
  static constexpr int32_t kFaceCount = 16;

  // One glyph command.
  struct Character {
    int32_t face;        // 0..15
    int32_t size;        // font height in pixels
    int32_t thickness;   // stroke widening: bold, plus the outline width
                         // in the shadow and outline passes
    bool supersampled;   // outline width + bold is not 0: the glyph comes
                         // from a face made at four times the size
    uint32_t code;       // a byte, or lead byte * 256 + trail byte
    float x;             // top left of the glyph cell, text pixels
    float y;
    float scaleX;        // sx / 100
    float scaleY;        // sy / 100
    float rotation;      // degrees about the cell origin
    uint32_t color[4];   // ARGB: top, bottom, middle (0: derived from top
                         // and bottom), lower middle (0: as the middle)
  };

  // (user, face, size, thickness, supersampled, code, metrics out). The
  // parser passes thickness 0, zeroes the record before each call and
  // ignores the answer.
  typedef bool (*MetricsCallback)(void *user, int32_t face, int32_t size, int32_t thickness,
                                  bool supersampled, uint32_t code, CHARMETRICS *metrics);

  // Lays `text` out and writes at most `capacity` commands to `output`;
  // answers the number written. A full output logs a warning under
  // "TL2DXFontScriptParser" and ends the text there. A null output writes
  // nothing and answers 0, but the box is still measured. `box`, when
  // given, receives left, top, right and bottom of the text; a text
  // without characters leaves it at (INT32_MAX, INT32_MAX, INT32_MIN,
  // INT32_MIN). `charsets` holds one character set per face.
  static int32_t Parse(const char *text, MetricsCallback metrics, void *user, Character *output,
                       int32_t capacity, RECT *box, const uint32_t charsets[kFaceCount]);
};

#endif
