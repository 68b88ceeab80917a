// The arithmetic of a decorated text's draw, apart from the font set and
// the player so that it can be checked on its own.
#ifndef UI_DECORATED_KAZARI_LAYOUT_H
#define UI_DECORATED_KAZARI_LAYOUT_H

#include <cstdint>

// What a placeholder clip gives the draw.
struct KazariBox {
  int32_t width, height;
  float originX, originY;
  float scaleX, scaleY;
};

struct KazariAdjust {
  int32_t horizontal, vertical;
  // The clip's width at its scale: the ticker's box when it has none.
  int32_t scaledWidth;
};

// The shift of the text's anchor from the clip's position by the
// alignment flags and the clip's origin and scale.
KazariAdjust KazariAlignToBox(int32_t alignment, const KazariBox &box);

// The x scale that makes a text of that width fit the box's width; never
// larger than the scale given.
float KazariFitScale(float scaleX, int32_t boxWidth, int32_t textWidth);

// Font-set anchor codes of the alignment flags.
int32_t KazariHorizontalAnchor(int32_t alignment);
int32_t KazariVerticalAnchor(int32_t alignment);

struct KazariTicker {
  int32_t position;
  float speed;
  int32_t pause;
  int32_t gap;
};

// One draw's step of a ticker whose text (textWidth) is wider than its
// box: how far the text moves (left is negative) and the position the next
// draw starts from.
struct KazariTickerStep {
  int32_t shift;
  int32_t nextPosition;
};
KazariTickerStep KazariStepTicker(const KazariTicker &ticker, int32_t boxWidth, int32_t textWidth);

// The ticker's clip box around (x, y), cut to the object's clip when on.
void KazariTickerClip(int32_t x, int32_t y, int32_t boxWidth, int32_t textHeight, const int32_t *objectClip,
                      int32_t out[4]);

#endif
