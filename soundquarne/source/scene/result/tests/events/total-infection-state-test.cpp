// The total result scene run frame by frame past its floor infection,
// with no game server (the event save fails): the infection panel plays
// between the ticket window and the floor infection when the block
// counter after the play is above 0, and is passed in a frame otherwise;
// the counters the load gave stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "app-debug-trace.h"
#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "events/events-fixture.h"
#include "gamedata-infection-counters.h"
#include "ovm-serv.h"
#include "total-result-scene.h"

namespace result_events_test {
namespace {

constexpr int32_t kSceneFrameLimit = 6000;

class TotalInfectionStateTest : public EventWindowTest {
 protected:
  void TearDown() override {
    OvmServ::Shutdown();
    LoadPacketBlockCounters(nullptr);
    EventWindowTest::TearDown();
  }
  static void Counters(int32_t packetBefore, int32_t packetAfter, int32_t blockBefore, int32_t blockAfter) {
    auto counter = [](const char *name, int32_t before, int32_t after) {
      return std::string("<") + name + ">" + S32("before", before) + S32("after", after) + "</" + name + ">";
    };
    EventAnswer answer("<pb_infection>" + counter("packet", packetBefore, packetAfter) +
                       counter("block", blockBefore, blockAfter) + "</pb_infection>");
    ASSERT_NE(answer.top, nullptr);
    LoadPacketBlockCounters(answer.top);
  }
  static bool Traced(const char *state) {
    const std::string wanted = std::string("TR.") + state;
    for (const std::string &line : ReadDebugTrace())
      if (line.find(wanted) != std::string::npos) return true;
    return false;
  }
  // The frame the scene first traced `state` in; -1 when it never did
  // within the limit.
  int32_t FrameReaching(CTotalResultScene &scene, const char *state, int32_t *frame) {
    for (; *frame < kSceneFrameLimit; ++*frame) {
      if (Traced(state)) return *frame;
      if (scripted_) UpdateIODevices();
      OvmServ::Update();
      scene.MoveMain(false);
      scene.OnRender();
      TL2D::Period(1.0f / 60.0f);
    }
    return -1;
  }
};

TEST_F(TotalInfectionStateTest, ThePanelPlaysOnlyOverBlockCounters) {
  struct Case {
    const char *name;
    int32_t packetBefore, packetAfter, blockBefore, blockAfter;
    bool shown;
  } cases[] = {
      {"packets and blocks", 1200, 1250, 30, 45, true},
      {"blocks gained from none", 0, 0, 0, 5, true},
      {"no blocks after the play", 1200, 1250, 30, 0, false},
      {"no counters", 0, 0, 0, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ClearDebugTraces();
    Counters(c.packetBefore, c.packetAfter, c.blockBefore, c.blockAfter);
    const InfectionCounterTable given = GetPacketBlockCounters();
    OvmServ::Init();
    CTotalResultScene scene;
    ASSERT_TRUE(scene.OnAttachScene(0));
    scene.LoadInThread();
    scene.OnLoaded();
    int32_t frame = 0;
    const int32_t panel = FrameReaching(scene, "StateFuncPBInfection", &frame);
    ASSERT_GE(panel, 0) << ::testing::PrintToString(ReadDebugTrace());
    const int32_t next = FrameReaching(scene, "StateFuncFloorInfection", &frame);
    ASSERT_GE(next, 0);
    // Played in, rolled, held and played out; or gone on the next frame.
    if (c.shown) EXPECT_GT(next - panel, 120);
    else EXPECT_LE(next - panel, 2);
    const InfectionCounterTable &kept = GetPacketBlockCounters();
    for (int32_t n = 0; n < kPacketBlockCounterCount; ++n) {
      EXPECT_EQ(kept.before[n], given.before[n]);
      EXPECT_EQ(kept.after[n], given.after[n]);
    }
    ASSERT_GE(FrameReaching(scene, "StateFuncAfterFloorInfection", &frame), 0);
    scene.OnDetachScene();
    // What the flow's later scenes take down.
    CMenuBG2::Destroy();
    CShutter::Destroy();
  }
}

}  // namespace
}  // namespace result_events_test
