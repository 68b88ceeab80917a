// The bitmap font's tags: a '<', a name matched letter by letter in either
// case, its parameters and a '>'; "</name>" goes back to the call's value.
// "<<" is one literal '<', and a '<' with no '>' after it is an ordinary
// character.
#ifndef TL2D_BITMAP_FONT_TAGS_H
#define TL2D_BITMAP_FONT_TAGS_H

#include <cstdint>

#include "bitmapfont/bitmap-font.h"

namespace TL2D {

enum FontTagKind : int32_t {
  kFontTagNone,         // the '<' is an ordinary character
  kFontTagLiteralLess,  // "<<"
  kFontTagColor,        // color RRGGBBAA
  kFontTagCells,        // tt w h
  kFontTagFont,         // font n
  kFontTagPitch,        // pitch x y
  kFontTagScale,        // scale sx sy
  kFontTagUnknown,      // skipped whole
};

struct FontTag {
  FontTagKind kind;
  bool closing;
  int32_t length;  // units from the '<' to the '>', both included
  uint32_t color;
  int32_t first, second;
  float firstScale, secondScale;
};

// Reads the tag at a '<'.
FontTag ReadFontTag(const TextCursor &at);

}  // namespace TL2D

#endif
