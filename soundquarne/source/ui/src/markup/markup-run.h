// The state of one parse: what lasts over the three passes (output, count,
// box) and what every pass starts afresh (the style and its stacks). All
// of it lives in the caller's frame; nothing is allocated.
#ifndef UI_MARKUP_RUN_H
#define UI_MARKUP_RUN_H

#include <cstdint>

#include "ui-markup.h"

namespace ui_markup {

constexpr int32_t kStackDepth = 16;
constexpr const char *kParserLogTag = "TL2DXFontScriptParser";

enum Pass : int32_t { kPassShadow = 0, kPassOutline = 1, kPassFace = 2, kPassCount = 3 };
enum AlignKind : int32_t { kAlignNone, kAlignLeft, kAlignCenter, kAlignRight };

struct Color4 {
  uint32_t c[4];
};
struct Offset {
  int32_t x, y;
};
struct Align {
  AlignKind kind;
  int32_t anchor;
};
struct Cursor {
  float x, y, lineStartX;
};

// Sixteen saved values; a push onto a full stack forgets the oldest one.
template <typename T>
class LightweightStack {
 public:
  void Push(const T &value) {
    items_[top_] = value;
    top_ = (top_ + 1) % kStackDepth;
    if (count_ < kStackDepth) count_++;
  }
  // False, leaving `value` alone, when nothing is saved.
  bool Pop(T *value) {
    if (count_ == 0) return false;
    top_ = (top_ + kStackDepth - 1) % kStackDepth;
    count_--;
    *value = items_[top_];
    return true;
  }

 private:
  T items_[kStackDepth];
  int32_t top_ = 0;
  int32_t count_ = 0;
};

struct Style {
  int32_t face;
  int32_t size;
  Cursor pen;
  int32_t bold;
  int32_t lineLeft, lineRight, lineHeight;
  bool lineHasGlyph;
  int32_t breakGap;
  int32_t lineFeedGap;
  int32_t lineFirst;  // index of the line's first command
  Color4 faceColors;
  int32_t pitch;
  int32_t outlineWidth;
  Color4 outlineColors;
  Offset shadow;
  Color4 shadowColors;
  int32_t aValue;
  float scaleX, scaleY, rotation;
  Align align;
  bool escape;
  int32_t fixedAdvance;
  int32_t digitCell;
};

struct Stacks {
  LightweightStack<int32_t> face, bold, size, pitch, outlineWidth, lineFeedGap, fixedAdvance,
      digitCell, aValue;
  LightweightStack<float> scaleX, scaleY, rotation;
  LightweightStack<Offset> shadow;
  LightweightStack<Color4> faceColors, outlineColors, shadowColors;
  LightweightStack<Align> align;
  LightweightStack<Cursor> pen;
};

struct Run {
  FontRenderScriptParser::MetricsCallback metrics;
  void *user;
  FontRenderScriptParser::Character *output;
  int32_t capacity;
  const uint32_t *charsets;
  int32_t pass;
  int32_t count;  // commands written
  RECT box;
  Style style;
  Stacks stacks;
};

// Every setting at its start value, pen at (0, 0), the line starting at
// the next command.
void ResetStyle(Run *run);

// Finishes the line in progress: shifts its commands by the alignment and
// down by its height, takes it into the box and starts the next line at
// the line start x (pen y is left to the caller).
void FinishLine(Run *run);

// Lays out one character and writes its command of this pass. False, after
// the warning, when the output is full: the pass ends there.
bool PlaceCharacter(Run *run, uint32_t code);

// Carries out the tag after a '['; answers the bytes consumed after it.
int32_t ApplyTag(Run *run, const char *tag);

// Saturating conversion for the box and line edges: pen positions read
// from the text may lie far outside int32.
int32_t ToInt32(double value);

}  // namespace ui_markup

#endif
