// Line ends. A line's commands are written with their cells hanging above
// the pen's baseline guess (y = pen y - glyph height); once the line is
// complete they move down by the line's height, so all cells of the line
// stand on one bottom line, and sideways by the alignment.
//
// A centred or right-aligned line that does not start at x = 0 moves by
// line left + anchor - width / 2, or line left + anchor - width, and the
// box takes the line at the position its glyphs end up at.
#include <climits>

#include "markup/markup-run.h"

namespace ui_markup {
namespace {

int64_t AlignShift(const Style &s) {
  int64_t left = s.lineLeft, right = s.lineRight, anchor = s.align.anchor;
  switch (s.align.kind) {
    case kAlignCenter: return left + anchor - (right - left) / 2;
    case kAlignRight: return left + anchor - (right - left);
    default: return anchor;
  }
}

}  // namespace

void FinishLine(Run *run) {
  Style &s = run->style;
  if (s.lineHasGlyph) {
    int64_t shift = AlignShift(s);
    if (run->output != nullptr) {
      float dx = static_cast<float>(shift), dy = static_cast<float>(s.lineHeight);
      for (int32_t i = s.lineFirst; i < run->count; i++) {
        run->output[i].x += dx;
        run->output[i].y += dy;
      }
    }
    int32_t left = ToInt32(static_cast<double>(s.lineLeft + shift));
    int32_t right = ToInt32(static_cast<double>(s.lineRight + shift));
    if (left < run->box.left) run->box.left = left;
    if (right > run->box.right) run->box.right = right;
  }
  s.lineFirst = run->count;
  s.lineLeft = INT32_MAX;
  s.lineRight = INT32_MIN;
  s.lineHeight = 0;
  s.lineHasGlyph = false;
  s.pen.x = s.pen.lineStartX;
}

}  // namespace ui_markup
