// Shape and animation-data records: names, bitmaps and texture space,
// simple rectangles, rectangles and counts, and streams in the player.
#include <string.h>

#include "ixa-layer.h"
#include "ixa-recording-host.h"
#include "ixa-writer-place.h"
#include "ixa-writer.h"
#include "ixau-fixture.h"
#include "ngppack.h"
#include "package/ixau-shape.h"
#include "render/ixau-render-state.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Two textured triangles on one bitmap, vertex 0 shared; the coordinates
// still in bitmap space.
ngppack::Geometry textured(const std::string &bitmap) {
  ngppack::Geometry g;
  g.vertices = {0, 0, 10, 0, 0, 10, 10, 10};
  // One u, v pair per vertex, as fractions of the bitmap: 1, 1 is its far corner and 0.5, 0.5 its
  // middle.
  g.uvs = {1, 1, 1, 0, 0, 1, 0.5f, 0.5f};
  g.bitmaps = {bitmap};
  ngppack::Primitive p;
  p.flags = 0x43;
  p.indices = {0, 1, 2};
  ngppack::Primitive q = p;
  // Vertices 0 and 2 are used by both triangles, so code that moves coordinates one primitive at a
  // time has to avoid moving them twice.
  q.indices = {0, 2, 3};
  g.primitives = {p, q};
  return g;
}

ngppack::Geometry quad(std::vector<float> vertices, std::vector<uint16_t> indices) {
  // One primitive without bitmaps or texture coordinates. Despite the name, it takes any vertex
  // and index list, and many tests pass a single triangle.
  ngppack::Geometry g;
  g.vertices = vertices;
  ngppack::Primitive p;
  p.flags = 0x01;
  p.indices = indices;
  g.primitives = {p};
  return g;
}

float uv(const uint8_t *geometry, int vertex, int axis) {
  // The word at byte 36 is the offset of the texture coordinates from the start of the geometry.
  // Each vertex takes 8 bytes there, two floats, so axis 0 is u and axis 1 is v.
  uint32_t at;
  memcpy(&at, geometry + 36, 4);
  float value;
  memcpy(&value, geometry + at + 8 * vertex + 4 * axis, 4);
  return value;
}

// Adds generated geometry and animation data to packages and checks what is stored: names, counts,
// bounds and texture coordinates. Geometry goes in through add(), and image_package() supplies the
// bitmap a shape refers to, from a package of its own so that it can come and go separately. All
// packages are released before the base fixture is torn down.
class ShapesTest : public IxauTest {
 protected:
  void TearDown() override {
    ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
    IxauTest::TearDown();
  }
  int32_t add(int32_t package, const ngppack::Geometry &g, const char *name) {
    // Native order lets the tests read offsets and floats straight out of the stored bytes with
    // memcpy.
    Bytes bytes = ngppack::BuildGeometry(g, ngppack::Order::Native);
    return ixau_shape_add(package, bytes.data(), name);
  }
  int32_t image_package(const char *name, const char *image, int32_t w, int32_t h, int32_t l, int32_t r,
                        int32_t t, int32_t b) {
    int32_t id = ixau_package_new(name);
    // The texture has handle 0, as these tests need only its size. The area is in half pixels, in
    // the order left, right, top, bottom.
    int32_t texture = ixau_texture_add(id, 0, w, h, 0, 0, "tex");
    ixau_image_add(id, texture, l, r, t, b, image);
    return id;
  }
};

TEST_F(ShapesTest, NameSplitAndMake) {
  struct Case {
    const char *name;
    int32_t result;
    const char *base;
    uint16_t number;
  } cases[] = {
      {"title_shape12", 0, "title", 12}, {"a_b_vg3", 0, "a_b", 3}, {"title_shapeX", -5, "", 0},
      {"title_shape", -5, "", 0},        {"title_mesh1", -5, "", 0}, {"plain", -5, "", 0},
      {"t_shape70000", -5, "", 0},       {nullptr, -5, "", 0},
  };
  for (const Case &c : cases) {
    char base[64] = "";
    uint16_t number = 0;
    EXPECT_EQ(ixau_shape_name_split(c.name, base, sizeof base, &number), c.result) << (c.name ? c.name : "null");
    if (c.result == 0) {
      EXPECT_STREQ(base, c.base);
      EXPECT_EQ(number, c.number);
    }
  }
  std::string long_base(64, 'x');
  char base[80];
  uint16_t number;
  // The buffer of 80 has room for the 64 characters, so this failure comes from a limit on the
  // base name itself. The next call fails on the buffer: "ab" needs 3 bytes with its terminator.
  EXPECT_EQ(ixau_shape_name_split((long_base + "_shape1").c_str(), base, sizeof base, &number), -5);
  EXPECT_EQ(ixau_shape_name_split("ab_shape1", base, 2, &number), -5);
  char made[32];
  ixau_shape_name_make("title", 7, made, sizeof made);
  EXPECT_STREQ(made, "title_shape7");
  // Shape numbers start at 1, and asking for number 0 is fatal.
  EXPECT_DEATH(ixau_shape_name_make("title", 0, made, sizeof made), "");
}

TEST_F(ShapesTest, ShapesOfAnAnimationData) {
  int32_t package = ixau_package_new("p");
  uint8_t data[64] = {1, 2, 3};
  int32_t ixa = ixau_ixa_add(package, data, sizeof data, "title");
  int32_t three = add(package, quad({0, 0, 4, 0, 0, 4}, {0, 1, 2}), "title_shape3");
  int32_t twelve = add(package, quad({0, 0, 4, 0, 0, 4}, {0, 1, 2}), "title_shape12");
  int32_t loose = add(package, quad({0, 0, 4, 0, 0, 4}, {0, 1, 2}), "other");
  EXPECT_EQ(ixau_shape_get_id("title_shape12"), twelve);
  EXPECT_EQ(ixau_shape_get_id_in_package(package, "title_shape3"), three);
  EXPECT_EQ(ixau_shape_get_id("title_shape4"), IXAU_E_NOT_FOUND);
  // A name that does not split into base and number gives the same result as a well-formed name
  // that is missing.
  EXPECT_EQ(ixau_shape_get_id("title_shapeX"), IXAU_E_NOT_FOUND);
  EXPECT_EQ(ixau_shape_get_id("other"), IXAU_E_NOT_FOUND);  // not a shape name
  EXPECT_STREQ(ixau_shape_get_name(loose), "other");
  EXPECT_STREQ(ixau_shape_get_name(twelve), "title_shape12");
  ixau_ixa_info info;
  ASSERT_EQ(ixau_ixa_get(&info, "title"), 0);
  EXPECT_EQ(info.id, (uint32_t)ixa);
  EXPECT_EQ(info.size, sizeof data);
  EXPECT_EQ(ixau_ixa_get_by_index(&info, package, 1), IXAU_E_NOT_FOUND);
  EXPECT_EQ(ixau_package_query(package, IXAU_QUERY_SHAPES), 3);
  EXPECT_EQ(ixau_package_query(package, IXAU_QUERY_IXAS), 1);
  EXPECT_EQ(ixau_shape_get_nr_primitives(twelve), 1);
  EXPECT_EQ(ixau_shape_get_nr_triangles(twelve), 1);
  EXPECT_EQ(ixau_shape_get_nr_triangles(twelve & 0x7FFFFF), IXAU_E_NOT_FOUND);  // no kind bits
  // The id is valid but of the animation kind, so the shape getter must refuse it.
  EXPECT_EQ(ixau_shape_get_bin_geo(ixa), nullptr);
  float rect[4];
  EXPECT_EQ(ixau_shape_get_rect(nullptr, twelve), IXAU_E_ARG);
  ASSERT_EQ(ixau_shape_get_rect(rect, twelve), 0);
  // The rectangle is ordered left, right, top, bottom, so entries 1 and 3 are the far edges of the
  // triangle.
  EXPECT_EQ(rect[1], 4);
  EXPECT_EQ(rect[3], 4);
  ngppack::Geometry stored = quad({0, 0, 4, 0, 0, 4}, {0, 1, 2});
  // With this flag the rectangle stored in the geometry is returned as it is. Computed from the
  // vertices it would be 0, 4, 0, 4.
  stored.flags = 4;
  float want[4] = {-1, 9, -2, 8};
  memcpy(stored.rect, want, sizeof want);
  ixau_shape_get_rect(rect, add(package, stored, "title_shape13"));
  EXPECT_EQ(memcmp(rect, want, sizeof want), 0);
}

TEST_F(ShapesTest, CoordinatesMoveOntoTheImageOnceItIsThere) {
  int32_t package = ixau_package_new("p");
  int32_t shape = add(package, textured("pic"), "lone");
  ixau_shape_info info;
  ASSERT_EQ(ixau_shape_get_info(&info, shape), 0);
  EXPECT_EQ(info.textures[0], nullptr);
  EXPECT_EQ(uv(info.geometry, 0, 0), 1.0f);  // waits for its bitmap
  // In a 512 texture, half pixels 128 to 256 are pixels 64 to 128, so u runs from 0.125 to 0.25.
  // Likewise 0 to 64 gives v from 0 to 0.0625.
  image_package("images", "pic", 512, 512, 128, 256, 0, 64);
  // Asking for the info again is what connects the shape to its bitmap, so a shape may be added
  // before its images.
  ASSERT_EQ(ixau_shape_get_info(&info, shape), 0);
  ASSERT_NE(info.textures[0], nullptr);
  // u = 0.125 + 1 * 0.125 = 0.25. A second move would give 0.125 + 0.25 * 0.125 = 0.15625. Vertex
  // 3 with u = 0.5 lands on 0.1875.
  EXPECT_FLOAT_EQ(uv(info.geometry, 0, 0), 0.25f);  // shared by both: moved once
  EXPECT_FLOAT_EQ(uv(info.geometry, 0, 1), 0.0625f);
  EXPECT_FLOAT_EQ(uv(info.geometry, 3, 0), 0.1875f);
  // The images' package goes: the shape forgets its bitmap.
  ixau_package_control(IXAU_PACKAGE_RELEASE, ixau_package_get_id("images"), nullptr);
  ASSERT_EQ(ixau_shape_get_info(&info, shape), 0);
  EXPECT_EQ(info.textures[0], nullptr);
}

TEST_F(ShapesTest, SimpleRectangles) {
  int32_t package = ixau_package_new("p");
  struct Case {
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    bool simple;
  } cases[] = {
      {{0, 0, 8, 0, 0, 4, 8, 4}, {0, 1, 2, 1, 2, 3}, true},
      {{0, 0, 0, 4, 8, 0, 8, 4}, {0, 1, 2, 2, 1, 3}, true},
      {{0, 0, 8, 0, 0, 4, 9, 4}, {0, 1, 2, 2, 1, 3}, false},
      {{0, 0, 8, 0, 0, 4, 8, 4}, {0, 2, 1, 2, 1, 3}, false},
      {{0, 0, 8, 0, 0, 4}, {0, 1, 2}, false},
  };
  for (const Case &c : cases) {
    int32_t id = add(package, quad(c.vertices, c.indices), "r");
    ixau_shape *shape = ixau_shape_w_get("test", id);
    EXPECT_EQ((shape->flags & IXAU_SHAPE_SIMPLE_RECT) != 0, c.simple);
    if (!c.simple) continue;
    float rect[4];
    ixau_bin_geo_get_rect(shape->data, rect);
    float corner[2];
    uint32_t at;
    // The word at byte 32 is the offset of the vertices, and 8 more bytes skip vertex 0. The
    // second case was added with (0, 4) as vertex 1, so this holds only if adding the shape puts
    // the corners into a fixed order.
    memcpy(&at, shape->data + 32, 4);
    memcpy(corner, shape->data + at + 8, 8);  // vertex 1 is B (x1, y0)
    EXPECT_EQ(corner[0], 8);
    EXPECT_EQ(corner[1], 0);
  }
  EXPECT_TRUE(host.logged(2, "unknown node order[0, 2, 1, 2, 1, 3]"));
}

TEST_F(ShapesTest, BrokenGeometryIsRefused) {
  int32_t package = ixau_package_new("p");
  // Index 5 points past the three vertices. The shape must be refused as a whole, leaving no
  // record in the package.
  Bytes bytes = ngppack::BuildGeometry(quad({0, 0, 4, 0, 0, 4}, {0, 1, 5}), ngppack::Order::Native);
  EXPECT_EQ(ixau_shape_add(package, bytes.data(), "bad"), IXAU_E_ARG);
  EXPECT_EQ(ixau_package_query(package, IXAU_QUERY_SHAPES), 0);
}

// Adds a render block and a minimal movie so that animation data can become real player streams.
// The recorder, block and movie bytes are members, so they last for the whole test.
class StreamsTest : public ShapesTest {
 protected:
  void SetUp() override {
    ShapesTest::SetUp();
    block_ = *recorder_.block();
    // Sets every version bit, so the version the writer produces is accepted whatever it is.
    block_.data_versions = 0xFFFFFFFF;
    ixau_render_install(&block_);
    ixaw::Movie movie;
    // The smallest movie that serves here: a root with one empty frame.
    ixaw::add_frame(movie.root, {});
    ixaw::Strings strings;
    data_ = ixaw::write(movie, strings).data;
  }
  IxaRecordingHost recorder_{host};
  ixa_render_params block_ = {};
  Bytes data_;
};

TEST_F(StreamsTest, EnteredOnceAndReleasedWithThePackage) {
  int32_t package = ixau_package_new("p");
  int32_t ixa = ixau_ixa_add(package, data_.data(), (int32_t)data_.size(), "movie");
  EXPECT_EQ(ixau_package_entry_streams(package, 0), 0);
  ixau_ixa_info info;
  ixau_ixa_get_by_id(&info, ixa);
  int32_t stream = (int32_t)info.stream;
  ASSERT_GT(stream, 0);
  EXPECT_STREQ(ixa_stream_get_name(stream), "movie");
  EXPECT_EQ(ixau_ixa_get_id_by_stream(stream), ixa);
  // Entering a package again must keep the stream it already has; a second one would leave the
  // first without an owner.
  ixau_package_entry_streams(package, 0);
  ixau_ixa_get_by_id(&info, ixa);
  EXPECT_EQ((int32_t)info.stream, stream);
  ixa_data_info data_info;
  EXPECT_EQ(ixau_ixa_get_data_info(&data_info, ixa), 0);
  int32_t other = ixau_package_new("q");
  ixau_ixa_add(other, data_.data(), (int32_t)data_.size(), "movie");
  // The same movie name in a second package is logged with both package names, but not refused.
  ixau_package_entry_streams(other, 1);
  EXPECT_TRUE(host.logged(2, "ixa[movie] multi entried in[p] and [q]."));
  ixau_package_control(IXAU_PACKAGE_RELEASE, package, nullptr);
  // The stream was already destroyed by the release, so destroying it by hand has to fail.
  EXPECT_NE(ixa_stream_query(IXA_STREAM_DESTROY, stream), 0);
}

TEST_F(StreamsTest, AStreamShownByALayerCannotGo) {
  int32_t package = ixau_package_new("p");
  int32_t ixa = ixau_ixa_add(package, data_.data(), (int32_t)data_.size(), "movie");
  ixau_package_entry_streams(package, 0);
  ixau_ixa_info info;
  ixau_ixa_get_by_id(&info, ixa);
  int32_t layer = ixa_layer_create((int32_t)info.stream, "shown", 0, nullptr);
  ASSERT_GT(layer, 0);
  // Releasing the package would destroy a stream that a layer still shows, and that ends the
  // process.
  EXPECT_DEATH(ixau_package_control(IXAU_PACKAGE_RELEASE, package, nullptr), "");
  // The death check ran in a child process, so the package and the layer are both still here. The
  // layer has to let go of the stream first, or the release in TearDown would fail the same way.
  ixa_layer_control(5, layer, 0);
}

TEST_F(StreamsTest, RendererFindsShapesByName) {
  int32_t package = ixau_package_new("p");
  ixau_ixa_add(package, data_.data(), (int32_t)data_.size(), "movie");
  int32_t shape = add(package, quad({0, 0, 4, 0, 0, 4}, {0, 1, 2}), "movie_shape2");
  // Takes the query from the installed block's callback table, as the renderer does. It returns 1
  // and writes the id when a package has the shape.
  auto query = reinterpret_cast<ixa_render_get_shape_id_fn>(ixau_render_own_block()->callbacks[15]);
  int32_t found = 0;
  ASSERT_EQ(query(&found, "movie_shape2"), 1);
  EXPECT_EQ(found, shape);
  EXPECT_EQ(query(&found, "movie_shape3"), 0);  // the game's block is asked for the rest
  // The last recorded call shows that the name was passed on to the host block unchanged.
  EXPECT_EQ(recorder_.trace.back(), "get_shape_id movie_shape3");
}

}  // namespace
