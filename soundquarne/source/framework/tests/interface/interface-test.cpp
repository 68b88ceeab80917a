// Every service of the shell framework, named the way its users name it:
// this file only has to compile and link.
#include <cstdarg>

#include "app-debug-config.h"
#include "app-debug-trace.h"
#include "app-dispatcher.h"
#include "app-frame-draw-record.h"
#include "app-frame-timing.h"
#include "app-virtual-keys.h"
#include "app-memory.h"
#include "app-menu-component.h"
#include "app-numbers.h"
#include "app-pjo-scene.h"
#include "app-process-table.h"
#include "app-scene.h"
#include "app-screen-fade.h"
#include "app-sequence.h"
#include "app-state-func.h"
#include "app-step-scene.h"
#include "gtest/gtest.h"
#include "kzmx-mount.h"
#include "kzmx-thread.h"
#include "kzmx-worker-pool.h"

namespace {

// Each override repeats a hook's signature, so a change to one in the base class stops the build
// here. The bodies are empty because no phase of this scene is run.
struct EveryHookScene : CPJOBaseScene {
  bool OnAttachScene(intptr_t) override { return true; }
  bool Initialize() override { return true; }
  void LoadInThread() override {}
  void MoveLoading() override {}
  void OnLoaded() override {}
  void MoveMain(bool) override {}
  void OnDetachScene() override {}
  void AfterDispose() override {}
  void MoveAlways() override {}
  void OnChildReturned(intptr_t) override {}
};

// Passes each call on to the base by its full name, which checks that a scene may reach those
// versions. MoveAlways steps the runner, so the runner must be given its state before the first
// OnMove.
struct EveryStepScene : CBaseScene {
  bool OnAttach(intptr_t) override { return CBaseScene::OnAttach(); }
  void OnDetach() override { CBaseScene::OnDetach(false); }
  void OnMove(bool returned, intptr_t data) override { CBaseScene::OnMove(returned, data); }
  void OnRender() override { CBaseScene::OnRender(); }
  void MoveIn() override { StartMain(); }
  void MoveMain() override { StartOut(); }
  void MoveOut() override {}
  void MoveAlways() override { runner.Step(); }
  void State() {}
  CStateFuncHolder<EveryStepScene> runner;
};

// Create and IsActive come from the base; the other methods are the ones a component supplies
// itself.
struct EveryComponent : CMenuComponentBase {
  bool Create(int32_t priority) override { return CMenuComponentBase::Create(priority); }
  void Release() override {}
  bool Update() override { return IsActive(); }
  void Draw() override {}
  void Reset() override {}
};

// AppendCrashTraceLine takes a va_list, which only a function with variable arguments can make,
// hence this wrapper.
void CrashVa(const char *format, ...) {
  va_list args;
  va_start(args, format);
  AppendCrashTraceLine(format, args);
  va_end(args);
}

// Cheap calls are made and a few results checked. Services that would start work or touch files
// are named through pointers instead, which still makes the build check their signatures and the
// linker find them.
TEST(InterfaceTest, EveryServiceIsThere) {
  // process/
  CDebugPrint *base = nullptr;
  (void)base;
  ProcessFactory factory = MakeStepScene;
  // One record with no package or successor lists, then the end record at which the look-up stops.
  CProcessTable table[] = {{1, 0, factory, "ONE", nullptr, nullptr},
                           {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr}};
  CDispatcher dispatcher(table);
  // Gives 0 with or without a preload hook, as the record's lists are null.
  EXPECT_EQ(PreloadProcessResources(table, 1), 0);
  EveryStepScene scene;
  // The references compile only if a scene is publicly a sequence and a process.
  CSequence &sequence = scene;
  CProcess &process = scene;
  CProcessInfo *info = process.GetInfo();
  EXPECT_NE(info, nullptr);
  EXPECT_NE(process.GetMemory(), nullptr);
  EXPECT_FALSE(process.GetMail()->child_returned);
  // The dispatcher fills in the packages when it creates a process, and this scene was made
  // directly.
  EXPECT_EQ(process.GetResources()->packages, nullptr);
  EXPECT_FALSE(sequence.ChangeProcess(1, 0));  // not in a dispatcher
  EXPECT_FALSE(sequence.CallProcess(1, 0, true, false));
  // Without a dispatcher both returns leave early and post nothing.
  sequence.ReturnProcess(0);
  sequence.ReturnToProcess(2);
  EXPECT_EQ(sequence.GetCallerId(), kNoProcess);
  EXPECT_EQ(sequence.GetChildId(), kNoProcess);
  (void)GetAttachedSequenceId();
  // Writes back the value it has just read, so the setting does not change here.
  SetTestButtonReturn(IsTestButtonReturnEnabled());
  (void)testModeRequested;

  // scene/
  scene.runner.Init(&scene, &EveryStepScene::State);
  EXPECT_TRUE(scene.OnAttach(0));
  // One frame from phase 0: MoveIn runs, then MoveAlways steps the runner set up above.
  scene.OnMove(false, 0);
  // With no dispatcher to ask, the draw record gets frame 0.
  scene.OnRender();
  scene.OnDetach();
  EveryHookScene hooks;
  // The pointer types spell out the parameters and so pick one overload; no load thread is
  // started.
  void (CPJOBaseScene::*dispose)(bool) = &CPJOBaseScene::Dispose;
  bool (CPJOBaseScene::*start_load)() = &CPJOBaseScene::StartLoadThread;
  (void)dispose;
  (void)start_load;
  InitFrameDrawRecord();
  EveryComponent component;
  EXPECT_TRUE(component.Create(1));
  ScreenFade fade;
  ScreenFade_Init(&fade, 24);
  // Fades out in black over 2 steps. One update brings it to step 1 with alpha 0.5, so it is not
  // done yet.
  ScreenFade_Start(&fade, 0, 2);
  ScreenFade_Update(&fade);
  (void)ScreenFade_IsDone(&fade);
  EXPECT_EQ(ScreenFade_LastKind(), 0);

  // system/
  KzmX::KzmThread thread;
  // A lambda without captures converts to a plain function pointer. It is not called, so the test
  // does not ask for the pool.
  KzmX::KzmBackgroundWorkerThreadPool *(*pool)() = [] { return &KzmX::GetBackgroundJobPool(); };
  (void)pool;
  std::shared_ptr<KzmX::KzmBackgroundJob> (KzmX::KzmBackgroundWorkerThreadPool::*post)(
      std::function<void()>) = &KzmX::KzmBackgroundWorkerThreadPool::Post;
  bool (KzmX::KzmBackgroundWorkerThreadPool::*idle)() const =
      &KzmX::KzmBackgroundWorkerThreadPool::IsIdle;
  int32_t (KzmX::KzmBackgroundWorkerThreadPool::*pending)() const =
      &KzmX::KzmBackgroundWorkerThreadPool::GetPendingCount;
  (void)post, (void)idle, (void)pending;
  std::shared_ptr<KzmX::KzmMemFileMounter> (*mounter)(const void *, size_t, const char *) =
      KzmX::KzmMemFileMounter::Create;
  (void)mounter;
  KzmX::KzmMountPoint mount;
  EXPECT_FALSE(mount.IsMounted());
  void *block = GetMemory()->Alloc(16);
  GetMemory()->Free(block);
  FrameTiming *timing = GetFrameTiming();
  SetFrameTimingMode(timing, 0);
  SetFrameTimingModeByRate(timing, 60);
  // At a rate of 60, a duration of 1000 comes to 60 frames.
  EXPECT_EQ(GetFramesOfDuration(timing, 1000), 60);
  EXPECT_GT(GetPerformanceCounter(), 0);
  (void)RandomInt(3);
  (void)RandomRange(1, 2);
  int clamped = 5;
  // 5 lies outside 0 to 3, and false is the answer expected when a value had to be clamped. The
  // inclusive check takes its upper end, 2, as inside.
  EXPECT_TRUE(InRange(1, 0, 2) && InRangeInclusive(2, 0, 2) && !ClampToRange(&clamped, 0, 3));
  // 1 + 2 + 50: 0.5 rounded up, the hundreds of 250 and what is left over.
  EXPECT_EQ(CeilFloat(0.5f) + IntDiv100(250) + IntMod100(250), 53.0f);
  bool (*exists)(const char *) = FileExists;
  (void)exists;
  EXPECT_EQ(GetZeroPoint().x, 0);

  // debug/
  DebugTrace("trace %d", 1);
  DebugTraceLabel();
  TraceText("text");
  TracePrintf("%s", "printf");
  char stamp[32];
  // The text is 12 characters long, so the buffer of 32 has ample room for it and its terminator.
  EXPECT_EQ(std::string(GetTimeStampText(stamp, sizeof stamp)).size(), 12u);
  CrashLogPrintf("crash %d", 1);
  CrashVa("crash %d", 2);
  SetLastMessage("last");
  SetLastMessageF("last %d", 2);
  KeepLastReportMessage("report");
  // Only the address is taken, so running the test writes no dump.
  int32_t (*dump)() = WriteDebugDump;
  (void)dump;
  DebugMemoryReport("memory %d", 1);
  SetDebugFlag(0);
  (void)IsDebugFlag(1);
  (void)IsDebugAutoExecuteDue();
  (void)GetAutoStartMode();
  (void)GetFixedTestDate();
  CApplicationConfig &config = GetApplicationConfig();
  EXPECT_EQ(config.GetInt("qc_mode"), 0);
  EXPECT_FALSE(IsDebugKeyTriggered('A'));
  EXPECT_EQ(GetDebugTypedKey(), 0);
  (void)IsDebugKeyRepeat('A');
  (void)IsDebugKeyAutoRepeat('A', 10, 4);

  // After an event with false and one update, the key must count as held for 0 frames.
  InputKeyEvent('A', false);
  VirtualKeysUpdate();
  EXPECT_EQ(GetKeyHeldFrames('A'), 0);
}

}  // namespace
