// The renderer over a package written at test time: the 8 x 8 image "art"
// in the middle of a 16 x 16 texture, made lockable so the test can read
// what a commit leaves in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app-debug-trace.h"
#include "render/directx.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-texture-renderer.h"
#include "tl2d-sprite.h"
#include "tl2d-texture.h"

namespace {

// Inclusive texel bounds of the image inside the texture: 4 to 11 is eight texels on each axis.
constexpr int32_t kSide = 16, kImageFirst = 4, kImageLast = 11;
constexpr D3DCOLOR kPicture = 0xFF20C040u;

class PackageTextureRendererTest : public tl2d_test::PackageTest {
 protected:
  // Edits the generated package before writing it, because the load takes its layout from the
  // file. The steps run in a fixed order: write, choose the mode, load, look up the image, take
  // the snapshot.
  void SetUp() override {
    PackageTest::SetUp();
    ngppack::Package package = tl2d_test::MakeGraphicsPackage("badges", "art");
    ngppack::Texture &texture = package.textures->textures[0];
    texture.width = texture.height = kSide;
    // Halved, these give 4 and 12, the first texel and the one past the last, which is why
    // kImageLast is 11.
    const uint16_t rect[4] = {8, 24, 8, 24};  // half texels
    std::copy(rect, rect + 4, texture.images[0].uvrect);
    std::copy(rect, rect + 4, texture.images[0].imgrect);
    Write({package});
    // Has to precede Load: ReadTexture locks the texture, and this mode is what makes it lockable.
    TL2D::SetTextureCreationMode(TL2D::kTextureModeDynamic);
    ASSERT_NE(Load("badges.ifs"), nullptr);
    ASSERT_EQ(ixau_image_get(&art, "art"), 0);
    before = ReadTexture();
    // Cleared last, so that a trace found by a test comes from the renderer and not from the load.
    ClearDebugTraces();
  }

  // Copies the texture out row by row into kSide * kSide texels, with (x, y) at y * kSide + x. The
  // result is empty if the texture is missing or cannot be locked.
  std::vector<D3DCOLOR> ReadTexture() {
    IDirect3DTexture9 *texture = TL2D::FindTextureById(static_cast<int32_t>(art.handle));
    std::vector<D3DCOLOR> texels;
    D3DLOCKED_RECT locked;
    EXPECT_NE(texture, nullptr);
    if (texture == nullptr || texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return texels;
    for (int32_t y = 0; y < kSide; y++) {
      // Rows are found through Pitch, which may be larger than the 64 bytes that 16 texels take.
      const D3DCOLOR *row = reinterpret_cast<const D3DCOLOR *>(static_cast<const uint8_t *>(locked.pBits) +
                                                               y * locked.Pitch);
      texels.insert(texels.end(), row, row + kSide);
    }
    texture->UnlockRect(0);
    return texels;
  }
  // The image plus one texel on every side, so 3 to 12 on both axes.
  static bool InFrame(int32_t x, int32_t y) {
    return x >= kImageFirst - 1 && x <= kImageLast + 1 && y >= kImageFirst - 1 && y <= kImageLast + 1;
  }
  // Paints whatever target the device has bound, so it belongs between a successful Begin and its
  // Commit.
  void FillBoundTarget(D3DCOLOR color) {
    TL2D::GetDirectX()->device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0);
  }
  static bool TraceHas(const std::string &text) {
    for (const std::string &line : ReadDebugTrace())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  ixau_image_info art = {};
  std::vector<D3DCOLOR> before;
};

TEST_F(PackageTextureRendererTest, ACommitPutsThePictureIntoTheImageAndItsFrameOnly) {
  {
    TL2D::PackageTextureRenderer renderer;
    ASSERT_TRUE(renderer.Begin("art", nullptr));
    // Eight image texels plus the one-texel frame on both sides: 8 + 2 = 10.
    EXPECT_EQ(TL2D::GetDirectX()->targetWidth, 10);
    EXPECT_EQ(TL2D::GetDirectX()->targetHeight, 10);
    EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 1);
    FillBoundTarget(kPicture);
    EXPECT_TRUE(renderer.Commit());
    EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
    // Commit gives the previous target back, as the return to the screen's width shows.
    EXPECT_EQ(TL2D::GetDirectX()->targetWidth, 1080);
    // The first Commit used up the target, so a second one has nothing to copy.
    EXPECT_FALSE(renderer.Commit());
  }
  std::vector<D3DCOLOR> after = ReadTexture();
  ASSERT_EQ(after.size(), before.size());
  for (int32_t y = 0; y < kSide; y++)
    for (int32_t x = 0; x < kSide; x++) {
      size_t at = static_cast<size_t>(y * kSide + x);
      // 10 x 10 = 100 texels take the picture, and the other 156 must equal the snapshot.
      EXPECT_EQ(after[at], InFrame(x, y) ? kPicture : before[at]) << x << "," << y;
    }
  EXPECT_FALSE(TraceHas("ctr"));
}

TEST_F(PackageTextureRendererTest, TheSpriteIsDrawnWhenItExistsAndTheTargetBeginsEitherWay) {
  struct SpriteCase {
    const char *sprite;
    bool drawn;
  };
  for (const SpriteCase &c : {SpriteCase{"art", true}, SpriteCase{"no-such-sprite", false},
                              SpriteCase{nullptr, false}}) {
    // Drops the lines of the load and of the previous round, leaving only what this Begin sends to
    // the device.
    lines.clear();
    TL2D::PackageTextureRenderer renderer;
    ASSERT_TRUE(renderer.Begin("art", c.sprite)) << (c.sprite ? c.sprite : "null");
    bool drew = std::any_of(lines.begin(), lines.end(),
                            [](const std::string &line) { return line.rfind("Draw", 0) == 0; });
    EXPECT_EQ(drew, c.drawn) << (c.sprite ? c.sprite : "null");
    // The sprite drawn into the target must not outlive Begin in the persistent pool.
    for (const TL2D::CSprite &sprite : TL2D::GetSpritePools()->persistent) EXPECT_FALSE(sprite.IsValid());
    EXPECT_TRUE(renderer.Commit());
  }
}

TEST_F(PackageTextureRendererTest, AnImageNoLoadedPackageHoldsBindsNothing) {
  // The cast gives both list elements one type; a plain nullptr would stop the list's type from
  // being deduced.
  for (const char *name : {"no-such-image", static_cast<const char *>(nullptr)}) {
    TL2D::PackageTextureRenderer renderer;
    EXPECT_FALSE(renderer.Begin(name, "art"));
    EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
    EXPECT_EQ(TL2D::GetDirectX()->targetWidth, 1080);
    EXPECT_FALSE(renderer.Commit());
  }
  // An unknown name is refused silently, unlike a failed copy, which leaves a trace.
  EXPECT_TRUE(ReadDebugTrace().empty());
}

TEST_F(PackageTextureRendererTest, DestroyingItUncommittedReleasesTheTargetAndKeepsTheImage) {
  {
    TL2D::PackageTextureRenderer renderer;
    ASSERT_TRUE(renderer.Begin("art", nullptr));
    FillBoundTarget(kPicture);
    // A second Begin drops the first target before making its own.
    ASSERT_TRUE(renderer.Begin("art", nullptr));
    // Still one and not two, so the first target was released without a Commit.
    EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 1);
  }
  // The block has ended, so the destructor alone has released the target and restored the old one.
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
  EXPECT_EQ(TL2D::GetRenderTargetTextureCount(), 0);
  EXPECT_EQ(TL2D::GetDirectX()->targetWidth, 1080);
  EXPECT_EQ(ReadTexture(), before);
}

TEST_F(PackageTextureRendererTest, ACopyThatCannotBeMadeFailsTheCommitAndKeepsTheImage) {
  TL2D::PackageTextureRenderer renderer;
  // Begin makes a texture of its own, so it must run before the failure is injected or it would
  // take the failure itself.
  ASSERT_TRUE(renderer.Begin("art", nullptr));
  FillBoundTarget(kPicture);
  // The commit's system-memory copy is the next texture made.
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 1);
  EXPECT_FALSE(renderer.Commit());
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 0);
  // A successful commit leaves no "ctr" trace, so this text marks the failed copy.
  EXPECT_TRUE(TraceHas("ctr4art"));
  // A failed Commit still releases the target.
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
  EXPECT_EQ(ReadTexture(), before);
}

TEST_F(PackageTextureRendererTest, ATargetThatCannotBeMadeFailsTheBegin) {
  // Injected before Begin this time, so the render target's texture is the one that fails.
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 1);
  TL2D::PackageTextureRenderer renderer;
  EXPECT_FALSE(renderer.Begin("art", "art"));
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 0);
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
  EXPECT_EQ(TL2D::GetDirectX()->targetWidth, 1080);
  EXPECT_FALSE(renderer.Commit());
}

}  // namespace
