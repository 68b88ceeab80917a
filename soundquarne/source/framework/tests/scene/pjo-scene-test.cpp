// The loading scene base: its hooks in order, a slow load and the main
// thread's part of it holding the loading phase, an attach refused by
// either hook, disposal joining the load thread (and serving the main
// thread's part of its load), the child's return, and load threads
// running side by side.
#include <atomic>

#include "app-pjo-scene.h"
#include "app-process-table.h"
#include "kzm-thread.h"
#include "process/process-fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Guards g_hooks, which the load threads and the main thread both append to.
std::mutex g_hooks_lock;
Lines g_hooks;
// The gate LoadInThread waits at. False keeps a load running for as long as a test needs; true
// lets it straight through.
std::atomic<bool> g_release_load{true};
bool g_initialize_result = true, g_attach_scene_result = true;
// Counted from 1, as main_frames is raised before it is compared; -1 is never reached.
int g_return_at_main_frame = -1;
// How many PrepareLoaded calls a scene needs before it answers true.
int g_prepare_shares = 1;

void Hook(const std::string &name) {
  std::lock_guard<std::mutex> guard(g_hooks_lock);
  g_hooks.push_back(name);
}

// Swaps the list out under the lock, so each call answers only the hooks since the one before.
Lines TakeHooks() {
  std::lock_guard<std::mutex> guard(g_hooks_lock);
  Lines taken;
  taken.swap(g_hooks);
  return taken;
}

struct HookScene : CPJOBaseScene {
  bool OnAttachScene(intptr_t data) override {
    Hook("OnAttachScene " + std::to_string(data));
    return g_attach_scene_result;
  }
  bool Initialize() override {
    Hook("Initialize");
    return g_initialize_result;
  }
  // Logs after the gate, so "LoadInThread" in the list marks the end of the load and not its
  // start.
  void LoadInThread() override {
    while (!g_release_load.load()) kzm_thread_delay(1);
    Hook("LoadInThread");
  }
  void MoveLoading() override { Hook("MoveLoading"); }
  // With 3 shares the calls answer false, false, true.
  bool PrepareLoaded() override {
    Hook("PrepareLoaded");
    return ++prepared == g_prepare_shares;
  }
  void OnLoaded() override { Hook("OnLoaded"); }
  void MoveMain(bool first) override {
    Hook(first ? "MoveMain first" : "MoveMain");
    if (++main_frames == g_return_at_main_frame) FinishScene(5);
  }
  void OnDetachScene() override { Hook("OnDetachScene"); }
  // The suffix tells whether the load had finished by the time of this hook.
  void AfterDispose() override { Hook(IsLoaded() ? "AfterDispose loaded" : "AfterDispose"); }
  void MoveAlways() override {}
  void OnChildReturned(intptr_t data) override { Hook("OnChildReturned " + std::to_string(data)); }
  int main_frames = 0, prepared = 0;
};

CProcess *MakeHookScene() { return new HookScene; }
const CProcessTable kPjoTable[] = {
    {1, 1, app_test::MakeScriptedProcess, "CALLER", app_test::kNoIds, app_test::kNoIds},
    {2, 1, app_test::MakeScriptedProcess, "CHILD", app_test::kNoIds, app_test::kNoIds},
    {10, 1, MakeHookScene, "LOADING", app_test::kNoIds, app_test::kNoIds},
    {11, 1, MakeHookScene, "LOADING2", app_test::kNoIds, app_test::kNoIds},
    {12, 1, MakeHookScene, "LOADING3", app_test::kNoIds, app_test::kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class PjoSceneTest : public app_test::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    table_ = kPjoTable;
    dispatcher_ = std::make_unique<CDispatcher>(table_);
    g_release_load = true;
    g_initialize_result = g_attach_scene_result = true;
    g_return_at_main_frame = -1;
    g_prepare_shares = 1;
    // Throws away hooks left by an earlier test.
    TakeHooks();
  }
  void TearDown() override {
    // Opened before the dispatcher goes, so that a load thread still waiting at the gate can end.
    g_release_load = true;
    SetScenePackageHooks(nullptr);
    DispatcherTest::TearDown();
  }
  HookScene *Scene(int32_t id = 10) { return static_cast<HookScene *>(dispatcher_->Find(id)); }
  // Runs frames until the scene has loaded (generously bounded).
  void FramesUntilLoaded(int32_t id = 10) {
    // Stops when the scene has gone or left the loading phase; the bound keeps a load that never
    // ends from hanging the run. The phase ends in the frame of the last PrepareLoaded, and
    // OnLoaded follows one frame later, so callers run another frame to reach main.
    for (int i = 0; i < 20000 && Scene(id) && Scene(id)->GetPhase() == kPjoPhaseLoading; ++i) {
      Frames();
      kzm_thread_delay(1);
    }
  }
};

TEST_F(PjoSceneTest, HooksRunInOrder) {
  g_return_at_main_frame = 3;
  Start(1);
  Queue(1, [](app_test::ScriptedProcess *p) { p->CallProcess(10, 44, false, false); });
  Frames(2);
  EXPECT_EQ(TakeHooks(), (Lines{"Initialize", "OnAttachScene 44"}));
  FramesUntilLoaded();
  // The load thread's hook falls anywhere among the main thread's.
  Lines loading = TakeHooks();
  EXPECT_EQ(std::count(loading.begin(), loading.end(), "LoadInThread"), 1);
  loading.erase(std::remove(loading.begin(), loading.end(), "LoadInThread"), loading.end());
  // Must be an ASSERT: with fewer than two entries, size() - 2 below would wrap round.
  ASSERT_GE(loading.size(), 2u);
  EXPECT_EQ(loading.front(), "MoveLoading");
  EXPECT_EQ(loading.back(), "PrepareLoaded");
  // The last loading frame runs both hooks, MoveLoading before PrepareLoaded.
  EXPECT_EQ(loading[loading.size() - 2], "MoveLoading");
  EXPECT_EQ(std::count(loading.begin(), loading.end(), "PrepareLoaded"), 1);
  // The third MoveMain finishes the scene with 5, which detaches it, so the loop ends early once
  // Scene() is null.
  for (int i = 0; i < 6 && Scene(); ++i) Frames();
  EXPECT_EQ(TakeHooks(), (Lines{"OnLoaded", "MoveMain first", "MoveMain", "MoveMain",
                                "OnDetachScene", "AfterDispose loaded"}));
  EXPECT_EQ(Scene(), nullptr);
  EXPECT_EQ(GetAttachedSequenceId(), 10);
  // The caller gets the 5 in the frame after the scene has gone.
  EXPECT_TRUE(Has(Frames(), "1 move returned 5"));
}

TEST_F(PjoSceneTest, SlowLoadHoldsTheLoadingPhase) {
  // Closed before Start, so the load cannot slip through before the frames are counted.
  g_release_load = false;
  Start(10);
  Frames(20);
  EXPECT_EQ(Scene()->GetPhase(), kPjoPhaseLoading);
  EXPECT_FALSE(Scene()->IsDrawEnabled());
  Lines hooks = TakeHooks();
  // One MoveLoading for each of the 20 frames; the two frames inside Start add none.
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "MoveLoading"), 20);
  g_release_load = true;
  FramesUntilLoaded();
  Frames();
  EXPECT_EQ(Scene()->GetPhase(), kPjoPhaseMain);
  EXPECT_TRUE(Scene()->IsDrawEnabled());
}

// The main thread's part of the load, a share a frame once the thread
// has loaded: the scene stays loading and undrawn until it is done.
TEST_F(PjoSceneTest, PrepareLoadedHoldsTheLoadingPhaseUntilItIsDone) {
  g_prepare_shares = 3;
  Start(10);
  FramesUntilLoaded();
  Lines hooks = TakeHooks();
  const auto loaded = std::find(hooks.begin(), hooks.end(), "LoadInThread");
  ASSERT_NE(loaded, hooks.end());
  // The search ends at the thread's entry and answers that same iterator when it finds nothing, so
  // equality means no PrepareLoaded came before the load was done.
  EXPECT_EQ(std::find(hooks.begin(), loaded, "PrepareLoaded"), loaded) << "only once the thread has loaded";
  ASSERT_GE(hooks.size(), 6u);
  // Three frames with one share each; calling all shares in a single frame would break the
  // alternation.
  EXPECT_EQ(Lines(hooks.end() - 6, hooks.end()), (Lines{"MoveLoading", "PrepareLoaded", "MoveLoading",
                                                        "PrepareLoaded", "MoveLoading", "PrepareLoaded"}));
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "PrepareLoaded"), 3);
  EXPECT_FALSE(Scene()->IsDrawEnabled());
  Frames();
  EXPECT_EQ(TakeHooks(), (Lines{"OnLoaded", "MoveMain first"}));
  EXPECT_TRUE(Scene()->IsDrawEnabled());
}

TEST_F(PjoSceneTest, EitherHookRefusesTheAttach) {
  struct Case {
    bool initialize, attach_scene;
    // Initialize is asked first, and when it refuses, OnAttachScene is not called at all.
    Lines hooks;
  } cases[] = {{false, true, {"Initialize"}}, {true, false, {"Initialize", "OnAttachScene 0"}}};
  for (const Case &c : cases) {
    dispatcher_ = std::make_unique<CDispatcher>(table_);
    g_initialize_result = c.initialize;
    g_attach_scene_result = c.attach_scene;
    Start(10);
    EXPECT_EQ(TakeHooks(), c.hooks);
    // A refused process stays in the table, still attaching. Start runs a single attach frame, so
    // each hook shows up once.
    EXPECT_EQ(Scene()->GetInfo()->state, kProcessAttaching);
    // Ends this case's scene first, so that hooks from its end are dropped by the TakeHooks below
    // and don't reach the next case.
    dispatcher_.reset();
    TakeHooks();
  }
}

TEST_F(PjoSceneTest, DisposeJoinsTheLoadThread) {
  g_release_load = false;
  Start(10);
  Frames(2);
  EXPECT_FALSE(Scene()->IsLoaded());
  // The load may end only once the detach has begun.
  KzmX::KzmThread releaser([] {
    for (bool seen = false; !seen; kzm_thread_delay(1)) {
      std::lock_guard<std::mutex> guard(g_hooks_lock);
      seen = std::count(g_hooks.begin(), g_hooks.end(), "OnDetachScene") > 0;
    }
    g_release_load = true;
  });
  ASSERT_GT(releaser.Start(), 0);
  dispatcher_->PostDispose(10);
  Frames();
  Lines hooks = TakeHooks();
  Lines tail(hooks.end() - 3, hooks.end());
  // LoadInThread before AfterDispose shows that the thread was joined before the scene's last
  // hook.
  EXPECT_EQ(tail, (Lines{"OnDetachScene", "LoadInThread", "AfterDispose loaded"}));
}

// A load that can end only once the main thread has run its part, as a
// package load: a disposal while it loads serves that part until the
// thread has ended, instead of waiting for it with the part never run.
TEST_F(PjoSceneTest, DisposeServesTheMainThreadsPartOfTheLoad) {
  ScenePackageHooks serving = {};
  // Nothing else in this test opens the gate, so a disposal that waited without calling this hook
  // would never return.
  serving.serve_package_loads = [](uint32_t) { g_release_load = true; };
  SetScenePackageHooks(&serving);
  g_release_load = false;
  Start(10);
  Frames(2);
  ASSERT_FALSE(Scene()->IsLoaded());
  dispatcher_->PostDispose(10);
  Frames();
  EXPECT_EQ(Scene(), nullptr);
  Lines hooks = TakeHooks();
  Lines tail(hooks.end() - 3, hooks.end());
  EXPECT_EQ(tail, (Lines{"OnDetachScene", "LoadInThread", "AfterDispose loaded"}));
}

TEST_F(PjoSceneTest, ChildReturnReachesTheScene) {
  Start(10);
  FramesUntilLoaded();
  Frames(2);
  HookScene *scene = Scene();
  EXPECT_TRUE(scene->CallProcess(2, 0, true, false));
  Frames(3);
  // The child runs this in its next move; the frame after that leaves time for the scene to
  // receive the 17.
  Queue(2, [](app_test::ScriptedProcess *p) { p->ReturnProcess(17); });
  Frames(2);
  Lines hooks = TakeHooks();
  EXPECT_TRUE(std::find(hooks.begin(), hooks.end(), "OnChildReturned 17") != hooks.end());
}

using LoadThreads = PjoSceneTest;

TEST_F(LoadThreads, ThreeScenesLoadSideBySide) {
  // All three are posted before any frame runs, so their loads can overlap.
  for (int32_t id : {10, 11, 12}) ASSERT_TRUE(dispatcher_->PostCreate(id, id));
  for (int i = 0; i < 20000; ++i) {
    // The frame has to come before the look-ups, since a posted scene exists only once a frame has
    // created it.
    Frames();
    if (Scene(10)->IsLoaded() && Scene(11)->IsLoaded() && Scene(12)->IsLoaded()) break;
    kzm_thread_delay(1);
  }
  // Being loaded ends only the thread's part; PrepareLoaded and the change to main still take
  // frames.
  Frames(2);
  for (int32_t id : {10, 11, 12}) EXPECT_EQ(Scene(id)->GetPhase(), kPjoPhaseMain) << id;
  Lines hooks = TakeHooks();
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "LoadInThread"), 3);
}

}  // namespace
