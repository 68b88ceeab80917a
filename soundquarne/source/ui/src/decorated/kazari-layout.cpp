// Placement, fit and ticker arithmetic of decorated texts. Clip values
// come from package data, so every float that becomes an integer goes
// through the clip conversion.
#include <algorithm>

#include "decorated/kazari-layout.h"
#include "tl2d-clip-int.h"
#include "ui-fontset.h"

// Turns a placeholder's box and the alignment flags into offsets, a fitting scale, anchor codes
// and a ticker's motion, in functions that share no state. The low two bits of the flags choose
// the horizontal case, the next two the vertical one. A ticker moves only as its nextPosition is
// fed back as the position of the next step.
KazariAdjust KazariAlignToBox(int32_t alignment, const KazariBox &box) {
  KazariAdjust adjust = {0, 0, ClipTruncToInt(static_cast<double>(box.width) * box.scaleX)};
  // The origin loses its fraction before it is scaled: width 101, origin 20.7 and scale 0.5 give a
  // scaledWidth of 50 and ox 10, so flag 2 shifts by 40 and flag 0 by -10.
  double ox = static_cast<double>(ClipTruncToInt(box.originX)) * box.scaleX;
  double oy = static_cast<double>(ClipTruncToInt(box.originY)) * box.scaleY;
  switch (alignment & 3) {
    case 0: adjust.horizontal = ClipTruncToInt(-ox); break;
    case 2: adjust.horizontal = ClipTruncToInt(adjust.scaledWidth - ox); break;
    default: break;
  }
  switch (alignment & 12) {
    case 0: adjust.vertical = ClipTruncToInt(-oy); break;
    case 8:
      adjust.vertical = ClipTruncToInt(ClipTruncToInt(static_cast<double>(box.height) * box.scaleY) - oy);
      break;
    default: break;
  }
  return adjust;
}

float KazariFitScale(float scaleX, int32_t boxWidth, int32_t textWidth) {
  float scaled = static_cast<float>(textWidth) * scaleX;
  // Written as a negation so that NaN is caught along with zero and negative widths, which keeps
  // the division below from running on them.
  if (!(scaled > 0)) return scaleX;
  return scaleX * std::min(1.0f, static_cast<float>(boxWidth) / scaled);
}

int32_t KazariHorizontalAnchor(int32_t alignment) {
  switch (alignment & 3) {
    case 1: return kAnchorMiddle;
    case 2: return kAnchorEnd;
    default: return kAnchorStart;
  }
}

int32_t KazariVerticalAnchor(int32_t alignment) {
  switch (alignment & 12) {
    case 4: return kAnchorMiddle;
    case 8: return kAnchorEnd;
    default: return kAnchorStart;
  }
}

// The position is kept as an integer truncated toward zero, so with a
// fractional speed it climbs faster while negative than it moves after.
KazariTickerStep KazariStepTicker(const KazariTicker &ticker, int32_t boxWidth, int32_t textWidth) {
  int32_t start = textWidth / 2 - boxWidth / 2;
  int64_t period = static_cast<int64_t>(boxWidth) + textWidth;
  int32_t position = ticker.position;
  KazariTickerStep step = {start, 0};
  if (position > 0 && period > 0) {
    // Box 100, text 200, gap 40 and speed 2 give start 50 and copyStart -190. Position 239 shifts
    // by -189, within one speed of copyStart, so the ticker restarts. With pause 60 the position
    // becomes -120, and the shift stays at start until it is above 0.
    step.shift = static_cast<int32_t>(start - position % period);
    // The copy is back where the text started: begin again.
    double copyStart = static_cast<double>(start) - ticker.gap - textWidth;
    if (step.shift - ticker.speed < copyStart && copyStart < step.shift + ticker.speed) {
      position = ClipTruncToInt(-(static_cast<double>(ticker.pause) * ticker.speed));
    }
  }
  step.nextPosition = ClipTruncToInt(static_cast<double>(position) + ticker.speed);
  return step;
}

void KazariTickerClip(int32_t x, int32_t y, int32_t boxWidth, int32_t textHeight, const int32_t *objectClip,
                      int32_t out[4]) {
  // Sums are made in 64 bits so that extreme positions cannot overflow before the conversion.
  int64_t left = static_cast<int64_t>(x) - boxWidth / 2;
  int64_t top = static_cast<int64_t>(y) - textHeight;
  int64_t right = left + boxWidth;
  int64_t bottom = top + 2 * static_cast<int64_t>(textHeight);
  if (objectClip != nullptr) {
    left = std::max<int64_t>(left, objectClip[0]);
    top = std::max<int64_t>(top, objectClip[1]);
    right = std::min<int64_t>(right, static_cast<int64_t>(objectClip[0]) + objectClip[2]);
    bottom = std::min<int64_t>(bottom, static_cast<int64_t>(objectClip[1]) + objectClip[3]);
  }
  out[0] = ClipTruncToInt(static_cast<double>(left));
  out[1] = ClipTruncToInt(static_cast<double>(top));
  // Boxes that do not overlap give a size of 0, not a negative one.
  out[2] = ClipTruncToInt(static_cast<double>(std::max<int64_t>(0, right - left)));
  out[3] = ClipTruncToInt(static_cast<double>(std::max<int64_t>(0, bottom - top)));
}
