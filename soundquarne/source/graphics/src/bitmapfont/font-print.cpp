// Laying a text out: the pen walks the characters, tags change the colour,
// cells, slot, pitch and scale, and each glyph with an image becomes one
// quad. Lines are aligned when they end, the whole text when it ends.
#include <cmath>

#include "bitmapfont/bitmap-font.h"
#include "bitmapfont/font-tags.h"

namespace TL2D {
namespace {

// Print() turns a text into quads in the display buffer, while MeasureWidth() and HasGlyphs() walk
// a text without queueing anything. Print() keeps its progress in one Layout: ApplyTag() edits the
// style copy, PlaceCharacter() finds the glyph and moves the pen, QueueGlyph() adds the quad and
// EndLine() closes the line. Lines are laid out from the left first and shifted afterwards,
// because their width is known only at the end. Glyphs must already be in the table; nothing is
// rasterised here.
constexpr uint32_t kLineFeed = 10;

// Tags and scales come from the text: positions may lie far outside int32.
int32_t Whole(float value) {
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0f) return INT32_MIN;
  // As a float this limit rounds up to 2147483648, so whatever gets past both tests fits the cast.
  if (value >= 2147483647.0f) return INT32_MAX;
  return static_cast<int32_t>(value);
}

uint8_t Channel(float value) {
  // Written as a negated test so that NaN gives 0 too.
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

uint32_t ToArgb(const float color[4]) {
  return static_cast<uint32_t>(Channel(color[3])) << 24 | Channel(color[0]) << 16 |
         Channel(color[1]) << 8 | Channel(color[2]);
}

// The caller's style stays reachable through base: closing tags go back to it and alignment is
// read from it. callSlot does the same for font tags.
struct Layout {
  BitmapFontState *font;
  const FontStyle *base;
  int32_t callSlot;
  int32_t slot;
  int32_t list;
  FontStyle style;  // the tags change this copy
  float x, y;
  float penX, lineTop, tallest;
  float widest;
  int32_t lineFirstQuad, firstQuad;
};

void ApplyTag(Layout *layout, const FontTag &tag) {
  FontStyle &style = layout->style;
  const FontStyle &base = *layout->base;
  switch (tag.kind) {
    case kFontTagColor:
      // Closing goes back to the style of the call, not to an enclosing tag, so tags of one kind
      // do not nest.
      if (tag.closing) {
        for (int i = 0; i < 4; i++) style.color[i] = base.color[i];
        break;
      }
      // Red is the top byte and alpha the lowest: 0xFF8000FF gives red 1, green 128 / 255, blue 0
      // and alpha 1.
      style.color[0] = static_cast<float>(tag.color >> 24 & 0xFF) / 255.0f;
      style.color[1] = static_cast<float>(tag.color >> 16 & 0xFF) / 255.0f;
      style.color[2] = static_cast<float>(tag.color >> 8 & 0xFF) / 255.0f;
      style.color[3] = static_cast<float>(tag.color & 0xFF) / 255.0f;
      // An opaque tag colour takes on the alpha of the call, so a faded text stays faded; any
      // other alpha replaces it outright.
      if ((tag.color & 0xFF) == 0xFF) style.color[3] *= base.color[3];
      break;
    case kFontTagCells:
      style.fixedCell = tag.closing ? base.fixedCell : 1;
      style.cellWidth = tag.closing ? base.cellWidth : tag.first;
      style.cellHeight = tag.closing ? base.cellHeight : tag.second;
      break;
    case kFontTagFont: layout->slot = tag.closing ? layout->callSlot : tag.first; break;
    case kFontTagPitch:
      style.pitchX = tag.closing ? base.pitchX : tag.first;
      style.pitchY = tag.closing ? base.pitchY : tag.second;
      break;
    case kFontTagScale:
      style.scaleX = tag.closing ? base.scaleX : tag.firstScale;
      style.scaleY = tag.closing ? base.scaleY : tag.secondScale;
      break;
    default: break;
  }
}

void QueueGlyph(Layout *layout, const GlyphEntry &glyph) {
  const FontStyle &style = layout->style;
  BitmapFontState *font = layout->font;
  float sx = style.scaleX, sy = style.scaleY;
  // 64 bits leave room for the centring offset below when Whole() has clamped to an end of int32.
  int64_t x = Whole(layout->penX + static_cast<float>(glyph.bearingX) * sx + 0.5f);
  int64_t y = Whole(layout->lineTop + static_cast<float>(glyph.topOffset) * sy + 0.5f);
  // Centres the scaled glyph in its cell: cell width 24 and advance 20 at scale 1 move it right by
  // 2. A glyph larger than the cell gets a negative offset and sticks out on both sides.
  if (style.fixedCell) {
    x += Whole(static_cast<float>(style.cellWidth) - static_cast<float>(glyph.advance) * sx) / 2;
    y += Whole(static_cast<float>(style.cellHeight) - static_cast<float>(glyph.lineHeight) * sy) / 2;
  }
  float left = static_cast<float>(x), top = static_cast<float>(y);
  float right = left + static_cast<float>(Whole(static_cast<float>(glyph.width) * sx + 0.5f));
  float bottom = top + static_cast<float>(Whole(static_cast<float>(glyph.height) * sy + 0.5f));
  float tw = static_cast<float>(font->textureWidth), th = static_cast<float>(font->textureHeight);
  // Direct3D 9 puts pixel centres of transformed vertices at whole coordinates, so the half texel
  // makes each screen pixel sample a texel centre at scale 1. For glyph.x 10 the first column
  // reads texel position 10.5.
  float u0 = (static_cast<float>(glyph.x) + 0.5f) / tw;
  float v0 = (static_cast<float>(glyph.y) + 0.5f) / th;
  float u1 = (static_cast<float>(glyph.x + glyph.width) + 0.5f) / tw;
  float v1 = (static_cast<float>(glyph.y + glyph.height) + 0.5f) / th;
  uint32_t color = ToArgb(style.color), second = ToArgb(style.secondColor);
  // top-left, top-right, bottom-left, bottom-right
  uint32_t corner[4] = {color, color, color, color};
  // The second colour goes to the top, bottom, left or right pair of corners for 1 to 4; other
  // values leave one flat colour.
  switch (style.gradient) {
    case 1: corner[0] = corner[1] = second; break;
    case 2: corner[2] = corner[3] = second; break;
    case 3: corner[0] = corner[2] = second; break;
    case 4: corner[1] = corner[3] = second; break;
    default: break;
  }
  FontVertex tl = {left, top, 0, 1, corner[0], u0, v0};
  FontVertex tr = {right, top, 0, 1, corner[1], u1, v0};
  FontVertex bl = {left, bottom, 0, 1, corner[2], u0, v1};
  FontVertex br = {right, bottom, 0, 1, corner[3], u1, v1};
  FontVertex vertices[6] = {tl, tr, bl, tr, bl, br};
  BitmapFont::AddQuad(layout->list, vertices, style);
}

void PlaceCharacter(Layout *layout, uint32_t code) {
  int32_t index = FindGlyph(layout->font, layout->slot, code);
  // A character without a glyph takes no room at all, neither width nor line height.
  if (index == 0) return;
  const GlyphEntry &glyph = layout->font->entries[index];
  const FontStyle &style = layout->style;
  // A glyph without an image, or a list out of range, queues nothing but still moves the pen, so
  // such a list number can be used just to get the text box.
  if (glyph.width >= 0 && layout->list >= 0 && layout->list <= kFontListLast)
    QueueGlyph(layout, glyph);
  if (style.fixedCell) {
    layout->penX += static_cast<float>(style.cellWidth);
  } else {
    layout->penX +=
        (static_cast<float>(glyph.advance) + static_cast<float>(style.pitchX)) * style.scaleX;
  }
  float height = static_cast<float>(glyph.lineHeight) * style.scaleY;
  if (height > layout->tallest) layout->tallest = height;
}

// Runs to the end of the buffer, so it must be called before quads of another text are queued.
void MoveQuads(Layout *layout, int32_t from, float dx, float dy) {
  for (int32_t quad = from; quad < layout->font->quadCount; quad++)
    BitmapFont::OffsetQuad(quad, dx, dy);
}

void EndLine(Layout *layout) {
  float width = layout->penX - layout->x;
  if (width > layout->widest) layout->widest = width;
  if (layout->base->alignH == 1) MoveQuads(layout, layout->lineFirstQuad, -width / 2, 0);
  if (layout->base->alignH == 2) MoveQuads(layout, layout->lineFirstQuad, -width, 0);
  const FontStyle &style = layout->style;
  // The style in force at the end of the line decides the step, so a cell or pitch tag counts for
  // the line it stands in.
  layout->lineTop += style.fixedCell ? static_cast<float>(style.cellHeight)
                                     : static_cast<float>(style.pitchY) + layout->tallest;
  layout->tallest = 0;
  layout->penX = layout->x;
  layout->lineFirstQuad = layout->font->quadCount;
}

}  // namespace

void BitmapFont::Print(int32_t slot, float x, float y, bool wide, const void *text, int32_t list,
                       const FontStyle &style, FontTextBox *box) {
  BitmapFontState *font = GetBitmapFont();
  if (slot < 0 || font == nullptr || text == nullptr) return;
  Layout layout = {};
  layout.font = font;
  layout.base = &style;
  layout.callSlot = layout.slot = slot;
  layout.list = list;
  layout.style = style;
  layout.x = layout.penX = x;
  layout.y = layout.lineTop = y;
  layout.lineFirstQuad = layout.firstQuad = font->quadCount;

  TextCursor cursor = MakeTextCursor(text, wide);
  for (;;) {
    int32_t units;
    uint32_t code = PeekCharacter(cursor, &units);
    if (code == 0) break;
    if (code == '<') {
      FontTag tag = ReadFontTag(cursor);
      // A '<' that starts no known tag falls through and is placed as an ordinary character.
      if (tag.kind != kFontTagNone) {
        if (tag.kind == kFontTagLiteralLess) PlaceCharacter(&layout, '<');
        ApplyTag(&layout, tag);
        AdvanceCursor(&cursor, tag.length);
        continue;
      }
    }
    if (code == kLineFeed) {
      EndLine(&layout);
    } else {
      PlaceCharacter(&layout, code);
    }
    AdvanceCursor(&cursor, units);
  }
  // The last line has no line feed of its own. An empty text therefore still counts as one line,
  // and a trailing line feed adds another.
  EndLine(&layout);

  // Two lines of height 20 with pitchY 4 give 48, so alignV 2 lifts the quads of the whole text by
  // 48.
  float height = layout.lineTop - y;
  float shiftY = style.alignV == 1 ? -height / 2 : style.alignV == 2 ? -height : 0;
  if (shiftY != 0) MoveQuads(&layout, layout.firstQuad, 0, shiftY);
  if (box != nullptr) {
    float shiftX = style.alignH == 1 ? -layout.widest / 2 : style.alignH == 2 ? -layout.widest : 0;
    *box = {Whole(x + shiftX), Whole(y + shiftY), Whole(layout.widest), Whole(height)};
  }
}

// Follows the advance rule of PlaceCharacter(), so advance 20, pitch 2 and scale 0.5 add 11. Tags
// are not read here: their characters are measured like others, and the style stays the same
// throughout.
int32_t BitmapFont::MeasureWidth(int32_t slot, bool wide, const void *text, const FontStyle &style) {
  BitmapFontState *font = GetBitmapFont();
  if (font == nullptr || text == nullptr) return 0;
  TextCursor cursor = MakeTextCursor(text, wide);
  float line = 0, widest = 0;
  for (;;) {
    int32_t units;
    uint32_t code = PeekCharacter(cursor, &units);
    if (code == 0 || code == kLineFeed) {
      if (line > widest) widest = line;
      line = 0;
      if (code == 0) break;
    } else if (style.fixedCell) {
      line += static_cast<float>(style.cellWidth);
    } else if (int32_t index = FindGlyph(font, slot, code)) {
      line += (static_cast<float>(font->entries[index].advance) + static_cast<float>(style.pitchX)) *
              style.scaleX;
    }
    AdvanceCursor(&cursor, units);
  }
  return Whole(widest);
}

bool BitmapFont::HasGlyphs(int32_t slot, bool wide, const void *text) {
  BitmapFontState *font = GetBitmapFont();
  if (font == nullptr || text == nullptr) return false;
  TextCursor cursor = MakeTextCursor(text, wide);
  for (;;) {
    int32_t units;
    uint32_t code = PeekCharacter(cursor, &units);
    // The check ends at the first line feed, so later lines do not count, and an empty text gives
    // true.
    if (code == 0 || code == kLineFeed) return true;
    if (FindGlyph(font, slot, code) == 0) return false;
    AdvanceCursor(&cursor, units);
  }
}

}  // namespace TL2D
