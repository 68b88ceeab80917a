// Process table look-ups, the preloading of a record's packages and its
// successors' (each for its own record, after the first move), and the
// release of a scene's packages at its detach.
#include <utility>
#include <vector>

#include "process/process-fixture.h"

namespace {

// A package handed for preloading, and the process it belongs to.
using Preload = std::pair<int32_t, int32_t>;
std::vector<Preload> g_preloaded;
std::vector<int32_t> g_released;
// The process whose successors the preload rule holds back; 0 none.
int32_t g_successors_held = 0;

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
    g_successors_held = 0;
    ScenePackageHooks hooks = {};
    hooks.preload_package = [](int32_t package, int32_t process) {
      g_preloaded.push_back({package, process});
      app_test::g_script->Log(process, "preload " + std::to_string(package));
    };
    hooks.preloads_successors = [](int32_t process) { return process != g_successors_held; };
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
    int32_t successors_held;
    int32_t handed;
    std::vector<Preload> packages;
  } cases[] = {
      {41, 0, 3, {{8, 41}, {35, 41}, {212, 17}}},
      {41, 41, 2, {{8, 41}, {35, 41}}},
      {17, 0, 1, {{212, 17}}},
      {18, 0, 0, {}},
      {5, 0, 0, {}},
  };
  for (const Case &c : cases) {
    g_preloaded.clear();
    g_successors_held = c.successors_held;
    EXPECT_EQ(PreloadProcessResources(kTable, c.id), c.handed) << c.id;
    EXPECT_EQ(g_preloaded, c.packages) << c.id;
  }
  SetScenePackageHooks(nullptr);
  EXPECT_EQ(PreloadProcessResources(kTable, 41), 0);
}

// Handed once, after the process's first move: the attach's own loads
// never queue behind them, and its frame never shares the cores with
// their decoding.
TEST_F(ProcessTableTest, TheDispatcherPreloadsOnceTheProcessHasAttachedAndMoved) {
  using Lines = std::vector<std::string>;
  script_.attach_failures[41] = 1;
  ASSERT_TRUE(dispatcher_->PostCreate(41, 0));
  Frames();
  EXPECT_EQ(Frames(), Lines{"41 attach failed"});
  EXPECT_EQ(Frames(), Lines{"41 attach 0"});
  EXPECT_TRUE(g_preloaded.empty());
  EXPECT_EQ(Frames(), (Lines{"41 move", "41 preload 8", "41 preload 35", "17 preload 212", "41 render"}));
  EXPECT_EQ(Frames(), (Lines{"41 move", "41 render"}));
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
