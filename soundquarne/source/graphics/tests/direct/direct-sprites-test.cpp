/*
 * Queues sprites by package image name and checks the vertices, the count and the draw calls that
 * come of them. The fixture writes and loads a package of two images and hands the tests batch 0,
 * which it resets before and after each test so that no queued sprite carries over. Sprites only
 * collect in the batch until the player's render priority is set to the matching value, which
 * draws and empties it. What reached the device is read from the trace in lines, so tests clear it
 * just before the call they examine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-render.h"
#include "tl2d-direct-sprite.h"
#include "tl2d-fixture.h"
#include "tl2d-package-fixture.h"
#include "tl2d-render.h"

namespace {

// A package of two 8x8 textures, one image each.
class DirectSpritesTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    ngppack::Package p = tl2d_test::MakeGraphicsPackage("sprites", "first");
    // Only the names differ from the first texture, so both sprites have the same size and a test
    // tells them apart by texture id or image name.
    ngppack::Texture second = p.textures->textures[0];
    second.name = "second-tex";
    second.images[0].name = "second";
    p.textures->textures.push_back(second);
    Write({p});
    slot = Load("sprites.ifs");
    ASSERT_NE(slot, nullptr);
    // The pointer is fetched once and used across later resets, so a reset has to clear the batch
    // in place.
    batch = TL2D::GetDirectSpriteBatch(0);
    TL2D::ResetDirectSpriteBatches();
  }
  void TearDown() override {
    TL2D::ResetDirectSpriteBatches();
    PackageTest::TearDown();
  }
  void SetPriority(int32_t playerPriority) {
    // The table has no entry for number 0, so a callback sits at its constant minus one. The cast
    // must name the callback's real signature, since nothing checks it.
    reinterpret_cast<ixa_render_set_priority_fn>(
        TL2D::GetGameRenderParams()->callbacks[IXA_RENDER_SET_PRIORITY - 1])(playerPriority);
  }
  // "<type> <primitives> vertices <n> stride <s>" of the trace's draws.
  std::vector<std::string> TakeDraws() {
    std::vector<std::string> draws;
    // The prefix with its blank is 16 characters long, so the kept text starts at 16 and ends just
    // before the vertex format.
    for (const std::string &line : lines)
      if (line.rfind("DrawPrimitiveUP ", 0) == 0) draws.push_back(line.substr(16, line.find(" fvf") - 16));
    // Emptying the trace makes the next call report new draws only. A test that also needs the
    // other lines must copy them first.
    lines.clear();
    return draws;
  }

  TL2D::PackageSlot *slot = nullptr;
  TL2D::DirectSpriteBatch *batch = nullptr;
};

TEST_F(DirectSpritesTest, ASpriteIsAQuadOfItsImageShiftedByHalfAPixel) {
  TL2D::DrawDirectSprite(batch, "first", 10, 20, slot);
  ASSERT_EQ(batch->count, 1);
  const TL2D::DirectSpriteVertex &topLeft = batch->vertices[0];
  // Index 4 of the quad's vertices is its bottom right corner: 10 + 8 - 0.5 = 17.5 and 20 + 8 -
  // 0.5 = 27.5.
  const TL2D::DirectSpriteVertex &bottomRight = batch->vertices[4];
  EXPECT_FLOAT_EQ(topLeft.x, 9.5f);
  EXPECT_FLOAT_EQ(topLeft.y, 19.5f);
  EXPECT_FLOAT_EQ(bottomRight.x, 17.5f);
  EXPECT_FLOAT_EQ(bottomRight.y, 27.5f);
  EXPECT_FLOAT_EQ(topLeft.z, 0.0f);
  EXPECT_FLOAT_EQ(topLeft.rhw, 1.0f);
  EXPECT_EQ(topLeft.color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(topLeft.u, batch->image.u_left);
  EXPECT_FLOAT_EQ(bottomRight.v, batch->image.v_bottom);
}

TEST_F(DirectSpritesTest, TheBatchKeepsItsFirstSpritesTextureAndSkipsUnknownImages) {
  // Two of the four calls count. A null slot still finds a loaded image by its name, while an
  // unknown name adds nothing with or without a slot.
  TL2D::DrawDirectSprite(batch, "first", 0, 0, nullptr);
  uint32_t firstTexture = batch->image.texture_id;
  TL2D::DrawDirectSprite(batch, "second", 0, 0, slot);
  TL2D::DrawDirectSprite(batch, "missing", 0, 0, slot);
  TL2D::DrawDirectSprite(batch, "missing", 0, 0, nullptr);
  EXPECT_EQ(batch->count, 2);
  EXPECT_EQ(batch->image.texture_id, firstTexture);
  EXPECT_STREQ(batch->image.name, "first");
}

TEST_F(DirectSpritesTest, TheBatchTakes512Sprites) {
  tl2d_test::LogCapture log;
  // One call more than fits: the last sprite is dropped, the count stays at 512 and the message is
  // logged once.
  for (int i = 0; i < TL2D::kDirectSpritesPerBatch + 1; i++) TL2D::DrawDirectSprite(batch, "first", i, 0, slot);
  EXPECT_EQ(batch->count, TL2D::kDirectSpritesPerBatch);
  EXPECT_EQ(log.Count("I:TL2D: DrawDirectSprite() スプライト最大数を超えています 512"), 1);
  // A batch at 0 is drawn when the player reaches 210. Its 512 sprites make 1024 triangles, or
  // 3072 vertices, in a single draw.
  batch->priority = 0;
  lines.clear();
  SetPriority(210);
  EXPECT_EQ(TakeDraws(), (std::vector<std::string>{"TRIANGLELIST 1024 vertices 3072 stride 28"}));
}

struct FlushCase {
  int32_t priority;        // the batch's
  int32_t playerPriority;  // at which it is drawn
};

TEST_F(DirectSpritesTest, ABatchIsDrawnOnlyAtItsPriority) {
  // The first three pairs follow 210 minus the batch's priority: 0 gives 210, 200 gives 10, 150
  // gives 60. 201 is not turned round and matches itself.
  const FlushCase cases[] = {{0, 210}, {200, 10}, {150, 60}, {201, 201}};
  for (const FlushCase &c : cases) {
    // The reset also takes the priority away, so each round has to set it again.
    TL2D::ResetDirectSpriteBatches();
    TL2D::DrawDirectSprite(batch, "first", 0, 0, slot);
    batch->priority = c.priority;
    batch->scissorWidth = 100;
    batch->scissorHeight = 50;
    lines.clear();
    SetPriority(c.playerPriority + 1);
    EXPECT_TRUE(TakeDraws().empty()) << c.priority;
    EXPECT_EQ(batch->count, 1) << c.priority;
    SetPriority(c.playerPriority);
    // Copied because TakeDraws empties lines, and the scissor calls are still to be checked.
    std::vector<std::string> trace = lines;
    EXPECT_EQ(TakeDraws(), (std::vector<std::string>{"TRIANGLELIST 2 vertices 6 stride 28"})) << c.priority;
    EXPECT_EQ(batch->count, 0) << c.priority;
    EXPECT_NE(std::find(trace.begin(), trace.end(), "SetScissorRect 0 0 100 50"), trace.end());
    // The full screen comes back last, so the batch's scissor does not cut what is drawn after it.
    EXPECT_EQ(trace.back(), "SetScissorRect 0 0 1080 1920");
  }
  // Without a priority nothing is ever drawn.
  TL2D::ResetDirectSpriteBatches();
  TL2D::DrawDirectSprite(batch, "first", 0, 0, slot);
  for (int32_t p = 0; p < 260; p++) SetPriority(p);
  EXPECT_TRUE(TakeDraws().empty());
  EXPECT_EQ(batch->count, 1);
}

}  // namespace
