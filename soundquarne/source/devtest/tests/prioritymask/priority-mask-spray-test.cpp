// The priority mask test's spray: the cursor scaled to the screen, the
// particles' start values, and a frame's stroke and particles with the
// button held or released.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devtest-priority-mask.h"
#include "tl2d-running-engine-fixture.h"

namespace {

using ParticleEmitter::CParticle;
using TeldaneTest::TestMouse;

TEST(PriorityMaskSprayTest, TheCursorIsScaledToTheScreenOnlyWhileTheButtonIsHeld) {
  const struct {
    TestMouse mouse;
    bool on;
    int32_t x, y;
  } cases[] = {
      {{false, 540, 960, 1080, 1920}, false, 0, 0},  // released
      {{true, 10, 10, 0, 1920}, false, 0, 0},        // a client area without width
      {{true, 10, 10, 1080, 0}, false, 0, 0},        // ... or without height
      {{true, 540, 960, 1080, 1920}, true, 540, 960},
      {{true, 270, 480, 540, 960}, true, 540, 960},   // a half-size window
      {{true, 960, 540, 1920, 1080}, true, 540, 960},  // a landscape window
      {{true, 0, 0, 720, 1280}, true, 0, 0},
      {{true, 719, 1279, 720, 1280}, true, 1078, 1918},
  };
  for (const auto &c : cases) {
    int32_t x = -1, y = -1;
    EXPECT_EQ(TeldaneTest::TestCursorOnScreen(c.mouse, &x, &y), c.on) << c.mouse.x << "," << c.mouse.y;
    if (!c.on) continue;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

int32_t DrawLowest(int32_t) { return 0; }
int32_t DrawHighest(int32_t n) { return n - 1; }

TEST(PriorityMaskSprayTest, AParticleStartsAtTheCursorWithTheRandomSpreadOfItsSpeeds) {
  using namespace ParticleEmitter;
  const struct {
    int32_t (*random)(int32_t);
    float speedX, speedY, angle;
  } cases[] = {{DrawLowest, -7.0f, -15.0f, 0}, {DrawHighest, 7.9f, -8.1f, 32766}};
  for (const auto &c : cases) {
    CParticle particle;
    TeldaneTest::FillMaskParticle(&particle, 300, 1200, c.random);
    const Channel *ch = particle.channels;
    EXPECT_FLOAT_EQ(ch[kChannelX].value, 300);
    EXPECT_FLOAT_EQ(ch[kChannelX].velocity, c.speedX);
    EXPECT_FLOAT_EQ(ch[kChannelX].acceleration, 0);
    EXPECT_FLOAT_EQ(ch[kChannelY].value, 1200);
    EXPECT_FLOAT_EQ(ch[kChannelY].velocity, c.speedY);
    EXPECT_FLOAT_EQ(ch[kChannelY].acceleration, 0.2f);
    for (int32_t scale : {kChannelScaleX, kChannelScaleY}) {
      EXPECT_FLOAT_EQ(ch[scale].value, 0.2f);
      EXPECT_FLOAT_EQ(ch[scale].velocity, 0.01f);
      EXPECT_FLOAT_EQ(ch[scale].acceleration, -0.0001f);
    }
    for (int32_t angle : {kChannelAngleX, kChannelAngleY}) {
      EXPECT_FLOAT_EQ(ch[angle].value, c.angle);
      EXPECT_FLOAT_EQ(ch[angle].velocity, -4.0f);
    }
    EXPECT_FLOAT_EQ(ch[kChannelAngleZ].value, 0);  // untouched
    EXPECT_FLOAT_EQ(ch[kChannelAlpha].value, 1.0f);
    EXPECT_FLOAT_EQ(ch[kChannelAlpha].velocity, -0.01f);
  }
}

// A mask and an emitter as the test makes them, on the engine over a
// recording device.
class PriorityMaskFrameTest : public tl2d_test::RunningEngineTest {
 protected:
  void SetUp() override {
    RunningEngineTest::SetUp();
    mask_ = std::make_unique<TL2D::CPriorityRangeMask>();
    emitter_ = std::make_unique<ParticleEmitter::CParticleEmitter>(16384);
    ASSERT_TRUE(mask_->CreateMask(1080, 1920, 30, 31));
    emitter_->SetTexture(25, mask_->GetTexture());
    emitter_->AddSourceRect(0, 0, 64, 64, 0, 0);
  }
  void TearDown() override {
    emitter_.reset();
    mask_.reset();
    RunningEngineTest::TearDown();
  }
  void Frame(const TestMouse &mouse) { TeldaneTest::SprayMaskFrame(mask_.get(), emitter_.get(), mouse, DrawLowest); }

  std::unique_ptr<TL2D::CPriorityRangeMask> mask_;
  std::unique_ptr<ParticleEmitter::CParticleEmitter> emitter_;
};

TEST_F(PriorityMaskFrameTest, AHeldButtonStrokesTheMaskAndSpraysWhileAReleasedOneOnlyStepsTheSpray) {
  const TestMouse held = {true, 360, 320, 720, 1280}, released = {false, 360, 320, 720, 1280};
  const struct {
    TestMouse mouse;
    size_t points;
    int32_t live;
  } frames[] = {{released, 0, 0}, {held, 3, 30}, {held, 3, 60}, {released, 0, 60}};
  for (const auto &f : frames) {
    Frame(f.mouse);
    EXPECT_EQ(mask_->GetTriangles().size(), f.points) << f.mouse.leftDown;
    EXPECT_EQ(emitter_->GetLiveCount(), f.live) << f.mouse.leftDown;
  }
}

TEST_F(PriorityMaskFrameTest, TheStrokeRunsFromTheScreensLowerEdgeToTheCursor) {
  Frame({true, 360, 320, 720, 1280});
  const auto &points = mask_->GetTriangles();
  ASSERT_EQ(points.size(), 3u);
  const float expected[3][2] = {{0, 1440}, {1080, 1440}, {540, 480}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(points[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(points[i].y, expected[i][1]) << i;
  }
}

TEST(PriorityMaskRowTest, TheTablesMaskRowMakesTheMaskTest) {
  int32_t row = -1;
  for (int32_t i = 0; i < kTeldaneTestCount; ++i)
    if (std::string(kTeldaneTestRegistry[i].name) == "Priority Range Mask Test") row = i;
  ASSERT_EQ(row, 6);
  std::unique_ptr<TeldaneTest::ITest> test(kTeldaneTestRegistry[row].factory());
  EXPECT_NE(dynamic_cast<TeldaneTest::PriorityRangeMaskTest *>(test.get()), nullptr);
}

}  // namespace
