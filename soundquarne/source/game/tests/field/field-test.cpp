// The 3D play field and the play background: the play camera against
// glm's left-handed matrices, the camera's setters, the lane beds' tilt,
// the backdrop's scroll, and the background table and its backdrop.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>
#include <set>

#include "app-debug-trace.h"
#include "field/field-fixture.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "play-field.h"
#include "play-hud.h"
#include "play-objects.h"
#include "play-primitives.h"

namespace {

using field_Camera = field_test::FieldTest;
using field_Background = field_test::FieldTest;
using field_Models = field_test::FieldTest;

// D3DX's row-vector matrices hold glm's column-major ones transposed, so
// the two agree element for element in memory.
void ExpectSameMatrix(const D3DXMATRIX &d3d, const glm::mat4 &gl) {
  const float *g = glm::value_ptr(gl);
  for (int i = 0; i < 16; i++) EXPECT_NEAR((&d3d._11)[i], g[i], 1e-5) << i;
}

TEST_F(field_Camera, PlayCameraIsTheLeftHandedLookAtAndFrustum) {
  cCamera3d camera;
  ASSERT_TRUE(camera.InitPlayCamera());
  float t = std::tan(3.14159265f / 4);
  // With t at 1 the window at the near plane runs from -2 to 2 across and from about -0.697 to
  // 1.303 up. It is 4 by 2, and its centre sits 0.303 above the view axis, which is what makes the
  // projection off-centre.
  float left = -2 * t, right = 2 * t, bottom = 0.3033854f - t, top = t + 0.3033854f;
  // glm's left-handed frustum keeps the right-handed sign of its off-centre
  // terms: with the bounds mirrored it is the left-handed projection.
  glm::mat4 projection = glm::frustumLH_ZO(-right, -left, -top, -bottom, 1.0f, 5000.0f);
  float a = kPlayCameraAngle, r = kPlayCameraRadius;
  // The eye lies in the x = 0 plane at distance r from the origin, raised by the angle a. The up
  // vector is of unit length and at right angles to the eye's direction, since sin a cos a and
  // -cos a sin a cancel.
  glm::vec3 eye(0, std::sin(a) * r, -std::cos(a) * r), up(0, std::cos(a), std::sin(a));
  glm::mat4 view = glm::lookAtLH(eye, glm::vec3(0), up);
  ExpectSameMatrix(camera.projection, projection);
  ExpectSameMatrix(camera.view, view);
  EXPECT_NEAR(camera.GetAngle(), a, 1e-5);
  EXPECT_NEAR(camera.GetRadius(), r, 1e-4);
  EXPECT_NEAR(camera.distance, r, 1e-4);
}

// Angle and radius describe one eye position, so each setter has to rebuild it from its new value
// and the other one as it stood. The steps build on each other: the radius of 100 must survive the
// later SetAngle.
TEST_F(field_Camera, RadiusKeepsTheAngleAndAngleKeepsTheRadius) {
  cCamera3d camera;
  ASSERT_TRUE(camera.InitPlayCamera());
  camera.SetRadius(100);
  EXPECT_NEAR(camera.GetAngle(), kPlayCameraAngle, 1e-5);
  EXPECT_NEAR(camera.GetRadius(), 100, 1e-4);
  camera.SetAngle(0.3f);
  EXPECT_NEAR(camera.GetRadius(), 100, 1e-4);
  EXPECT_NEAR(camera.GetAngle(), 0.3, 1e-5);
  camera.SetAngleOffset(0.1f);
  EXPECT_NEAR(camera.GetAngleOffset(), 0.1, 1e-5);
}

TEST_F(field_Camera, TiltDropsOrHidesTheButtonBed) {
  cCamera3d camera;
  ASSERT_TRUE(camera.InitPlayCamera());
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(device()->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                    nullptr),
            D3D_OK);
  auto *bed = new cBillboardGeoBed;
  ASSERT_TRUE(bed->Setup(texture, &camera, nullptr));
  const struct {
    float angle, drop;
    // The expected drops follow (angle - 0.15) x 70 below 0.15 and stay 0 from there up: 0.10
    // gives -3.5 and 0.005 gives -10.15. The last row is also hidden, yet its drop is still worked
    // out.
    bool visible;
  } rows[] = {{0.10f, -3.5f, true}, {0.15f, 0.0f, true}, {0.5f, 0.0f, true}, {0.005f, -10.15f, false}};
  TL2D::ShapeDrawCall call = {};
  for (const auto &r : rows) {
    bed->SetCameraTilt(r.angle);
    EXPECT_NEAR(bed->dropOffset, r.drop, 1e-4) << r.angle;
    EXPECT_EQ(bed->visible, r.visible) << r.angle;
    // SetCameraTilt already changes dropOffset and visible; the model's world matrix is checked
    // after Update, where _42 is the y translation of a row-vector matrix.
    bed->Update();
    EXPECT_NEAR(bed->model->world._42, r.drop, 1e-4) << r.angle;
    Forget();
    bed->Draw(call);
    EXPECT_EQ(Count("DrawPrimitive TRIANGLESTRIP"), r.visible ? 1 : 0) << r.angle;
  }
  // The bed goes before the texture it was set up with. Both must be gone by the suite's teardown,
  // which expects the device's last reference to drop to zero.
  delete bed;
  texture->Release();
}

TEST_F(field_Camera, LaserBedWithoutALaneTextureNeitherUpdatesNorDraws) {
  cCamera3d camera;
  ASSERT_TRUE(camera.InitPlayCamera());
  auto *bed = new cBillboardAirBed;
  // A Setup that returns false still leaves an object that takes Update, Draw and delete: Updated
  // stays false and no primitive reaches the device.
  EXPECT_FALSE(bed->Setup(nullptr, nullptr, &camera, nullptr));
  bed->Update();
  EXPECT_FALSE(bed->Updated());
  Forget();
  TL2D::ShapeDrawCall call = {};
  bed->Draw(call);
  EXPECT_EQ(Count("DrawPrimitive"), 0);
  delete bed;
}

TEST_F(field_Camera, ScrollWrapsPastOneAndKeepsItsSign) {
  // Only the whole part is dropped: 0.9 + 0.25 = 1.15 becomes 0.15, and -1.15 becomes -0.15. A
  // negative sum such as -0.25 is not lifted into the range from 0 to 1.
  EXPECT_NEAR(CBack3d::NextScroll(0.9f, 0.25f), 0.15f, 1e-6);
  EXPECT_NEAR(CBack3d::NextScroll(0.5f, 0.25f), 0.75f, 1e-6);
  EXPECT_NEAR(CBack3d::NextScroll(-0.5f, 0.25f), -0.25f, 1e-6);
  EXPECT_NEAR(CBack3d::NextScroll(-0.9f, -0.25f), -0.15f, 1e-6);
}

TEST_F(field_Camera, MorphWeightsMarkAChangeAndBendTheBed) {
  // The weights and their changed flag are shared by the whole program. The flag is cleared after
  // the reset, so that whatever the reset may mark is not taken for a change made below.
  ResetMorphWeights();
  ClearMorphChanged();
  // Writing the value a weight already has must not raise the flag, nor may the write at index 4
  // that follows.
  SetMorphWeight(0, 0.0f);
  EXPECT_FALSE(IsMorphChanged());
  SetMorphWeight(4, 1.0f);
  EXPECT_FALSE(IsMorphChanged());
  SetMorphWeight(0, 1.0f);
  EXPECT_TRUE(IsMorphChanged());
  FieldVertex shape[kGeoBedVertices];
  BlendGeoBed(GetMorphWeights(), shape);
  // The far end rises by a quarter, the near end stays.
  EXPECT_NEAR(shape[kGeoBedVertices - 1].y, 0.25f, 1e-5);
  EXPECT_NEAR(shape[0].y, 0.0f, 1e-6);
  ResetMorphWeights();
  ClearMorphChanged();
}

TEST_F(field_Models, AModelTakesThePictureOfItsNameAndTheAxesDrawThreeLines) {
  PlayPicture lane;
  ASSERT_TRUE(FindPlayPicture("lane", &lane));
  CBackModel named;
  EXPECT_TRUE(named.CreateFromTextureName(AirBedMesh(), kAirBedVertices, "lane"));
  EXPECT_EQ(named.texture, lane.texture);
  EXPECT_EQ(named.vertexCount, (uint32_t)kAirBedVertices);
  // A name that finds no picture must fail without leaving a vertex buffer behind.
  CBackModel unknown;
  EXPECT_FALSE(unknown.CreateFromTextureName(AirBedMesh(), kAirBedVertices, "no_such_picture"));
  EXPECT_EQ(unknown.buffer, nullptr);

  CAxis3d axes(10.0f);
  Forget();
  axes.Draw();
  // Three lines of two vertices each make the six, all in a single draw call.
  EXPECT_EQ(Count("DrawPrimitiveUP LINELIST 3 vertices 6"), 1);
}

cPlayHud *Hud() { return new cPlayHud(GetGameSceneWork()); }

TEST_F(field_Background, IdsOutsideTheTablePlayOnRowThree) {
  MusicInfoData music = {};
  // The play work keeps a pointer to this local record, so it is only good within the case; the
  // fixture's SetUp nulls it before the next one.
  GetGameSceneWork()->musicRecord = &music;
  for (int32_t id : {82, -1, 1000}) {
    music.bg_no = id;
    EXPECT_EQ(GetPlayBackgroundIndex(), 3) << id;
  }
  music.bg_no = 81;
  EXPECT_EQ(GetPlayBackgroundIndex(), 81);
  EXPECT_EQ(GetBackgroundFramePackage(), 268);
  EXPECT_EQ(GetBackgroundSecondPackage(), 96);
}

// A blaster play outside a course shows row 20's picture in the variant
// of the music's background (12 is the second variant: 21).
TEST_F(field_Background, ABlasterPlayOutsideACourseTakesTheBlasterBackground) {
  MusicInfoData music = {};
  music.bg_no = 12;
  cGameSceneWork *work = GetGameSceneWork();
  work->musicRecord = &music;
  // Only a nonzero blaster value together with a zero course value changes the row; the other
  // three combinations keep the music's own 12.
  const struct {
    int32_t blaster, course, background;
  } cases[] = {{0, 0, 12}, {1, 0, 21}, {1, 3, 12}, {0, 3, 12}};
  for (const auto &c : cases) {
    work->blasterValue = c.blaster;
    work->coursePlay = c.course;
    EXPECT_EQ(GetPlayBackgroundIndex(), c.background) << c.blaster << " " << c.course;
  }
  work->blasterValue = work->coursePlay = 0;
}

// The entry the play shows matched cabinets carries the shop's name.
TEST_F(field_Background, TheBackgroundHandsTheShopNameToThePlayWork) {
  // The cabinet settings are reached through the game data, which must therefore exist before the
  // name is set and outlast the background built in the inner block.
  CreateAllGameData();
  GetCabinetSettingGameData()->GetNetSettings()->SetShopName("LOOPBACK ARCADE");
  MusicInfoData music = {};
  music.bg_no = 45;
  cGameSceneWork *work = GetGameSceneWork();
  work->musicRecord = &music;
  // A different name is put in first, so the match below shows that the constructor wrote the
  // field.
  std::strcpy(work->shopName, "EARLIER");
  {
    cSGameBack back(Hud());
    EXPECT_STREQ(work->shopName, "LOOPBACK ARCADE");
  }
  DestroyAllGameData();
}

TEST_F(field_Background, RowsWithoutABackdrop) {
  std::set<int32_t> none = {0, 53, 54, 61, 62};
  for (int32_t i = 38; i <= 51; i++) none.insert(i);
  for (int32_t i = 64; i <= 81; i++) none.insert(i);
  const BackgroundRow *rows = LoadPlayBackgroundTables();
  for (int32_t i = 0; i < kBackgroundRows; i++) {
    // The check runs both ways: a listed row must have neither vertices nor a normal picture, and
    // an unlisted row must have both.
    EXPECT_EQ(rows[i].vertexCount == 0, none.count(i) == 1) << i;
    EXPECT_EQ(rows[i].normalPath[0] == '\0', none.count(i) == 1) << i;
  }
  EXPECT_STREQ(rows[36].normalPath, "data/graphics/game_tex/tex_vqt01_no.png");
  EXPECT_STREQ(rows[12].clearPath, "data/graphics/game_tex/tex_set06_cl.png");
  EXPECT_EQ(rows[56].mesh, kMeshFlatB);
  MusicInfoData music = {};
  music.bg_no = 45;
  GetGameSceneWork()->musicRecord = &music;
  cSGameBack back(Hud());
  EXPECT_EQ(back.GetBackdrop(), nullptr);
  EXPECT_FALSE(back.Update());
}

TEST_F(field_Background, GaugeAtTheThresholdShowsTheClearTexture) {
  MusicInfoData music = {};
  music.bg_no = 12;
  cGameSceneWork *work = GetGameSceneWork();
  work->musicRecord = &music;
  cPlayHud *hud = Hud();
  cSGameBack back(hud);
  // The trace message ends in T when the textures loaded and in F when they did not, as the
  // failing case further down expects.
  EXPECT_EQ(GetLastMessage(), "cSGameBack LoadBackTextureT");
  ASSERT_NE(back.GetBackdrop(), nullptr);
  EXPECT_EQ(hud->Background(), 12);
  CBack3d *backdrop = back.GetBackdrop();
  // The threshold itself already counts as clear. The gauge falls back to 0 after reaching it, so
  // Update has to choose the texture afresh from the current gauge and cannot hold on to the clear
  // one.
  const struct {
    int32_t gauge, texture;
  } rows[] = {{hud->GetClearThreshold() - 1, 0}, {hud->GetClearThreshold(), 1}, {0, 0}, {10000, 1}};
  for (const auto &r : rows) {
    work->gauges[work->activeGauge & 1] = r.gauge;
    back.Update();
    EXPECT_EQ(backdrop->model->texture, backdrop->textures[r.texture]) << r.gauge;
  }
  // SetUp does not touch the gauges, so the case puts this one back itself.
  work->gauges[work->activeGauge & 1] = 0;
}

TEST_F(field_Background, ATextureThatFailsLeavesTheBackdropOut) {
  MusicInfoData music = {};
  music.bg_no = 1;  // a set the demo content has no pictures of
  GetGameSceneWork()->musicRecord = &music;
  cSGameBack back(Hud());
  EXPECT_EQ(GetLastMessage(), "cSGameBack LoadBackTextureF");
  EXPECT_EQ(back.GetBackdrop(), nullptr);
  // A failed load ends like a row that has no backdrop: construction completes, the pointer is
  // null and Update returns false.
  EXPECT_FALSE(back.Update());
}

TEST_F(field_Background, ClearColourIsBlackAgainAfterBackground53) {
  MusicInfoData music = {};
  music.bg_no = 53;
  GetGameSceneWork()->musicRecord = &music;
  {
    // The inner block ends the background's life before the second check, since it is the
    // destructor that brings black back.
    cSGameBack back(Hud());
    EXPECT_EQ(GetPlayClearColor(), D3DCOLOR_ARGB(255, 0, 24, 59));
  }
  EXPECT_EQ(GetPlayClearColor(), D3DCOLOR_ARGB(255, 0, 0, 0));
}

}  // namespace
