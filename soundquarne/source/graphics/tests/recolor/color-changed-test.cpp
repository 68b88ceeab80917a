/*
 * Tests the loader that recolours a package's textures through a tone curve table. The first tests
 * check the table by itself, as packed 0xAARRGGBB texels. The fixture tests write a package with
 * two textures, let the loader make a render-target copy of each, and follow the copies through
 * lookup, rendering, replacement and unloading. What a render does is read from the recording
 * device's trace in `lines`, so a test clears that trace just before the calls it measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/directx.h"
#include "tl2d-color-changed.h"
#include "tl2d-fixture.h"
#include "tl2d-package-fixture.h"

namespace {

using TL2D::CColorChangedTextureLoader;
using TL2D::ToneColor;
using TL2D::ToneCurveTable;

const ToneColor kBlack = {0.0f, 0.0f, 0.0f, 1.0f};

// Three colours per row: the ramp's start, middle and end. Each row raises a single channel, so an
// input level comes out as the same level of that channel.
ToneCurveTable IdentityColours() {
  const ToneColor colors[9] = {kBlack, {0.5f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f},
                               kBlack, {0.0f, 0.5f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f},
                               kBlack, {0.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
  return CColorChangedTextureLoader::BuildToneCurveTable(colors);
}

struct ToneTexelCase {
  int32_t row, texel;
  uint32_t value;
};

TEST(ToneCurveTable, IdentityRampsReachTheirMiddleAtTexel127) {
  // A middle of 0.5 is 127.5 on the 0 to 255 scale and is cut down to 127, or 0x7F. Texels 127 and
  // 128 both hold it, so the two halves of a ramp meet without a step.
  const ToneTexelCase cases[] = {
      {0, 0, 0xFF000000u},   {0, 127, 0xFF7F0000u}, {0, 128, 0xFF7F0000u}, {0, 255, 0xFFFF0000u},
      {1, 127, 0xFF007F00u}, {1, 255, 0xFF00FF00u}, {2, 128, 0xFF00007Fu}, {2, 255, 0xFF0000FFu},
  };
  ToneCurveTable table = IdentityColours();
  for (const ToneTexelCase &c : cases)
    EXPECT_EQ(table.texels[c.row][c.texel], c.value) << "row " << c.row << " texel " << c.texel;
  // The nine colours fill three rows; the fourth stays zero even in its alpha byte, unlike the
  // opaque black that starts the others.
  for (uint32_t texel : table.texels[3]) EXPECT_EQ(texel, 0u);
}

TEST(ToneCurveTable, MakeToneCurveRampsFromBlackThroughTheColourToWhite) {
  // Each argument is the middle colour of one row, with black and white supplied as the ends. For
  // row 1, 0.2 x 255 = 51, which is 0x33 in every colour channel.
  ToneCurveTable table = CColorChangedTextureLoader::MakeToneCurve(
      {0.0f, 0.5f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(table.texels[0][0], 0xFF000000u);
  EXPECT_EQ(table.texels[0][127], 0xFF007FFFu);
  EXPECT_EQ(table.texels[0][255], 0xFFFFFFFFu);
  EXPECT_EQ(table.texels[1][127], 0xFF333333u);
  EXPECT_EQ(table.texels[2][128], 0xFFFF0000u);
}

// A package of two textures (16 x 8 and 8 x 8) with one image on each.
ngppack::Package TwoTexturePackage() {
  ngppack::Package p = tl2d_test::MakeGraphicsPackage("recolor", "recolor-a");
  // A copy by value, so the changes below leave the first texture alone. Both the texture and its
  // image need new names, because images are looked up by name; the height of 8 is kept.
  ngppack::Texture second = p.textures->textures[0];
  second.name = "recolor-tex2";
  second.width = 16;
  second.images[0].name = "recolor-b";
  p.textures->textures.push_back(second);
  return p;
}

class ColorChangedTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    Write({TwoTexturePackage()});
  }

  // The package's own texture id of a source image.
  int32_t SourceIdOf(const char *image) {
    ixau_image_info info = {};
    EXPECT_GE(ixau_image_get(&info, image), 0) << image;
    return static_cast<int32_t>(info.handle);
  }
};

TEST_F(ColorChangedTest, ImagesAreFoundOnTheirCopies) {
  CColorChangedTextureLoader loader;
  loader.Load(0, "recolor.ifs");
  for (const char *name : {"recolor-a", "recolor-b"}) {
    const TL2D::TextureRegion *region = loader.FindImageInfo(name);
    ASSERT_NE(region, nullptr) << name;
    EXPECT_GE(region->textureId, TL2D::kGameTextureIdBase) << name;
    IDirect3DTexture9 *copy = TL2D::LookUpGameTexture(region->textureId);
    ASSERT_NE(copy, nullptr);
    D3DSURFACE_DESC copyDesc, sourceDesc;
    copy->GetLevelDesc(0, &copyDesc);
    // The copy must match its source in size, because the region keeps the source's texture
    // coordinates, compared below.
    TL2D::FindTextureById(SourceIdOf(name))->GetLevelDesc(0, &sourceDesc);
    EXPECT_EQ(copyDesc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(copyDesc.Width, sourceDesc.Width) << name;
    EXPECT_EQ(region->displayWidth, static_cast<int32_t>(sourceDesc.Width)) << name;
    ixau_image_info source = {};
    ASSERT_GE(ixau_image_get(&source, name), 0);
    EXPECT_FLOAT_EQ(region->u0, source.u_left) << name;
    EXPECT_FLOAT_EQ(region->u1, source.u_right) << name;
    EXPECT_FLOAT_EQ(region->v1, source.v_bottom) << name;
  }
  EXPECT_EQ(loader.FindImageInfo("recolor-c"), nullptr);
  EXPECT_EQ(loader.FindImageInfo(nullptr), nullptr);
}

TEST_F(ColorChangedTest, RenderDrawsEveryCopyAndPutsTheEngineBack) {
  CColorChangedTextureLoader loader;
  loader.Load(0, "recolor.ifs");
  // GetRenderTarget adds a reference to the surface it returns, so both `before` and `after` are
  // released at the end of the comparison.
  IDirect3DSurface9 *before = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &before), D3D_OK);
  lines.clear();
  loader.Render(
      CColorChangedTextureLoader::MakeToneCurve({0, 0.5f, 1, 1}, {0, 0.5f, 1, 1}, {0, 0.5f, 1, 1}));
  std::vector<std::string> draws;
  for (const std::string &line : lines)
    if (line.rfind("DrawPrimitiveUP ", 0) == 0) draws.push_back(line);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string &line) { return line.rfind("Refused", 0) == 0; }),
            0);
  // FVF 0x144 is a pretransformed position (16 bytes), a diffuse colour (4) and one texture
  // coordinate pair (8), which makes the stride of 28.
  for (const std::string &draw : draws)
    EXPECT_EQ(draw.rfind("DrawPrimitiveUP TRIANGLEFAN 2 vertices 4 stride 28 fvf 0x144", 0), 0u)
        << draw;
  EXPECT_EQ(TakeCount("SetViewport 0 0 16 8 0 1"), 1);
  IDirect3DSurface9 *after = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &after), D3D_OK);
  EXPECT_EQ(after, before);
  after->Release();
  before->Release();
  // The engine's own record of the target size must return to the screen's as well, not just the
  // device's surface.
  EXPECT_EQ(TL2D::GetDirectX()->targetWidth, 1080);
  EXPECT_EQ(TL2D::GetDirectX()->targetHeight, 1920);
  DWORD fvf = 0;
  device->GetFVF(&fvf);
  EXPECT_EQ(fvf, TL2D::kPrimitiveFvf);
}

TEST_F(ColorChangedTest, ReplacementsMakeTheSourcesDrawAsTheirCopies) {
  CColorChangedTextureLoader loader;
  loader.Load(0, "recolor.ifs");
  int32_t source = SourceIdOf("recolor-b");
  IDirect3DTexture9 *original = TL2D::FindTextureById(source);
  // Loading alone replaces nothing: until ApplyReplacements the source id still leads to the
  // source texture.
  EXPECT_EQ(TL2D::FindTextureWithReplacement(source), original);
  loader.ApplyReplacements();
  loader.ApplyReplacements();  // the first replacement's reference is given back
  IDirect3DTexture9 *copy = TL2D::LookUpGameTexture(loader.FindImageInfo("recolor-b")->textureId);
  EXPECT_EQ(TL2D::FindTextureWithReplacement(source), copy);
  // Drawing the copies again now samples each copy itself.
  lines.clear();
  loader.Render(IdentityColours());
  EXPECT_EQ(TakeCount("Refused"), 0);
}

TEST_F(ColorChangedTest, UnloadReleasesThePackageAndTheCopies) {
  CColorChangedTextureLoader loader;
  loader.Load(0, "recolor.ifs");
  // Read before Unload, since the image can't be found afterwards and the id is needed to show
  // that its copy is gone.
  int32_t copyId = loader.FindImageInfo("recolor-a")->textureId;
  ASSERT_NE(table->FindPackageByName("recolor.ifs"), nullptr);
  loader.Unload();
  EXPECT_EQ(table->FindPackageByName("recolor.ifs"), nullptr);
  EXPECT_EQ(TL2D::LookUpGameTexture(copyId), nullptr);
  EXPECT_EQ(loader.FindImageInfo("recolor-a"), nullptr);
  // Unloading twice is allowed; the second call finds nothing loaded.
  loader.Unload();
}

TEST_F(ColorChangedTest, AMissingPackageLeavesNothingToDraw) {
  CColorChangedTextureLoader loader;
  tl2d_test::LogCapture log;
  // Cleared before Load, so a draw made by either Load or Render would be counted.
  lines.clear();
  loader.Load(0, "no-such-package");
  EXPECT_EQ(loader.FindImageInfo("recolor-a"), nullptr);
  loader.Render(IdentityColours());
  EXPECT_EQ(TakeCount("DrawPrimitiveUP"), 0);
}

}  // namespace
