/*
 * Queues texts and reads back the glyph draws of the next frame, to check how they are batched,
 * ordered and dropped. A strip of n glyphs shows as 10n - 4 vertices: 26 for "ABC", 56 for two
 * such texts joined. Most cases share one engine, so each has to leave the queue empty for the
 * next.
 */
#include <gtest/gtest.h>

#include "fontset/fontset-fixture.h"
#include "tl2d-render-target.h"

namespace {

using ui_test::FontSetTest;
using ui_test::Queue;
using ui_test::SharedFontSetTest;
using ui_test::kClear;
using ui_test::kWhite;
using Draws = std::vector<std::string>;

// Makes a set with one face in slot 0; capacity and texture side can be cut down to run out of
// room.
FontSetHandle *NewSet(FontSetHandle *set, int32_t capacity = 1024, int32_t side = 512) {
  CreateFontSet(set, capacity, side, side);
  SetFontFace(set, 0, "DFPMaruGothic-SB", 128);
  return set;
}

TEST_F(SharedFontSetTest, TextsOfOneLookGoOutInOneDrawPerLevel) {
  FontSetHandle set;
  NewSet(&set);
  const float red[4] = {0.5f, 0, 0, 0};
  struct FrameCase {
    const char *what;
    std::vector<std::pair<int32_t, const float *>> texts;  // priority, add colour
    Draws draws;
  };
  const FrameCase cases[] = {
      {"twice alike", {{100, kClear}, {100, kClear}}, {"DrawPrimitiveUP TRIANGLESTRIP 56"}},
      {"another add colour", {{100, kClear}, {100, red}},
       {"DrawPrimitiveUP TRIANGLESTRIP 26", "DrawPrimitiveUP TRIANGLESTRIP 26"}},
      {"two levels, the higher first", {{20, kClear}, {150, kClear}},
       {"DrawPrimitiveUP TRIANGLESTRIP 26", "DrawPrimitiveUP TRIANGLESTRIP 26"}},
      {"priority 201", {{201, kClear}}, {}},
      {"nothing queued", {}, {}},
  };
  for (const FrameCase &c : cases) {
    // Texts join one draw only when level and add colour agree. Priority 201 is beyond the last
    // level and is dropped.
    for (const auto &[priority, add] : c.texts) Queue(&set, "ABC", priority, add);
    EXPECT_EQ(DrawFrame(), c.draws) << c.what;
  }
  EXPECT_TRUE(DrawFrame().empty());  // the queue went with the frame
}

TEST_F(SharedFontSetTest, NoRoomForCommandsDrawsNothing) {
  FontSetHandle empty;
  // A set with no capacity accepts the call but has nowhere to put its glyphs.
  NewSet(&empty, 0);
  Queue(&empty, "ABC");
  EXPECT_TRUE(DrawFrame().empty());
  // Never created: drawing, measuring and asking for usage must all cope with a handle that has no
  // set.
  FontSetHandle none;
  Queue(&none, "ABC");
  EXPECT_EQ(MeasureFontSetText(&none, "ABC", nullptr), 0);
  EXPECT_EQ(GetFontSetTextureUsage(&none), 0);
  EXPECT_TRUE(DrawFrame().empty());
}

// Keeps a fixture of its own: a render group once made stays.
TEST_F(FontSetTest, ASetOfAnotherRenderGroupNeverDrawsOnTheScreen) {
  FontSetHandle set;
  NewSet(&set);
  SetFontSetRenderGroup(&set, 1);
  Queue(&set, "ABC");
  EXPECT_TRUE(DrawFrame().empty());
  // Group 1 drawn into a texture of its own takes the text, and forgets it.
  TL2D::CreateRenderGroup(1, false);
  TL2D::RenderGroupCreateTarget(1, 64, 64, D3DFMT_A8R8G8B8, false);
  TL2D::RenderGroupSetEnabled(1, true);
  // Nothing was queued again: the text waited through the empty frame because its group was not
  // drawn then.
  EXPECT_EQ(DrawFrame(), Draws{"DrawPrimitiveUP TRIANGLESTRIP 26"});
  EXPECT_TRUE(DrawFrame().empty());
  SetFontSetRenderGroup(&set, 0);
  Queue(&set, "ABC");
  EXPECT_EQ(DrawFrame(), Draws{"DrawPrimitiveUP TRIANGLESTRIP 26"});
}

TEST_F(SharedFontSetTest, AFullTextureBlanksTheGlyphsThatDoNotFit) {
  FontSetHandle set;
  NewSet(&set, 1024, 64);
  const char *text = "[sz:30]ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  Queue(&set, text);
  // Glyphs are rendered when the text is queued, so the log is complete before the frame is drawn.
  int blanked = CountLogged("テクスチャ容量不足");  // once per glyph without room
  EXPECT_GT(blanked, 0);
  // Some glyphs must fit and some must not, or the case would show nothing.
  EXPECT_LT(blanked, 26);
  EXPECT_GT(GetFontSetTextureUsage(&set), 7000);
  EXPECT_LE(GetFontSetTextureUsage(&set), 10000);
  // Every glyph still has a quad; those without room are empty.
  EXPECT_EQ(DrawFrame(), Draws{"DrawPrimitiveUP TRIANGLESTRIP 256"});
}

}  // namespace
