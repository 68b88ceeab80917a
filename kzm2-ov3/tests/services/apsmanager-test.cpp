// Access-point manager: refused refreshes report through ustatus and the
// check, codes 134 and 136 stop the machine, lost refreshes count only
// after the deadline.
#include <gtest/gtest.h>

#include "services/periodic-fixture.h"

namespace ov3test {
namespace {

constexpr uint32_t kApsRefresh = 1u << 26;

class ApsmanagerTest : public PeriodicTest {
 protected:
  void SetUp() override {
    PeriodicTest::SetUp();
    ASSERT_EQ(ov3_apsmanager_init(client_, record_action), 0);
  }
  void Run() {
    peer_->Script("apsmanager.getstat", ModuleAnswer("apsmanager", 0, 1800));
    Start(kApsStart, kApsAnswer);
    ASSERT_EQ(Machine(OV3_SLOT_APSMANAGER)->state, 2u);
  }
  // The next refresh timer, answered with reply.
  void Refresh(const PeerReply &reply) {
    peer_->Script("apsmanager.getstat", reply);
    EXPECT_EQ(FireNext(), kApsRefresh);
    Pump(kApsAnswer);
  }
  int32_t Check(uint32_t *detail) { return serv_check(client_, 6, detail); }
};

TEST_F(ApsmanagerTest, ARefusedRefreshReportsItsCodeAndOnlySomeCodesStopIt) {
  struct Case {
    int code;
    bool stops;
    int32_t check;
  };
  const Case cases[] = {{139, false, 2018}, {128, false, 2020}, {200, false, 2016},
                        {134, true, 2017},  {136, true, 2017}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    Run();
    uint32_t detail = 9;
    EXPECT_EQ(Check(&detail), 0);
    EXPECT_EQ(detail, 0u);
    Refresh(ModuleAnswer("apsmanager", c.code));
    ov3_stm *stm = Machine(OV3_SLOT_APSMANAGER);
    EXPECT_EQ(stm->ustatus, (uint32_t)c.code);
    EXPECT_EQ(Check(&detail), c.check);
    EXPECT_EQ(detail, (uint32_t)c.code);
    if (c.stops) {
      EXPECT_EQ(stm->state, kStmErrorBit);
      EXPECT_EQ(stm->ustate, STM_FAILED);
      stm->ustate = STM_NOT_STARTED;  // as a resume leaves it
      continue;
    }
    EXPECT_EQ(stm->state, 2u);
    EXPECT_EQ(stm->ustate, STM_RUNNING);
    // The next accepted answer clears it.
    Refresh(ModuleAnswer("apsmanager", 0, 1800));
    EXPECT_EQ(Check(&detail), 0);
    EXPECT_EQ(stm->ustatus, 0u);
    ov3_apsmanager_free(client_);
    ASSERT_EQ(ov3_apsmanager_init(client_, record_action), 0);
  }
}

TEST_F(ApsmanagerTest, LostRefreshesCountOnlyOnceTheAnswerHasExpired) {
  Run();
  const uint64_t deadline = Now() + 1800000;
  ov3_stm *stm = Machine(OV3_SLOT_APSMANAGER);
  // Refreshes fall at half the time left, then every 180 s.
  const uint64_t expected_at[] = {900, 1350, 1575, 1755, 1935};
  for (uint64_t at : expected_at) {
    SCOPED_TRACE(at);
    ASSERT_EQ(NextDue(), deadline - 1800000 + at * 1000);
    Refresh(HttpError(500));
    EXPECT_EQ(stm->state, 2u);
    EXPECT_EQ(stm->ustatus, Now() < deadline ? 0u : 2500u);
  }
  uint32_t detail = 0;
  EXPECT_EQ(Check(&detail), 2016);
}

TEST_F(ApsmanagerTest, ARefusedFirstRequestFailsTheMachine) {
  peer_->Script("apsmanager.getstat", ModuleAnswer("apsmanager", 136));
  Start(kApsStart, kApsAnswer);
  ov3_stm *stm = Machine(OV3_SLOT_APSMANAGER);
  EXPECT_EQ(stm->ustate, STM_FAILED);
  EXPECT_EQ(stm->ustatus, 136u);
  uint32_t detail = 0;
  EXPECT_EQ(Check(&detail), 2017);
  const PeerRequest sent = peer_->Requests().back();
  EXPECT_EQ(sent.call, "apsmanager.getstat");
  EXPECT_FALSE(sent.HasHeader("X-Orvamo-Info")) << "sent without cipher";
}

}  // namespace
}  // namespace ov3test
