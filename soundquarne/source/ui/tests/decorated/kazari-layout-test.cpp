/*
 * Checks the layout arithmetic of decorated texts on plain numbers, with no device or layer. The
 * cases cover alignment to a placeholder box, shrinking to a width, the ticker's position from
 * step to step and the ticker's clip rectangle. The ticker keeps no state between calls: the test
 * feeds each returned position into the next step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "decorated/kazari-layout.h"
#include "ui-fontset.h"

namespace {

TEST(KazariLayout, AlignsToThePlaceholderBox) {
  struct AlignCase {
    int32_t flags;
    KazariBox box;
    int32_t horizontal, vertical, scaledWidth;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Left and top subtract the scaled origin, 10 * 2 = 20 and 20 * 2 = 40; right and bottom add the
  // size less the origin, 100 - 10 = 90 and 50 - 20 = 30. In the flags the low two bits give the
  // horizontal anchor and the next two the vertical one.
  const AlignCase cases[] = {
      {5, {100, 50, 10, 20, 1, 1}, 0, 0, 100},      // centred: no origin adjustment
      {0, {100, 50, 10, 20, 2, 2}, -20, -40, 200},  // left, top
      {10, {100, 50, 10, 20, 1, 1}, 90, 30, 100},   // right, bottom
      {0, {100, 50, nan, 20, nan, 1}, 0, -20, 0},   // unreadable data converts as 0
  };
  for (const AlignCase &c : cases) {
    SCOPED_TRACE(c.flags);
    KazariAdjust adjust = KazariAlignToBox(c.flags, c.box);
    EXPECT_EQ(adjust.horizontal, c.horizontal);
    EXPECT_EQ(adjust.vertical, c.vertical);
    EXPECT_EQ(adjust.scaledWidth, c.scaledWidth);
  }
  EXPECT_EQ(KazariHorizontalAnchor(5), kAnchorMiddle);
  EXPECT_EQ(KazariVerticalAnchor(5), kAnchorMiddle);
  EXPECT_EQ(KazariHorizontalAnchor(2), kAnchorEnd);
  EXPECT_EQ(KazariVerticalAnchor(0), kAnchorStart);
}

TEST(KazariLayout, FitsToWidthOnlyByShrinking) {
  EXPECT_FLOAT_EQ(KazariFitScale(1.0f, 200, 100), 1.0f);
  // The scale is 200 / 400. A text width of 0 below keeps the scale as it is.
  EXPECT_FLOAT_EQ(KazariFitScale(1.0f, 200, 400), 0.5f);
  EXPECT_FLOAT_EQ(KazariFitScale(1.0f, 200, 0), 1.0f);
}

// Box 200, text 300, speed 1.5, pause 120, gap 40, from the position the
// set-up gives (-180).
TEST(KazariLayout, TickerRestsScrollsAndRestarts) {
  KazariTicker ticker = {-180, 1.5f, 120, 40};
  // Half of the text's excess over the box, (300 - 200) / 2.
  const int32_t start = 50;  // left edges of text and box together
  int32_t rests = 0;
  while (ticker.position <= 0) {
    KazariTickerStep step = KazariStepTicker(ticker, 200, 300);
    EXPECT_EQ(step.shift, start);
    ticker.position = step.nextPosition;
    rests++;
  }
  // The counts match adding 1.5 and cutting toward zero: below zero the position gains 2 a step,
  // above it 1. That takes 90 steps from -180 to 0 and one more to 1.
  EXPECT_EQ(rests, 91);
  EXPECT_EQ(ticker.position, 1);
  for (int32_t expected = 1; expected < 339; expected++) {
    ASSERT_EQ(ticker.position, expected);
    KazariTickerStep step = KazariStepTicker(ticker, 200, 300);
    EXPECT_EQ(step.shift, start - expected);
    ticker.position = step.nextPosition;
  }
  KazariTickerStep restart = KazariStepTicker(ticker, 200, 300);
  // The cycle is text plus gap, 340. The step from 339 reaches it and goes back to -180, already
  // moved on once to -178, hence one rest fewer in the second round.
  EXPECT_EQ(restart.nextPosition, -178);
  ticker.position = restart.nextPosition;
  rests = 0;
  while (ticker.position <= 0) {
    ticker.position = KazariStepTicker(ticker, 200, 300).nextPosition;
    rests++;
  }
  EXPECT_EQ(rests, 90);
}

TEST(KazariLayout, TickerClipIsCutToTheObjectClip) {
  struct ClipCase {
    const int32_t *objectClip;
    int32_t box[4];
  };
  const int32_t inside[4] = {0, 0, 1080, 1920};
  const int32_t left[4] = {0, 0, 450, 1920};
  const int32_t apart[4] = {800, 0, 10, 10};
  // The ticker's own box is centred on (540, 500), from 440 to 640 and from 480 to 520. A clip
  // ending at 450 leaves a width of 10, and one that does not meet the box gives zero sizes, not
  // negative ones.
  const ClipCase cases[] = {
      {nullptr, {440, 480, 200, 40}},
      {inside, {440, 480, 200, 40}},
      {left, {440, 480, 10, 40}},
      {apart, {800, 480, 0, 0}},
  };
  for (const ClipCase &c : cases) {
    int32_t out[4];
    KazariTickerClip(540, 500, 200, 20, c.objectClip, out);
    for (int i = 0; i < 4; i++) EXPECT_EQ(out[i], c.box[i]) << i;
  }
}

}  // namespace
