/*
 * Checks particles from the node list that stores them to the draw call that shows them. The list
 * and the vertex builder are tested alone with plain values, while the emitter tests run in a
 * started engine and read the device's recorded draw lines. An emitter takes particles from a
 * fixed pool, shapes them from its source rectangles, moves and ages them in Update, and sends
 * them out as one triangle strip when the engine renders. Update is called by the tests
 * themselves, so a rendered frame does not age a particle here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "particle/particle-vertices.h"
#include "tl2d-running-engine-fixture.h"
#include "tl2d-particle.h"

namespace {

using ParticleEmitter::CParticle;
using ParticleEmitter::CParticleEmitter;

// Freed nodes are reused last in, first out, yet an allocated node is linked at the tail whatever
// its place in storage. The walk therefore follows the order of allocation: 1, 4, 5.
TEST(ParticleList, ReusedNodesJoinAtTheTail) {
  LinkedList<int> list(3);
  int *a = list.Allocate();
  int *b = list.Allocate();
  int *c = list.Allocate();
  *a = 1, *b = 2, *c = 3;
  // A full list answers null and does not grow.
  EXPECT_EQ(list.Allocate(), nullptr);
  list.Remove(list.Next(list.First()));  // b
  list.Remove(list.Next(list.First()));  // c; the list is now a
  *list.Allocate() = 4;                  // reuses c's node
  *list.Allocate() = 5;                  // then b's
  std::vector<int> order;
  for (int32_t i = list.First(); !list.IsEnd(i); i = list.Next(i)) order.push_back(list.Record(i));
  EXPECT_EQ(order, (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(list.Count(), 3);
}

struct VertexColourCase {
  float red, green, blue, alpha;
  uint32_t color;
};

// Components are limited to 0 to 1, scaled by 255 and truncated. In the second case red 2 becomes
// FF, green -1 becomes 00, blue 0.5 gives 127.5 and so 7F, and alpha 1.5 becomes FF.
TEST(ParticleVertices, ColoursAreClampedPerComponent) {
  const VertexColourCase cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
      {2.0f, -1.0f, 0.5f, 1.5f, 0xFFFF007Fu},
      {0.0f, 0.0f, 0.0f, -3.0f, 0x00000000u},
  };
  for (const VertexColourCase &c : cases) {
    CParticle particle;
    particle.channels[ParticleEmitter::kChannelRed].value = c.red;
    particle.channels[ParticleEmitter::kChannelGreen].value = c.green;
    particle.channels[ParticleEmitter::kChannelBlue].value = c.blue;
    particle.channels[ParticleEmitter::kChannelAlpha].value = c.alpha;
    ParticleEmitter::ParticleVertex out[6];
    ParticleEmitter::BuildParticleVertices(particle, {false, 1, 1}, out);
    for (const ParticleEmitter::ParticleVertex &v : out) EXPECT_EQ(v.color, c.color);
  }
}

// Corners are scaled, then turned, then moved. The first one: (-2, -1) scales to (-6, -1), turns
// to (1, -6) and moves by (100, 50) to (101, 44). Turning before scaling would stretch the other
// axis.
TEST(ParticleVertices, CornersTurnScaleAndMove) {
  CParticle particle;
  const float corners[4][2] = {{-2, -1}, {2, -1}, {-2, 1}, {2, 1}};
  for (int i = 0; i < 4; i++)
    particle.corners[i][0] = corners[i][0], particle.corners[i][1] = corners[i][1];
  particle.tu0 = 4, particle.tu1 = 8, particle.tv0 = 2, particle.tv1 = 6;
  particle.channels[ParticleEmitter::kChannelX].value = 100;
  particle.channels[ParticleEmitter::kChannelY].value = 50;
  particle.channels[ParticleEmitter::kChannelScaleX].value = 3;
  particle.channels[ParticleEmitter::kChannelAngleZ].value = 90;
  ParticleEmitter::ParticleVertex out[6];
  // The 16 and 8 divide the texel coordinates: tu 4 and 8 become 0.25 and 0.5, tv 2 and 6 become
  // 0.25 and 0.75. The first and last corners come out twice, so quads can follow each other in
  // one strip through triangles of no area.
  ParticleEmitter::BuildParticleVertices(particle, {true, 16, 8}, out);
  // A quarter turn: (a, b) -> (-b, a), with a scaled by 3.
  const float expected[6][4] = {{101, 44, 0.25f, 0.25f}, {101, 44, 0.25f, 0.25f},
                                {101, 56, 0.5f, 0.25f},  {99, 44, 0.25f, 0.75f},
                                {99, 56, 0.5f, 0.75f},   {99, 56, 0.5f, 0.75f}};
  for (int i = 0; i < 6; i++) {
    EXPECT_NEAR(out[i].x, expected[i][0], 1e-4) << i;
    EXPECT_NEAR(out[i].y, expected[i][1], 1e-4) << i;
    EXPECT_FLOAT_EQ(out[i].u, expected[i][2]) << i;
    EXPECT_FLOAT_EQ(out[i].v, expected[i][3]) << i;
  }
}

class ParticleEmitterTest : public tl2d_test::RunningEngineTest {
 protected:
  // The emitter's draws of one frame.
  std::vector<std::string> DrawFrame() {
    // Forgets earlier lines so that only this frame's draws are returned.
    lines.clear();
    TL2D::RenderAll();
    return TakeDrawLines();
  }
};

TEST_F(ParticleEmitterTest, SourceRectanglesShapeNewParticles) {
  CParticleEmitter emitter(4);
  emitter.SetTexture(100, nullptr);
  emitter.AddSourceRect(10, 20, 30, 40, 5, 6);
  CParticle *shaped = emitter.NewParticle(0);
  // Texture edges sit half a texel back: 10 - 0.5 on the left and 20 + 40 - 0.5 at the bottom.
  EXPECT_FLOAT_EQ(shaped->tu0, 9.5f);
  EXPECT_FLOAT_EQ(shaped->tv1, 59.5f);
  // The 30 x 40 quad is centred and then shifted by (5, 6): x runs from -15 + 5 to 15 + 5, y from
  // -20 + 6 to 20 + 6.
  EXPECT_FLOAT_EQ(shaped->corners[0][0], -10.0f);
  EXPECT_FLOAT_EQ(shaped->corners[0][1], -14.0f);
  EXPECT_FLOAT_EQ(shaped->corners[3][0], 20.0f);
  EXPECT_FLOAT_EQ(shaped->corners[3][1], 26.0f);
  EXPECT_FLOAT_EQ(shaped->corners[3][3], 1.0f);
  // One rectangle exists, so both indexes miss. The particle is still made, with no area and the
  // default life of 120.
  for (int32_t index : {-1, 1}) {
    CParticle *bare = emitter.NewParticle(index);
    EXPECT_FLOAT_EQ(bare->tu1, 0.0f) << index;
    EXPECT_FLOAT_EQ(bare->corners[3][0], 0.0f) << index;
    EXPECT_EQ(bare->life, 120);
  }
  emitter.AddSourceRectByImage("no-such-image", 1, 2);
  // An unknown image still takes a place in the list, which keeps the indexes of later rectangles
  // in step with the calls.
  EXPECT_EQ(emitter.GetSourceRectCount(), 2);
  emitter.SetTexture(100, nullptr);
  // Setting a texture drops the rectangles but leaves the live particles alone.
  EXPECT_EQ(emitter.GetSourceRectCount(), 0);
  EXPECT_EQ(emitter.GetLiveCount(), 3);
}

TEST_F(ParticleEmitterTest, LifeCountsTheUpdatesAParticleSees) {
  CParticleEmitter emitter(2);
  emitter.SetTexture(100, nullptr);
  // Life 0 is not dead yet: the particle is drawn until the next Update removes it.
  emitter.NewParticle(-1)->life = 0;
  std::vector<std::string> draws = DrawFrame();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].rfind("DrawPrimitiveUP TRIANGLESTRIP 2 vertices 4 stride 24 fvf 0x142", 0),
            0u);
  emitter.Update();
  EXPECT_EQ(emitter.GetLiveCount(), 0);
  EXPECT_TRUE(DrawFrame().empty());

  CParticle *particle = emitter.NewParticle(-1);
  particle->channels[ParticleEmitter::kChannelX].acceleration = 1;
  for (int step = 0; step < 120; step++) emitter.Update();
  EXPECT_EQ(emitter.GetLiveCount(), 1);
  // Speed grows before the value moves, so the steps add up as 1 + 2 + ... + 120 = 7260. The
  // opposite order would give 7140.
  EXPECT_FLOAT_EQ(particle->channels[ParticleEmitter::kChannelX].value, 120.0f * 121.0f / 2.0f);
  // Life 120 survives 120 updates, and the 121st removes the particle.
  emitter.Update();
  EXPECT_EQ(emitter.GetLiveCount(), 0);
}

TEST_F(ParticleEmitterTest, AFullPoolHandsOutAScratchRecordThatIsNotDrawn) {
  CParticleEmitter emitter(1);
  emitter.SetTexture(100, nullptr);
  CParticle *first = emitter.NewParticle(-1);
  first->life = 1;
  // With the pool full, the caller still gets a record it may write to. All such calls share the
  // same one, so it must not be kept as a particle.
  CParticle *scratch = emitter.NewParticle(-1);
  EXPECT_NE(scratch, first);
  EXPECT_EQ(emitter.NewParticle(-1), scratch);
  EXPECT_EQ(emitter.GetLiveCount(), 1);
  std::vector<std::string> draws = DrawFrame();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].find(" 2 vertices 4 "), std::string::npos);
  // Life 1 needs two updates: one to reach 0 and one to be removed, after which the node is free
  // again.
  emitter.Update();
  emitter.Update();
  EXPECT_EQ(emitter.NewParticle(-1), first);
}

TEST_F(ParticleEmitterTest, AllParticlesGoOutInOneDrawAtTheEmittersPriority) {
  CParticleEmitter emitter(8);
  emitter.SetTexture(150, nullptr);
  for (int i = 0; i < 3; i++) emitter.NewParticle(-1);
  std::vector<std::string> draws = DrawFrame();
  ASSERT_EQ(draws.size(), 1u);
  // Three particles give 18 vertices; without the repeated corner at each end of the strip 16
  // remain, which make 14 triangles.
  EXPECT_EQ(draws[0].rfind("DrawPrimitiveUP TRIANGLESTRIP 14 vertices 16 stride 24", 0), 0u);
}

}  // namespace
