// The kit's start and stop and the texture manager's ids.
#include "media-character-model.h"
#include "model-fixture.h"
#include "nullkit/application.h"

namespace {

// Feeds image files written under "/data" to the texture manager and starts and stops the kit
// through CLive2DManager, judging both by returned pointers, counts and captured log lines.
// Textures are registered per load, not per path, so one file loaded twice gives two entries that
// are released apart. The kit's started flag is read through both the manager and
// GetLAppApplication(), which have to agree after Init.
class ModelApplication : public media_test::ModelFiles {};

TEST_F(ModelApplication, OneTextureInTwoModelsGetsTwoIds) {
  Write("t/tex.png", Swatch(8, 4));
  LAppTextureManager textures;
  const TextureInfo *first = textures.CreateTextureFromImageFile("/data/t/tex.png", device);
  const TextureInfo *second = textures.CreateTextureFromImageFile("/data/t/tex.png", device);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(first->width, 8);
  EXPECT_EQ(first->height, 4);
  EXPECT_EQ(first->file_name, "/data/t/tex.png");
  // Copied out before the first release, so the later calls need nothing from either TextureInfo
  // pointer.
  uint64_t kept = second->id;
  textures.ReleaseTextureById(first->id);
  EXPECT_EQ(textures.GetTextureCount(), 1u);
  EXPECT_NE(textures.GetTextureById(kept), nullptr);
  // An id that is not registered changes nothing: the count stays at 1.
  textures.ReleaseTextureById(12345);
  EXPECT_EQ(textures.GetTextureCount(), 1u);
  textures.ReleaseTextureById(kept);
  EXPECT_EQ(textures.GetTextureCount(), 0u);
}

TEST_F(ModelApplication, AMissingOrBrokenImageIsReported) {
  Write("t/bad.png", "not a picture");
  tl2d_test::LogCapture log;
  LAppTextureManager textures;
  EXPECT_EQ(textures.CreateTextureFromImageFile("/data/t/bad.png", device), nullptr);
  EXPECT_EQ(textures.CreateTextureFromImageFile("/data/t/none.png", device), nullptr);
  EXPECT_EQ(textures.GetTextureCount(), 0u);
  EXPECT_EQ(log.Count("Texture Load Error : /data/t/bad.png"), 1);
  EXPECT_EQ(log.Count("Texture Load Error : /data/t/none.png"), 1);
}

TEST_F(ModelApplication, InitAfterTermRestartsTheKit) {
  tl2d_test::LogCapture log;
  CLive2DManager manager;
  manager.Term();
  EXPECT_EQ(log.Count("Dispose"), 0) << "Term before Init stops nothing";
  manager.Init(nullptr);
  EXPECT_TRUE(manager.IsKitStarted());
  EXPECT_TRUE(GetLAppApplication()->IsKitStarted());
  manager.Term();
  EXPECT_FALSE(GetLAppApplication()->IsKitStarted());
  manager.Init(nullptr);
  // Init on a running kit disposes it and starts it again. That gives three starts, but two
  // disposals: one from the Term above and one from this call, with the closing Term still to
  // come.
  manager.Init(nullptr);
  EXPECT_TRUE(GetLAppApplication()->IsKitStarted());
  EXPECT_EQ(log.Count("START"), 3);
  EXPECT_EQ(log.Count("CubismFramework.StartUp() is complete."), 3);
  EXPECT_EQ(log.Count("CubismFramework.Dispose() is complete."), 2);
  manager.Term();
}

}  // namespace
