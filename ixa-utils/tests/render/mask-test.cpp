// Masks as the host sees them: culled content, masks taken back before
// they are sent, clamping into parents, and levels past the table.
#include <deque>

#include "replay-support.h"

namespace {

using Trace = std::vector<std::string>;

// A triangle at (x, y) of size 10, position only.
struct Tri {
  // Three x,y pairs: Tri(110, 110) holds 110,110, 120,110, 110,120, the numbers the expected
  // traces list.
  float v[6];
  Tri(float x, float y) : v{x, y, x + 10, y, x, y + 10} {}
};

class MaskTest : public ReplayTest {
 protected:
  // The vertices stay until the frame is replayed, as the player keeps them.
  void draw(const Tri &t) {
    // A deque's push_back leaves earlier elements in place, so the pointer handed to
    // draw_primitive holds while more shapes are added. A vector could move them.
    kept_.push_back(t);
    const float *v = kept_.back().v;
    // The rectangle goes in as left, right, top, bottom: x, x + 10, y, y + 10.
    frame().set_draw_rect(v[0], v[2], v[1], v[5]);
    frame().draw_primitive(v, 3, prim_block(4, 1), 0);
  }
  // A 4-vertex strip of the rectangle [x0, x1] x [y0, y1].
  void draw_strip(float x0, float x1, float y0, float y1) {
    // Strip order: both upper corners, then both lower ones, left before right.
    strips_.push_back({x0, y0, x1, y0, x0, y1, x1, y1});
    frame().set_draw_rect(x0, x1, y0, y1);
    frame().draw_primitive(strips_.back().data(), 4, prim_block(5, 1), 0);
  }
  // Levels 1 to `top`, each started, given its shape and put to use.
  void open_levels(int32_t top) {
    for (int32_t level = 1; level <= top; level++) {
      frame().set_mask(0, level, 0, 0, 200, 200);
      // Covers only 5 to 15 of the 200 x 200 mask, so the shape is far from filling its rectangle.
      draw(Tri(5, 5));
      frame().set_mask(1, level, 0, 0, 200, 200);
    }
  }
  void close_levels(int32_t top) {
    // The innermost level is ended first, the reverse of open_levels.
    for (int32_t level = top; level >= 1; level--) frame().set_mask(2, level, 0, 0, 200, 200);
  }
  // The trace with draw lines cut before their colours.
  Trace short_trace() const {
    Trace out;
    for (const auto &line : recorder.trace) {
      // "draw_primitive data 3 kind=4 ... vertices=1,2" becomes "draw_primitive data 3
      // vertices=1,2". A line without " kind" gives npos, and substr then keeps it whole.
      size_t cut = line.find(" kind");
      std::string head = line.substr(0, cut);
      size_t vertices = line.find(" vertices=");
      out.push_back(vertices == std::string::npos ? head : head + line.substr(vertices));
    }
    return out;
  }

  // Two triangles A, B, D and A, D, C of the rectangle [x0, x1] x [y0, y1].
  void draw_rect_list(float x0, float x1, float y0, float y1) {
    strips_.push_back({x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    frame().set_draw_rect(x0, x1, y0, y1);
    frame().draw_primitive(strips_.back().data(), 6, prim_block(4, 1), 0);
  }

  std::deque<Tri> kept_;
  std::deque<std::vector<float>> strips_;
};

// The mask spans x from 100 to 150, the content only 10 to 20. With nothing left to show, the
// mask's own shape and all three of its commands go too.
TEST_P(MaskTest, ContentLeftOfTheMaskIsCulledAndTheMaskNeverSent) {
  install(game_leaves_out());
  Frame &f = frame();
  f.init_frame();
  f.set_mask(0, 1, 100, 100, 50, 50);
  draw(Tri(110, 110));
  f.set_mask(1, 1, 100, 100, 50, 50);
  draw(Tri(10, 110));
  f.set_mask(2, 1, 100, 100, 50, 50);
  f.finish_frame();
  EXPECT_EQ(recorder.trace, (Trace{"init_frame", "finish_frame"}));
  // The player's count includes calls that were dropped later, the host's only what reached it.
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_PLAYER, 2 * IXA_RENDER_SET_MASK), 3);
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_HOST, 2 * IXA_RENDER_SET_MASK), 0);
}

TEST_P(MaskTest, CoveringRectangleWithContentInsideRemovesTheMask) {
  install(game_leaves_out());
  Frame &f = frame();
  f.init_frame();
  f.set_mask(0, 1, 100, 100, 50, 50);
  // The strip fills the mask's rectangle exactly, and the content (120 to 130) lies within it, so
  // masking would change no pixel. The content is then drawn without any mask command.
  draw_strip(100, 150, 100, 150);
  f.set_mask(1, 1, 100, 100, 50, 50);
  draw(Tri(120, 120));
  f.set_mask(2, 1, 100, 100, 50, 50);
  f.finish_frame();
  EXPECT_EQ(short_trace(), (Trace{"init_frame", "draw_primitive data 3 vertices=120,120,130,120,120,130",
                                  "finish_frame"}));
}

// The counterpart of the two tests above: a mask stays when it cuts its content, or when cleaning
// is turned off.
TEST_P(MaskTest, MasksThatMatterAreSentWhole) {
  struct Case {
    const char *name;
    // 145 makes the triangle reach 155, past the mask's right edge at 150; 120 ends at 130,
    // inside.
    float content_x;  // the content triangle's left edge
    bool clean;
    Trace expected;
  };
  // The mask's six vertices split the rectangle along the other diagonal than draw_rect_list does,
  // and lie exactly on 100 and 150: they are made anew from the mask's rectangle, not passed on.
  const Trace kept = {"init_frame",
                      "set_mask 0 1 100,100,50,50",
                      "draw_primitive data 6 vertices=100,100,150,100,100,150,150,100,150,150,100,150",
                      "set_mask 1 1 100,100,50,50",
                      "draw_primitive data 3 vertices=145,120,155,120,145,130",
                      "set_mask 2 1 100,100,50,50",
                      "finish_frame"};
  const Case cases[] = {
      {"content partly outside", 145, true, kept},
      {"clean_mask off", 120, false,
       {"init_frame", "set_mask 0 1 100,100,50,50",
        "draw_primitive data 6 vertices=100,100,150,100,100,150,150,100,150,150,100,150", "set_mask 1 1 100,100,50,50",
        "draw_primitive data 3 vertices=120,120,130,120,120,130", "set_mask 2 1 100,100,50,50", "finish_frame"}},
  };
  install(game_leaves_out());
  for (const Case &c : cases) {
    // Set for each case, as the value would otherwise carry over from the case before.
    ixau_set_value(IXAU_VALUE_CLEAN_MASK, c.clean);
    recorder.trace.clear();
    Frame &f = frame();
    f.init_frame();
    f.set_mask(0, 1, 100, 100, 50, 50);
    // Within a pixel of the mask: it is drawn as the mask's own rectangle.
    draw_rect_list(99.5f, 150.5f, 99.75f, 150);
    f.set_mask(1, 1, 100, 100, 50, 50);
    draw(Tri(c.content_x, 120));
    f.set_mask(2, 1, 100, 100, 50, 50);
    f.finish_frame();
    EXPECT_EQ(short_trace(), c.expected) << c.name;
  }
}

TEST_P(MaskTest, MaskFlushedBeforeItsEndStays) {
  install(game_leaves_out());
  Frame &f = frame();
  f.init_frame();
  f.set_mask(0, 1, 100, 100, 50, 50);
  draw(Tri(110, 110));
  // Both flushes come before the mask is used, so its start and shape are already with the host
  // when the culled content arrives.
  f.flush();
  ixau_render_flush();
  f.set_mask(1, 1, 100, 100, 50, 50);
  draw(Tri(0, 0));  // culled: the mask would change nothing, but it was sent
  f.set_mask(2, 1, 100, 100, 50, 50);
  f.finish_frame();
  // The host has seen the mask start, so its use and end must follow even with no content between
  // them.
  EXPECT_EQ(short_trace(), (Trace{"init_frame", "set_mask 0 1 100,100,50,50",
                                  "draw_primitive data 3 vertices=110,110,120,110,110,120",
                                  "set_mask 1 1 100,100,50,50", "set_mask 2 1 100,100,50,50", "finish_frame"}));
}

// The second use names the same level and rectangle with no other mask command in between. Both
// contents reach x = 155, past the mask's edge at 150, which keeps the mask itself from being
// removed.
TEST_P(MaskTest, RepeatedUseIsDropped) {
  install(game_leaves_out());
  Frame &f = frame();
  f.init_frame();
  f.set_mask(0, 1, 100, 100, 50, 50);
  draw(Tri(110, 110));
  f.set_mask(1, 1, 100, 100, 50, 50);
  draw(Tri(145, 110));
  f.set_mask(1, 1, 100, 100, 50, 50);
  draw(Tri(145, 130));
  f.set_mask(2, 1, 100, 100, 50, 50);
  f.finish_frame();
  EXPECT_EQ(lines("set_mask 1 1").size(), 1u);
  // Start, one use and end.
  EXPECT_EQ(lines("set_mask").size(), 3u);
}

TEST_P(MaskTest, NestedLevelsAreClampedUnlessIndependent) {
  install(game_leaves_out());
  // With cleaning on, masks could be removed and there would be no sizes to compare.
  ixau_set_value(IXAU_VALUE_CLEAN_MASK, 0);
  for (int32_t mode : {0, 128}) {
    recorder.trace.clear();
    Frame &f = frame();
    f.init_frame();
    f.set_mask(0, 1, 0, 0, 100, 100);
    draw(Tri(10, 10));
    f.set_mask(1, 1, 0, 0, 100, 100);
    // Level 2 reaches from 50 to 150, its parent only to 100. Mode 0 cuts it to 50,50,50,50; mode
    // 128 leaves 100 x 100.
    f.set_mask(mode, 2, 50, 50, 100, 100);
    f.flush();
    // Read in mid-frame, after the flush and before level 2 has a shape.
    EXPECT_EQ(ixau_render.masks[1].state, IXAU_MASK_PARTLY) << mode;
    draw(Tri(60, 60));
    f.set_mask(1, 2, 50, 50, 100, 100);
    f.set_mask(2, 2, 50, 50, 100, 100);
    f.set_mask(2, 1, 0, 0, 100, 100);
    f.finish_frame();
    // The end command carries the same size as the start, clamped or not, although the caller
    // passes 100 x 100 both times.
    std::string size = mode == 0 ? " 2 50,50,50,50" : " 2 50,50,100,100";
    EXPECT_EQ(lines("set_mask " + std::to_string(mode) + size).size(), 1u) << mode;
    EXPECT_EQ(lines("set_mask 2" + size).size(), 1u) << mode;
  }
}

TEST_P(MaskTest, LevelPastTheTableIsCulledWithOneWarningAFrame) {
  ixau_set_value(IXAU_VALUE_MAX_NR_MASKS, 16);
  install(game_leaves_out());
  // Two frames tell a warning for each frame (2 in all) from one for the whole run (1) or one for
  // each call (more).
  for (int round = 0; round < 2; round++) {
    Frame &f = frame();
    f.init_frame();
    open_levels(16);
    // Level 17 is one too many for a setting of 16. Its shape at 20 and its content at 30 must
    // both vanish, while level 16 goes on working afterwards.
    f.set_mask(0, 17, 0, 0, 200, 200);
    draw(Tri(20, 20));
    f.set_mask(1, 17, 0, 0, 200, 200);
    draw(Tri(30, 30));
    f.set_mask(2, 17, 0, 0, 200, 200);
    draw(Tri(40, 40));  // level 16 again: drawn
    close_levels(16);
    f.finish_frame();
  }
  EXPECT_TRUE(lines("set_mask 0 17").empty());
  EXPECT_EQ(lines("set_mask 0 16").size(), 2u);
  // The draws differ only in their vertices, so the search text runs on to the first x: 20, 30 or
  // 40.
  EXPECT_TRUE(lines("draw_primitive data 3 kind=4 flags=1 alpha=0,0 mul=1,1,1,1 add=0,0,0,0 user=0 vertices=20").empty());
  EXPECT_TRUE(lines("draw_primitive data 3 kind=4 flags=1 alpha=0,0 mul=1,1,1,1 add=0,0,0,0 user=0 vertices=30").empty());
  EXPECT_EQ(lines("draw_primitive data 3 kind=4 flags=1 alpha=0,0 mul=1,1,1,1 add=0,0,0,0 user=0 vertices=40").size(), 2u);
  int warnings = 0;
  // The 17 in the message is the stored limit, one above the setting of 16.
  for (const auto &report : host.at(2)) warnings += report.text.find("max nr masks(17) overflow.") != std::string::npos;
  EXPECT_EQ(warnings, 2);
}

TEST_P(MaskTest, GrowingTableTakesAnyLevelUpTo254) {
  ixau_set_value(IXAU_VALUE_MAX_NR_MASKS, -1);
  install(game_leaves_out());
  Frame &f = frame();
  f.init_frame();
  open_levels(20);
  draw(Tri(40, 40));
  close_levels(20);
  f.finish_frame();
  // One more than the highest level opened, 20.
  EXPECT_EQ(ixau_render.mask_capacity, 21);
  EXPECT_EQ(lines("set_mask 0 20").size(), 1u);
  // The space after the level keeps "set_mask 2 10" to "set_mask 2 19" from matching.
  EXPECT_EQ(lines("set_mask 2 1 ").size(), 1u);
}

TEST_P(MaskTest, MaskLimitSettings) {
  struct Case {
    int32_t value;
    int32_t status;
    int32_t limit;
  };
  // Positive values are stored plus one; 0 and -1 are stored as they are. The order matters: 255
  // is refused and must leave the 255 stored by the case before it, for 254.
  const Case cases[] = {{16, 0, 17}, {254, 0, 255}, {255, IXAU_E_ARG, 255}, {0, 0, 0}, {-1, 0, -1}};
  install(game_leaves_out());
  for (const Case &c : cases) {
    EXPECT_EQ(ixau_set_value(IXAU_VALUE_MAX_NR_MASKS, c.value), c.status) << c.value;
    EXPECT_EQ(ixau_render.mask_limit, c.limit) << c.value;
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, MaskTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           // The names end up in the test names, which lets one path be run by a
                           // filter.
                           return std::string(info.param ? "Packed" : "Direct");
                         });

}  // namespace
