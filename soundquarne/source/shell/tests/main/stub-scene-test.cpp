// The stub scenes under a caller that calls them in turn and keeps what
// each returned and on which frame; the script comes as the game
// configuration writes it.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app-dispatcher.h"
#include "app-game-config.h"
#include "app-sequence.h"
#include "gamehelper-play-mode.h"
#include "stub-scene-table.h"
#include "support/platform-fixture.h"

namespace {

constexpr int32_t kCallerId = 1, kScriptedId = 50, kOtherId = 51;

struct Returned {
  int32_t id;
  intptr_t result;
  int32_t frame;
};

// Calls each id of its list once, one after the other.
class CallingSequence : public CSequence {
 public:
  static std::vector<int32_t> calls;
  static std::vector<Returned> returns;

  bool OnAttach(intptr_t) override { return CallNext(); }
  void OnMove(bool returned, intptr_t data) override {
    if (!returned) return;
    returns.push_back({calls[next_ - 1], data, GetDispatcher()->GetFrame()});
    CallNext();
  }

 private:
  bool CallNext() {
    if (next_ < calls.size()) CallProcess(calls[next_++], 0, false, false);
    return true;
  }
  size_t next_ = 0;
};
std::vector<int32_t> CallingSequence::calls;
std::vector<Returned> CallingSequence::returns;

CProcess *MakeCallingSequence() { return new CallingSequence; }

const int32_t kStubTestNoIds[] = {kProcessTableEnd};
const CProcessTable kStubTable[] = {
    {kCallerId, 1, MakeCallingSequence, "CALLER", kStubTestNoIds, kStubTestNoIds},
    {kScriptedId, 4, MakeStubScene, "SCRIPTED", kStubTestNoIds, kStubTestNoIds},
    {kOtherId, 4, MakeStubScene, "OTHER", kStubTestNoIds, kStubTestNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class StubSceneTest : public app_test::PlatformTest {
 protected:
  void TearDown() override {
    SetStubSceneScript({});
    app_test::PlatformTest::TearDown();
  }

  // Runs the caller until every call returned (or a frame limit).
  void RunCalls(const std::vector<int32_t> &calls) {
    CallingSequence::calls = calls;
    CallingSequence::returns.clear();
    CDispatcher dispatcher(kStubTable);
    ASSERT_TRUE(dispatcher.PostCreate(kCallerId, 0));
    for (int frame = 0; frame < 2000 && CallingSequence::returns.size() < calls.size(); ++frame) {
      dispatcher.Move();
      dispatcher.EndFrame();
    }
  }
};

// The rows of an id in turn, the last for every later start; ids without a
// row are unscripted; a row short of a number is left out; a row's player
// name is read with it.
TEST_F(StubSceneTest, EachStartOfAnIdTakesItsNextRow) {
  std::ofstream("game.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <mirt_soft_version><major __type="s32">1</major><minor __type="s32">0</minor></mirt_soft_version>
  <stub_scenes>
    <row><id __type="s32">50</id><frames __type="s32">3</frames><result __type="s32">2147483647</result><player_name __type="str">ALPHA</player_name></row>
    <row><id __type="s32">50</id><result __type="s32">5</result></row>
    <row><id __type="s32">50</id><frames __type="s32">1</frames><result __type="s32">-4</result></row>
  </stub_scenes>
</config>
)";
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  const std::vector<StubSceneRow> rows = ReadStubSceneRows(config.document.prop);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].player_name, "ALPHA");
  EXPECT_EQ(rows[1].player_name, "");
  EXPECT_TRUE(WaitLogged("stub_scenes: a row without id, frames or result")) << Logged();
  SetStubSceneScript(rows);
  RunCalls({kScriptedId, kScriptedId, kScriptedId, kOtherId});
  const std::vector<Returned> &got = CallingSequence::returns;
  ASSERT_EQ(got.size(), 4u);
  const struct {
    intptr_t result;
    int32_t frames;  // since the previous return
  } expected[] = {{INT_MAX, 3}, {-4, 1}, {-4, 1}, {0, kStubSceneFrames}};
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].result, expected[i].result) << i;
  // From one return to the next: the stub's frames and the same frames of
  // the call and the return themselves.
  int32_t overhead = got[1].frame - got[0].frame - expected[1].frames;
  EXPECT_GT(overhead, 0);
  for (size_t i = 2; i < got.size(); ++i)
    EXPECT_EQ(got[i].frame - got[i - 1].frame, expected[i].frames + overhead) << i;
  EXPECT_TRUE(WaitLogged("process 50 SCRIPTED")) << Logged();
  EXPECT_TRUE(WaitLogged("process 51 OTHER")) << Logged();
}

// A new script starts the counts again.
TEST_F(StubSceneTest, ANewScriptStartsTheCountsAgain) {
  SetStubSceneScript({{kScriptedId, 1, 7}, {kScriptedId, 1, 8}});
  RunCalls({kScriptedId});
  SetStubSceneScript({{kScriptedId, 1, 7}, {kScriptedId, 1, 8}});
  RunCalls({kScriptedId, kScriptedId});
  ASSERT_EQ(CallingSequence::returns.size(), 2u);
  EXPECT_EQ(CallingSequence::returns[0].result, 7);
  EXPECT_EQ(CallingSequence::returns[1].result, 8);
}

// A row's play mode is in force once the stub returned; a row without one
// leaves the mode alone.
TEST_F(StubSceneTest, ARowLeavesThePlayModeItNames) {
  SetPlayMode(7);
  SetStubSceneScript({{kScriptedId, 0, 0, 3, -1}, {kOtherId, 0, 0}});
  RunCalls({kOtherId});
  EXPECT_EQ(GetPlayMode(), 7);
  RunCalls({kScriptedId});
  EXPECT_EQ(GetPlayMode(), 3);
  SetPlayMode(7);
}

}  // namespace
