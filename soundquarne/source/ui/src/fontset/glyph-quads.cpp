// The geometry of queued texts: a glyph's quad of ten vertices with its
// three colour bands, and the placing of a text's own space on the screen
// by its anchor, scales and rotation.
#include <cmath>

#include "fontset/fontset.h"

namespace {

constexpr float kPi = 3.1415927f;

// The middle is taken in 64 bits so that the difference of two extreme edges cannot overflow; 10
// and 21 give 10 + 11 / 2 = 15. Any other anchor value counts as the start.
int64_t AnchorOf(int32_t anchor, int32_t start, int32_t end) {
  if (anchor == kAnchorEnd) return end;
  if (anchor == kAnchorMiddle) return start + (static_cast<int64_t>(end) - start) / 2;
  return start;
}

// The mean of two colours per 8-bit channel, each halved first.
uint32_t HalfSum(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  // Halving first keeps each sum at 254 or less, so no channel carries into the next; 0xFF with
  // 0xFF gives 0xFE.
  for (int shift = 0; shift < 32; shift += 8)
    out |= (((a >> shift) & 0xFF) / 2 + ((b >> shift) & 0xFF) / 2) << shift;
  return out;
}

}  // namespace

void AnchorText(QueuedText *text, const RECT &box, int32_t horizontalAnchor,
                int32_t verticalAnchor, float x, float y) {
  float ax = static_cast<float>(AnchorOf(horizontalAnchor, box.left, box.right));
  float ay = static_cast<float>(AnchorOf(verticalAnchor, box.top, box.bottom));
  float c = std::cos(text->rotation), s = std::sin(text->rotation);
  // This solves PlaceTextPoint for the origin, so the two formulas must change together. With a
  // box of 100 x 20, middle anchors, scale 2, no rotation and target (300, 200), the origin is
  // (200, 180), and the point (50, 10) lands back on (300, 200).
  text->x = x - (ax * text->scaleX * c - ay * text->scaleY * s);
  text->y = y - (ay * text->scaleY * c + ax * text->scaleX * s);
}

void PlaceTextPoint(const QueuedText &text, float *x, float *y) {
  float c = std::cos(text.rotation), s = std::sin(text.rotation);
  // Both inputs are copied because *x is overwritten before *y is computed from it.
  float px = *x, py = *y;
  *x = px * c * text.scaleX - py * s * text.scaleY + text.x;
  *y = px * s * text.scaleX + py * c * text.scaleY + text.y;
}

void BuildQuadVertices(const GlyphCommand &command, const GlyphChip &chip, int32_t textureWidth,
                       int32_t textureHeight, GlyphVertex out[kVerticesPerQuad]) {
  const float t = static_cast<float>(command.thickness);
  const float chipWidth = static_cast<float>(chip.rect.right - chip.rect.left);
  const float chipHeight = static_cast<float>(chip.rect.bottom - chip.rect.top);
  // The chip carries a margin of t texels around the black box, so the quad starts t earlier and
  // the glyph itself stays put: origin 2 with thickness 3 starts at -1.
  const float left = static_cast<float>(chip.metrics.glyphOriginX) - t;
  // The glyph origin is measured upwards from the baseline while y here grows downwards: ascent 20
  // and origin 15 put the top at 5, before the margin.
  const float top = static_cast<float>(chip.metrics.ascent - chip.metrics.glyphOriginY) - t;
  const float right = left + chipWidth, bottom = top + chipHeight, middle = top + chipHeight / 2;
  // A command's rotation is in degrees, unlike the text's own, which is in radians.
  const float g = command.rotation * kPi / 180.0f;
  const float cg = std::cos(g), sg = std::sin(g);
  const float texWidth = static_cast<float>(textureWidth);
  const float texHeight = static_cast<float>(textureHeight);
  const float u0 = static_cast<float>(chip.rect.left) / texWidth;
  const float u1 = static_cast<float>(chip.rect.right) / texWidth;
  const float v0 = static_cast<float>(chip.rect.top) / texHeight;
  const float v1 = static_cast<float>(chip.rect.bottom) / texHeight;
  const float vm = (v0 + v1) / 2;
  const uint32_t *color = command.color;
  // A colour of 0 means not given: the middle then becomes the mean of top and bottom, and the
  // lower band starts from the middle colour, without a step.
  const uint32_t mid = color[2] != 0 ? color[2] : HalfSum(color[0], color[1]);
  const uint32_t lower = color[3] != 0 ? color[3] : mid;
  auto corner = [&](float cx, float cy, float u, float v, uint32_t argb) {
    // The corner is scaled, then turned about the command's position, not about the glyph's
    // centre. The half unit lines texels up with Direct3D 9 pixel centres, which lie on whole
    // coordinates.
    return GlyphVertex{(command.x - 0.5f) + cg * command.scaleX * cx - sg * command.scaleY * cy,
                       (command.y - 0.5f) + sg * command.scaleX * cx + cg * command.scaleY * cy,
                       0.0f, argb, u, v};
  };
  // Vertices 3 and 4 share their places with 5 and 6, so the colour can jump at the middle line.
  // The doubled first and last vertices give triangles without area where quads follow one another
  // in a strip.
  out[0] = corner(left, top, u0, v0, color[0]);
  out[1] = out[0];
  out[2] = corner(right, top, u1, v0, color[0]);
  out[3] = corner(left, middle, u0, vm, mid);
  out[4] = corner(right, middle, u1, vm, mid);
  out[5] = corner(left, middle, u0, vm, lower);
  out[6] = corner(right, middle, u1, vm, lower);
  out[7] = corner(left, bottom, u0, v1, color[1]);
  out[8] = corner(right, bottom, u1, v1, color[1]);
  out[9] = out[8];
}
