// Loads and unloads on two platform threads while the main thread runs
// frames over layers and sprites of another package, making and releasing
// a layer every frame: every load returns, and the calls the loads post
// run in the frames' job runs (ThreadSanitizer also runs this).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "kzm-thread.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package-fixture.h"
#include "tl2d-player-jobs.h"
#include "tl2d-render.h"
#include "tl2d-sprite.h"

namespace {

constexpr int kFrames = 300;
constexpr int kCyclesPerThread = 30;
constexpr int kPackagesPerThread = 3;
constexpr int kMainLayers = 8;

// What one loader thread shares with the main thread. Table and first are set before the thread
// starts and only read afterwards; the atomics carry results back, with done polled while the
// thread still runs and the two counts read after the join.
struct Loader {
  TL2D::PackageSlotTable *table;
  int first;  // its packages are q{first}.ifs and the next ones
  std::atomic<int> loads{0};
  std::atomic<int> failures{0};
  std::atomic<bool> done{false};
};

intptr_t RunLoader(void *arg) {
  Loader *loader = static_cast<Loader *>(arg);
  for (int cycle = 0; cycle < kCyclesPerThread; cycle++) {
    // Cycles through three names, so with first = 3 the thread loads q3, q4, q5 and then q3 again
    // after having unloaded it. The two threads use separate names, 0 to 2 and 3 to 5, and so meet
    // in the table but not on a package.
    std::string name = "q" + std::to_string(loader->first + cycle % kPackagesPerThread) + ".ifs";
    // The last argument alternates with a period of two against three names, so within six cycles
    // each package is loaded both ways.
    TL2D::PackageSlot *slot = loader->table->LoadByName(nullptr, name.c_str(), 1, cycle % 2 == 1);
    if (slot == nullptr || !slot->IsLoaded()) {
      loader->failures.fetch_add(1);
      continue;
    }
    loader->loads.fetch_add(1);
    if (slot->GetImageCount() != 1) loader->failures.fetch_add(1);
    // Gives the load back before the next cycle; the free slot count at the end of the test
    // depends on it.
    slot->UpdatePackageLoadCounter(false);
  }
  loader->done.store(true);
  return 0;
}

class PackageThreadsTest : public tl2d_test::PackageTest {};

TEST_F(PackageThreadsTest, TwoThreadsLoadAndUnloadWhileFramesRun) {
  std::vector<ngppack::Package> packages = {tl2d_test::MakeGraphicsPackage("main", "main-bitmap")};
  for (int i = 0; i < 2 * kPackagesPerThread; i++)
    packages.push_back(tl2d_test::MakeGraphicsPackage("q" + std::to_string(i), "bitmap"));
  Write(packages);
  TL2D::PackageSlot *main = Load("main.ifs");
  ASSERT_NE(main, nullptr);

  Loader loaders[2];
  int32_t threads[2];
  for (int i = 0; i < 2; i++) {
    loaders[i].table = table;
    loaders[i].first = i * kPackagesPerThread;
    threads[i] = kzm_thread_create(&RunLoader, &loaders[i], 0x20000, 2);
    ASSERT_GT(threads[i], 0);
  }
  TL2D::CLayer *layers[kMainLayers];
  for (TL2D::CLayer *&layer : layers) {
    layer = TL2D::CreateLayer(TL2D::GetLayerPool(), main, "main-movie", 100, 1);
    ASSERT_NE(layer, nullptr);
  }
  for (int frame = 0; frame < kFrames; frame++) {
    TL2D::Period(1.0f / 60.0f);
    EXPECT_EQ(table->FindPackageByName("main.ifs"), main);
    EXPECT_EQ(table->FindPackageByBitmap("main-bitmap"), main);
    // A reference into the array, so the new layer takes the place of the released one and the
    // number of live layers stays at eight. Frame 11, for example, renews entry 3 with 111 as the
    // number passed to CreateLayer.
    TL2D::CLayer *&renewed = layers[frame % kMainLayers];
    renewed->Release();
    renewed = TL2D::CreateLayer(TL2D::GetLayerPool(), main, "main-movie", 100 + frame % 50, 1);
    ASSERT_NE(renewed, nullptr);
    renewed->SetPosition(frame % 300, frame % 500);
    EXPECT_NE(TL2D::DrawSprite(TL2D::GetSpritePools(), "main-bitmap", frame, frame, 1.0f, 60, 0), nullptr);
    TL2D::RenderAll();
  }
  EXPECT_EQ(TL2D::CountLayersOfPackage(TL2D::GetLayerPool(), main), kMainLayers);
  while (!loaders[0].done.load() || !loaders[1].done.load()) TL2D::WaitForPlayerJobs(5);
  for (int i = 0; i < 2; i++) {
    kzm_thread_join(threads[i], nullptr);
    EXPECT_EQ(loaders[i].loads.load(), kCyclesPerThread) << i;
    EXPECT_EQ(loaders[i].failures.load(), 0) << i;
  }
  // Only main.ifs may still hold a slot once both threads have been joined.
  EXPECT_EQ(table->CountFreeSlots(), TL2D::kPackageSlotCount - 1);
  for (TL2D::CLayer *layer : layers) layer->Release();
}

}  // namespace
