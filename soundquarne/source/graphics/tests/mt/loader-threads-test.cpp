// Two scene threads load and release through the loader thread while the
// main thread runs frames, builds a layer set each frame and loads a
// shared package itself: every wait
// returns, and the scenes' packages are gone at the end (ThreadSanitizer
// also runs this).
#include <gtest/gtest.h>

#include <atomic>

#include "kzm-thread.h"
#include "tl2d-layer-set.h"
#include "tl2d-loader-fixture.h"
#include "tl2d-player-jobs.h"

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

class LoaderThreadsTest : public tl2d_test::LoaderTest {};

TEST_F(LoaderThreadsTest, TwoScenesLoadAndReleaseWhileFramesRun) {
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
  while (!scenes[0].done.load() || !scenes[1].done.load()) {
    TL2D::Period(1.0f / 60.0f);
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
}

}  // namespace
