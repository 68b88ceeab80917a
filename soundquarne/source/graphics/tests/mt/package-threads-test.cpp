// Loads and unloads on two platform threads while the main thread runs
// frames: every load returns, and the calls the loads post run in the
// frames' job runs (ThreadSanitizer also runs this).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "kzm-thread.h"
#include "tl2d-package-fixture.h"
#include "tl2d-player-jobs.h"

namespace {

constexpr int kFrames = 300;
constexpr int kCyclesPerThread = 30;
constexpr int kPackagesPerThread = 3;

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
    std::string name = "q" + std::to_string(loader->first + cycle % kPackagesPerThread) + ".ifs";
    TL2D::PackageSlot *slot = loader->table->LoadByName(nullptr, name.c_str(), 1, cycle % 2 == 1);
    if (slot == nullptr || !slot->IsLoaded()) {
      loader->failures.fetch_add(1);
      continue;
    }
    loader->loads.fetch_add(1);
    if (slot->GetImageCount() != 1) loader->failures.fetch_add(1);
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
  for (int frame = 0; frame < kFrames; frame++) {
    TL2D::Period(1.0f / 60.0f);
    EXPECT_EQ(table->FindPackageByName("main.ifs"), main);
    EXPECT_EQ(table->FindPackageByBitmap("main-bitmap"), main);
    TL2D::RenderAll();
  }
  while (!loaders[0].done.load() || !loaders[1].done.load()) TL2D::WaitForPlayerJobs(5);
  for (int i = 0; i < 2; i++) {
    kzm_thread_join(threads[i], nullptr);
    EXPECT_EQ(loaders[i].loads.load(), kCyclesPerThread) << i;
    EXPECT_EQ(loaders[i].failures.load(), 0) << i;
  }
  EXPECT_EQ(table->CountFreeSlots(), TL2D::kPackageSlotCount - 1);
}

}  // namespace
