// Package shapes drawn through the renderer and tested for hits: meshes by
// index, simple rectangles clipped to covered masks, vector paths handed to
// the host, rectangles and hit tests answered without the host.
#include <math.h>

#include <deque>

#include "ngppack.h"
#include "package/ixau-shape.h"
#include "replay-support.h"
#include "swap/ixau-bin.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Trace = std::vector<std::string>;

const float shape_white[4] = {1, 1, 1, 1}, shape_none[4] = {0, 0, 0, 0};

// Corners run (x0, y0), (x1, y0), (x0, y1), (x1, y1), and the two triangles share the edge between
// corners 1 and 2. With `textured` the uvs follow the same order, and the bitmap name has to be
// "img", the image that SetUp registers.
ngppack::Geometry shape_rectangle(float x0, float x1, float y0, float y1, bool textured) {
  ngppack::Geometry g;
  g.vertices = {x0, y0, x1, y0, x0, y1, x1, y1};
  ngppack::Primitive p;
  p.flags = 0x01;
  p.indices = {0, 1, 2, 2, 1, 3};
  if (textured) {
    g.uvs = {0, 0, 1, 0, 0, 1, 1, 1};
    g.bitmaps = {"img"};
    p.flags = 0x03;
  }
  g.primitives = {p};
  return g;
}

ngppack::Geometry shape_mesh(std::vector<float> vertices, std::vector<uint16_t> indices) {
  ngppack::Geometry g;
  g.vertices = vertices;
  ngppack::Primitive p;
  p.flags = 0x01;
  p.indices = indices;
  g.primitives = {p};
  return g;
}

// Copies the bit pattern: shape_bits(1.0f) is 0x3F800000, where a cast would give 1.
uint32_t shape_bits(float value) {
  uint32_t b;
  memcpy(&b, &value, 4);
  return b;
}

// One path of the given flags through the points, each contour closed.
ngppack::Vector shape_path(uint32_t flags, std::vector<float> points, std::vector<uint8_t> commands) {
  ngppack::Vector v;
  v.flags = 0x2;
  // The rectangle is fixed at 0 to 10 both ways and isn't worked out from `points`, so callers
  // keep their points within it.
  v.rect[0] = 0, v.rect[1] = 10, v.rect[2] = 0, v.rect[3] = 10;
  ngppack::VectorItem item;
  item.value = flags;
  item.further = commands;
  for (float p : points) item.trailing.push_back(shape_bits(p));
  v.items = {item};
  return v;
}

// Five points, the last equal to the first, which closes the contour.
const std::vector<float> shape_square = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
const std::vector<uint8_t> shape_square_commands = {2, 4, 4, 4, 4, 0};

class ShapeDrawTest : public ReplayTest {
 protected:
  // The base fixture is set up before the package, and TearDown undoes them in reverse. The image
  // covers the whole texture, so a shape's uvs of 0 to 1 arrive unchanged; 77 is the number the
  // host sees as alpha=77,0.
  void SetUp() override {
    ReplayTest::SetUp();
    package_ = ixau_package_new("shapes");
    ASSERT_GT(package_, 0);
    int32_t texture = ixau_texture_add(package_, 77, 100, 100, 0, 0, "tex");
    ASSERT_GT(ixau_image_add(package_, texture, 0, 100, 0, 100, "img"), 0);
  }
  void TearDown() override {
    ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
    ReplayTest::TearDown();
  }
  uint32_t add(const ngppack::Geometry &g, const char *name = "shapes_shape1") {
    Bytes bytes = ngppack::BuildGeometry(g, ngppack::Order::Native);
    int32_t id = ixau_shape_add(package_, bytes.data(), name);
    EXPECT_GT(id, 0);
    return (uint32_t)id;
  }
  uint32_t add(const ngppack::Vector &v, const char *name = "shapes_vg1") {
    Bytes bytes = ngppack::BuildVector(v, ngppack::Order::Native);
    // The check comes first because it yields the extent, the length the copy below is made with.
    // An extent of 0 counts as a failure here.
    ixau_bin_view view = {bytes.data(), (uint32_t)bytes.size(), false};
    uint32_t extent = ixau_bin_vg_check(&view, "test");
    EXPECT_GT(extent, 0u);
    ixau_package *package = ixau_package_w_get("test", package_);
    return (uint32_t)ixau_shape_w_add_vector_copy(package, bytes.data(), extent, name);
  }
  // The rectangle goes before its shape and is in the shape's own coordinates, without the loaded
  // matrix. The 3 returns in the traces as user=3.
  void draw(uint32_t shape, float x0, float x1, float y0, float y1) {
    frame().set_draw_rect(x0, x1, y0, y1);
    frame().draw_shape(shape, shape_white, shape_none, 3);
  }
  // A mask of [0, 100] x [0, 100] defined by a covering strip and put to use.
  void covered_mask() {
    // The mask stays in use on return: the caller ends it with set_mask(2, ...). The strip comes
    // from the member `cover_`, because a packed record holds only the address and a local array
    // would be gone by the flush.
    frame().set_mask(0, 1, 0, 0, 100, 100);
    frame().set_draw_rect(0, 100, 0, 100);
    frame().draw_primitive(cover_, 4, prim_block(5, 1), 0);
    frame().set_mask(1, 1, 0, 0, 100, 100);
  }
  std::vector<std::vector<float>> drawn_vertices() const {
    std::vector<std::vector<float>> out;
    for (const auto &line : lines("draw_primitive")) {
      size_t at = line.find("vertices=");
      if (at == std::string::npos) continue;
      std::vector<float> v;
      // "vertices=" is 9 characters long. When no comma follows, `end` is npos: substr then takes
      // the rest of the line and the loop stops.
      for (size_t i = at + 9; i < line.size();) {
        size_t end = line.find(',', i);
        v.push_back(std::stof(line.substr(i, end - i)));
        if (end == std::string::npos) break;
        i = end + 1;
      }
      out.push_back(v);
    }
    return out;
  }
  // Calls the renderer's block directly on both paths. Index 17 is position 18, since positions
  // count from 1.
  int32_t hit(uint32_t shape, float x, float y) {
    const float p[2] = {x, y};
    return reinterpret_cast<ixa_render_check_in_shape_fn>(ixau_render_own_block()->callbacks[17])(shape, p);
  }

  int32_t package_ = 0;
  const float cover_[8] = {0, 0, 100, 0, 0, 100, 100, 100};
};

TEST_P(ShapeDrawTest, MeshIsExpandedByIndexWithItsTexture) {
  install(game_leaves_out());
  uint32_t shape = add(shape_mesh({0, 0, 10, 0, 0, 10, 10, 10, 5, 20}, {0, 1, 2, 2, 1, 3, 2, 3, 4}));
  float move[6] = {1, 0, 0, 1, 100, 200};
  frame().init_frame();
  frame().load_matrix(move);
  draw(shape, 0, 10, 0, 20);
  frame().finish_frame();
  auto v = drawn_vertices();
  ASSERT_EQ(v.size(), 1u);
  // The nine indices turn into nine vertices, already moved by (100, 200): index 2 is (0, 10) and
  // lands on (100, 210), index 4 is (5, 20) and lands on (105, 220).
  std::vector<float> expected = {100, 200, 110, 200, 100, 210, 100, 210, 110, 200, 110, 210, 100, 210, 110, 210, 105, 220};
  EXPECT_EQ(v[0], expected);
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_PLAYER, 2 * IXA_RENDER_DRAW_SHAPE), 1);
}

TEST_P(ShapeDrawTest, TexturedShapeCarriesItsTextureAndTheDrawColours) {
  install(game_leaves_out());
  uint32_t shape = add(shape_rectangle(0, 10, 0, 10, true));
  frame().init_frame();
  draw(shape, 0, 10, 0, 10);
  frame().finish_frame();
  auto draws = lines("draw_primitive");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].rfind("draw_primitive data 6 kind=4 flags=9 alpha=77,0 mul=1,1,1,1 add=0,0,0,0 user=3", 0), 0u)
      << draws[0];
}

TEST_P(ShapeDrawTest, RectangleHalfOutsideACoveredMaskIsClipped) {
  install(game_leaves_out());
  uint32_t shape = add(shape_rectangle(50, 150, 0, 50, true));
  frame().init_frame();
  covered_mask();
  draw(shape, 50, 150, 0, 50);
  frame().set_mask(2, 1, 0, 0, 100, 100);
  frame().finish_frame();
  // All the content is inside now: the mask goes ("AllIn").
  EXPECT_TRUE(lines("set_mask").empty());
  // A single draw also shows that the covering strip left together with the mask. The cut keeps
  // (100 - 50) / (150 - 50) = 0.5 of the width, where u now ends; y is wholly inside, so v still
  // runs from 0 to 1.
  auto v = drawn_vertices();
  ASSERT_EQ(v.size(), 1u);
  // u, v, x, y of A, B, C, C, B, D: x cut at 100, u at 0.5.
  std::vector<float> expected = {0, 0, 50, 0, 0.5f, 0, 100, 0, 0, 1, 50, 50,
                                 0, 1, 50, 50, 0.5f, 0, 100, 0, 0.5f, 1, 100, 50};
  EXPECT_EQ(v[0], expected);
}

TEST_P(ShapeDrawTest, RotatedRectangleIsClippedToAPolygon) {
  install(game_leaves_out());
  uint32_t shape = add(shape_rectangle(50, 150, 10, 60, false));
  float c = cosf(0.3f), s = sinf(0.3f);
  float turn[6] = {c, s, -s, c, 0, 0};
  frame().init_frame();
  covered_mask();
  frame().load_matrix(turn);
  draw(shape, 50, 150, 10, 60);
  frame().set_mask(2, 1, 0, 0, 100, 100);
  frame().finish_frame();
  auto v = drawn_vertices();
  ASSERT_EQ(v.size(), 1u);
  // No texture, so a vertex is two floats. A polygon of n corners is sent as n - 2 triangles,
  // which is why 2 is added back below. Four corners cut by four mask edges gain at most one
  // corner per edge, so n is 3 to 8.
  size_t vertices = v[0].size() / 2;
  EXPECT_EQ(vertices % 3, 0u);
  EXPECT_GE(vertices / 3 + 2, 3u);
  EXPECT_LE(vertices / 3 + 2, 8u);
  for (size_t i = 0; i < v[0].size(); i++) {
    EXPECT_GE(v[0][i], -0.001f) << i;
    EXPECT_LE(v[0][i], 100.001f) << i;
  }
}

// The first four vertices form a rectangle and the indices use only those, yet a fifth vertex in
// the list is enough to keep the flag off. The six indexed vertices go out as 6 x 2 = 12 floats.
TEST_P(ShapeDrawTest, FiveVerticesAreNeverSimple) {
  install(game_leaves_out());
  uint32_t shape = add(shape_mesh({0, 0, 10, 0, 0, 10, 10, 10, 20, 20}, {0, 1, 2, 2, 1, 3}));
  EXPECT_FALSE(ixau_shape_w_find((int32_t)shape)->flags & IXAU_SHAPE_SIMPLE_RECT);
  frame().init_frame();
  covered_mask();
  draw(shape, 50, 150, 0, 50);
  frame().set_mask(2, 1, 0, 0, 100, 100);
  frame().finish_frame();
  auto v = drawn_vertices();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].size(), 12u);
}

// Geometry flagged as a simple rectangle is taken as one only with the
// four corners a rectangle has; with fewer its triangles answer the hits.
TEST_P(ShapeDrawTest, FlaggedSimpleRectangleNeedsFourCorners) {
  install(game_leaves_out());
  struct Case {
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    bool simple;
    int32_t hit;
  };
  // The point (2, 2) lies in the square and also in the triangle of the second row, as 2 + 2 is
  // less than 10. The third row repeats an index, so its triangle has no area and isn't hit.
  const Case cases[] = {
      {{0, 0, 10, 0, 0, 10, 10, 10}, {0, 1, 2, 2, 1, 3}, true, 1},
      {{0, 0, 10, 0, 0, 10}, {0, 1, 2}, false, 1},
      {{0, 0, 10, 0}, {0, 1, 1}, false, 0},
  };
  for (const Case &c : cases) {
    ngppack::Geometry g = shape_mesh(c.vertices, c.indices);
    // Set for all rows, so the flag in the data can't be what makes the difference.
    g.flags = 0x20;
    uint32_t shape = add(g);
    EXPECT_EQ((ixau_shape_w_find((int32_t)shape)->flags & IXAU_SHAPE_SIMPLE_RECT) != 0, c.simple) << c.vertices.size();
    EXPECT_EQ(hit(shape, 2, 2), c.hit) << c.vertices.size();
    // Lets the next row use the same default name in a fresh package; `package_` has to follow, as
    // `add` reads it.
    ixau_package_control(IXAU_PACKAGE_RELEASE, package_, nullptr);
    package_ = ixau_package_new("shapes");
  }
}

// The path goes out as kind 11 and not as triangles, between a load of its matrix and a return to
// identity. The move (5, 6) sits in elements 12 and 13.
TEST_P(ShapeDrawTest, VectorPathsReachTheHostUnderTheirModelView) {
  install();
  uint32_t shape = add(shape_path(0x1, shape_square, shape_square_commands));
  float move[6] = {1, 0, 0, 1, 5, 6};
  frame().init_frame();
  frame().load_matrix(move);
  draw(shape, 0, 10, 0, 10);
  frame().finish_frame();
  Trace got;
  for (const auto &line : recorder.trace) got.push_back(line.substr(0, line.find(" mul")));
  Trace expected = {"init_frame",
                    "load_matrix44 1,0,0,0,0,1,0,0,0,0,1,0,5,6,0,1",
                    "draw_primitive data 6 kind=11 flags=1 alpha=0,0",
                    "load_matrix44 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1",
                    "finish_frame"};
  EXPECT_EQ(got, expected);
}

TEST_P(ShapeDrawTest, RectanglesAndHitsAreAnsweredWithoutTheHost) {
  install();
  uint32_t simple = add(shape_rectangle(10, 20, 30, 40, false), "shapes_shape1");
  uint32_t diagonal = add(shape_mesh({0, 0, 10, 0, 10, 10, 0, 10, 20, 20}, {0, 1, 2, 0, 2, 3}), "shapes_shape2");
  uint32_t collinear = add(shape_mesh({0, 0, 5, 5, 10, 10}, {0, 1, 2}), "shapes_shape3");
  uint32_t filled = add(shape_path(0x1, shape_square, shape_square_commands), "shapes_vg1");
  uint32_t stroked = add(shape_path(0x10000, shape_square, shape_square_commands), "shapes_vg2");
  struct Case {
    uint32_t shape;
    float x, y;
    int32_t inside;
  };
  // Edges of a rectangle count as inside: (20, 40) hits and x = 20.01 doesn't. In `diagonal`, (5,
  // 5) lies on the edge its triangles share, and (11, 5) is within the shape's rectangle but in no
  // triangle. `collinear` has no area, so even its own vertex (5, 5) misses. The stroked path
  // isn't hit at its middle, where the filled one is.
  const Case cases[] = {
      {simple, 10, 30, 1},  {simple, 20, 40, 1},    {simple, 15, 35, 1},   {simple, 20.01f, 35, 0},
      {diagonal, 5, 5, 1},  {diagonal, 1, 9, 1},    {diagonal, 11, 5, 0},  {collinear, 5, 5, 0},
      {filled, 5, 5, 1},    {filled, 15, 5, 0},     {filled, -1, -1, 0},   {stroked, 5, 5, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(hit(c.shape, c.x, c.y), c.inside) << c.shape << " " << c.x << "," << c.y;
  float rect[4];
  auto get_rect = reinterpret_cast<ixa_render_get_shape_rect_fn>(ixau_render_own_block()->callbacks[16]);
  ASSERT_EQ(get_rect(simple, rect), 1);
  EXPECT_EQ(std::vector<float>(rect, rect + 4), (std::vector<float>{10, 20, 30, 40}));
  ASSERT_EQ(get_rect(filled, rect), 1);
  EXPECT_EQ(std::vector<float>(rect, rect + 4), (std::vector<float>{0, 10, 0, 10}));
  // The rectangle spans all vertices, including (20, 20), which no index uses.
  ASSERT_EQ(get_rect(diagonal, rect), 1);
  EXPECT_EQ(std::vector<float>(rect, rect + 4), (std::vector<float>{0, 20, 0, 20}));
  // Has to be checked ahead of the last hit, which does reach the host.
  EXPECT_TRUE(lines("check_in_shape").empty());
  EXPECT_TRUE(lines("get_shape_rect").empty());
  // The game's own ids are the host's.
  EXPECT_EQ(hit(42, 1, 1), 1);
  EXPECT_EQ(lines("check_in_shape").size(), 1u);
}

// What a sub-mesh's flags make of the vertex layout and the colours, read
// from the open draw record before it is sent.
TEST_P(ShapeDrawTest, SubMeshColoursAndCleanPositions) {
  struct Case {
    const char *name;
    uint8_t flags;
    int32_t clean;
    uint32_t format;
    float multiply[4];
    float first_position[2];
  };
  // Vertex colours show in the format, 0x5, while the constant colour stays out of it and goes
  // into the multiply factors: 51 / 255 = 0.2. `clean` 1 cuts (0.75, 0.25) to (0, 0). With 2 the
  // numbers fit rounding to a whole and taking off a half: 1 - 0.5 = 0.5 and 0 - 0.5 = -0.5.
  const Case cases[] = {
      {"vertex colours", 0x05, 0, 0x5, {1, 1, 1, 1}, {0.75f, 0.25f}},
      {"constant colour", 0x09, 0, 0x1, {0.2f, 0.4f, 0.6f, 1}, {0.75f, 0.25f}},
      {"truncated", 0x01, 1, 0x1, {1, 1, 1, 1}, {0, 0}},
      {"pixel centres", 0x01, 2, 0x1, {1, 1, 1, 1}, {0.5f, -0.5f}},
  };
  install(game_leaves_out());
  for (const Case &c : cases) {
    ngppack::Geometry g = shape_mesh({0.75f, 0.25f, 10.5f, 0.25f, 0.75f, 9.5f}, {0, 1, 2});
    g.primitives[0].flags = c.flags;
    uint8_t constant[4] = {51, 102, 153, 255};
    memcpy(g.primitives[0].colour, constant, 4);
    if (c.flags & 0x04) g.colours = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    uint32_t shape = add(g, "shapes_shape9");
    ixau_set_value(IXAU_VALUE_CLEAN_POSITION, c.clean);
    frame().init_frame();
    draw(shape, 0, 11, 0, 10);
    // Gets the packed shape into the renderer's buffer; the record must be read before
    // finish_frame sends it. As the frame's first draw it sits at the start, and memcpy takes it
    // out without asking for alignment.
    frame().flush();
    ixau_draw_record draw;
    memcpy(&draw, ixau_render.buffer, sizeof draw);
    EXPECT_EQ(draw.params.format, c.format) << c.name;
    EXPECT_EQ(draw.count, 3) << c.name;
    for (int i = 0; i < 4; i++) EXPECT_NEAR(draw.params.multiply[i], c.multiply[i], 1e-6) << c.name;
    const uint8_t *vertex = ixau_render.buffer + sizeof draw;
    // The four colour bytes come ahead of the position, so they have to be stepped over before x
    // and y are read.
    if (c.flags & 0x04) {
      EXPECT_EQ(memcmp(vertex, "\x01\x02\x03\x04", 4), 0) << c.name;  // the bytes, not a float
      vertex += 4;
    }
    float xy[2];
    memcpy(xy, vertex, sizeof xy);
    // An exact comparison works because these values are halves and quarters, which a float holds
    // without rounding.
    EXPECT_EQ(xy[0], c.first_position[0]) << c.name;
    EXPECT_EQ(xy[1], c.first_position[1]) << c.name;
    frame().finish_frame();
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ShapeDrawTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "Packed" : "Direct");
                         });

}  // namespace
