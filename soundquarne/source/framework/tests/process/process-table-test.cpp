// Process table look-ups, the preloading of a record's packages and its
// successors', and the release of a scene's packages at its detach.
#include <vector>

#include "process/process-fixture.h"

namespace {

std::vector<int32_t> g_preloaded, g_released;

const int32_t kPackagesA[] = {8, 35, kProcessTableEnd};
const int32_t kPackagesB[] = {212, kProcessTableEnd};
const int32_t kSuccessorsA[] = {17, 99, kProcessTableEnd};
const CProcessTable kTable[] = {
    {41, 1, app_test::MakeScriptedProcess, "MYROOM_SCENE", kSuccessorsA, kPackagesA},
    {17, 1, app_test::MakeScriptedProcess, "MUSICSELECT", app_test::kNoIds, kPackagesB},
    {18, 1, app_test::MakeScriptedProcess, "GAME", nullptr, nullptr},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class ProcessTableTest : public app_test::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    table_ = kTable;
    dispatcher_ = std::make_unique<CDispatcher>(table_);
    g_preloaded.clear();
    g_released.clear();
    ScenePackageHooks hooks = {};
    hooks.preload_package = [](int32_t id) { g_preloaded.push_back(id); };
    hooks.release_scene_packages = [](int32_t id) { g_released.push_back(id); };
    SetScenePackageHooks(&hooks);
  }
  void TearDown() override {
    SetScenePackageHooks(nullptr);
    DispatcherTest::TearDown();
  }
};

TEST_F(ProcessTableTest, FindRecord) {
  EXPECT_EQ(FindProcessRecord(kTable, 17), &kTable[1]);
  EXPECT_EQ(FindProcessRecord(kTable, 5), nullptr);
  EXPECT_EQ(FindProcessRecord(kTable, kProcessTableEnd), nullptr);
  EXPECT_EQ(FindProcessRecord(nullptr, 17), nullptr);
}

TEST_F(ProcessTableTest, Preload) {
  struct Case {
    int32_t id;
    int32_t handed;
    std::vector<int32_t> packages;
  } cases[] = {{41, 3, {8, 35, 212}}, {17, 1, {212}}, {18, 0, {}}, {5, 0, {}}};
  for (const Case &c : cases) {
    g_preloaded.clear();
    EXPECT_EQ(PreloadProcessResources(kTable, c.id), c.handed) << c.id;
    EXPECT_EQ(g_preloaded, c.packages) << c.id;
  }
  SetScenePackageHooks(nullptr);
  EXPECT_EQ(PreloadProcessResources(kTable, 41), 0);
}

TEST_F(ProcessTableTest, RecordShapesTheProcess) {
  Start(41);
  CProcess *process = dispatcher_->Find(41);
  EXPECT_EQ(process->GetInfo()->list, 1);
  EXPECT_STREQ(process->GetInfo()->name, "MYROOM_SCENE");
  EXPECT_EQ(process->GetResources()->packages, kPackagesA);
  EXPECT_NE(process->GetMemory(), nullptr);
  dispatcher_->PostDispose(41);
  Frames();
  EXPECT_EQ(g_released, std::vector<int32_t>{41});
}

}  // namespace
