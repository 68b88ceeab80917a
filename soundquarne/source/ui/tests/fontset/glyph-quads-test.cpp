/*
 * Checks the arithmetic that turns a glyph command and its chip into ten strip vertices, and the
 * one that turns a whole text about an anchor. It needs no device or fonts: commands and chips are
 * filled in by hand, and positions, texture coordinates and colours are compared with values
 * worked out beforehand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fontset/fontset.h"

namespace {

// A command at (100, 50) with scale 1 and the rest zero, so expected corners are plain offsets
// from that point.
GlyphCommand Command(int32_t thickness, uint32_t top, uint32_t bottom, uint32_t middle,
                     uint32_t lowerMiddle) {
  GlyphCommand command = {};
  command.thickness = thickness;
  command.x = 100;
  command.y = 50;
  command.scaleX = command.scaleY = 1;
  command.color[0] = top;
  command.color[1] = bottom;
  command.color[2] = middle;
  command.color[3] = lowerMiddle;
  return command;
}

TEST(GlyphQuads, TheMiddleBandsDeriveFromTheEdgesUnlessGiven) {
  struct BandCase {
    uint32_t colors[4];
    uint32_t middle, lowerMiddle;
  };
  // A middle colour of 0 means not given: the upper one is then derived from the edges and the
  // lower one copies the upper. Each channel is halved before adding, so 0xFF and 0xFF give 0x7F +
  // 0x7F = 0xFE, and 0x00 and 0xFF give 0x7F.
  const BandCase cases[] = {
      {{0xFFFFFFFF, 0xFFFFFFFF, 0, 0}, 0xFEFEFEFE, 0xFEFEFEFE},  // each half rounded down
      {{0xFF000000, 0xFFFF0000, 0, 0}, 0xFE7F0000, 0xFE7F0000},
      {{0xFF000000, 0xFFFF0000, 0xFF00FF00, 0}, 0xFF00FF00, 0xFF00FF00},
      {{0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 0xFF00FF00, 0xFF0000FF},
  };
  const GlyphChip chip = {0, {}, {0, 0, 8, 8}};
  for (const BandCase &c : cases) {
    GlyphVertex v[kVerticesPerQuad];
    BuildQuadVertices(Command(0, c.colors[0], c.colors[1], c.colors[2], c.colors[3]), chip, 64, 64, v);
    // From top to bottom the colours change at vertices 3, 5 and 7; the first and last vertex
    // repeat their neighbours.
    const uint32_t expected[kVerticesPerQuad] = {c.colors[0], c.colors[0], c.colors[0], c.middle,
                                                 c.middle,    c.lowerMiddle, c.lowerMiddle,
                                                 c.colors[1], c.colors[1], c.colors[1]};
    for (int i = 0; i < kVerticesPerQuad; i++) EXPECT_EQ(v[i].color, expected[i]) << i;
  }
}

TEST(GlyphQuads, CornersFollowTheChipTheOriginAndTheThickness) {
  GlyphChip chip = {};
  chip.metrics.glyphOriginX = 1;
  chip.metrics.glyphOriginY = 10;
  chip.metrics.ascent = 12;
  chip.rect = {16, 32, 26, 52};  // 10 x 20 texels
  GlyphVertex v[kVerticesPerQuad];
  BuildQuadVertices(Command(2, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0), chip, 64, 128, v);
  // left = 1 - 2, top = 12 - 10 - 2, half a pixel up and left of the cell.
  EXPECT_FLOAT_EQ(v[1].x, 100 - 0.5f - 1);
  EXPECT_FLOAT_EQ(v[1].y, 50 - 0.5f + 0);
  EXPECT_FLOAT_EQ(v[8].x, 100 - 0.5f + 9);
  EXPECT_FLOAT_EQ(v[8].y, 50 - 0.5f + 20);
  EXPECT_FLOAT_EQ(v[3].y, 50 - 0.5f + 10);
  EXPECT_FLOAT_EQ(v[1].u, 16.0f / 64);
  EXPECT_FLOAT_EQ(v[8].v, 52.0f / 128);
  EXPECT_FLOAT_EQ(v[4].v, 42.0f / 128);
  // The repeated end vertices give triangles without area, which lets quads follow each other in
  // one strip.
  EXPECT_EQ(std::memcmp(&v[0], &v[1], sizeof(GlyphVertex)), 0);
  EXPECT_EQ(std::memcmp(&v[9], &v[8], sizeof(GlyphVertex)), 0);
}

TEST(GlyphQuads, AnchoredTextsTurnAboutTheGivenPoint) {
  struct AnchorCase {
    int32_t horizontal, vertical;
    float anchorX, anchorY;  // in the box (0, 0, 6, 6)
  };
  const AnchorCase cases[] = {{kAnchorMiddle, kAnchorMiddle, 3, 3},
                              {kAnchorEnd, kAnchorEnd, 6, 6},
                              {kAnchorStart, 0, 0, 0}};
  const RECT box = {0, 0, 6, 6};
  for (const AnchorCase &c : cases) {
    QueuedText text = {};
    text.scaleX = 2;
    text.scaleY = 2;
    text.rotation = 3.14159265f / 2;
    // The anchor is a point of the unscaled box; after placing, it has to land on (200, 300)
    // whatever the scale and rotation.
    AnchorText(&text, box, c.horizontal, c.vertical, 200, 300);
    float x = c.anchorX, y = c.anchorY;
    // Changes x and y in place, so both are set again before the second call.
    PlaceTextPoint(text, &x, &y);
    EXPECT_NEAR(x, 200, 1e-3);
    EXPECT_NEAR(y, 300, 1e-3);
    // A quarter turn on a y-down screen: one pixel right becomes two down.
    x = c.anchorX + 1;
    y = c.anchorY;
    PlaceTextPoint(text, &x, &y);
    EXPECT_NEAR(x, 200, 1e-3);
    // The scale of 2 turns the one pixel into two, hence 300 + 2.
    EXPECT_NEAR(y, 302, 1e-3);
  }
}

}  // namespace
