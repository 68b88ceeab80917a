// Frames replayed from the player's command buffer and called on the
// renderer's own block, traced at the host: ordering, merging, matrices,
// splitting and the foreign shapes. Every scene runs on both paths.
#include "replay-support.h"

namespace {

using Trace = std::vector<std::string>;

const float replay_white[4] = {1, 1, 1, 1}, replay_none[4] = {0, 0, 0, 0};
// One triangle in object space and a textured one (u, v, x, y).
const float replay_triangle[6] = {0, 0, 10, 0, 0, 10};
const float replay_textured[12] = {0, 0, 1, 2, 1, 0, 11, 2, 0, 1, 1, 12};

// The sound goes straight to the host while the triangles wait in the renderer's buffer, so it
// overtakes the first one. It doesn't break the merge either: 3 + 3 = 6 vertices go out in one
// draw, with one draw rectangle for both.
TEST_P(ReplayTest, SoundBetweenTwoPrimitivesArrivesFirstThenOneMergedDraw) {
  install();
  Frame &f = frame();
  ixau_prim_params p = prim_block(4, 9, 3);
  f.init_frame();
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_primitive(replay_textured, 3, p, 5);
  f.sound_call("hit");
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_primitive(replay_textured, 3, p, 5);
  f.finish_frame();
  ASSERT_EQ(recorder.trace.size(), 5u);
  EXPECT_EQ(recorder.trace[0], "init_frame");
  EXPECT_EQ(recorder.trace[1], "sound_call hit");
  EXPECT_EQ(recorder.trace[2], "set_draw_rect 0,10,0,10");
  EXPECT_EQ(recorder.trace[3].rfind("draw_primitive data 6 kind=4 flags=9 alpha=3,0", 0), 0u) << recorder.trace[3];
  EXPECT_EQ(recorder.trace[4], "finish_frame");
}

// With the flag clear, a priority change keeps its place after the buffered triangle; with it set,
// the change is sent at once and arrives first.
TEST_P(ReplayTest, SimpleSetPriorityGoesAheadOfBufferedPrimitives) {
  struct Case {
    bool simple;
    Trace expected;
  };
  const Case cases[] = {
      {false, {"init_frame", "draw_primitive", "set_priority 7", "finish_frame"}},
      {true, {"init_frame", "set_priority 7", "draw_primitive", "finish_frame"}},
  };
  install(game_leaves_out());
  for (const Case &c : cases) {
    ixau_set_flags(IXAU_FLAG_SIMPLE_SET_PRIORITY, c.simple ? IXAU_FLAG_SIMPLE_SET_PRIORITY : 0);
    recorder.trace.clear();
    Frame &f = frame();
    f.init_frame();
    f.set_draw_rect(0, 10, 0, 10);
    f.draw_primitive(replay_triangle, 3, prim_block(4, 1), 0);
    f.set_priority(7, 12);
    f.finish_frame();
    Trace got;
    // Lines starting with s are cut at " l", which keeps "set_priority 7"; the others are cut at
    // the first space. Where the mark is missing, find gives npos and the line stays whole, as
    // "init_frame" does.
    for (const auto &line : recorder.trace) got.push_back(line.substr(0, line.find(line[0] == 's' ? " l" : " ")));
    EXPECT_EQ(got, c.expected) << "simple " << c.simple;
  }
}

TEST_P(ReplayTest, HostWithoutBlendAndFilterGetsNeither) {
  install({IXA_RENDER_SET_BLEND_FUNC, IXA_RENDER_SET_FILTER, IXA_RENDER_SET_DRAW_RECT});
  Frame &f = frame();
  const uint8_t hsv[16] = {100, 1};
  f.init_frame();
  f.set_blend_func(53);
  f.set_filter(100, 1, hsv, 16);
  f.set_filter(6, 0, nullptr, 0);
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_primitive(replay_triangle, 3, prim_block(4, 1), 0);
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_primitive(replay_triangle, 3, prim_block(4, 1), 0);
  // The buffer has to be looked at before finish_frame, which sends it. One 72-byte record head
  // and six vertices of two floats make 72 + 48 = 120 bytes; unmerged triangles would need a
  // second head.
  f.flush();
  // Nothing came between the two primitives: they still merge.
  ASSERT_EQ(ixau_render.used, 72u + 6 * 8);
  f.finish_frame();
  EXPECT_TRUE(lines("set_blend_func").empty());
  EXPECT_TRUE(lines("set_filter").empty());
  EXPECT_EQ(lines("draw_primitive data 6").size(), 1u);
}

// Two such triangles merge when nothing comes between them. Here the host takes the blend and
// filter calls, so the first triangle has to go out ahead of them and the draws stay apart.
TEST_P(ReplayTest, BlendFilterAndProjectionKeepTheirPlaceAmongDraws) {
  install({IXA_RENDER_SET_DRAW_RECT});
  Frame &f = frame();
  const uint8_t hsv[16] = {100, 1, 2, 3};
  float projection[16] = {};
  projection[15] = 2;
  f.init_frame();
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_primitive(replay_triangle, 3, prim_block(4, 1), 0);
  f.set_blend_func(53);
  f.set_filter(100, 1, hsv, 16);
  f.set_filter(6, 0, nullptr, 0);
  f.load_projection(projection);
  f.load_projection(nullptr);
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_primitive(replay_triangle, 3, prim_block(4, 1), 0);
  f.finish_frame();
  Trace got;
  for (const auto &line : recorder.trace) got.push_back(line.substr(0, line.find(" user")));
  Trace expected = {"init_frame",
                    "draw_primitive data 3 kind=4 flags=1 alpha=0,0 mul=1,1,1,1 add=0,0,0,0",
                    "set_blend_func 53",
                    "set_filter 100 1 data=64010203",
                    "set_filter 6 0 null",
                    "load_projection_matrix44 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2",
                    "load_projection_matrix44 null",
                    "draw_primitive data 3 kind=4 flags=1 alpha=0,0 mul=1,1,1,1 add=0,0,0,0",
                    "finish_frame"};
  EXPECT_EQ(got, expected);
  // Both projection loads count as player calls, but only one is counted under projections. The
  // null load leaves `depth_offset` at the 2 from element 15.
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_PLAYER, 2 * IXA_RENDER_LOAD_PROJECTION_MATRIX44), 2);
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_PROJECTIONS, 2 * IXA_RENDER_LOAD_PROJECTION_MATRIX44), 1);
  EXPECT_EQ(ixau_render.depth_offset, 2.0f);
}

TEST_P(ReplayTest, MatrixTypesAndTheirVertices) {
  struct Case {
    float matrix[6];
    uint8_t type;
    const char *vertices;
  };
  // A point goes to (m0 x + m2 y + m4, m1 x + m3 y + m5): under {2, 0, 0, 3, 1, 1} the vertex (10,
  // 0) lands on (21, 1). In the second row -0.0f equals 0 as a number, yet the type expected is 2D
  // and not identity, while the vertices come out the same.
  const Case cases[] = {
      {{1, 0, 0, 1, 0, 0}, IXAU_MATRIX_IDENTITY, "0,0,10,0,0,10"},
      {{1, -0.0f, 0, 1, 0, 0}, IXAU_MATRIX_2D, "0,0,10,0,0,10"},
      {{1, 0, 0, 1, 5, -5}, IXAU_MATRIX_TRANSLATE, "5,-5,15,-5,5,5"},
      {{2, 0, 0, 3, 1, 1}, IXAU_MATRIX_SCALE, "1,1,21,1,1,31"},
      // A quarter turn: (x, y) to (-y + 10, x + 20).
      {{0, 1, -1, 0, 10, 20}, IXAU_MATRIX_QUARTER, "10,20,10,30,0,20"},
      {{1, 1, -1, 1, 0, 0}, IXAU_MATRIX_2D, "0,0,10,10,-10,10"},
  };
  install(game_leaves_out());
  for (const Case &c : cases) {
    recorder.trace.clear();
    Frame &f = frame();
    f.init_frame();
    f.load_matrix(c.matrix);
    f.set_draw_rect(0, 10, 0, 10);
    f.draw_primitive(replay_triangle, 3, prim_block(4, 1), 0);
    f.finish_frame();
    EXPECT_EQ(ixau_render.matrix_type, c.type) << c.vertices;
    auto draws = lines("draw_primitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].find(std::string("vertices=") + c.vertices), std::string::npos) << draws[0];
  }
}

// The draws ask for two-float positions, formats 1 and 9. The 4x4 matrix gives the vertices a z,
// so the position bit 1 turns into 2 and the rest is kept: 1 becomes 2, 9 becomes 10. All six
// vertices have z 0.5, below near, which makes the depth count 6.
TEST_P(ReplayTest, ThreeDimensionalMatrixSendsThreeFloatsAndCountsDepth) {
  install(game_leaves_out());
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m[14] = 0.5f;  // in front of near (1.0)
  Frame &f = frame();
  f.init_frame();
  f.load_matrix44(m);
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_primitive(replay_triangle, 3, prim_block(4, 1), 0);
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_primitive(replay_textured, 3, prim_block(4, 9, 2), 0);
  f.finish_frame();
  auto draws = lines("draw_primitive");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].rfind("draw_primitive data 3 kind=4 flags=2 ", 0), 0u) << draws[0];
  EXPECT_EQ(draws[1].rfind("draw_primitive data 3 kind=4 flags=10 ", 0), 0u) << draws[1];
  // Each vertex once, and the draw rectangles' corners are not counted.
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_DEPTH, 78), 6);
}

TEST_P(ReplayTest, OversizeListSplitsIntoWholeTriangles) {
  // A vertex here is four floats, 16 bytes, so 2,400 bytes hold at most 150. The 300 vertices
  // would fill two pieces with nothing left for record heads, hence three or more.
  ixau_set_value(IXAU_VALUE_MAX_NR_NODES, 100);  // 2,400 bytes
  install(game_leaves_out());
  std::vector<float> vertices;
  // x counts up with i, so a position tells which vertex it is. The 301st, (300, 6), isn't part of
  // the draw and would show at the end if the count were overrun.
  for (int i = 0; i < 301; i++) vertices.insert(vertices.end(), {0, 0, (float)i, (float)(i % 7)});
  Frame &f = frame();
  f.init_frame();
  f.set_draw_rect(0, 300, 0, 7);
  f.draw_primitive(vertices.data(), 300, prim_block(4, 9, 1), 0);
  f.finish_frame();
  auto draws = lines("draw_primitive");
  ASSERT_GE(draws.size(), 3u);
  int32_t sum = 0;
  for (const auto &line : draws) {
    // "draw_primitive data " is 20 characters long; stoi reads the count behind it and stops at
    // the space.
    int32_t n = std::stoi(line.substr(20));
    EXPECT_EQ(n % 3, 0) << line;
    sum += n;
  }
  EXPECT_EQ(sum, 300);
  // The last vertex sent is the 300th: the pieces follow each other.
  const std::string &last = draws.back();
  EXPECT_EQ(last.substr(last.size() - 6), ",299,5") << last;
}

// Shape 42 is in no package here, so the host draws it. The renderer transforms triangles itself;
// for the foreign shape it sends the waiting triangle, loads the real matrix, draws, and goes back
// to identity, so that later vertices aren't transformed twice. The six values of `turn` land in
// elements 0, 1, 4, 5, 12 and 13.
TEST_P(ReplayTest, ForeignShapesReachTheHostAfterAFlush) {
  install();
  Frame &f = frame();
  float turn[6] = {0, 1, -1, 0, 10, 20};
  f.init_frame();
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_primitive(replay_triangle, 3, prim_block(4, 1), 0);
  f.load_matrix(turn);
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_shape(42, replay_white, replay_none, 9);
  f.finish_frame();
  Trace got;
  for (const auto &line : recorder.trace) got.push_back(line.substr(0, line.find(" kind")));
  Trace expected = {"init_frame",
                    "set_draw_rect 0,10,0,10",
                    "draw_primitive data 3",
                    "load_matrix44 0,1,0,0,-1,0,0,0,0,0,1,0,10,20,0,1",
                    "draw_shape 42 mul=1,1,1,1 add=0,0,0,0 user=9",
                    "load_matrix44 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1",
                    "finish_frame"};
  EXPECT_EQ(got, expected);
}

// The block has no matrix callbacks, so the shape goes out alone, with no load before it and no
// identity after it.
TEST_P(ReplayTest, GameBlockGetsForeignShapesWithoutMatrices) {
  install(game_leaves_out());
  Frame &f = frame();
  f.init_frame();
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_shape(42, replay_white, replay_none, 9);
  f.finish_frame();
  Trace expected = {"init_frame", "draw_shape 42 mul=1,1,1,1 add=0,0,0,0 user=9", "finish_frame"};
  EXPECT_EQ(recorder.trace, expected);
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_PLAYER, 2 * IXA_RENDER_DRAW_SHAPE), 1);
}

TEST_P(ReplayTest, VectorPathsGoToTheHostWithTheirModelView) {
  install();
  Frame &f = frame();
  float move[6] = {1, 0, 0, 1, 3, 4};
  int32_t descriptor[8] = {};
  f.init_frame();
  // The triangle's rectangle 0,10,0,10 arrives already moved, as 3,13,4,14; the vector path gets
  // the same move as a matrix instead.
  f.load_matrix(move);
  f.set_draw_rect(0, 10, 0, 10);
  f.draw_primitive(replay_triangle, 3, prim_block(4, 1), 0);
  f.set_draw_rect(0, 10, 0, 10);
  // Kind 11 takes a descriptor in place of floats, handed through the same pointer. The packed
  // record holds only that address, so `descriptor` has to live until finish_frame.
  f.draw_primitive(reinterpret_cast<const float *>(descriptor), 2, prim_block(11, 1), 0);
  f.finish_frame();
  Trace got;
  for (const auto &line : recorder.trace) got.push_back(line.substr(0, line.find(" kind")));
  Trace expected = {"init_frame",
                    "set_draw_rect 3,13,4,14",
                    "draw_primitive data 3",
                    "load_matrix44 1,0,0,0,0,1,0,0,0,0,1,0,3,4,0,1",
                    "draw_primitive data 2",
                    "load_matrix44 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1",
                    "finish_frame"};
  EXPECT_EQ(got, expected);
}

TEST_P(ReplayTest, PriorityLayerIsRememberedOnlyOnTheReplay) {
  install(game_leaves_out());
  Frame &f = frame();
  f.init_frame();
  f.set_priority(3, 77);
  // Makes the packed path replay the record now; without it `priority_layer` would be read before
  // the renderer has seen the call.
  f.flush();
  EXPECT_EQ(ixau_render.priority_layer, GetParam() ? 77 : 0);
  f.finish_frame();
  EXPECT_EQ(ixau_render.priority_layer, 0);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ReplayTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "Packed" : "Direct");
                         });

// A suite of its own, because an instantiation runs all tests of its suite with the values given:
// this one gets true alone.
class PackedOnlyTest : public ReplayTest {};

TEST_P(PackedOnlyTest, EmptyBufferCallsNoHandler) {
  install();
  packed.flush();
  EXPECT_TRUE(recorder.trace.empty());
}

TEST_P(PackedOnlyTest, DirectPathGivesTheBufferedTrace) {
  install();
  auto scene = [&](Frame &f) {
    float turn[6] = {0, 1, -1, 0, 10, 20};
    f.init_frame();
    f.set_mask(0, 1, 0, 0, 100, 100);
    f.set_draw_rect(0, 10, 0, 10);
    f.draw_primitive(replay_triangle, 3, prim_block(4, 1), 0);
    f.set_mask(1, 1, 0, 0, 100, 100);
    f.sound_call("a");
    f.load_matrix(turn);
    f.set_draw_rect(0, 10, 0, 10);
    f.draw_primitive(replay_textured, 3, prim_block(4, 9, 4), 1);
    f.set_draw_rect(0, 10, 0, 10);
    f.draw_primitive(replay_textured, 3, prim_block(4, 9, 4), 1);
    f.set_mask(2, 1, 0, 0, 100, 100);
    f.set_draw_rect(0, 10, 0, 10);
    f.draw_shape(42, replay_white, replay_none, 9);
    f.finish_frame();
  };
  scene(packed);  // leaves a quarter turn loaded
  Trace buffered = recorder.trace;
  recorder.trace.clear();
  // The scene draws its first triangle before it loads a matrix. This run starts after the packed
  // one left its turn loaded, so the traces match only if init_frame goes back to identity.
  scene(direct);
  EXPECT_EQ(recorder.trace, buffered);
  // Two empty traces would be equal as well; this makes sure the scene reached the host.
  EXPECT_GT(buffered.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Player, PackedOnlyTest, ::testing::Values(true));

}  // namespace
