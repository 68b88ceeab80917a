// Two scene threads load and release through the loader thread while the
// main thread runs frames, builds a layer set each frame, loads a shared
// package itself and asks a texture loader for pictures that its worker
// loads and later drops: every wait returns, and the scenes' packages are
// gone at the end; and a package asked for without waiting is served
// while frames run (ThreadSanitizer also runs these).
#include <gtest/gtest.h>

#include <atomic>

#include "kzm-thread.h"
#include "tl2d-layer-set.h"
#include "tl2d-loader-fixture.h"
#include "tl2d-player-jobs.h"
#include "tl2d-texture-loader-fixture.h"

namespace {

constexpr int kCyclesPerScene = 12;
const GraphicUtility::LayerDefinition kBaseScreen[] = {{0, "base-movie", 10, 1, true}};

struct Scene {
  int32_t key;
  int32_t id;
  std::atomic<int> failures{0};
  std::atomic<bool> done{false};
};

intptr_t RunScene(void *arg) {
  Scene *scene = static_cast<Scene *>(arg);
  for (int cycle = 0; cycle < kCyclesPerScene; cycle++) {
    TL2D::PackageSlot *slot = GraphicUtility::LoadPackage(scene->id, GraphicUtility::kStageFromTable,
                                                          false, scene->key);
    if (slot == nullptr || slot->GetImageCount() != 1) scene->failures.fetch_add(1);
    if (cycle % 3 == 2 && GraphicUtility::LoadPackagesInText("[load : other.ifs]") != 1)
      scene->failures.fetch_add(1);
    if (!GraphicUtility::ReleaseScenePackages(scene->key)) scene->failures.fetch_add(1);
  }
  scene->done.store(true);
  return 0;
}

constexpr int kFramesPerPicture = 30;
constexpr uint64_t kFrameMsec = 16;
constexpr int kPictureCount = 4;

// Pictures 1..4 without thumbnails; the clock moves one frame per frame.
class PictureLoader : public ThreadedTextureLoader::CDynamicTextureLoaderWithThumbnails {
 public:
  PictureLoader() : CDynamicTextureLoaderWithThumbnails(300) {
    SetClock(&tl2d_test::TextureLoaderTest::Clock);
  }
  std::string GetPath(ThreadedTextureLoader::TextureKey key) override {
    return "/data/tex/" + std::to_string(key) + ".png";
  }
  TL2D::TextureRegion GetThumbnailInfo(ThreadedTextureLoader::TextureKey) override {
    return GetPlaceholder()->CopyInfo();
  }
};

class LoaderThreadsTest : public tl2d_test::LoaderTest {
 protected:
  void TearDown() override {
    ThreadedTextureLoader::ReleaseTextureLoaderPool();
    tl2d_test::LoaderTest::TearDown();
  }
  static ThreadedTextureLoader::TextureKey PictureOfFrame(int frame) {
    int picture = frame / kFramesPerPicture % kPictureCount + 1;
    return static_cast<ThreadedTextureLoader::TextureKey>(picture);
  }
  // One frame's questions: the picture of the moment, now and then one
  // loaded on this thread, and the check of the queue.
  static void AskForPicture(PictureLoader *pictures, int frame) {
    tl2d_test::TextureLoaderTest::now.fetch_add(kFrameMsec);
    pictures->GetInfo(PictureOfFrame(frame));
    if (frame % 50 == 0) pictures->GetTexture(kPictureCount);
    pictures->Update();
  }
};

TEST_F(LoaderThreadsTest, TwoScenesLoadAndReleaseWhileFramesRun) {
  for (int key = 1; key <= kPictureCount; key++)
    ASSERT_TRUE(tl2d_test::WritePngFile(root, "/data/tex/" + std::to_string(key) + ".png", 32));
  PictureLoader pictures;
  Scene scenes[2];
  int32_t threads[2];
  for (int i = 0; i < 2; i++) {
    scenes[i].key = 200 + i;
    scenes[i].id = i == 0 ? 5 : 6;
    threads[i] = kzm_thread_create(&RunScene, &scenes[i], 0x40000, 2);
    ASSERT_GT(threads[i], 0);
  }
  TL2D::PackageSlot *base = GraphicUtility::LoadPackage(0, GraphicUtility::kStageFromTable, false, 0);
  ASSERT_NE(base, nullptr);
  int frame = 0;
  for (; !scenes[0].done.load() || !scenes[1].done.load() || frame < 4 * kFramesPerPicture;
       frame++) {
    TL2D::Period(1.0f / 60.0f);
    AskForPicture(&pictures, frame);
    EXPECT_EQ(FindLoadedGraphicPackage(0), base);
    GraphicUtility::CLayerSet set;
    EXPECT_TRUE(set.Create(kBaseScreen, 1, 0));
    TL2D::RenderAll();
    TL2D::WaitForPlayerJobs(2);
  }
  for (int i = 0; i < 2; i++) {
    kzm_thread_join(threads[i], nullptr);
    EXPECT_EQ(scenes[i].failures.load(), 0) << i;
  }
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(5));
  // The texts' loads belong to the attached scene, none here (key 0).
  EXPECT_TRUE(GraphicUtility::ReleasePackageFile("other.ifs", false));
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(6));
  EXPECT_TRUE(GraphicUtility::IsPackageLoaded(0));
  // The picture of the moment, asked for past its start delay, loads.
  int first = frame;
  for (; frame < first + kFramesPerPicture; frame++) AskForPicture(&pictures, first);
  ASSERT_TRUE(tl2d_test::WaitForTextureLoaderPool());
  AskForPicture(&pictures, first);
  EXPECT_EQ(pictures.GetInfo(PictureOfFrame(first)).displayWidth, 32);
}

// A process's package asked for without waiting (a preload of its record)
// is served while the main thread runs frames; the load of its attach
// then takes the same entry and slot, and its release takes it away.
TEST_F(LoaderThreadsTest, APreloadIsServedWhileFramesRunAndTheAttachTakesIt) {
  constexpr int32_t kScene = 13;
  constexpr int kFrameLimit = 5000;
  EXPECT_NE(GraphicUtility::LoadPackage(5, GraphicUtility::kStageFromTable, true, kScene), nullptr);
  for (int frame = 0; frame < kFrameLimit && !GraphicUtility::IsPackageLoaded(5); frame++) {
    TL2D::Period(1.0f / 60.0f);
    TL2D::WaitForPlayerJobs(2);
  }
  TL2D::PackageSlot *slot = FindLoadedGraphicPackage(5);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(GraphicUtility::LoadPackage(5, GraphicUtility::kStageFromTable, false, kScene), slot);
  EXPECT_EQ(slot->GetLoadCounter(), 1);
  EXPECT_TRUE(GraphicUtility::ReleaseScenePackages(kScene));
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(5));
}

}  // namespace
