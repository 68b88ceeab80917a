// Display properties and the decomposition of place matrices.
#include <math.h>

#include "ixa-play-fixture.h"

namespace {

class PropsTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    LoadCurrent();
    // The tree owns this child, so no test frees it. The tests count on its defaults, such as a y
    // position of 0.
    w = ixa_play_work_add_child_by_depth(Root(), 1);
  }
  ixa_play_work *w = nullptr;
};

TEST_F(PropsTest, RotationIsNormalisedIntoAHalfTurn) {
  // Whole turns are taken off or added until the angle lies within a half turn: 190 - 360 = -170,
  // -190 + 360 = 170. 540 - 360 gives 180, which keeps its sign. The 45 must stay last, since the
  // NAN check expects to find it unchanged.
  const float cases[][2] = {{190, -170}, {540, 180}, {-190, 170}, {45, 45}};
  for (const auto &c : cases) {
    ixa_play_work_set_rotation_degrees(w, c[0]);
    EXPECT_NEAR(ixa_play_work_rotation_degrees(w), c[1], 1e-3) << c[0];
  }
  EXPECT_TRUE(w->play_flags & IXA_PLAY_SCRIPT_TRANSFORM);
  ixa_play_work_set_rotation_degrees(w, NAN);
  EXPECT_NEAR(ixa_play_work_rotation_degrees(w), 45, 1e-3) << "not a number: ignored";
}

TEST_F(PropsTest, MirroredMatrixDecomposes) {
  // The axes have lengths 2 and 3 and the mirroring makes the determinant negative. Scales of 2
  // and -3 with a half turn would describe the same matrix, so the checks fix which axis carries
  // the minus sign.
  float m[16] = {-2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
  ixa_play_work_set_matrix_from_place(w, m, false);
  EXPECT_FLOAT_EQ(w->xscale, -2);
  EXPECT_FLOAT_EQ(w->yscale, 3);
  EXPECT_LE(fabsf(w->rotation[2]), 3.1415927f);
  ixa_play_work_rebuild_matrix(w);
  EXPECT_NEAR(w->matrix[0], -2, 1e-5);
  EXPECT_NEAR(w->matrix[5], 3, 1e-5);
  EXPECT_EQ(w->matrix[12], 5) << "the translation stays";
}

TEST_F(PropsTest, AlphaBlendVisibilityAndPosition) {
  // Written straight to the field, 1.5 is clamped by the getter; the setter clamps before it
  // stores, so -1 leaves 0 in the field itself.
  w->cxform[3] = 1.5f;
  EXPECT_EQ(ixa_play_work_alpha(w), 1.0f);
  ixa_play_work_set_alpha(w, -1);
  EXPECT_EQ(w->cxform[3], 0.0f);
  EXPECT_TRUE(w->display_flags & IXA_DISPLAY_CXFORM);
  ixa_play_work_set_blend_name(w, "multiply");
  EXPECT_EQ(w->blend_mode, 3);
  EXPECT_STREQ(ixa_play_work_blend_name(w), "multiply");
  ixa_play_work_set_blend_name(w, "glow");
  EXPECT_EQ(w->blend_mode, 0);
  EXPECT_TRUE(host.logged(1, "unknown blend mode str(glow"));
  w->blend_mode = 60;
  EXPECT_STREQ(ixa_play_work_blend_name(w), "normal");
  ixa_play_work_set_visible(w, false);
  EXPECT_TRUE(w->play_flags & IXA_PLAY_HIDDEN);
  ixa_play_work_set_position(w, 0, 12);
  ixa_play_work_set_position(w, 1, INFINITY);
  EXPECT_EQ(w->matrix[12], 12);
  EXPECT_EQ(w->matrix[13], 0);
  ixa_play_work_set_scale(w, 1, 2);
  EXPECT_NEAR(w->matrix[5], 2, 1e-6);
  float m44[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 9, 1};
  EXPECT_FALSE(ixa_layer_uses_3d());
  ixa_play_work_set_matrix44(w, m44);
  EXPECT_TRUE(ixa_layer_uses_3d());
  EXPECT_TRUE(w->display_flags & IXA_DISPLAY_3D);
  EXPECT_TRUE(Layer()->state & IXA_LAYER_3D);
}

}  // namespace

namespace {

// The tag points into body, so body must outlive it, and filling the same vector again ends the
// use of the earlier tag. Four values make 4 + 4 * 4 = 20 bytes.
ixa_tag CameraTag(std::vector<uint8_t> &body, uint16_t flags, uint16_t id, std::vector<int32_t> values) {
  body.assign(4, 0);
  memcpy(&body[0], &flags, 2);
  memcpy(&body[2], &id, 2);
  for (int32_t v : values) {
    uint8_t b[4];
    memcpy(b, &v, 4);
    body.insert(body.end(), b, b + 4);
  }
  return {ixa_tag_kind_word(IXA_TAG_PLACE_CAMERA, (uint32_t)body.size(), false), body.data(), nullptr};
}

TEST_F(PropsTest, CameraRecordsFillNodesInIdOrder) {
  std::vector<uint8_t> body;
  ixa_tag tag = CameraTag(body, 3, 7, {2000, 1000, 200, 2000});
  float fov = ixa_place_camera(w, &tag);
  ixa_camera_node *n = w->camera_nodes;
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->id, 7);
  EXPECT_FLOAT_EQ(n->distance, 100);
  EXPECT_FLOAT_EQ(n->position[2], 110);
  EXPECT_FLOAT_EQ(n->projection[0], 200);
  EXPECT_FLOAT_EQ(fov, 2 * atan2f(100, 100));
  tag = CameraTag(body, 2, 3, {1000});
  ixa_place_camera(w, &tag);
  EXPECT_EQ(w->camera_nodes->id, 3) << "kept in id order";
  EXPECT_FLOAT_EQ(w->camera_nodes->projection[0], 200) << "takes the current camera's projection";
  // The same flags came with four values above; here the body ends after the id, so the list stays
  // 3, 7 and gets no node 9.
  tag = CameraTag(body, 3, 9, {});
  EXPECT_EQ(ixa_place_camera(w, &tag), 0) << "a record cut short changes nothing";
  EXPECT_EQ(w->camera_nodes->next->next, nullptr);
}

}  // namespace
