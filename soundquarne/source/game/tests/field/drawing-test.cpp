// The lanes drawn into their textures and the play frame's field: chips
// placed and hidden by their y, the narrow play's chips, slams and laser
// chains, a lane whose target cannot be made, the chart's camera
// parameters, a missed chain's tint, and a play's teardown giving back
// what it took.
#include <gtest/gtest.h>

#include <string>

#include "field/field-fixture.h"
#include "gamedata-manager.h"
#include "lanes/lane-drawing.h"
#include "network-answers.h"
#include "play-pads.h"
#include "play-field.h"
#include "play-frame.h"
#include "play-hud.h"

namespace {

using field_Drawing = field_test::FieldTest;

float Top(const TL2D::TextureQuad &q) { return q.vertices[0].y; }
float Bottom(const TL2D::TextureQuad &q) { return q.vertices[2].y; }
float Width(const TL2D::TextureQuad &q) { return q.vertices[1].x - q.vertices[0].x; }
bool Hidden(const TL2D::TextureQuad &q) { return (q.flags & TL2D::kQuadHidden) != 0; }

// A chip whose head is at y on a lane scrolled to 0 at hi-speed 1.
NoteRecord ChipAt(double y) {
  NoteRecord chip;
  chip.tick = 100000;
  chip.count = 1;
  chip.position = 1458 - y;
  return chip;
}

TEST_F(field_Drawing, ChipsAboveTheLaneHideAndTheNarrowPlayNarrowsThem) {
  cGameSceneWork *work = GetGameSceneWork();
  for (int32_t kind : {0, 7}) {
    work->playKind = kind;
    cGameGeoTex lane;
    lane.Init(work);
    ASSERT_NE(lane.GetDrawing(), nullptr);
    const cTpBtChip *chips = lane.GetDrawing()->chips;
    ASSERT_NE(chips, nullptr);
    NoteRecord above = ChipAt(-31), edge = ChipAt(-30), low = ChipAt(1000);
    ASSERT_TRUE(lane.AddButtonNote(0, &above));
    ASSERT_TRUE(lane.AddButtonNote(1, &edge));
    ASSERT_TRUE(lane.AddButtonNote(2, &low));
    lane.Update();
    EXPECT_TRUE(Hidden(*chips->GetQuad(lane.slots[0][0].quad))) << kind;
    EXPECT_FALSE(Hidden(*chips->GetQuad(lane.slots[1][0].quad))) << kind;
    const TL2D::TextureQuad &q = *chips->GetQuad(lane.slots[2][0].quad);
    EXPECT_FALSE(Hidden(q));
    float full = chips->anchorRight - chips->anchorLeft;
    EXPECT_FLOAT_EQ(Width(q), kind == 7 ? full * 0.75f : full) << kind;
    // Centred on the lane's x, its bottom on the chip's y (the primitive
    // adds its half-pixel origin).
    EXPECT_FLOAT_EQ((q.vertices[0].x + q.vertices[1].x) / 2, 181 + 135 * 2 + 0.5f);
    EXPECT_FLOAT_EQ(Bottom(q), 1000.5f);
  }
  work->playKind = 0;
}

// The lane's own picture moves by its offsets from its place at the judge
// line, and hides and shows again.
TEST_F(field_Drawing, TheLanePictureMovesByItsOffsetAndHides) {
  cGameGeoTex lane;
  lane.Init(GetGameSceneWork());
  ASSERT_NE(lane.GetDrawing(), nullptr);
  const ButtonLaneDrawing &drawing = *lane.GetDrawing();
  ASSERT_GE(drawing.laneQuad, 0);
  const TL2D::TextureQuad before = *drawing.lanePicture->GetQuad(drawing.laneQuad);
  lane.SetLaneSpriteOffsetX(12);
  lane.SetLaneSpriteOffsetY(-30);
  const TL2D::TextureQuad &moved = *drawing.lanePicture->GetQuad(drawing.laneQuad);
  for (int corner = 0; corner < 4; ++corner) {
    EXPECT_FLOAT_EQ(moved.vertices[corner].x, before.vertices[corner].x + 12) << corner;
    EXPECT_FLOAT_EQ(moved.vertices[corner].y, before.vertices[corner].y - 30) << corner;
  }
  EXPECT_FALSE(Hidden(moved));
  lane.SetLaneSpriteVisible(false);
  EXPECT_TRUE(Hidden(*drawing.lanePicture->GetQuad(drawing.laneQuad)));
  lane.SetLaneSpriteVisible(true);
  EXPECT_FALSE(Hidden(*drawing.lanePicture->GetQuad(drawing.laneQuad)));
}

LaserSegment Laser(int32_t tick, uint16_t length, uint16_t from, uint16_t to, int16_t kind,
                   double y) {
  LaserSegment s;
  s.tick = tick;
  s.length = length;
  s.startPlace = from;
  s.endPlace = to;
  s.kind = kind;
  s.position = 1458 - y;
  s.position2 = length;
  return s;
}

TEST_F(field_Drawing, SlamsAreAtLeastSixHighAndAGapSplitsAChain) {
  cGameAirTex lane;
  lane.Init(GetGameSceneWork());
  ASSERT_NE(lane.GetDrawing(), nullptr);
  LaserSegment slam = Laser(500, 0, 0, 127, kLaserSlam, 900);
  LaserSegment first = Laser(1000, 50, 0, 64, kLaserNormal, 700);
  LaserSegment apart = Laser(1100, 50, 64, 127, kLaserNormal, 600);
  lane.AddLaser(1, &slam);
  lane.AddLaser(0, &first);
  lane.AddLaser(0, &apart);
  lane.Update();
  const CTexturePrimEx *lasers = lane.GetDrawing()->lasers;
  const LaserSlot *slots[3] = {};
  for (const LaserSlot &s : lane.slots) {
    if (s.length < 0) continue;
    slots[s.start == 500 ? 0 : s.start == 1000 ? 1 : 2] = &s;
  }
  ASSERT_TRUE(slots[0] && slots[1] && slots[2]);
  for (const LaserSlot *s : slots) ASSERT_GE(s->quad, 0);
  const TL2D::TextureQuad &q = *lasers->GetQuad(slots[0]->quad);
  EXPECT_GE(Bottom(q) - Top(q), 6.0f);
  EXPECT_FLOAT_EQ(q.vertices[0].x, LaserPixelX(0, 1) - 25.5f);
  EXPECT_FLOAT_EQ(q.vertices[1].x, LaserPixelX(127, 1) + 25.5f);
  // The two segments do not meet in time: two chains, each drawn from its
  // own start and end.
  EXPECT_EQ(slots[1]->next, -1);
  EXPECT_EQ(slots[2]->previous, -1);
  const TL2D::TextureQuad &a = *lasers->GetQuad(slots[1]->quad);
  const TL2D::TextureQuad &b = *lasers->GetQuad(slots[2]->quad);
  EXPECT_FLOAT_EQ(Bottom(a), 700);
  EXPECT_FLOAT_EQ(Top(a), 650);
  EXPECT_FLOAT_EQ(Bottom(b), 600);
  EXPECT_FLOAT_EQ(a.vertices[2].x, LaserPixelX(0, 1) - 25.5f);
  EXPECT_FLOAT_EQ(a.vertices[0].x, LaserPixelX(64, 1) - 25.5f);
  EXPECT_FLOAT_EQ(b.vertices[2].x, LaserPixelX(64, 1) - 25.5f);
}

// The event flag "EffectMiss" n tints a chain just missed with grey
// (n mod 10) / 10 at alpha (n div 10) / 10; a traced chain, or a play
// without the flag, keeps its colour.
TEST_F(field_Drawing, AMissedChainTakesTheMissColourOnlyWithItsFlag) {
  const struct {
    const char *flag;
    int32_t knob;
    uint32_t colour;
  } cases[] = {
      {"EffectMiss\t37", 127, 0x4CB3B3B3u},
      {"EffectMiss\t37", 0, 0xFFFFFFFFu},
      {"SHADOWCURSOR\t1", 127, 0xFFFFFFFFu},
  };
  // The flags come with the common data of the game data store.
  CreateAllGameData();
  for (const auto &c : cases) {
    std::string answer = "<qn5_common><event><info><event_id __type=\"str\">" + std::string(c.flag) +
                         "</event_id></info></event></qn5_common>";
    ASSERT_TRUE(network_testing::DeliverCommonAnswer(answer));
    cPadVol knob(0, 0, kLaserPlaceMax, 1, false);
    knob.SetPosition(c.knob);
    cGameAirTex lane(&knob, nullptr);
    cGameSceneWork *work = GetGameSceneWork();
    work->playTick = 999;
    lane.Init(work);
    ASSERT_NE(lane.GetDrawing(), nullptr);
    LaserSegment held = Laser(1000, 50, 0, 0, kLaserNormal, 1300);
    held.tickCount = 4;
    lane.AddLaser(0, &held);
    lane.Update();
    work->playTick = 1001;
    lane.SetBeatPulse(true);
    lane.Update();
    const LaserSlot *slot = nullptr;
    for (const LaserSlot &s : lane.slots)
      if (s.length >= 0) slot = &s;
    ASSERT_NE(slot, nullptr);
    ASSERT_GE(slot->quad, 0);
    const TL2D::TextureQuad &q = *lane.GetDrawing()->lasers->GetQuad(slot->quad);
    for (const TL2D::QuadVertex &v : q.vertices)
      for (int32_t shift : {24, 16, 8, 0})
        EXPECT_NEAR((int32_t)(v.color >> shift & 0xFF), (int32_t)(c.colour >> shift & 0xFF), 1)
            << c.flag << " knob " << c.knob << " channel " << shift;
  }
  DestroyAllGameData();
}

TEST_F(field_Drawing, ALaneWithoutItsTargetDrawsNothing) {
  cGameSceneWork *work = GetGameSceneWork();
  for (bool fails : {false, true}) {
    if (fails) d3d9lite::InjectCreationFailure(device(), d3d9lite::CreationKind::Texture, 1);
    cGameGeoTex lane;
    lane.Init(work);
    d3d9lite::InjectCreationFailure(device(), d3d9lite::CreationKind::Texture, 0);
    EXPECT_EQ(lane.GetTexture() == nullptr, fails);
    Forget();
    lane.Draw();
    EXPECT_EQ(Count("SetRenderTarget"), fails ? 0 : 2) << fails;
    EXPECT_EQ(Count("Clear"), fails ? 0 : 1) << fails;
  }
}

TEST_F(field_Drawing, ChartParametersMoveTheCameraUnlessItIsFixed) {
  cGameSceneWork *work = GetGameSceneWork();
  auto *frame = new cSGame2(new cPlayHud(work));
  cCamera3d *camera = frame->GetCamera();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(frame->GetButtonBed(), nullptr);
  ASSERT_NE(frame->GetLaserBed(), nullptr);
  EXPECT_EQ(work->camera, camera);
  EXPECT_EQ(work->buttonBed, frame->GetButtonBed());
  work->cameraSwitch = true;
  work->SetChartParameter(3, 200.0f);
  EXPECT_NEAR(camera->scaledRadius, (200.0f - 60.12f) * 100.0f / 779.88f, 1e-4);
  EXPECT_NEAR(camera->GetRadius(), 200.0f, 1e-3);
  work->cameraSwitch = false;
  work->SetChartParameter(3, 80.0f);
  EXPECT_NEAR(camera->scaledRadius, (200.0f - 60.12f) * 100.0f / 779.88f, 1e-4);

  work->fixedCamera = true;
  float angle = camera->GetAngle();
  for (int32_t n : {1, 2, 10}) {
    work->SetChartParameter(n, 0.25f);
    EXPECT_EQ(work->GetChartParameter(n), 0.0f) << n;
  }
  EXPECT_EQ(camera->GetAngle(), angle);
  EXPECT_EQ(work->laneAngle, 0.0f);
  work->fixedCamera = false;
  work->SetChartParameter(1, 0.1f);
  EXPECT_NEAR(camera->GetAngleOffset(), 0.1f, 1e-5);
  work->SetChartParameter(10, 0.5f);
  EXPECT_EQ(work->laneAngle, 0.5f);
  work->SetChartParameter(28, 2.0f);
  EXPECT_EQ(frame->GetButtonBed()->bedValues[1], 2.0f);
  work->SetChartParameter(18, 2.0f);
  EXPECT_EQ(frame->laneValues[0], 3.0f);
  for (int32_t n : {64, -1}) {
    work->SetChartParameter(n, 1.0f);
    EXPECT_EQ(work->GetChartParameter(n), 0.0f) << n;
  }
  delete frame;
  for (int32_t n : {1, 3, 10, 18, 28}) work->SetChartParameter(n, 0.0f);
  work->laneAngle = 0.0f;
}

// One play from its construction through a frame and its render to its
// deletion.
void PlayOneFrame(cGameSceneWork *work) {
  auto *frame = new cSGame2(new cPlayHud(work));
  frame->Update();
  frame->Draw();
  delete frame;
}

TEST_F(field_Drawing, APlayGivesBackWhatItTook) {
  cGameSceneWork *work = GetGameSceneWork();
  // The engine keeps what its first draws make until it stops.
  PlayOneFrame(work);
  long live = d3d9lite::LiveObjectCount();
  int64_t bytes = TL2D::GetAllocatorStats().bytesInUse;
  int32_t targets = TL2D::GetLiveRenderTargetCount();
  Forget();
  PlayOneFrame(work);
  // In and out of a target: the beds' construction, the HUD's panel
  // target cleared as it is made and its own panel's cell drawn, then the
  // render's two lanes and the beds into the frame's own target.
  EXPECT_EQ(Count("SetRenderTarget"), 12);
  EXPECT_EQ(d3d9lite::LiveObjectCount(), live);
  EXPECT_EQ(TL2D::GetAllocatorStats().bytesInUse, bytes);
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), targets);
  EXPECT_EQ(work->camera, nullptr);
}

}  // namespace
