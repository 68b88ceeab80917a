// The developer test scene on the real dispatcher, its inputs played by the
// I/O board's script back end: the menu's rows and cursor, a chosen test
// run until it reports done, the FX pair ending only the test and then the
// scene, the fixed form, and a detach that finds a test still running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app-dispatcher.h"
#include "app-sequence.h"
#include "devtest-particle-emitter.h"
#include "devtest-registry.h"
#include "harness/io-script.h"
#include "tl2d-running-engine-fixture.h"
#include "ui-default-font-set.h"

namespace {

constexpr int32_t kFirstMove = 3;
constexpr int32_t kCallerId = 1, kTestSceneId = 90, kFixedSceneId = 91;
const int32_t kNoIds[] = {kProcessTableEnd};

// Calls the scene under test on its first move and keeps what it returned.
class SceneCaller : public CSequence {
 public:
  using CSequence::OnAttach;
  static int32_t called, returns;
  static intptr_t returned_data;
  static int32_t target;

  void OnMove(bool returned, intptr_t data) override {
    if (returned) {
      ++returns;
      returned_data = data;
    }
    if (called++ == 0) CallProcess(target, 0, false, false);
  }
};
int32_t SceneCaller::called, SceneCaller::returns, SceneCaller::target;
intptr_t SceneCaller::returned_data;

// A test that records its calls and ends after a set number of updates.
struct RecordedTest : TeldaneTest::ITest {
  static std::vector<std::string> calls;
  static int32_t updates_to_finish;
  int32_t updates = 0;
  void Init(bool, intptr_t) override { calls.push_back("Init"); }
  bool Update(bool, intptr_t) override {
    calls.push_back("Update");
    return ++updates == updates_to_finish;
  }
  void Term() override { calls.push_back("Term"); }
  ~RecordedTest() override { calls.push_back("deleted"); }
};
std::vector<std::string> RecordedTest::calls;
int32_t RecordedTest::updates_to_finish;

TeldaneTest::ITest *CreateRecordedTest() { return new RecordedTest; }
CProcess *MakeCaller() { return new SceneCaller; }
CProcess *MakeTestScene() { return new CTeldaneTestScene; }
CProcess *MakeFixedScene() { return CTeldaneTestScene::CreateInstanceFixedTest(CreateRecordedTest); }

// Buttons of the script: 0 TEST, 3 START, 4 BT-A, 5 BT-B, 8 FX-L, 9 FX-R.
using musicselect_test::ScriptFxPair;
using musicselect_test::ScriptPress;

// On the engine over a recording device, since the rows' tests draw; the
// default font set they draw with is released before the engine stops.
class TestSceneTest : public tl2d_test::RunningEngineTest {
 protected:
  void TearDown() override {
    dispatcher_.reset();
    device_test::EndScriptBoard();
    ReleaseDefaultFontSet();
    RunningEngineTest::TearDown();
  }
  // The caller started on the scene of target; frame 0 of the script is
  // the first frame run.
  void Start(int32_t target, const std::string &script) {
    SceneCaller::called = SceneCaller::returns = 0;
    SceneCaller::returned_data = -1;
    SceneCaller::target = target;
    RecordedTest::calls.clear();
    device_test::StartScriptBoard(script, "devtest-scene");
    table_ = {{kCallerId, 4, MakeCaller, "CALLER", kNoIds, kNoIds},
              {kTestSceneId, 4, MakeTestScene, "TELDANE_TEST", kNoIds, kNoIds},
              {kFixedSceneId, 4, MakeFixedScene, "TELDANE_FIXED_TEST", kNoIds, kNoIds},
              {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr}};
    dispatcher_ = std::make_unique<CDispatcher>(table_.data());
    ASSERT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
    dispatcher_->EndFrame();
    // Frame 0 attaches the caller, frame 1 calls the scene, frame 2
    // attaches it: its first move is on frame kFirstMove of the script.
    Frames(kFirstMove);
  }
  // One frame of the cabinet: the devices, then the processes' moves (the
  // cases draw nothing).
  void Frame() {
    UpdateIODevices();
    dispatcher_->Move();
    dispatcher_->EndFrame();
  }
  void Frames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) Frame();
  }
  CTeldaneTestScene *Scene() { return static_cast<CTeldaneTestScene *>(dispatcher_->Find(SceneCaller::target)); }

  std::vector<CProcessTable> table_;
  std::unique_ptr<CDispatcher> dispatcher_;
};

TEST(TestRegistryTest, TwentyNamedRowsEachMakingATest) {
  std::vector<std::string> names;
  for (const TeldaneTestRow &row : kTeldaneTestRegistry) {
    ASSERT_NE(row.factory, nullptr);
    names.push_back(row.name);
    std::unique_ptr<TeldaneTest::ITest> test(row.factory());
    EXPECT_NE(test, nullptr);
  }
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "Quarn5QelMigrationq7wChecker");
  EXPECT_EQ(names[kTeldaneAutomaParadiseRow], "Vavodovevo Zizeruzu v3.0");
  EXPECT_EQ(names[16], "Coin Consume Test");
  EXPECT_EQ(names[18], "Result Print SERIF Test");
  EXPECT_EQ(names.back(), "Generator Select Test");
  EXPECT_FLOAT_EQ(DecibelToGain(-20), 0.1f);
  EXPECT_FLOAT_EQ(DecibelToGain(0), 1);
}

TEST_F(TestSceneTest, TheCursorMovesAndWrapsAtBothEnds) {
  // BT-A from row 0; TEST and BT-B together; BT-A and BT-B together; two
  // BT-A, then TEST from the last row, 19.
  const int32_t k = kFirstMove;
  Start(kTestSceneId, ScriptPress(k, 4) + ScriptPress(k + 2, 0) + ScriptPress(k + 2, 5) + ScriptPress(k + 4, 4) +
                          ScriptPress(k + 4, 5) + ScriptPress(k + 6, 4) + ScriptPress(k + 8, 4) +
                          ScriptPress(k + 10, 0));
  const struct {
    int32_t frames, cursor;
  } steps[] = {{1, 19}, {2, 1}, {2, 1}, {2, 0}, {2, 19}, {2, 0}};
  for (const auto &step : steps) {
    Frames(step.frames);
    EXPECT_EQ(Scene()->GetCursor(), step.cursor);
  }
}

TEST_F(TestSceneTest, AChosenTestRunsUntilTheFxPairAndTheMenuComesBackWithTheCursorKept) {
  // Row 5 (the particle test) five BT-B on from row 0, START, the FX pair
  // during the test (FX-R down on the 28th move), then the FX pair on the
  // menu.
  const int32_t k = kFirstMove;
  std::string script;
  for (int32_t press = 0; press < 5; ++press) script += ScriptPress(k + 2 * press, 5);
  Start(kTestSceneId, script + ScriptPress(k + 10, 3) + ScriptFxPair(k + 26) + ScriptFxPair(k + 46));
  Frames(11);
  ASSERT_EQ(Scene()->GetCursor(), 5);
  TeldaneTest::ITest *test = Scene()->GetRunningTest();
  ASSERT_NE(dynamic_cast<TeldaneTest::ParticleEmitterTest *>(test), nullptr);
  Frames(10);
  EXPECT_EQ(Scene()->GetRunningTest(), test);  // still running before the pair
  Frames(7);
  EXPECT_EQ(Scene()->GetRunningTest(), nullptr);
  EXPECT_EQ(Scene()->GetCursor(), 5);
  EXPECT_EQ(SceneCaller::returns, 0);  // the pair ended only the test
  Frames(21);
  EXPECT_EQ(SceneCaller::returns, 1);
  EXPECT_EQ(SceneCaller::returned_data, 0);
  EXPECT_EQ(dispatcher_->Find(kTestSceneId), nullptr);
}

TEST_F(TestSceneTest, TheFixedFormRunsItsTestAtOnceAndReturnsWhenItEnds) {
  RecordedTest::updates_to_finish = 3;
  Start(kFixedSceneId, "");
  Frames(3);
  EXPECT_EQ(RecordedTest::calls,
            (std::vector<std::string>{"Init", "Update", "Update", "Update", "Term", "deleted"}));
  Frames(1);
  EXPECT_EQ(SceneCaller::returns, 1);
  EXPECT_EQ(SceneCaller::returned_data, 0);
  EXPECT_EQ(dispatcher_->Find(kFixedSceneId), nullptr);
}

TEST_F(TestSceneTest, ADetachWhileATestRunsEndsAndDeletesIt) {
  RecordedTest::updates_to_finish = 1000;
  Start(kFixedSceneId, "");
  Frames(2);
  EXPECT_NE(CTeldaneTestScene::GetLive(), nullptr);
  dispatcher_.reset();
  EXPECT_EQ(RecordedTest::calls, (std::vector<std::string>{"Init", "Update", "Update", "Term", "deleted"}));
  EXPECT_EQ(CTeldaneTestScene::GetLive(), nullptr);
}

}  // namespace
