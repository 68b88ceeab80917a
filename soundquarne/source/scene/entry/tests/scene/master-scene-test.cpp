// The master scene on the real dispatcher, called by a caller, over
// children that return what the case scripts: the order of the children,
// the work handed to each, the pair published and the result returned.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app-dispatcher.h"
#include "app-sequence.h"
#include "app-shutter.h"
#include "entry-scene.h"
#include "gamedata-boot-check.h"
#include "gamehelper-play-mode.h"
#include "support/entry-fixture.h"
#include "tl2d-player-jobs.h"

namespace {

constexpr int32_t kCallerId = 1;
constexpr intptr_t kNoReturn = -12345;

struct SceneRun {
  std::map<int32_t, intptr_t> results;  // by child id; 0 when not named
  std::vector<int32_t> children;
  std::vector<std::string> events;
  std::vector<intptr_t> startData;
  // What the first child found of the work: its setup spreads over frames.
  size_t componentsAtFirst = 0;
  bool readersAtFirst = false;
  intptr_t returned = kNoReturn;
};
SceneRun g_run;

class Caller : public CSequence {
 public:
  void OnMove(bool returned, intptr_t data) override {
    if (returned) {
      g_run.returned = data;
      return;
    }
    if (!called_) called_ = CallProcess(kCardEntrySceneProcessId, 0, false, false);
  }

 private:
  bool called_ = false;
};

// Returns its scripted result on its first move.
class Child : public CSequence {
 public:
  bool OnAttach(intptr_t data) override {
    g_run.children.push_back(GetId());
    g_run.events.push_back("child " + std::to_string(GetId()));
    g_run.startData.push_back(data);
    if (g_run.children.size() == 1 && data != 0) {
      const CCardEntryWork *work = reinterpret_cast<const CCardEntryWork *>(data);
      g_run.componentsAtFirst = work->GetComponents().size();
      g_run.readersAtFirst = work->button != nullptr;
    }
    return true;
  }
  void OnMove(bool, intptr_t) override {
    if (returned_) return;
    returned_ = true;
    ReturnProcess(g_run.results.count(GetId()) ? g_run.results[GetId()] : 0);
  }

 private:
  bool returned_ = false;
};

CProcess *MakeCaller() { return new Caller; }
CProcess *MakeChild() { return new Child; }

const int32_t kNoIds[] = {kProcessTableEnd};
#define CHILD(id) \
  { id, 4, MakeChild, "CHILD", kNoIds, kNoIds }
const CProcessTable kTable[] = {
    {kCallerId, 4, MakeCaller, "CALLER", kNoIds, kNoIds},
    {kCardEntrySceneProcessId, 4, CreateCardEntryScene, "CARD_ENTRY_SCENE", kNoIds, kNoIds},
    CHILD(8),
    CHILD(22),
    CHILD(23),
    CHILD(24),
    CHILD(25),
    CHILD(26),
    CHILD(27),
    CHILD(28),
    CHILD(29),
    CHILD(30),
    CHILD(31),
    CHILD(32),
    CHILD(41),
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};
#undef CHILD

const CardEntryServices kSceneServices = {
    [] { return 0; },
    [] { return false; },
    [] { return false; },
    [] { g_run.events.push_back("game start"); },
    [] { g_run.events.push_back("player state"); },
    [] { g_run.events.push_back("reset requests"); },
};

class MasterSceneTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ASSERT_TRUE(LoadEntryPackages());
    g_run = SceneRun();
    SetCardEntryServices(&kSceneServices);
    ClearDataErrorReport();
  }
  void TearDown() override {
    dispatcher_.reset();
    CShutter::Destroy();
    SetCardEntryServices(nullptr);
    EntryTest::TearDown();
  }
  // What the scene waits for runs beside these frames by the clock (its
  // packages' loads, the background movie's preparation), and the frames
  // cost little: each one ends by serving the loader's jobs, waiting a
  // little for one as the cabinet's paced frames do, so that a busy
  // machine's frames do not outrun the loads. The limit only stops a scene
  // that never returns.
  int RunUntilReturned(int limit = 6000) {
    dispatcher_ = std::make_unique<CDispatcher>(kTable);
    EXPECT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
    for (int frame = 1; frame <= limit; ++frame) {
      dispatcher_->RunFrame();
      Frame();
      UpdateShutter();
      if (g_run.returned != kNoReturn) return frame;
      TL2D::WaitForPlayerJobs(kJobWaitMs);
    }
    return -1;
  }
  static constexpr int32_t kJobWaitMs = 1;

  std::unique_ptr<CDispatcher> dispatcher_;
};

TEST_F(MasterSceneTest, AGuestStartRunsNewsModeSelectMyRoomAndTheEnd) {
  SetPlayMode(0);
  ASSERT_GT(RunUntilReturned(), 0);
  EXPECT_EQ(g_run.children, (std::vector<int32_t>{22, 27, 28, 41, 30}));
  EXPECT_EQ(g_run.events, (std::vector<std::string>{"reset requests", "child 22", "child 27", "reset requests",
                                                    "child 28", "game start", "player state", "child 41", "child 30"}));
  ASSERT_FALSE(g_run.startData.empty());
  for (intptr_t data : g_run.startData) EXPECT_EQ(data, g_run.startData[0]) << "one work for every child";
  EXPECT_NE(g_run.startData[0], 0);
  EXPECT_EQ(g_run.componentsAtFirst, 12u) << "the join comes once the work is set up";
  EXPECT_TRUE(g_run.readersAtFirst);
  EXPECT_EQ(GetPlayMode(), 7) << "the work's chosen mode, left as the mode select found it";
  EXPECT_EQ(GetPlayStyle(), 0);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_FALSE(GetDataErrorReport().raised);
}

TEST_F(MasterSceneTest, AFailedJoinEndsThroughTheErrorEndWithNoPlay) {
  g_run.results[kCardEntryJoinId] = 1;
  SetPlayMode(0);
  SetPlayStyle(2);
  ASSERT_GT(RunUntilReturned(), 0);
  EXPECT_EQ(g_run.children, (std::vector<int32_t>{22, 29}));
  EXPECT_EQ(GetPlayMode(), kEntryNoPlayMode);
  EXPECT_EQ(GetPlayStyle(), kEntryNoPlayKind);
  EXPECT_EQ(g_run.returned, 0);
  for (const std::string &event : g_run.events) EXPECT_NE(event, "game start");
}

}  // namespace
