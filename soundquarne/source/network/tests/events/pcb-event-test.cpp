// The cabinet event reports end to end: the online client booted with the
// platform core against its scripted test peer on 127.0.0.1 forwards each
// reported event as an item of its next pcbevent.put batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network-pcb-event.h"
#include "peer-periodic.h"
#include "services/services-fixture.h"

namespace {

using namespace ov3test;

class PcbEventTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    ScriptWell();
    BootServices({{"option/pcbevent", "1"}});
    ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
    ASSERT_TRUE(WaitCalls("pcbevent.put", 1));  // the boot event
  }
  // The items of the batch the next send carries.
  std::vector<std::string> NextBatch() {
    size_t sent = RequestsOf(*peer_, "pcbevent.put").size();
    Advance(60000);  // past the longest batch delay
    if (!WaitCalls("pcbevent.put", sent + 1)) return {};
    return EventNames(RequestsOf(*peer_, "pcbevent.put")[sent]);
  }
};

TEST_F(PcbEventTest, EventsReachTheServiceAsTheirPaths) {
  EXPECT_STREQ(GetPcbEventPath(kPcbEventLightGame), "/coin/jrm_game_s_light");
  EXPECT_STREQ(GetPcbEventPath(kPcbEventFreeFirstGame), "/coin/game_s_free_first");
  EXPECT_EQ(GetPcbEventPath(kPcbEventCount), nullptr);
  for (uint32_t event : {10u, 0u, 28u, 1000u, 2u, 1u, 15u, 16u, 17u, 7u}) SendPcbEvent(event);
  EXPECT_EQ(NextBatch(), (std::vector<std::string>{"jrm_game_s_light", "game_s_free_first", "mode_s_test",
                                                    "mode_s_game", "jrm_mode_s_online", "jrm_mode_s_local",
                                                    "jrm_mode_s_skill", "update_ready"}));
  EXPECT_FALSE(ov3_is_halted());
}

TEST_F(PcbEventTest, AReportWhileTheClientShutsDownIsLost) {
  Shutdown();
  SendPcbEvent(kPcbEventLightGame);
  EXPECT_EQ(ov3_report_one(1, GetPcbEventPath(kPcbEventLightGame)), -1);
}

}  // namespace
