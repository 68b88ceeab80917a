// The player drawing package content through the renderer into the
// recording host, its command buffer replayed as each frame ends.
#include "ixa-layer.h"
#include "ngppack.h"
#include "replay-support.h"

namespace {

class PlayerDrawTest : public IxauTest {
 protected:
  void SetUp() override {
    IxauTest::SetUp();
    ixau_render_install(recorder.block(game_leaves_out()));
    recorder.trace_triangles = true;
    package_ = ixau_package_new("p");
    int32_t texture = ixau_texture_add(package_, 77, 64, 64, 0, 0, "tex");
    ixau_image_add(package_, texture, 0, 32, 0, 16, "img");
  }
  void TearDown() override {
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
    IxauTest::TearDown();
  }
  void draw_all() {
    recorder.trace.clear();
    ixa_system_draw(1, 0);
  }

  IxaRecordingHost recorder{host};
  int32_t package_ = 0;
};

// A layer showing a package mesh and one of the game's own primitives,
// in priority order: the mesh is expanded into a draw_primitive, the game's
// shape reaches draw_shape once what was buffered before it has gone out.
TEST_F(PlayerDrawTest, PackageMeshAndGameShapeLayers) {
  ngppack::Geometry g;
  g.vertices = {0, 0, 10, 0, 0, 10};
  ngppack::Primitive p;
  p.flags = 0x01;
  p.indices = {0, 1, 2};
  g.primitives = {p};
  std::vector<uint8_t> bytes = ngppack::BuildGeometry(g, ngppack::Order::Native);
  int32_t shape = ixau_shape_add(package_, bytes.data(), "p_shape1");
  int32_t mesh_layer = ixa_layer_create_kind(shape, "mesh");
  int32_t game_layer = ixa_layer_create_kind(3, "game");
  ASSERT_GT(mesh_layer, 0);
  ASSERT_GT(game_layer, 0);
  ixa_layer_set_priority(mesh_layer, 20);
  ixa_layer_set_priority(game_layer, 10);
  draw_all();
  std::vector<std::string> got;
  for (const auto &line : recorder.trace) got.push_back(line.substr(0, line.find(" layer=")));
  std::vector<std::string> expected = {
      "get_screen_size", "get_near_far", "init_frame", "set_priority 10",
      "draw_shape 3 mul=1,1,1,1 add=0,0,0,0 user=0", "set_priority 20",
      "draw_primitive data 3 kind=4 flags=1 alpha=0,0 mul=1,1,1,1 add=0,0,0,0 user=0 vertices=0,0,10,0,0,10",
      "finish_frame"};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_PLAYER, 2 * IXA_RENDER_DRAW_SHAPE), 2);
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_HOST, 2 * IXA_RENDER_DRAW_PRIMITIVE), 1);
}

}  // namespace
