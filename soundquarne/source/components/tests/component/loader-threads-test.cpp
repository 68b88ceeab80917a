// The package loader's thread beside a scene's load thread and the main
// thread's frames: a second package loads while a component steps its
// triggers and the shutter closes and opens; the main thread runs the
// player's jobs as the shell's frame does.
#include <gtest/gtest.h>

#include <atomic>

#include "app-shutter.h"
#include "component-fixture.h"
#include "kzm-thread.h"
#include "tl2d-player-jobs.h"

namespace app_component_test {
namespace {

constexpr char kSecondPackage[] = "component/second.ifs";
constexpr int32_t kLoadThreadKey = 300;

struct LoadJob {
  std::atomic<bool> done{false};
  TL2D::PackageSlot *slot = nullptr;
};

intptr_t LoadOnSceneThread(void *arg) {
  LoadJob *job = static_cast<LoadJob *>(arg);
  job->slot = GraphicUtility::LoadPackageByPath(kSecondPackage, GraphicUtility::kFirstScenePackageStage, 0,
                                                kLoadThreadKey);
  job->done.store(true);
  return 0;
}

void WaitThenFade(ProbeComponent *self, int32_t step) {
  if (step == 0) {
    ASSERT_TRUE(self->AddLayerComponent("main", kTestPackage, "scene", 10, 0, nullptr));
    self->GetLayerComponent("main")->Show();
    self->StartWait(5, false);
  } else if (step == 1) {
    self->StartFadeIn("main", "/");
  } else {
    self->SetEndTrigger("main");
  }
}

// The threads need the shutter's movies and labels, not its full-screen
// panels: the content's shutter package with each image an eighth as wide
// and high keeps the generator's compressor, which was most of the run
// under the thread checker, short.
void WriteSmallShutterPackage(const std::string &root) {
  std::vector<layoutgen::Package> packages;
  std::string error;
  ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/shutter.xml", &packages, &error))
      << error;
  for (layoutgen::Package &package : packages)
    for (layoutgen::Image &image : package.images) {
      image.width /= 8;
      image.height /= 8;
    }
  WriteLayoutPackages(root, packages);
}

class ComponentLoaderThreadsTest : public ComponentTest {
 protected:
  void TearDown() override {
    CShutter::Destroy();
    ComponentTest::TearDown();
  }
};

TEST_F(ComponentLoaderThreadsTest, ASceneThreadLoadsWhileComponentsStep) {
  layoutgen::Package second = TestPackage();
  second.path = kSecondPackage;
  ASSERT_NO_FATAL_FAILURE(WriteSmallShutterPackage(root));
  ASSERT_NO_FATAL_FAILURE(WriteLayoutPackages(root, {second}));
  ProbeComponent component(WaitThenFade);
  component.Restart();
  CShutter *shutter = CShutter::GetInstance();
  shutter->Close(false, false, 3);
  LoadJob job;
  int32_t thread = kzm_thread_create(&LoadOnSceneThread, &job, 0x40000, 2);
  ASSERT_GT(thread, 0);
  for (int32_t frame = 0; frame < 600 && (!job.done.load() || frame < 80); frame++) {
    Frame();
    component.frame = frame;
    component.Update();
    UpdateShutter();
    if (shutter->GetState() == kShutterClosed) shutter->Open(false, false);
    TL2D::RenderAll();
    TL2D::WaitForPlayerJobs(2);
  }
  ASSERT_TRUE(job.done.load());
  kzm_thread_join(thread, nullptr);
  kzm_thread_destroy(thread);
  ASSERT_NE(job.slot, nullptr);
  EXPECT_GE(component.setups.size(), 4u);
  EXPECT_EQ(shutter->GetState(), kShutterOpen);
  CLayerComponent layer;
  EXPECT_TRUE(layer.Create(job.slot, "scene", 10, true));
}

}  // namespace
}  // namespace app_component_test
