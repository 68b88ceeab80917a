// The total result scene run frame by frame past its floor infection,
// with no game server (the event save fails): the infection panel plays
// between the ticket window and the floor infection when the block
// counter after the play is above 0, and is passed in a frame otherwise;
// the counters the load gave stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "events/total-scene-fixture.h"
#include "gamedata-infection-counters.h"

namespace result_events_test {
namespace {

class TotalInfectionStateTest : public TotalSceneTest {
 protected:
  void TearDown() override {
    LoadPacketBlockCounters(nullptr);
    TotalSceneTest::TearDown();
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
    Counters(c.packetBefore, c.packetAfter, c.blockBefore, c.blockAfter);
    const InfectionCounterTable given = GetPacketBlockCounters();
    CTotalResultScene scene;
    AttachScene(scene);
    const int32_t panel = Reach(scene, "StateFuncPBInfection");
    ASSERT_GE(panel, 0) << ::testing::PrintToString(ReadDebugTrace());
    const int32_t next = Reach(scene, "StateFuncFloorInfection");
    ASSERT_GE(next, 0);
    // Played in, rolled, held and played out; or gone on the next frame.
    if (c.shown) EXPECT_GT(next - panel, 120);
    else EXPECT_LE(next - panel, 2);
    const InfectionCounterTable &kept = GetPacketBlockCounters();
    for (int32_t n = 0; n < kPacketBlockCounterCount; ++n) {
      EXPECT_EQ(kept.before[n], given.before[n]);
      EXPECT_EQ(kept.after[n], given.after[n]);
    }
    ASSERT_GE(Reach(scene, "StateFuncAfterFloorInfection"), 0);
    DetachScene(scene);
  }
}

}  // namespace
}  // namespace result_events_test
