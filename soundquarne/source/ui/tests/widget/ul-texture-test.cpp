// Textures on placeholders of a real layout: what a draw writes once,
// what it skips, and the jacket sources.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "d3d9lite/host_device.h"
#include "tl2d-texture.h"
#include "ui-jacket-reader.h"
#include "ui-ul-texture.h"
#include "widget/widget-fixture.h"

namespace {

using ui_test::WidgetTest;

class TextureTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    host = MakeLayer("host", true);
    ASSERT_NE(host, nullptr);
  }
  TL2D::CLayer *host = nullptr;
};

TEST_F(TextureTest, NothingHappensWithoutAShownHostOrAPlaceholder) {
  struct NoDrawCase {
    const char *name;
    bool hostShown;
    const char *path;
  };
  // In none of these cases may a flag be set, since a set flag would keep a later draw from
  // writing once the clip can be reached.
  const NoDrawCase cases[] = {
      {"hidden host", false, "tex_usr"},
      {"unresolved path", true, "missing_usr"},
      {"empty path", true, ""},
  };
  for (const NoDrawCase &c : cases) {
    SCOPED_TRACE(c.name);
    host->SetVisible(c.hostShown);
    CULTexture texture;
    texture.SetupBasic(host, c.path, "red");
    int32_t before = ClipsInUse();
    texture.Draw();
    EXPECT_FALSE(texture.IsVisibilityApplied());
    EXPECT_FALSE(texture.IsTextureApplied());
    if (!c.hostShown) {
      EXPECT_EQ(ClipsInUse(), before);  // not even resolved
    }
    Frame();
  }
}

TEST_F(TextureTest, AppliesOnceAndRetriesWhatFailed) {
  CULTexture texture;
  texture.SetupBasic(host, "tex_usr", "red");
  texture.Draw();
  EXPECT_TRUE(texture.IsVisibilityApplied());
  EXPECT_TRUE(texture.IsTextureApplied());

  // The current name and package change nothing; another name re-applies.
  EXPECT_FALSE(texture.SetTexture("red", kAnyGraphicPackage));
  EXPECT_TRUE(texture.IsTextureApplied());
  // The same name with a definite package differs from the name with any package, so it counts as
  // a change and has to be applied again.
  EXPECT_TRUE(texture.SetTexture("red", ui_test::kWidgetPackage));
  EXPECT_FALSE(texture.IsTextureApplied());
  texture.Draw();
  EXPECT_TRUE(texture.IsTextureApplied());

  // A bitmap no package holds is tried again in the next frame.
  EXPECT_TRUE(texture.SetTexture("not_loaded", kAnyGraphicPackage));
  texture.Draw();
  EXPECT_FALSE(texture.IsTextureApplied());
  EXPECT_FALSE(texture.SetTexture(nullptr, kAnyGraphicPackage));

  // Hidden: the visibility is written, the texture not.
  texture.SetTexture("blue", kAnyGraphicPackage);
  // The new name stays outstanding while the widget is hidden.
  texture.SetVisible(false);
  texture.Draw();
  EXPECT_FALSE(Clip(host, "tex_usr")->IsVisible());
  EXPECT_FALSE(texture.IsTextureApplied());
}

TEST_F(TextureTest, AnIdleTextureSkipsClipWork) {
  struct IdleCase {
    const char *name;
    int32_t multiplyPercent;
    bool skips;
  };
  // With -1 and white there is no colour to write, so a second draw has nothing to do. At 50 the
  // clip is fetched again and its alpha becomes 50 / 100 = 0.5.
  const IdleCase cases[] = {{"multiply -1, white", -1, true}, {"multiply 50", 50, false}};
  for (const IdleCase &c : cases) {
    SCOPED_TRACE(c.name);
    CULTexture texture;
    texture.SetupBasic(host, "tex_usr", "red");
    texture.SetMultiplyColor(c.multiplyPercent, 1, 1, 1);
    texture.Draw();
    // Rewinds the per-frame pools, so the count must be taken after it and not before.
    Frame();
    int32_t before = ClipsInUse();
    texture.Draw();
    EXPECT_EQ(ClipsInUse() == before, c.skips);
    if (!c.skips) {
      float alpha = 0;
      Clip(host, "tex_usr")->GetColor(&alpha, nullptr, nullptr, nullptr);
      EXPECT_FLOAT_EQ(alpha, 0.5f);
    }
    Frame();
  }
}

TEST_F(TextureTest, ClipRectAndOffsetComeFromThePlaceholder) {
  CULTexture texture;
  texture.SetupBasic(host, "tex_usr", nullptr);
  TL2D::IntRect rect = {};
  ASSERT_TRUE(texture.GetClipRect(&rect));
  // The position is rounded to the nearest pixel, not cut: 100.4 gives 100 and 200.6 gives 201.
  EXPECT_EQ(rect.x, 100);
  EXPECT_EQ(rect.y, 201);
  // Moves the clip at once, with no Draw, and counts from the rounded position: 201 + 10 = 211,
  // not 210.6.
  texture.SetOffsetY(10);
  float x = 0, y = 0;
  Clip(host, "tex_usr")->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(y, 211.0f);
  CULTexture missing;
  missing.SetupBasic(host, "missing_usr", nullptr);
  EXPECT_FALSE(missing.GetClipRect(&rect));
}

// Jackets by (music id, difficulty): texture id 2000 + music id, and the
// calls made.
std::vector<std::pair<int32_t, int32_t>> g_jacketCalls;
// Part of each region the reader returns, so raising it makes every cell's record differ from the
// one last drawn.
int32_t g_jacketGeneration = 0;

TL2D::TextureRegion StandInJacket(int32_t musicId, int32_t difficulty) {
  g_jacketCalls.push_back({musicId, difficulty});
  TL2D::TextureRegion region = {};
  region.textureId = 0;  // no device texture: the cells draw untextured
  region.displayWidth = region.displayHeight = 300;
  region.u1 = region.v1 = 1;
  // Makes the regions differ by music: 101 gives 0.101, and 0.102 once the generation is 1.
  region.u0 = static_cast<float>(musicId + g_jacketGeneration) / 1000.0f;
  return region;
}

class JacketTest : public TextureTest {
 protected:
  void SetUp() override {
    TextureTest::SetUp();
    g_jacketCalls.clear();
    g_jacketGeneration = 0;
    SetJacketReader(StandInJacket);
  }
  void TearDown() override {
    // The reader is set globally and would otherwise stay in place for tests that follow.
    SetJacketReader(nullptr);
    TextureTest::TearDown();
  }
  // A cell is one strip of two triangles, so a full grid of two by two counts 4. Each call counts
  // afresh: the test below expects 4 and then 0 without clearing the lines.
  int GridDraws() { return TakeCount("DrawPrimitiveUP TRIANGLESTRIP 2"); }
};

TEST_F(JacketTest, AGridOfTwoPairsShowsTheMusicZeroJacketBelow) {
  CULMusicJacketTexture texture;
  texture.SetupBasic(host, "tex_usr", nullptr);
  // Drops what the setup recorded, so that only the grid's own draws are counted.
  lines.clear();
  ASSERT_TRUE(texture.SetJackets({{101, 1}, {102, 2}}));
  // Two pairs fill the upper row; the two cells below are asked for as music 0, difficulty 0. The
  // grid is drawn inside SetJackets, before any Draw.
  EXPECT_EQ(g_jacketCalls, (std::vector<std::pair<int32_t, int32_t>>{{101, 1}, {102, 2}, {0, 0}, {0, 0}}));
  EXPECT_EQ(GridDraws(), 4);
  EXPECT_EQ(texture.GetMode(), kULTextureRecord);

  // Drawn again only when a cell's record changed.
  texture.Draw();
  EXPECT_EQ(GridDraws(), 0);
  EXPECT_TRUE(texture.IsTextureApplied());
  g_jacketGeneration = 1;
  texture.Draw();
  EXPECT_EQ(GridDraws(), 4);
}

TEST_F(JacketTest, OneJacketAndAnExplicitTextureStopTheSource) {
  CULAutoSetTexture texture;
  texture.SetupBasic(host, "tex_usr", nullptr);
  ASSERT_TRUE(texture.SetJackets({{7, 3}}));
  // One read comes from SetJackets itself; each Draw adds another until an explicit texture
  // removes the source.
  EXPECT_EQ(g_jacketCalls.size(), 1u);
  texture.Draw();
  EXPECT_EQ(g_jacketCalls.size(), 2u);  // every frame
  EXPECT_TRUE(texture.SetTexture("red", kAnyGraphicPackage));
  EXPECT_FALSE(texture.HasSource());
  texture.Draw();
  EXPECT_EQ(g_jacketCalls.size(), 2u);
  EXPECT_EQ(texture.GetMode(), kULTextureByName);
}

TEST_F(JacketTest, ReleaseGivesTheGridsTargetBack) {
  CULMusicJacketTexture texture;
  texture.SetupBasic(host, "tex_usr", nullptr);
  // Taken after SetupBasic, so that the difference covers only what the grid creates.
  long before = d3d9lite::LiveObjectCount();
  ASSERT_TRUE(texture.SetJackets({{101, 1}, {102, 2}}));
  // The id is saved while the record still names the target, for the lookup after Release.
  int32_t target = static_cast<int32_t>(texture.GetRecord().texture_id);
  ASSERT_NE(TL2D::FindTextureById(target), nullptr);
  ASSERT_GT(d3d9lite::LiveObjectCount(), before);
  lines.clear();
  texture.Release();
  EXPECT_FALSE(texture.HasSource());
  EXPECT_EQ(d3d9lite::LiveObjectCount(), before);
  EXPECT_EQ(TL2D::FindTextureById(target), nullptr);
  texture.Draw();  // and no jacket is read or drawn any more
  EXPECT_EQ(GridDraws(), 0);
}

}  // namespace
