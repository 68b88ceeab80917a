// The play frame's effect pictures: the lanes picture's two quads turned
// and shaken around the screen point, the projection onto the lanes
// target in front of and behind the camera, and a play's pictures made
// from its packages, placed each frame over a target left transparent
// around the lanes, and given back.
#include <gtest/gtest.h>

#include <cmath>

#include "field/field-fixture.h"
#include "frame/effect-layers.h"
#include "ixa-layer.h"
#include "play-button-lane.h"
#include "play-frame.h"
#include "play-hud.h"
#include "play-primitives.h"
#include "tl2d-layer.h"

namespace {

using field_EffectLayers = field_test::FieldTest;

// A pixel of the lanes target as the device holds it.
uint32_t TargetPixel(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, UINT x, UINT y) {
  D3DSURFACE_DESC desc;
  EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  IDirect3DSurface9 *level0 = nullptr, *copy = nullptr;
  EXPECT_EQ(texture->GetSurfaceLevel(0, &level0), D3D_OK);
  EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                nullptr),
            D3D_OK);
  EXPECT_EQ(device->GetRenderTargetData(level0, copy), D3D_OK);
  D3DLOCKED_RECT locked;
  EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  uint32_t pixel = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(locked.pBits) + y * locked.Pitch)[x];
  copy->UnlockRect();
  copy->Release();
  level0->Release();
  return pixel;
}

// The layers made without a lanes target, over a fresh effects step and
// button lane.
struct TargetlessLayers {
  TargetlessLayers() {
    const int32_t colours[2] = {0, 1};
    layers.Build(nullptr, colours);
  }
  PlayEffects effects;
  cGameGeoTex buttons{false};
  PlayEffectLayers layers;
};

TEST(field_EffectLayersMath, TheLanesPictureTurnsAroundTheScreenPoint) {
  TL2D::QuadPosition quads[2];
  LanesPictureQuads(0.0, 0.0, quads);
  // The target's upper part above y 506.88, the rest below, 1:1 at rest.
  const float upper[4][2] = {{-996, 284}, {2076, 284}, {-996, 791}, {2076, 791}};
  const float lower[4][2] = {{-996, 791}, {2076, 791}, {-996, 1820}, {2076, 1820}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(quads[0].xyz[i][0], upper[i][0]) << i;
    EXPECT_EQ(quads[0].xyz[i][1], upper[i][1]) << i;
    EXPECT_EQ(quads[1].xyz[i][0], lower[i][0]) << i;
    EXPECT_EQ(quads[1].xyz[i][1], lower[i][1]) << i;
  }
  // A half turn puts the top-left corner below right of the centre, the
  // shake moves the whole picture sideways.
  LanesPictureQuads(M_PI, 7.0, quads);
  EXPECT_EQ(quads[0].xyz[0][0], 540 + 7 + 1536);
  EXPECT_EQ(quads[0].xyz[0][1], 660 + 376);
  LanesPictureQuads(M_PI / 2, -3.0, quads);
  EXPECT_EQ(quads[0].xyz[0][0], 540 - 3 + 376);
  EXPECT_EQ(quads[0].xyz[0][1], 660 - 1536);
}

TEST(field_EffectLayersMath, ProjectionInFrontAndBehindTheCamera) {
  D3DXMATRIX m = {};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  ScreenPoint front = ProjectToScreen({1.0f, 1.0f, 1.0f}, m, 1.0f);
  EXPECT_TRUE(front.inFront);
  EXPECT_EQ(front.x, 2978);  // 24 x 60.12 + 1536, truncated
  EXPECT_EQ(front.y, 895);   // 856 - 2 x 60.12 + 160
  m._44 = 0.1f;
  ScreenPoint behind = ProjectToScreen({1.0f, 1.0f, 0.0f}, m, 1.0f);
  EXPECT_FALSE(behind.inFront);
  EXPECT_EQ(behind.x, 1536 + 120);  // the fallback over 0.2 stands for w
  EXPECT_EQ(behind.y, 856 - 10);
}

TEST_F(field_EffectLayers, APlayPlacesItsPicturesOverTheLanes) {
  auto *frame = new cSGame2(new cPlayHud(GetGameSceneWork()));
  const PlayEffectLayers *layers = frame->GetEffectLayers();
  ASSERT_NE(layers, nullptr);
  ASSERT_NE(frame->GetLanesTarget(), nullptr);
  const TL2D::CTexturePrim *picture = layers->Picture();
  ASSERT_NE(picture, nullptr);
  // Both quads show the lanes target and stay from frame to frame.
  for (int32_t q = 0; q < 2; ++q) {
    const TL2D::TextureQuad *quad = picture->GetQuad(q);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->texture.pointer, frame->GetLanesTarget()->target.texture);
    EXPECT_NE(quad->flags & TL2D::kQuadKeep, 0u);
  }
  EXPECT_EQ(picture->CountUsedQuads(), 2);
  ASSERT_NE(layers->JudgementLine(), nullptr);
  for (int32_t side = 0; side < 2; ++side) {
    EXPECT_NE(layers->Cursor(side).loop, nullptr) << side;
    EXPECT_NE(layers->Cursor(side).longEffect, nullptr) << side;
  }
  frame->Update();
  frame->Draw();
  TL2D::QuadPosition expected[2];
  LanesPictureQuads(frame->GetEffects()->LaneAngle(), frame->GetEffects()->LaneShake(), expected);
  // The device's vertices sit half a pixel off the positions given.
  for (int32_t q = 0; q < 2; ++q)
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(picture->GetQuad(q)->vertices[i].x, expected[q].xyz[i][0] + 0.5f) << q << " " << i;
      EXPECT_EQ(picture->GetQuad(q)->vertices[i].y, expected[q].xyz[i][1] + 0.5f) << q << " " << i;
    }
  // Before the play starts no laser is held: both cursors stay hidden.
  for (int32_t side = 0; side < 2; ++side) EXPECT_FALSE(layers->Cursor(side).loop->IsVisible()) << side;
  // Around the lanes the target stays transparent, so that the background's
  // frame and backdrop behind the picture show there.
  EXPECT_EQ(TargetPixel(device(), frame->GetLanesTarget()->target.texture, 0, 0), 0u);
  delete frame;
}

// Without a lanes target there is no picture, but the layers drawn into
// the target still follow the effects: a judged chip lights the next
// flash slot until its countdown runs out, a held FX long note shows its
// side's long effect, and the judgement line shows when the step shows it.
TEST_F(field_EffectLayers, FlashesLongEffectsAndTheLineFollowTheEffects) {
  TargetlessLayers built;
  PlayEffects &effects = built.effects;
  cGameGeoTex &buttons = built.buttons;
  PlayEffectLayers &layers = built.layers;
  EXPECT_EQ(layers.Picture(), nullptr);
  ASSERT_NE(layers.FlashLayer(0), nullptr);
  ASSERT_NE(layers.JudgementLine(), nullptr);
  int32_t events[kFlashSlots] = {-1, -1, kFlashCritical, -1};
  effects.StepFlashes(events);
  buttons.fxHeld[1] = 1;
  effects.ShowJudgementLine(true, 1);
  layers.Place(effects, buttons, JudgementLinePlacement{});
  EXPECT_TRUE(layers.FlashLayer(0)->IsVisible());
  EXPECT_FALSE(layers.FlashLayer(1)->IsVisible());
  EXPECT_TRUE(layers.Cursor(1).longShown);
  EXPECT_FALSE(layers.Cursor(0).longShown);
  EXPECT_TRUE(layers.JudgementLine()->IsVisible());
  const int32_t none[kFlashSlots] = {-1, -1, -1, -1};
  for (int32_t frame = 0; frame < 31; ++frame) effects.StepFlashes(none);
  buttons.fxHeld[1] = 0;
  effects.ShowJudgementLine(false, -1);
  layers.Place(effects, buttons, JudgementLinePlacement{});
  EXPECT_FALSE(layers.FlashLayer(0)->IsVisible());
  EXPECT_FALSE(layers.Cursor(1).longShown);
  EXPECT_FALSE(layers.JudgementLine()->IsVisible());
  layers.Free();
  EXPECT_EQ(layers.FlashLayer(0), nullptr);
}

// At rest the line stands in the lanes target, moved sideways by the
// laser tilt; a spin takes it onto the screen over the lanes picture,
// its move from the screen point turned with it, sized by the spin.
TEST_F(field_EffectLayers, TheJudgementLineStandsWhereTheSpinPutsIt) {
  TargetlessLayers built;
  PlayEffects &effects = built.effects;
  cGameGeoTex &buttons = built.buttons;
  PlayEffectLayers &layers = built.layers;
  const TL2D::CLayer *line = layers.JudgementLine();
  ASSERT_NE(line, nullptr);
  JudgementLinePlacement rest;
  rest.x = 1646.0;
  JudgementLinePlacement spin;
  spin.subPriority = kLineSubPrioritySpin;
  spin.priority = kLinePrioritySpin;
  spin.x = 540.0, spin.y = 660.0, spin.moveX = 110.0, spin.moveY = 690.0, spin.scale = 1.05;
  spin.turn = 16384.0;  // a quarter turn
  struct Row {
    JudgementLinePlacement placement;
    int16_t group;
    int32_t priority;
    float x, y, cos, sin, scale;
  } rows[] = {
      {JudgementLinePlacement{}, kLanesGroup, kLinePriorityRest, 1536, 1066, 1, 0, 1},
      {rest, kLanesGroup, kLinePriorityRest, 1646, 1066, 1, 0, 1},
      {spin, 0, kLinePrioritySpin, 540 - 690, 660 + 110, 0, 1, 1.05f},
      {JudgementLinePlacement{}, kLanesGroup, kLinePriorityRest, 1536, 1066, 1, 0, 1},
  };
  for (const Row &row : rows) {
    layers.Place(effects, buttons, row.placement);
    ixa_layer_info info{};
    ASSERT_EQ(ixa_layer_get_info(line->GetLayerId(), &info), 0);
    EXPECT_EQ(info.group, row.group) << row.x;
    EXPECT_EQ(line->GetPriority(), TL2D::ToPlayerPriority(row.priority)) << row.x;
    EXPECT_NEAR(info.matrix[4], row.x, 1e-3);
    EXPECT_NEAR(info.matrix[5], row.y, 1e-3);
    EXPECT_NEAR(info.matrix[0], row.cos, 1e-5) << row.x;
    EXPECT_NEAR(info.matrix[1], row.sin, 1e-5) << row.x;
    EXPECT_FLOAT_EQ(line->GetRootClip()->GetScaleX(), row.scale) << row.x;
  }
  layers.Free();
}

}  // namespace
