// Golden traces of the display walk through the recording host.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "ixa-display.h"
#include "ixa-filter.h"
#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-image-record.h"
#include "ixa-layer.h"
#include "ixa-m44.h"
#include "ixa-movie-clip.h"
#include "ixa-play-fixture.h"
#include "ixa-stage.h"
#include "ixa-sys-state.h"

namespace {

using Trace = std::vector<std::string>;

// Joins expected traces from shared pieces; the left side is taken by value, so the pieces stay as
// they were.
Trace operator+(Trace a, const Trace &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Loads small movies, draws them and compares the lines the recording host wrote. A golden trace
// depends on the order of the calls as much as on their values.
class DrawTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    // The host finds a shape by movie name and character id, so "draw_shape20" needs the movie to
    // be called "draw". Shape 20 appears in the traces as draw_shape 5 with 10 x 10 bounds, shape
    // 21 as draw_shape 6 with 100 x 100.
    rec.shapes["draw_shape20"] = {5, {0, 10, 0, 10}};
    rec.shapes["draw_shape21"] = {6, {0, 100, 0, 100}};
  }
  ixaw::Movie Movie() {
    ixaw::Movie m;
    m.name = "draw";
    m.xmax = 200, m.ymax = 100;
    m.frame_rate = 60;
    return m;
  }
  // One draw of every layer inside a frame; the trace of that draw.
  Trace Draw() {
    // Needs a loaded movie. The depth checks catch a push without its pop, which would otherwise
    // show up as a wrong matrix or colour in a later draw.
    ixa_frame_begin();
    rec.trace.clear();
    ixa_system_draw(1, 0);
    // Copied before the frame ends, so that calls made by the frame end stay out of the result.
    Trace t = rec.trace;
    EXPECT_EQ(ixa_render.matrix.depth, 0) << "every matrix push is popped";
    EXPECT_EQ(ixa_render.colour.depth, 0) << "every colour push is popped";
    EXPECT_EQ(ixa_render.hsv.depth, 0);
    EXPECT_EQ(ixa_render.projection.depth, 0);
    ixa_frame_end();
    return t;
  }
  static const float kRect[4];
  // The lowest byte is red and the highest alpha, which is why this colour reaches the host as
  // mul=1,0,0,1.
  static const uint32_t kRed = 0xFF0000FFu;

  // Shape 20 and bitmap 3 ("skin") with `place` moved to (100, 50); the
  // play work placed.
  ixa_play_work *PathPlaced(ixaw::Place place) {
    ixaw::Movie m = Movie();
    place.flags |= 0x4 | 0x400;
    // Movie files place things in twentieths of a pixel, so 2000 and 1000 become (100, 50).
    place.translate[0] = 2000, place.translate[1] = 1000;
    ixaw::add_frame(m.root, {ixaw::shape_tag(20, kRect), ixaw::bitmap_tag(3, 16, 12, "skin", strings),
                             ixaw::place_tag(place, strings)});
    Load(m);
    return ixa_play_work_find_child(Root(), place.depth);
  }

  // The lines of a trace that start with one of `kinds`.
  static Trace Only(const Trace &t, const std::vector<std::string> &kinds) {
    // Keeps the order of the trace. The break adds a line once even if several kinds match it, and
    // a kind may run into the arguments, as "set_draw_rect 10" does.
    Trace out;
    for (const std::string &l : t)
      for (const std::string &k : kinds)
        if (l.rfind(k, 0) == 0) {
          out.push_back(l);
          break;
        }
    return out;
  }
  // Shapes at the depths given, each named "d<depth>", big shape 21 for
  // the depths in `big`.
  ixa_play_work *Shapes(const std::vector<int> &depths, const std::vector<int> &big = {}) {
    // Every call loads another movie on a layer of its own, and Root() and Layer() then mean the
    // new one.
    ixaw::Movie m = Movie();
    std::vector<ixaw::Tag> tags = {ixaw::shape_tag(20, kRect), ixaw::shape_tag(21, kRect)};
    for (int d : depths) {
      bool is_big = std::find(big.begin(), big.end(), d) != big.end();
      tags.push_back(Put(strings, (uint16_t)d, is_big ? 21 : 20, "d" + std::to_string(d)));
    }
    ixaw::add_frame(m.root, tags);
    Load(m);
    return Root();
  }
};

// The order is xmin, xmax, ymin, ymax, as in the set_draw_rect lines.
const float DrawTest::kRect[4] = {0, 10, 0, 10};

TEST_F(DrawTest, HostShapesDrawnByTheirNamedId) {
  ixaw::Movie m = Movie();
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, kRect), ixaw::place_tag(ixaw::place_at(1, 20, 5, 6), strings)});
  Load(m);
  // The whole unfiltered trace of one shape; other tests filter theirs, so a change in the setup
  // calls around a draw shows here first.
  EXPECT_EQ(Draw(), (Trace{"set_priority 0 layer=" + std::to_string(layer), "set_draw_rect 0,10,0,10",
                           "load_projection_matrix44 null", "load_matrix 1,0,0,1,5,6",
                           "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0"}));
}

TEST_F(DrawTest, ClipDepthMaskCoversItsRangeOnly) {
  ixa_system_set_flags(0x1, 0x1);  // masks are drawn
  ixa_play_work *root = Shapes({2, 3, 4, 5, 6}, {2});
  // The mask at depth 2 covers depths 3 to 5. In the trace, set_mask 0 opens the drawing of the
  // mask, 1 starts the content under it and 2 ends it, so the shape at depth 6 comes after the 2.
  ixa_play_work_find_child(root, 2)->clip_depth = 5;
  EXPECT_EQ(Only(Draw(), {"set_mask", "draw_shape"}),
            (Trace{"set_mask 0 1 0,0,100,100", "draw_shape 6 mul=1,1,1,1 add=0,0,0,0 user=0",
                   "set_mask 1 1 0,0,100,100", "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0",
                   "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0", "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0",
                   "set_mask 2 1 0,0,100,100", "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0"}));
}

TEST_F(DrawTest, EmptyClipDepthMaskHidesItsRange) {
  // Takes the area away from the shape that masks. Nothing can show through it, so the range up to
  // depth 5 is skipped without any set_mask, and the one draw left is depth 6.
  rec.shapes["draw_shape21"] = {6, {0, 0, 0, 0}};
  ixa_play_work *root = Shapes({2, 3, 6}, {2});
  ixa_play_work_find_child(root, 2)->clip_depth = 5;
  EXPECT_EQ(Only(Draw(), {"set_mask", "draw_shape"}), (Trace{"draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0"}));
}

// A cached clip hands its record's payload to its own draws only; a flag
// whose record is missing is dropped.
TEST_F(DrawTest, BitmapCacheRecordReachesTheCachedClipsDraws) {
  ixa_play_work *root = Shapes({2, 3, 4});
  ixa_play_work *cached = ixa_play_work_find_child(root, 2), *orphan = ixa_play_work_find_child(root, 4);
  // One child gets the flag together with its record, the other the flag alone.
  ixa_object *record = ixa_object_new(IXA_TYPE_BITMAP_CACHE);
  ixa_object_key_set_object(&cached->header, IXA_ITEM_BITMAP_CACHE, record);
  cached->display_flags |= IXA_DISPLAY_CACHE_KEY;
  orphan->display_flags |= IXA_DISPLAY_CACHE_KEY;
  std::string drawn = "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=";
  // The draws come in depth order 2, 3, 4. The first carries the address 4 bytes into the record,
  // while the neighbour and the child without a record carry 0.
  EXPECT_EQ(Only(Draw(), {"draw_shape"}),
            (Trace{drawn + std::to_string((uintptr_t)record + 4), drawn + "0", drawn + "0"}));
  EXPECT_FALSE(orphan->display_flags & IXA_DISPLAY_CACHE_KEY);
  EXPECT_TRUE(cached->display_flags & IXA_DISPLAY_CACHE_KEY);
}

// A scroll rectangle at (10, 20) of 30 x 40 on a child at (100, 50).
struct ScrollCase {
  uint32_t system_flags;
  bool rotated;
  Trace expected;
};

TEST_F(DrawTest, ScrollRectByMaskMode) {
  // The mask is 30 x 40 at the child's place, and the content moves back by the scroll origin: 100
  // - 10 = 90, 50 - 20 = 30. With 0x1 the rectangle is drawn as a mask first, without it the
  // scissor is enough; 0x10000 draws it only when rotated. The rotation maps (x, y) to (-y, x), so
  // the bounds become 40 x 30 at 100 - 40 = 60 and the content moves to (120, 40).
  const ScrollCase cases[] = {
      {0, false, {"set_mask 1 1 100,50,30,40", "load_matrix 1,0,0,1,90,30", "set_mask 2 1 100,50,30,40"}},
      {0x1, false,
       {"set_mask 0 1 100,50,30,40", "set_draw_rect 10,40,20,60", "load_matrix 1,0,0,1,90,30",
        "draw_primitive data 4 kind=5 flags=1 alpha=0,0 mul=1,1,1,1 add=0,0,0,0 user=0", "set_mask 1 1 100,50,30,40",
        "load_matrix 1,0,0,1,90,30", "set_mask 2 1 100,50,30,40"}},
      {0x10000, false, {"set_mask 1 1 100,50,30,40", "load_matrix 1,0,0,1,90,30", "set_mask 2 1 100,50,30,40"}},
      {0x10000, true,
       {"set_mask 0 1 60,50,40,30", "set_draw_rect 10,40,20,60", "load_matrix 0,1,-1,0,120,40",
        "draw_primitive data 4 kind=5 flags=1 alpha=0,0 mul=1,1,1,1 add=0,0,0,0 user=0", "set_mask 1 1 60,50,40,30",
        "load_matrix 0,1,-1,0,120,40", "set_mask 2 1 60,50,40,30"}},
  };
  for (const ScrollCase &c : cases) {
    // Both bits are set anew on each round, so no case inherits the mode of the one before.
    ixa_system_set_flags(0x10001, c.system_flags);
    ixa_play_work *kid = ixa_play_work_find_child(Shapes({1}), 1);
    // The matrix counts only while matrix_identity is 0; a change to the matrix alone would not
    // show.
    kid->matrix[12] = 100, kid->matrix[13] = 50, kid->matrix_identity = 0;
    if (c.rotated) kid->matrix[0] = 0, kid->matrix[1] = 1, kid->matrix[4] = -1, kid->matrix[5] = 0;
    kid->display_flags |= IXA_DISPLAY_SCROLL_RECT;
    kid->scroll_rect = {10, 40, 20, 60};
    // The longer kind "set_draw_rect 10" keeps the scroll rectangle's line and drops the shape's
    // own 0,10,0,10.
    Trace t = Only(Draw(), {"set_mask", "load_matrix", "draw_primitive", "set_draw_rect 10"});
    EXPECT_EQ(t, c.expected) << c.system_flags << (c.rotated ? " rotated" : "");
    // Frees the layer of this round; otherwise the next Draw would trace it as well.
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(DrawTest, OpaqueBackgroundFillsTheScrollRect) {
  ixa_play_work *kid = ixa_play_work_find_child(Shapes({1}), 1);
  kid->display_flags |= IXA_DISPLAY_SCROLL_RECT | IXA_DISPLAY_OPAQUE_BACKGROUND;
  kid->scroll_rect = {10, 40, 20, 60};
  // The colour has no alpha and red is its high byte: 0xFF gives 1, 0x80 gives 128 / 255 =
  // 0.501961, and the alpha is sent as 1. The fill comes after the mask starts and before the
  // shape, so it stays inside the scroll rectangle and behind the content.
  kid->opaque_background = 0xFF8000;
  Trace t = Only(Draw(), {"set_mask", "set_draw_rect", "draw_primitive", "draw_shape"});
  EXPECT_EQ(t, (Trace{"set_mask 1 1 0,0,30,40", "set_draw_rect 10,40,20,60",
                      "draw_primitive data 4 kind=5 flags=1 alpha=0,0 mul=1,0.501961,0,1 add=0,0,0,0 user=0",
                      "set_draw_rect 0,10,0,10", "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0",
                      "set_mask 2 1 0,0,30,40"}));
}

TEST_F(DrawTest, MaskLevelsOpenInSlotOrderAndCloseInReverse) {
  ixa_play_work *root = Shapes({1, 2}, {2});
  ixa_play_work *kid = ixa_play_work_find_child(root, 1), *mask = ixa_play_work_find_child(root, 2);
  kid->play_flags |= IXA_PLAY_HAS_MASK;
  // A mask is a link in both directions: the masked child points at its mask, the mask points
  // back, and each carries its flag.
  kid->mask = mask;
  mask->play_flags |= IXA_PLAY_IS_MASK;
  mask->masked = kid;
  kid->display_flags |= IXA_DISPLAY_RECT_MASK_IDENTITY | IXA_DISPLAY_SCROLL_RECT | IXA_DISPLAY_CLIP_RECT;
  // The sizes 50, 40 and 30 differ so that each level can be told from its size: 1 is the mask
  // object, 2 the rectangle mask, 3 the scroll rectangle and 4 the clip rectangle.
  kid->rect_mask = {0, 50, 0, 50};
  kid->scroll_rect = {0, 40, 0, 40};
  kid->clip_rect = {0, 30, 0, 30};
  ixa_system_set_flags(0x1, 0x1);
  Trace t = Only(Draw(), {"set_mask"});
  EXPECT_EQ(t, (Trace{"set_mask 0 1 0,0,100,100", "set_mask 1 1 0,0,100,100", "set_mask 0 2 0,0,50,50",
                      "set_mask 1 2 0,0,50,50", "set_mask 0 3 0,0,40,40", "set_mask 1 3 0,0,40,40",
                      "set_mask 0 4 0,0,30,30", "set_mask 1 4 0,0,30,30", "set_mask 2 4 0,0,30,30",
                      "set_mask 2 3 0,0,40,40", "set_mask 2 2 0,0,50,50", "set_mask 2 1 0,0,100,100"}));
}

// Rectangles reach set_mask rounded outward; edges past half the integer
// range stop there, so an unbounded one covers everything.
TEST(MaskRectTest, RoundedOutwardAndClampedToHalfTheIntegerRange) {
  // Half the range, because the width from -limit to limit is 2 * limit and still has to fit an
  // int32_t.
  const int32_t limit = INT32_MAX / 2;
  ixa_rect empty;
  ixa_rect_empty(&empty);
  struct Case {
    ixa_rect rect;
    std::vector<int32_t> want;
  };
  // The input is xmin, xmax, ymin, ymax and the output x, y, width, height. For the first case,
  // 0.5 goes down to 0 and 10.2 up to 11, giving width 11; -3.7 goes down to -4, giving height 4 +
  // 4 = 8. The empty rectangle has its edges swapped and keeps a negative size.
  const Case cases[] = {
      {{0.5f, 10.2f, -3.7f, 4}, {0, -4, 11, 8}},
      {{-1e30f, 1e30f, -1e30f, 1e30f}, {-limit, -limit, 2 * limit, 2 * limit}},
      {{-1e30f, 20, 5, 1e30f}, {-limit, 5, 20 + limit, limit - 5}},
      {empty, {limit, limit, -2 * limit, -2 * limit}},
  };
  for (const Case &c : cases) {
    int32_t got[4];
    ixa_rect_to_mask(got, &c.rect);
    EXPECT_EQ(std::vector<int32_t>(got, got + 4), c.want) << c.rect.xmin << "," << c.rect.xmax;
  }
}

// A mask object drawn with depth in its world matrix has no flat bounds:
// its level covers everything.
TEST_F(DrawTest, MaskWithDepthCoversEverything) {
  ixa_play_work *root = Shapes({1, 2}, {2});
  ixa_play_work *kid = ixa_play_work_find_child(root, 1), *mask = ixa_play_work_find_child(root, 2);
  kid->play_flags |= IXA_PLAY_HAS_MASK;
  kid->mask = mask;
  mask->play_flags |= IXA_PLAY_IS_MASK;
  mask->masked = kid;
  // Element 14 is the move along z, which is enough to give the world matrix depth.
  mask->matrix[14] = 10, mask->matrix_identity = 0;
  ixa_system_set_flags(0x1, 0x1);
  // The same limits as in the rounding test: from -(INT32_MAX / 2), with a size of twice that
  // half.
  const std::string all = std::to_string(-(INT32_MAX / 2)) + "," + std::to_string(-(INT32_MAX / 2)) + "," +
                          std::to_string(INT32_MAX / 2 * 2) + "," + std::to_string(INT32_MAX / 2 * 2);
  EXPECT_EQ(Only(Draw(), {"set_mask", "draw_shape"}),
            (Trace{"set_mask 0 1 " + all, "draw_shape 6 mul=1,1,1,1 add=0,0,0,0 user=0", "set_mask 1 1 " + all,
                   "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0", "set_mask 2 1 " + all}));
}

TEST_F(DrawTest, PathMaskWithoutAreaHidesWhatItMasks) {
  // The three points lie on the line y = 5, so the path encloses nothing. It is inverted as well,
  // which must not turn the empty mask into one that shows everything.
  ixa_play_work *kid = PathPlaced(ixaw::place_solid_paths(1, 20, kRed, 100, 100,
                                                          {ixaw::mask_polygon({0, 5, 10, 5, 20, 5}, ixaw::kMaskInverted)}));
  kid->display_flags |= IXA_DISPLAY_RECT_MASK_IDENTITY;
  // A second mask that has an area; no set_mask for it may appear, since the child is given up as
  // a whole.
  kid->rect_mask = {0, 50, 0, 50};
  Trace t = Only(Draw(), {"set_mask", "draw_shape", "draw_primitive"});
  EXPECT_TRUE(t.empty()) << t.size();
}

// A path mask over shape 20 (system flag 0x4000: paths are never content),
// by mask mode.
struct PathMaskCase {
  const char *what;
  uint32_t system_flags;
  uint16_t path_flags;
  bool rotated;
  Trace expected;
};

TEST_F(DrawTest, PathMaskGoldenTraces) {
  // Two triangles, six vertices, that cover the 8 x 6 rectangle. Their coordinates are the path's
  // own, because the placement is sent as the matrix.
  const std::string square = "draw_primitive data 6 kind=4 flags=1 alpha=0,0 mul=1,1,1,1 add=0,0,0,0 user=0 vertices=0,6,0,0,8,0,0,6,8,0,8,6";
  const Trace content = {"set_draw_rect 0,10,0,10", "load_matrix 1,0,0,1,100,50", "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0"};
  // What remains when the mask is not drawn: the bounds go to set_mask 1 as a scissor around the
  // content.
  const Trace scissor = Trace{"set_mask 1 1 100,50,8,6"} + content + Trace{"set_mask 2 1 100,50,8,6"};
  // An inverted path opens with 128 where a plain one opens with 0. With 0x10000 an upright
  // rectangle needs no drawn mask, but a rotated one does, as its bounds say too little: (x, y) to
  // (-y, x) turns 8 x 6 into 6 x 8 at 100 - 6 = 94.
  const PathMaskCase cases[] = {
      {"drawn", 0x1, 0, false,
       Trace{"set_mask 0 1 100,50,8,6", "set_draw_rect 0,8,0,6", "load_matrix 1,0,0,1,100,50", square} + scissor},
      {"inverted", 0x1, ixaw::kMaskInverted, false,
       Trace{"set_mask 128 1 100,50,8,6", "set_draw_rect 0,8,0,6", "load_matrix 1,0,0,1,100,50", square} + scissor},
      {"scissor only", 0, 0, false, scissor},
      {"axis-aligned rectangle", 0x10000, 0, false, scissor},
      {"rotated rectangle", 0x10000, 0, true,
       {"set_mask 0 1 94,50,6,8", "set_draw_rect 0,8,0,6", "load_matrix 0,1,-1,0,100,50", square,
        "set_mask 1 1 94,50,6,8", "set_draw_rect 0,10,0,10", "load_matrix 0,1,-1,0,100,50",
        "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0", "set_mask 2 1 94,50,6,8"}},
  };
  // Adds the vertices to the draw_primitive lines; without it the expected lines would not match.
  rec.trace_triangles = true;
  for (const PathMaskCase &c : cases) {
    // The first argument names all three bits in play, so the mask mode is replaced while 0x4000
    // stays on.
    ixa_system_set_flags(0x14001, c.system_flags | 0x4000);
    ixa_play_work *kid = PathPlaced(ixaw::place_solid_paths(1, 20, kRed, 100, 100, {ixaw::mask_rectangle(0, 0, 8, 6, c.path_flags)}));
    if (c.rotated) kid->matrix[0] = 0, kid->matrix[1] = 1, kid->matrix[4] = -1, kid->matrix[5] = 0;
    Trace t = Only(Draw(), {"set_mask", "set_draw_rect", "load_matrix", "draw_primitive", "draw_shape"});
    EXPECT_EQ(t, c.expected) << c.what;
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

// Paths as content: filled with the solid colour or the bitmap (texture
// coordinates from the host's record); many-colour paths change the colour
// only where a path's colour differs from the one before.
TEST_F(DrawTest, PathContentGoldenTraces) {
  rec.trace_triangles = true;
  // The size matters as well as the id: the path's 8 x 6 on a 16 x 12 image gives texture
  // coordinates up to 8 / 16 = 0.5 and 6 / 12 = 0.5.
  rec.bitmaps["skin"] = {7, 16, 12};
  const Trace solid = {"set_draw_rect 0,8,0,6",
                       "draw_primitive data 6 kind=4 flags=1 alpha=0,0 mul=1,0,0,1 add=0,0,0,0 user=0 "
                       "vertices=0,0,8,0,0,6,8,0,8,6,0,6"};
  PathPlaced(ixaw::place_solid_paths(1, 20, kRed, 100, 100, {ixaw::mask_rectangle(0, 0, 8, 6)}));
  EXPECT_EQ(Only(Draw(), {"set_mask", "set_draw_rect", "draw_primitive", "draw_shape"}), solid);
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);

  // A bitmap source draws with its texture (the host's id 7 for "skin").
  const Trace bitmap = {"set_draw_rect 0,8,0,6",
                        "draw_primitive data 6 kind=4 flags=9 alpha=7,0 mul=1,1,1,1 add=0,0,0,0 user=0 "
                        "vertices=0,0,0,0,0.5,0,8,0,0,0.5,0,6,0.5,0,8,0,0.5,0.5,8,6,0,0.5,0,6"};
  // Each vertex in the expected line is u, v, x, y, so "0.5,0,8,0" is the corner at x = 8.
  PathPlaced(ixaw::place_bitmap_paths(1, 20, 3, 100, 100, {ixaw::mask_rectangle(0, 0, 8, 6)}));
  EXPECT_EQ(Only(Draw(), {"set_mask", "set_draw_rect", "draw_primitive", "draw_shape"}), bitmap);
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);

  ixaw::Place many;
  many.flags = 0x80000004u | 0x400;
  many.translate[0] = 2000, many.translate[1] = 1000;
  many.extended = 0x40;
  many.colour_flags = 7;
  many.colour_paths = {ixaw::mask_rectangle(0, 0, 8, 6), ixaw::mask_rectangle(10, 0, 12, 6), ixaw::mask_rectangle(20, 0, 22, 6)};
  many.colour_path_bits = 7;
  many.colour_bits = 3;
  // Index 0 is red and index 1 blue, since red is the lowest byte.
  many.colours = {kRed, 0xFFFF0000u};
  // One index for each path: the first two rectangles are blue and the third red. They lie 10
  // apart in x so that the trace shows which is which.
  many.colour_indexes = {1, 1, 0};
  ixaw::Movie m = Movie();
  ixaw::add_frame(m.root, {ixaw::place_tag(many, strings)});
  Load(m);
  const std::string head = "draw_primitive data 6 kind=4 flags=1 alpha=0,0 ";
  // Each path is a primitive of its own, and this form sends no set_draw_rect, though the filter
  // would let one through.
  EXPECT_EQ(Only(Draw(), {"set_mask", "set_draw_rect", "draw_primitive", "draw_shape"}),
            (Trace{head + "mul=0,0,1,1 add=0,0,0,0 user=0 vertices=0,6,0,0,8,0,0,6,8,0,8,6",
                   head + "mul=0,0,1,1 add=0,0,0,0 user=0 vertices=10,6,10,0,12,0,10,6,12,0,12,6",
                   head + "mul=1,0,0,1 add=0,0,0,0 user=0 vertices=20,6,20,0,22,0,20,6,22,0,22,6"}));
}

TEST_F(DrawTest, FilterListAroundTheContent) {
  ixa_system_set_flags(0x8, 0x8);
  ixa_play_work *kid = ixa_play_work_find_child(Shapes({1}), 1);
  // The filters are switched on in list order, 1 then 2, and off in reverse, so that they nest
  // around the draw.
  ixa_filter_list_add(&kid->filters, IXA_FILTER_BLUR);
  ixa_filter_list_add(&kid->filters, IXA_FILTER_GLOW);
  Trace t = Only(Draw(), {"set_filter", "draw_shape"});
  EXPECT_EQ(t, (Trace{"set_filter 1 1 data=01000000", "set_filter 2 1 data=02000000",
                      "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0", "set_filter 2 0 null", "set_filter 1 0 null"}));
}

TEST_F(DrawTest, CrossChannelColourSendsAColourMatrixFilter) {
  // Runs with and without system flag 0x8. Without it the filter is dropped and the shape is drawn
  // in its plain colours.
  for (uint32_t filters : {0x8u, 0u}) {
    ixa_system_set_flags(0x8, filters);
    ixa_play_work *kid = ixa_play_work_find_child(Shapes({1}), 1);
    uint8_t *r = ixa_filter_list_add(&kid->filters, IXA_FILTER_MATRIX);
    // Four rows of five, one row for each output channel. The first two swap red and green, which
    // the mul and add of a draw call cannot express, so it has to travel as a filter.
    float m[20] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // The values start 4 bytes into the filter record, and the byte pointer makes memcpy the right
    // way to write floats there.
    memcpy(r + 4, m, sizeof m);
    Trace t = Only(Draw(), {"set_filter", "draw_shape"});
    if (filters) {
      EXPECT_EQ(t, (Trace{"set_filter 6 1 data=00000000", "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0",
                          "set_filter 6 0 null"}));
    } else {
      EXPECT_EQ(t, (Trace{"draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0"}));
    }
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(DrawTest, EqualBlendsAreSentOnce) {
  ixa_play_work *root = Shapes({1, 2, 3});
  // Children 1 and 2 share mode 3 and child 3 has 0, so three draws need two calls.
  ixa_play_work_find_child(root, 1)->blend_mode = 3;
  ixa_play_work_find_child(root, 2)->blend_mode = 3;
  Trace t = Only(Draw(), {"set_blend_func"});
  EXPECT_EQ(t, (Trace{"set_blend_func 3", "set_blend_func 0"}));
}

// Tag flags: bit 0 alpha mask, bit 1 the alpha image, bit 2 a named tag
// whose image the tag keeps (the host is asked once for every clip).
TEST_F(DrawTest, ImageNamesAndAlphaLookups) {
  struct Case {
    uint16_t tag_flags;
    uint32_t system_flags;
    uint32_t alpha_id;
    uint16_t record_flags;
    Trace asked;
    bool shared;
  };
  // Without bit 2 each of the two clips asks for itself, which makes four lookups; with it the
  // second clip takes over the first one's image. Without bit 1 no alpha image is asked for and
  // alpha_id repeats the image's own id, 11. System flag 0x40 keeps the underscore and so finds
  // 21.
  const Case cases[] = {
      {0x3, 0, 12, 3, {"hud-bar", "ZAZI-hud-bar", "hud-bar", "ZAZI-hud-bar"}, false},
      {0x7, 0, 12, 3, {"hud-bar", "ZAZI-hud-bar"}, true},
      {0x5, 0, 11, 1, {"hud-bar"}, true},
      {0x4, 0x40, 21, 0, {"hud_bar"}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag_flags);
    rec.bitmaps["hud-bar"] = {11, 64, 8};
    rec.bitmaps["ZAZI-hud-bar"] = {12, 64, 8};
    rec.bitmaps["hud_bar"] = {21, 64, 8};
    // The global flags are changed for the load alone and put back before the first assertion that
    // could leave the test.
    uint32_t saved = ixa_sys.flags;
    ixa_sys.flags |= c.system_flags;
    ixaw::Movie m = Movie();
    m.flags = IXA_DATA_NEWER_SCRIPTS;
    ixaw::add_frame(m.root, {ixaw::bitmap_tag(30, 64, 8, "hud_bar", strings, c.tag_flags),
                             Put(strings, 1, 30, "bar"), Put(strings, 2, 30, "bar2")});
    // Cleared before the load, because the lookups happen while the movie is loaded and not in a
    // draw.
    rec.trace.clear();
    Load(m);
    ixa_sys.flags = saved;
    ixa_play_work *bar = Child(Root(), "bar"), *bar2 = Child(Root(), "bar2");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->image, nullptr);
    ASSERT_NE(bar2->image, nullptr);
    EXPECT_EQ(bar->image->alpha_id, c.alpha_id);
    EXPECT_EQ(bar->image->flags, c.record_flags);
    EXPECT_EQ(bar->image == bar2->image, c.shared);
    Trace asked;
    // Cuts off "get_bitmap_info ", which is 16 characters long, and leaves the name asked for.
    for (const std::string &l : Only(rec.trace, {"get_bitmap_info "})) asked.push_back(l.substr(16));
    EXPECT_EQ(asked, c.asked);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

// The shared image's 16-bit count never wraps: past it a clip gets a copy.
TEST_F(DrawTest, FullImageCountGivesACopy) {
  rec.bitmaps["icon"] = {11, 8, 8};
  ixaw::Movie m = Movie();
  ixaw::add_frame(m.root, {ixaw::bitmap_tag(30, 8, 8, "icon", strings, 0x4), Put(strings, 1, 30, "one")});
  Load(m);
  ixa_play_work *one = Child(Root(), "one");
  ASSERT_NE(one->image, nullptr);
  // Forces the count to its top instead of making that many clips; one more share would overflow
  // it.
  one->image->references = INT16_MAX;
  ixa_play_work *two = ixa_play_work_add_child_by_depth(Root(), 2);
  // Gives a bare child the same source tag, so evaluating it would normally share the image.
  two->src_tag = one->src_tag;
  ASSERT_EQ(ixa_play_work_eval_src_tag(two), 0);
  ASSERT_NE(two->image, nullptr);
  EXPECT_NE(two->image, one->image);
  EXPECT_EQ(two->image->image_id, 11u);
  EXPECT_EQ(one->image->references, INT16_MAX);
  // Takes the forced count back, so that the teardown counts down from a real number of holders.
  one->image->references = 1;
}

TEST_F(DrawTest, MissingImageOfANamedTagAttachesNothing) {
  ixaw::Movie m = Movie();
  ixaw::add_frame(m.root, {ixaw::bitmap_tag(30, 64, 8, "gone", strings, 0x4), Put(strings, 1, 30, "bar")});
  Load(m);
  ixa_play_work *bar = Child(Root(), "bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->image, nullptr);
  // The miss is reported twice, at level 2 and at level 1; the clip itself is still placed, just
  // without an image.
  EXPECT_TRUE(host.logged(2, "can not find image src [gone]"));
  EXPECT_TRUE(host.logged(1, "BitmapData can not find src [gone]"));
}

// Perspective projections while drawing. The root sits at x = 30 and its
// children at depths 1 to 4 at x = 10 * depth; every record is the
// default one of a 500 x 500 view (centre 250, 250). A projection sent to
// the host is named by its principal point's x: 250 for the root's own
// (seen from the identity), 280 for the root's record seen through the
// root's world matrix (the one children placed in 3D share), 280 + 10 *
// depth for a child's own seen through its world matrix.
class DrawProjectionTest : public DrawTest {
 protected:
  // Stores a projection record as a member of the clip. The local variant gives up its share
  // afterwards, which leaves the clip as holder, and the flags are then written to the record the
  // clip holds.
  void Hold(ixa_play_work *w, uint32_t record_flags = 0) {
    ixa_variant made = {};
    ixa_geom_set_result(&made, ixa_geom_new_projection(500, 500));
    ixa_member *m = ixa_object_add_key_value(&w->header, 48, &made, IXA_COPY_SHARE, false);
    variant_object_free(&made);
    ASSERT_NE(m, nullptr);
    ixa_geom_held_projection(w)->flags = record_flags;
  }
  ixa_play_work *Tree() {
    ixa_play_work *root = Shapes({1, 2, 3, 4});
    // The root's 30 and a child's 10 * depth add up in its world matrix, which is where 250 + 30 +
    // 10 * depth comes from.
    root->matrix[12] = 30, root->matrix_identity = 0;
    for (int d = 1; d <= 4; d++) {
      ixa_play_work *kid = ixa_play_work_find_child(root, d);
      kid->matrix[12] = 10.0f * d, kid->matrix_identity = 0;
    }
    return root;
  }
  // "x=<principal x>" or "none" for each projection sent, "draw" for each
  // shape drawn.
  Trace Projections(const Trace &t) {
    // Reduces a trace to what the projection tests compare: where each projection is centred and
    // which draws it covers.
    Trace out;
    const float width = (float)rec.screen[2];
    for (const std::string &l : Only(t, {"load_projection_matrix44", "draw_shape"})) {
      if (l.rfind("draw_shape", 0) == 0) {
        out.push_back("draw");
        continue;
      }
      std::string values = l.substr(l.find(' ') + 1);
      if (values == "null") {
        out.push_back("none");
        continue;
      }
      // The host prints with %g, so the values carry about six digits; rounding the result to a
      // whole pixel absorbs the loss.
      float m[16];
      EXPECT_EQ(sscanf(values.c_str(), "%g,%g,%g,%g,%g,%g,%g,%g,%g,%g,%g,%g,%g,%g,%g,%g", &m[0], &m[1], &m[2],
                       &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10], &m[11], &m[12], &m[13], &m[14],
                       &m[15]),
                16);
      // m[8] holds the centre's offset in units from -1 to 1, so 0 is the middle of the screen and
      // -0.5 a quarter of its width.
      out.push_back("x=" + std::to_string((int)lroundf((m[8] * width + width) / 2)));
    }
    return out;
  }
};

TEST_F(DrawProjectionTest, ProjectionsPushedAroundTheirSubtrees) {
  struct Case {
    const char *name;
    bool layer_3d, root_record;
    std::vector<int> own, own_without, placed_3d;
    Trace want;
  };
  // Child 2's own projection is 280 + 20 = 300 and child 3's is 310. A run is a row of neighbours
  // placed in 3D: it pushes the root's 280 once, at its first child, and pops it before the next
  // child outside the run. Where the root has no record, the run keeps what is in force, yet
  // "none" is sent again at its end.
  const Case cases[] = {
      {"the root's own for the whole tree", true, true, {}, {}, {}, {"x=250", "draw", "draw", "draw", "draw"}},
      {"children's own, neighbours each sent",
       true, false, {2, 3}, {}, {},
       {"draw", "x=300", "draw", "x=310", "draw", "none", "draw"}},
      {"a run placed in 3D pushes once, the next child pops it",
       true, true, {}, {}, {2, 3},
       {"x=250", "draw", "x=280", "draw", "draw", "x=250", "draw"}},
      {"a run reaching the last child", true, true, {}, {}, {3, 4}, {"x=250", "draw", "draw", "x=280", "draw", "draw"}},
      {"a child's own inside a run keeps the run",
       true, true, {3}, {}, {2, 3, 4},
       {"x=250", "draw", "x=280", "draw", "x=310", "draw", "x=280", "draw"}},
      {"a child's own after a run ends the run first",
       true, true, {3}, {}, {2},
       {"x=250", "draw", "x=280", "draw", "x=310", "draw", "x=250", "draw"}},
      {"a run without a parent record keeps the projection in force",
       true, false, {1}, {}, {2},
       {"x=290", "draw", "none", "draw", "none", "draw", "draw"}},
      {"a record with bit 0 brings nothing", true, false, {}, {2}, {}, {"draw", "draw", "draw", "draw"}},
      {"projection off: no own projections", false, true, {2}, {}, {}, {"draw", "draw", "draw", "draw"}},
      {"projection off: a run still shares its parent's",
       false, true, {}, {}, {2},
       {"draw", "x=280", "draw", "none", "draw", "draw"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ixa_play_work *root = Tree();
    Draw();  // leaves the flat state (depth 0) as the projection last sent
    if (c.root_record) Hold(root);
    // `own` gets plain records, `own_without` records with bit 0 set, which count as no
    // projection.
    for (int d : c.own) Hold(ixa_play_work_find_child(root, d));
    for (int d : c.own_without) Hold(ixa_play_work_find_child(root, d), 0x1);
    for (int d : c.placed_3d) ixa_play_work_find_child(root, d)->display_flags |= IXA_DISPLAY_PLACED_3D;
    // Set after the settling draw, so that the first projection in the trace comes from the case
    // itself.
    if (c.layer_3d) Layer()->state |= IXA_LAYER_3D;
    EXPECT_EQ(Projections(Draw()), c.want);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

// Projection off, the records change nothing in what is drawn.
TEST_F(DrawProjectionTest, RecordsWithProjectionOffDrawAsBefore) {
  ixa_play_work *root = Tree();
  // The first draw settles which projection was sent last, so that both compared traces start from
  // the same state.
  Draw();
  Trace plain = Draw();
  Hold(root);
  for (int d = 1; d <= 4; d++) Hold(ixa_play_work_find_child(root, d));
  EXPECT_EQ(Draw(), plain);
}

// What a script reads as a clip's projection is what the walk draws it
// with, the parent's pivot included in the parent's world matrix.
TEST_F(DrawProjectionTest, ClipReadsTheProjectionItIsDrawnWith) {
  ixa_play_work *root = Tree();
  Draw();
  // A pivot of 5 moves the principal point from 280 to 280 - 5 = 275, so a reading that forgot the
  // parent's pivot would differ.
  root->has_offset3d = 1, root->offset3d[0] = 5;
  Hold(root);
  ixa_play_work_find_child(root, 2)->display_flags |= IXA_DISPLAY_PLACED_3D;
  Trace sent = Only(Draw(), {"load_projection_matrix44 "});
  ASSERT_EQ(sent.size(), 2u);  // the run's, then none again after it
  ixa_mc_id clip = ixa_mc_get_id(layer, "d2");
  float read[16];
  ASSERT_EQ(ixa_mc_get(clip, 0x1034, read), IXA_OK);
  std::string text = "load_projection_matrix44 ";
  char one[32];
  // Prints the matrix the way the host writes it, so equality means all 16 values agree to the
  // printed digits.
  for (int i = 0; i < 16; i++) {
    snprintf(one, sizeof one, "%s%g", i ? "," : "", read[i]);
    text += one;
  }
  EXPECT_EQ(sent[0], text);
  EXPECT_EQ(Projections(sent), (Trace{"x=275", "none"}));
}

// Masks, refused masks, hidden and masked children, runs and own records
// everywhere: the walk leaves the projection and matrix stacks where it
// found them, not one entry lower either.
TEST_F(DrawProjectionTest, StacksComeBackToTheirStartOnEveryPath) {
  // Without and with drawn masks, since the two modes leave the walk by different ways.
  for (uint32_t mask_flags : {0x0u, 0x1u}) {
    SCOPED_TRACE(mask_flags);
    ixa_system_set_flags(0x1, mask_flags);
    ixa_play_work *root = Shapes({1, 2, 3, 4, 5, 6, 7, 8}, {1});
    Layer()->state |= IXA_LAYER_3D;
    Hold(root);
    for (int d = 1; d <= 8; d++) {
      ixa_play_work *kid = ixa_play_work_find_child(root, d);
      kid->display_flags |= IXA_DISPLAY_PLACED_3D;
      // Odd depths have their own records, so the run over all eight children is broken into again
      // and again.
      if (d % 2) Hold(kid);
    }
    ixa_play_work_find_child(root, 1)->clip_depth = 3;  // masks 2 and 3
    ixa_play_work_find_child(root, 4)->play_flags |= IXA_PLAY_HIDDEN;
    ixa_play_work *refused = ixa_play_work_find_child(root, 5);
    refused->display_flags |= IXA_DISPLAY_SCROLL_RECT;
    refused->scroll_rect = {10, 10, 20, 20};  // empty: nothing drawn
    ixa_play_work *empty = ixa_play_work_find_child(root, 6);
    empty->clip_depth = 7;  // no area: hides 7
    empty->matrix[0] = empty->matrix[5] = 0, empty->matrix_identity = 0;
    ixa_frame_begin();
    ixa_layer_select(Layer());
    // Puts one entry on each stack before the walk. A pop too many then shows as depth 0 instead
    // of being lost at the bottom of an empty stack.
    ixa_render_projection_push();
    ixa_render_stack_push(&ixa_render.matrix);
    ixa_play_work_draw(root, Layer()->clip_mode);
    EXPECT_EQ(ixa_render.projection.depth, 1);
    EXPECT_EQ(ixa_render.matrix.depth, 1);
    // Takes the two entries of the test itself off again, in the reverse order of the pushes.
    ixa_render_stack_pop(&ixa_render.matrix);
    ixa_render_stack_pop(&ixa_render.projection);
    ixa_frame_end();
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

// What a layer sets up around its roots: its projection, the renderer's
// data block and the Stage's matrix and colour. The layer is 200 x 100;
// its own view projection has its principal point at x = 100.
class LayerDrawTest : public DrawProjectionTest {
 protected:
  // The value after "user=" in a draw line.
  static uint64_t User(const std::string &line) {
    // " user=" is 6 characters long. A line without it fails and yields the largest value, which
    // cannot pass for the 0 that several tests expect.
    size_t at = line.find(" user=");
    EXPECT_NE(at, std::string::npos) << line;
    return at == std::string::npos ? ~0ull : std::stoull(line.substr(at + 6));
  }
  // Two layers of one shape each; the first one made is drawn first. Its
  // record.
  ixa_movie_work *FirstOfTwo() {
    Shapes({1});
    // `layer` names the movie loaded last, so the first id has to be saved before the second load
    // replaces it.
    int32_t first = layer;
    Shapes({1});
    // The lower priority is drawn first. Afterwards Layer() still means the second layer, so tests
    // must use the record returned here.
    EXPECT_EQ(ixa_layer_set_priority(first, 0), IXA_OK);
    EXPECT_EQ(ixa_layer_set_priority(layer, 1), IXA_OK);
    return ixa_layer_lookup(first, nullptr);
  }
  // Reads the comma-separated numbers that follow `after` and stops at the first other character;
  // text that is not found gives an empty list.
  static std::vector<float> Numbers(const std::string &line, const std::string &after) {
    std::vector<float> out;
    size_t at = line.find(after);
    if (at == std::string::npos) return out;
    const char *p = line.c_str() + at + after.size();
    for (char *end;; p = end + 1) {
      out.push_back(strtof(p, &end));
      if (*end != ',') break;
    }
    return out;
  }
};

TEST_F(LayerDrawTest, LayerProjectionAroundItsRoots) {
  struct Case {
    const char *name;
    std::function<void(ixa_movie_work *)> setup;
    Trace want;
  };
  // The layer is 200 wide, so its own view is centred at x = 100. The background and the 3D
  // content each push nothing alone; only the two together do.
  const Case cases[] = {
      {"a flat layer pushes nothing", [](ixa_movie_work *) {}, {"draw"}},
      {"a layer matrix in depth draws under the view of the layer's size",
       [](ixa_movie_work *m) {
         float deep[16];
         ixa_m44_identity(deep);
         // A move along z gives the layer's matrix depth, which is what calls for the projection.
         deep[14] = 5;
         ASSERT_EQ(ixa_layer_set_matrix44(m->id, deep), IXA_OK);
       },
       {"x=100", "draw"}},
      {"the extra 3D matrix is the projection",
       [](ixa_movie_work *m) {
         float extra[16];
         // A view 600 wide is centred at 300, which cannot be mistaken for the layer's own 100.
         ixa_layer_view_projection(extra, 600, 600);
         // The command takes a block larger than the matrix, 128 bytes against 64; the rest stays
         // zero.
         uint8_t block[16 * 8] = {};
         memcpy(block, extra, sizeof extra);
         ASSERT_EQ(ixa_layer_play_command(m->id, 0x2000, block), IXA_OK);
       },
       {"x=300", "draw"}},
      {"the background with content in 3D",
       [](ixa_movie_work *m) { m->render_flags |= IXA_RENDER_BACKGROUND, m->state |= IXA_LAYER_3D; },
       {"x=100", "draw"}},
      {"content in 3D without the background", [](ixa_movie_work *m) { m->state |= IXA_LAYER_3D; }, {"draw"}},
      {"the background of flat content", [](ixa_movie_work *m) { m->render_flags |= IXA_RENDER_BACKGROUND; }, {"draw"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Shapes({1});
    Draw();  // leaves the flat state as the projection last sent
    c.setup(Layer());
    EXPECT_EQ(Projections(Draw()), c.want);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

// The next layer drawn is flat again: the projection was popped and the
// host told so.
TEST_F(LayerDrawTest, ProjectedLayerLeavesTheNextLayerFlat) {
  ixa_movie_work *deep = FirstOfTwo();
  // Settles the projection last sent, so the "x=100" below is due to the flag set after it.
  Draw();
  deep->state |= IXA_LAYER_MATRIX_3D;
  EXPECT_EQ(Projections(Draw()), (Trace{"x=100", "draw", "none", "draw"}));
}

TEST_F(LayerDrawTest, RendererDataReachesTheLayersDrawCalls) {
  ixa_movie_work *m = FirstOfTwo();
  m->render_flags |= IXA_RENDER_BACKGROUND;
  const char bytes[] = "skin";
  // The length is 4, so the zero that ends the string is not part of the block.
  ASSERT_EQ(ixa_layer_send_data(m->id, bytes, 4), IXA_OK);
  Trace drawn = Only(Draw(), {"draw_"});
  ASSERT_EQ(drawn.size(), 3u);  // background and shape, then the other layer's shape
  uint64_t user = User(drawn[0]);
  ASSERT_NE(user, 0u);
  // The user value is the address of the layer's data, so the bytes are compared through it; the
  // block must still be alive at this point.
  EXPECT_EQ(memcmp(reinterpret_cast<const void *>((uintptr_t)user), bytes, 4), 0);
  EXPECT_EQ(User(drawn[1]), user);
  EXPECT_EQ(User(drawn[2]), 0u) << "the block is the layer's alone";
  EXPECT_TRUE(m->state & IXA_LAYER_RENDERER_DATA);
}

// Without its block or its root the layer hands the renderer nothing and
// forgets it had a block.
TEST_F(LayerDrawTest, RendererDataWithoutBlockOrRootIsForgotten) {
  for (bool root_gone : {false, true}) {
    SCOPED_TRACE(root_gone ? "root gone" : "block gone");
    Shapes({1});
    ixa_movie_work *m = Layer();
    m->render_flags |= IXA_RENDER_BACKGROUND;
    ASSERT_EQ(ixa_layer_send_data(layer, "skin", 4), IXA_OK);
    ixa_play_work *root = m->roots;
    if (root_gone) {
      // The root is only unhooked for the draw and put back below, so that releasing the layer
      // still frees it.
      m->roots = nullptr;
    } else {
      // The pointer is cleared together with the block, so the release of the layer does not free
      // it a second time.
      ixa_free(m->renderer_data);
      m->renderer_data = nullptr;
    }
    Trace drawn = Only(Draw(), {"draw_"});
    m->roots = root;
    // The loop below would pass on an empty list; the background guarantees a draw even when the
    // root is gone.
    ASSERT_FALSE(drawn.empty());
    for (const std::string &l : drawn) EXPECT_EQ(User(l), 0u) << l;
    EXPECT_FALSE(m->state & IXA_LAYER_RENDERER_DATA);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

// The Stage's matrix applies inside the layer's (a scale of 2 doubles the
// Stage's move of (7, 3)), and its colour tints every root.
TEST_F(LayerDrawTest, StageMovesAndTintsTheDrawnRoots) {
  Shapes({1});
  const float scale2[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(ixa_layer_set_matrix44(layer, scale2), IXA_OK);
  Draw();
  Trace plain = Only(Draw(), {"load_matrix", "draw_shape"});
  // The frame has left no layer current, and the Stage is fetched for the current one.
  ixa_layer_select(Layer());
  ixa_transform moved;
  ixa_transform_init(&moved);
  moved.matrix[12] = 7, moved.matrix[13] = 3, moved.matrix_identity = 0;
  ixa_stage_matrix_set(ixa_stage_get(), &moved);
  ixaColorTransform tint;
  ixa_color_transform_identity(&tint);
  tint.mult[0] = 0.5f;
  ixa_stage_cxform_set(ixa_stage_get(), &tint);
  Trace staged = Only(Draw(), {"load_matrix", "draw_shape"});
  ASSERT_EQ(staged.size(), plain.size());
  ASSERT_EQ(plain.size(), 2u);
  std::vector<float> was = Numbers(plain[0], "load_matrix "), now = Numbers(staged[0], "load_matrix ");
  ASSERT_EQ(was.size(), 6u);
  ASSERT_EQ(now.size(), 6u);
  // 7 * 2 = 14 and 3 * 2 = 6. If the Stage were applied outside the layer's scale, the shape would
  // move by 7 and 3.
  EXPECT_EQ(now[4], was[4] + 14);
  EXPECT_EQ(now[5], was[5] + 6);
  EXPECT_EQ(Numbers(plain[1], "mul="), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(Numbers(staged[1], "mul="), (std::vector<float>{0.5f, 1, 1, 1}));
}

// The pointer hits what is drawn: under the Stage's move the shape is
// found where it is drawn, and no longer where it was.
TEST_F(LayerDrawTest, StageMovesTheHitTest) {
  Shapes({1});
  const float scale2[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(ixa_layer_set_matrix44(layer, scale2), IXA_OK);
  ixa_movie_work *m = Layer();
  // Without this flag set the layer is not searched for a target under the pointer.
  m->state |= IXA_LAYER_MOUSE_TARGETS;
  struct Case {
    bool staged;
    int16_t x, y;
    bool hit;
  };
  // The 10 x 10 shape at scale 2 covers 0 to 20. The Stage's move shifts it by (14, 6), to x 14 to
  // 34 and y 6 to 26, so (30, 22) hits only then and (36, 22) is just past the edge.
  const Case cases[] = {
      {false, 5, 5, true}, {false, 30, 22, false}, {true, 5, 5, false}, {true, 30, 22, true}, {true, 36, 22, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.staged) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    ixa_layer_select(m);
    ixa_transform moved;
    ixa_transform_init(&moved);
    moved.matrix[12] = 7, moved.matrix[13] = 3, moved.matrix_identity = 0;
    if (c.staged) ixa_stage_matrix_set(ixa_stage_get(), &moved);
    else if (m->stage) ixa_stage_matrix_clear(m->stage);
    ixa_sys.mouse[0] = c.x, ixa_sys.mouse[1] = c.y;
    // The target is looked up at the start of the frame, so the pointer and the Stage have to be
    // set before it.
    ixa_frame_begin();
    EXPECT_EQ(m->mouse_target != nullptr, c.hit);
    ixa_frame_end();
  }
  // The pointer is global state and would otherwise reach later tests.
  ixa_sys.mouse[0] = ixa_sys.mouse[1] = 0;
}

}  // namespace

namespace {

TEST_F(DrawTest, BufferedDrawOutsideAFrameReplaysTheDirectTrace) {
  ixa_play_work *root = Shapes({1, 2, 3}, {2});
  ixa_play_work_find_child(root, 2)->clip_depth = 3;
  ixa_play_work_find_child(root, 3)->blend_mode = 3;
  Trace traces[2];
  for (int buffered = 0; buffered < 2; buffered++) {
    ixa_system_set_flags(0x800, buffered ? 0x800 : 0);
    // The parameters are handed over again after the flag has changed, for the direct as well as
    // the buffered round.
    ixa_render_set_params(rec.block());
    // An unrecorded draw first, so that state sent only on a change is equally settled in both
    // rounds.
    ixa_system_draw(1, 0);
    rec.trace.clear();
    ixa_system_draw(1, 0);
    traces[buffered] = Only(rec.trace, {"init_frame", "set_", "draw_", "load_", "finish_frame"});
  }
  // Two empty traces would be equal as well; this makes sure that there is something to compare.
  EXPECT_GT(traces[0].size(), 6u);
  EXPECT_EQ(traces[1], traces[0]);
}

}  // namespace
