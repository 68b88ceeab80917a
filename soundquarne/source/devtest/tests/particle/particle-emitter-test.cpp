// The particle emitter test: a particle's start values, how many a frame
// emits, the templates cut from the buffered layers' cells, and frames of
// the spray with the button held or released and the freeze key held.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devtest-particle-emitter.h"
#include "tl2d-running-engine-fixture.h"
#include "ui-default-font-set.h"

namespace {

using ParticleEmitter::CParticle;
using TeldaneTest::TestMouse;

int32_t DrawLowestValue(int32_t) { return 0; }
int32_t DrawHighestValue(int32_t n) { return n > 0 ? n - 1 : 0; }

TEST(ParticleEmitterFillTest, AParticleStartsAtTheCursorRisingWithItsRandomSpreadAndSpin) {
  using namespace ParticleEmitter;
  const struct {
    int32_t (*random)(int32_t);
    float speedX, speedY, spin;
  } cases[] = {{DrawLowestValue, -14.0f, -30.0f, 0}, {DrawHighestValue, 15.8f, -16.2f, 32767}};
  for (const auto &c : cases) {
    CParticle particle;
    TeldaneTest::FillEmitterParticle(&particle, 300, 1200, c.random);
    const Channel *ch = particle.channels;
    EXPECT_FLOAT_EQ(ch[kChannelX].value, 300);
    EXPECT_FLOAT_EQ(ch[kChannelX].velocity, c.speedX);
    EXPECT_FLOAT_EQ(ch[kChannelY].value, 1200);
    EXPECT_FLOAT_EQ(ch[kChannelY].velocity, c.speedY);
    EXPECT_FLOAT_EQ(ch[kChannelY].acceleration, 0);
    for (int32_t scale : {kChannelScaleX, kChannelScaleY}) {
      EXPECT_FLOAT_EQ(ch[scale].value, 1.5f);
      EXPECT_FLOAT_EQ(ch[scale].velocity, -0.03f);
    }
    for (int32_t tilt : {kChannelAngleX, kChannelAngleY}) {
      EXPECT_FLOAT_EQ(ch[tilt].value, 0.1f);
      EXPECT_FLOAT_EQ(ch[tilt].velocity, 0.025f);
      EXPECT_FLOAT_EQ(ch[tilt].acceleration, -0.0002f);
    }
    EXPECT_FLOAT_EQ(ch[kChannelAngleZ].value, c.spin);
    EXPECT_FLOAT_EQ(ch[kChannelAngleZ].velocity, -2.0f);
    EXPECT_FLOAT_EQ(ch[kChannelAlpha].value, 1.0f);  // untouched
  }
}

std::set<int32_t> particle_keys_held;
bool ParticleKeyIsHeld(int32_t key) { return particle_keys_held.count(key) != 0; }

TEST(ParticleEmitterCountTest, FiveAFrameAndTenMoreForEachOfFourKeysHeld) {
  const struct {
    std::set<int32_t> keys;
    int32_t count;
  } cases[] = {
      {{}, 5}, {{'A'}, 15}, {{'S', 'F'}, 25}, {{'A', 'S', 'D', 'F'}, 45}, {{'L', 'C', 'V'}, 5},
  };
  for (const auto &c : cases) {
    particle_keys_held = c.keys;
    EXPECT_EQ(TeldaneTest::CountParticlesToEmit(ParticleKeyIsHeld), c.count) << c.keys.size();
  }
  particle_keys_held.clear();
}

// An emitter with two templates and the crosshair's boxes, on the engine
// over a recording device.
class ParticleEmitterFrameTest : public tl2d_test::RunningEngineTest {
 protected:
  void SetUp() override {
    RunningEngineTest::SetUp();
    emitter_ = std::make_unique<ParticleEmitter::CParticleEmitter>(4096);
    emitter_->AddSourceRect(0, 0, 200, 200, 0, 0);
    emitter_->AddSourceRect(200, 0, 200, 200, 0, 0);
    boxes_ = std::make_unique<TL2D::CBoxFillPrim>();
    boxes_->Create(10, 1024);
    particle_keys_held.clear();
  }
  void TearDown() override {
    boxes_.reset();
    emitter_.reset();
    particle_keys_held.clear();
    RunningEngineTest::TearDown();
  }
  bool Frame(const TestMouse &mouse) {
    return TeldaneTest::EmitParticleFrame(emitter_.get(), boxes_.get(), mouse, ParticleKeyIsHeld, DrawHighestValue,
                                          &x_, &y_);
  }

  std::unique_ptr<ParticleEmitter::CParticleEmitter> emitter_;
  std::unique_ptr<TL2D::CBoxFillPrim> boxes_;
  int32_t x_ = -1, y_ = -1;
};

TEST_F(ParticleEmitterFrameTest, ALayersTemplateIsTwoHundredSquareAtItsCellOnTheScreenSizedBuffer) {
  const struct {
    float u, v;
    float left, top;
  } cases[] = {{0, 0, 0, 0}, {0.25f, 0.5f, 270, 960}, {0.5f, 0.125f, 540, 240}};
  for (const auto &c : cases) {
    // Without a texture the emitter counts texture coordinates in texels
    // of a 1 x 1 picture, shifted by half a texel.
    ParticleEmitter::CParticleEmitter emitter(4);
    TL2D::CBufferedLayer layer = {};
    layer.cell[0] = c.u;
    layer.cell[1] = c.v;
    TeldaneTest::AddBufferedLayerTemplate(&emitter, layer);
    ASSERT_EQ(emitter.GetSourceRectCount(), 1);
    const CParticle *particle = emitter.NewParticle(0);
    EXPECT_FLOAT_EQ(particle->tu0, c.left - 0.5f) << c.u;
    EXPECT_FLOAT_EQ(particle->tv0, c.top - 0.5f) << c.v;
    EXPECT_FLOAT_EQ(particle->tu1, c.left + 200 - 0.5f) << c.u;
    EXPECT_FLOAT_EQ(particle->tv1, c.top + 200 - 0.5f) << c.v;
  }
}

const TestMouse kParticleHeldMouse = {true, 360, 320, 720, 1280};
const TestMouse kParticleReleasedMouse = {false, 360, 320, 720, 1280};

TEST_F(ParticleEmitterFrameTest, AHeldButtonSpraysAndDrawsTheCrosshairWhileAReleasedOneOnlyStepsTheSpray) {
  const struct {
    TestMouse mouse;
    std::set<int32_t> keys;
    bool shown;
    int32_t boxes, live;
  } frames[] = {
      {kParticleReleasedMouse, {}, false, 0, 0},
      {kParticleHeldMouse, {}, true, 2, 5},
      {kParticleHeldMouse, {'A', 'D'}, true, 2, 30},
      {kParticleReleasedMouse, {'A'}, false, 0, 30},
  };
  for (const auto &f : frames) {
    particle_keys_held = f.keys;
    EXPECT_EQ(Frame(f.mouse), f.shown);
    EXPECT_EQ(boxes_->GetCount(), f.boxes);
    EXPECT_EQ(emitter_->GetLiveCount(), f.live);
  }
  EXPECT_EQ(x_, 540);
  EXPECT_EQ(y_, 480);
}

// left, top, right, bottom of a box's vertices.
std::vector<float> ParticleBoxBounds(const TL2D::BoxRecord &box) {
  std::vector<float> bounds = {box.vertices[0].x, box.vertices[0].y, box.vertices[0].x, box.vertices[0].y};
  for (const TL2D::ScreenVertex &v : box.vertices) {
    bounds[0] = std::min(bounds[0], v.x), bounds[1] = std::min(bounds[1], v.y);
    bounds[2] = std::max(bounds[2], v.x), bounds[3] = std::max(bounds[3], v.y);
  }
  return bounds;
}

TEST_F(ParticleEmitterFrameTest, TheCrosshairsArmsCrossAtTheCursor) {
  ASSERT_TRUE(Frame(kParticleHeldMouse));
  ASSERT_EQ(boxes_->GetCount(), 2);
  EXPECT_EQ(ParticleBoxBounds(boxes_->GetRecords()[0]), (std::vector<float>{520, 480, 560, 481}));
  EXPECT_EQ(ParticleBoxBounds(boxes_->GetRecords()[1]), (std::vector<float>{540, 460, 541, 500}));
}

TEST_F(ParticleEmitterFrameTest, TheFreezeKeyKeepsTheParticlesButStillDrawsTheCrosshair) {
  particle_keys_held = {'L'};
  ASSERT_TRUE(Frame(kParticleHeldMouse));
  EXPECT_EQ(boxes_->GetCount(), 2);
  // Frozen, no particle ages: far past a particle's life all five live.
  for (int32_t frame = 0; frame < 3 * ParticleEmitter::kDefaultParticleLife; ++frame) Frame(kParticleReleasedMouse);
  EXPECT_EQ(emitter_->GetLiveCount(), 5);
  particle_keys_held.clear();
  for (int32_t frame = 0; frame <= ParticleEmitter::kDefaultParticleLife; ++frame) Frame(kParticleReleasedMouse);
  EXPECT_EQ(emitter_->GetLiveCount(), 0);
}

TEST(ParticleEmitterRowTest, TheTablesParticleRowMakesTheParticleTest) {
  int32_t row = -1;
  for (int32_t i = 0; i < kTeldaneTestCount; ++i)
    if (std::string(kTeldaneTestRegistry[i].name) == "Perticle Emitter Test") row = i;
  ASSERT_EQ(row, 5);
  std::unique_ptr<TeldaneTest::ITest> test(kTeldaneTestRegistry[row].factory());
  EXPECT_NE(dynamic_cast<TeldaneTest::ParticleEmitterTest *>(test.get()), nullptr);
}

}  // namespace

namespace {

TestMouse ReadParticleMouseHeld() { return kParticleHeldMouse; }

// The default font set the texts draw with lives on between tests: it
// is made before the count and released after.
class ParticleEmitterLifeTest : public tl2d_test::RunningEngineTest {
 protected:
  void SetUp() override {
    RunningEngineTest::SetUp();
    GetDefaultFontSet();
  }
  void TearDown() override {
    ReleaseDefaultFontSet();
    RunningEngineTest::TearDown();
  }
};

TEST_F(ParticleEmitterLifeTest, ATestRunWithTheButtonHeldLeavesNoDeviceObjectAliveAfterTerm) {
  const long before = d3d9lite::LiveObjectCount();
  TeldaneTest::ParticleEmitterTest test(ReadParticleMouseHeld);
  test.Init(false, 0);
  EXPECT_GT(d3d9lite::LiveObjectCount(), before);  // the buffer's texture and surfaces
  for (int32_t frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(test.Update(false, 0));
    test.Draw();
  }
  test.Term();
  EXPECT_EQ(d3d9lite::LiveObjectCount(), before);
}

}  // namespace
