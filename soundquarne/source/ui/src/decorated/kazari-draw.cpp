// A decorated text's draw: placement by this frame's placeholder, the
// ticker's scroll and copy, then the font set's queue.
#include "decorated/kazari-layout.h"
#include "tl2d-movie-clip.h"
#include "tl2d-clip-int.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"

// Places the text, scales it and queues it with the font set, once for a still text and twice for
// a scrolling one. A placeholder, if there is one, gives this frame's alignment shift and may
// narrow the scale; the ticker then adds its own shift and clip. Nothing is drawn, and the ticker
// does not move, while the text is hidden, unplaced or without a font set.
void CKazariFont::Draw() {
  if (!visible_ || !placed_ || fontSet_ == nullptr) return;
  KazariAdjust adjust = {0, 0, 0};
  if (placeholder_ != nullptr) {
    KazariBox box = {0, 0, 0, 0, 0, 0};
    placeholder_->GetSize(&box.width, &box.height);
    if (fitToWidth_) {
      // -1 means the text changed since it was last measured; MeasureText stores the new width as
      // it answers.
      int32_t width = textWidth_ == -1 ? static_cast<int32_t>(MeasureText().right) : textWidth_;
      scaleX_ = KazariFitScale(scaleX_, box.width, width);
    }
    placeholder_->GetOrigin(&box.originX, &box.originY);
    placeholder_->GetScale(&box.scaleX, &box.scaleY);
    adjust = KazariAlignToBox(alignment_, box);
  }
  // The percentage scales only the alpha: 50 percent of 0.8 gives 0.4.
  const float multiply[4] = {color_.red, color_.green, color_.blue,
                             static_cast<float>(alphaPercent_) * color_.alpha / 100.0f};
  const float add[4] = {secondColor_.red, secondColor_.green, secondColor_.blue, secondColor_.alpha};
  int32_t hAnchor = KazariHorizontalAnchor(alignment_);
  int32_t vAnchor = KazariVerticalAnchor(alignment_);
  float y = offsetY + static_cast<float>(y_) + static_cast<float>(adjust.vertical);
  const int32_t *drawClip = clipOn ? clip : nullptr;
  int32_t tickerClip[4];
  if (tickerOn) {
    // A box width below 1 takes the placeholder's scaled width, and once positive it is kept for
    // later frames.
    if (tickerBoxWidth < 1) tickerBoxWidth = adjust.scaledWidth;
    // Measured as MeasureText does: a text of no glyph takes no room.
    RECT box = MeasureText();
    measuredWidth = ClipTruncToInt(static_cast<double>(box.right - box.left) * scaleX_);
    measuredHeight = ClipTruncToInt(static_cast<double>(box.bottom - box.top) * scaleY_);
    // A text that just fits stays still and keeps the caller's own clip.
    if (tickerBoxWidth < measuredWidth) {
      KazariTickerStep step = KazariStepTicker({tickerPosition, tickerSpeed, tickerPause, tickerGap},
                                               tickerBoxWidth, measuredWidth);
      adjust.horizontal += step.shift;
      tickerPosition = step.nextPosition;
      KazariTickerClip(x_, y_, tickerBoxWidth, measuredHeight, clipOn ? clip : nullptr, tickerClip);
      drawClip = tickerClip;
      // The copy follows one text width and gap behind: 300 wide with a gap of 40 puts it 340 to
      // the right, so it comes in as the first runs out. Both use the same shift and clip.
      float copyX = offsetX + static_cast<float>(x_) + static_cast<float>(adjust.horizontal) +
                    static_cast<float>(measuredWidth) + static_cast<float>(tickerGap);
      DrawFontSetText(fontSet_, copyX, y, priority_, text_, drawClip, scaleX_, scaleY_, multiply, add, rotation_,
                      hAnchor, vAnchor);
    }
  }
  float x = offsetX + static_cast<float>(x_) + static_cast<float>(adjust.horizontal);
  DrawFontSetText(fontSet_, x, y, priority_, text_, drawClip, scaleX_, scaleY_, multiply, add, rotation_, hAnchor,
                  vAnchor);
}
