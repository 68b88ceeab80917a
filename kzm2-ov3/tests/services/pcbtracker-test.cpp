// The cabinet tracker against the scripted peer: the validity limit, the
// maintenance answer, failure details, the e-money fields and flag, the
// keep-alive call and forced windows.
#include <gtest/gtest.h>

#include "services/services-fixture.h"

namespace ov3test {
namespace {

constexpr uint64_t kSecond = 1000;

class TrackerTest : public ServicesTest {
 protected:
  void BootWith(const TrackerAnswer &tracker) {
    ScriptServices(*peer_, PeerDirectory(*peer_));
    ScriptTracker(*peer_, tracker);
    BootServices();
  }
  void Refresh(uint64_t after_ms, uint64_t next_s) {
    ServicesTest::Refresh("pcbtracker.alive", "pcbtracker", after_ms, next_s);
  }
};

TEST_F(TrackerTest, LimitWithoutALaterAnswerFailsWith6000) {
  BootWith({{{"limit", "600"}, {"expire", "3600"}}});
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  uint32_t now = (uint32_t)(Now() / 1000);
  EXPECT_EQ(DumpedTime("/ov3/pcbtracker/limit"), now + 600);
  EXPECT_TRUE(WaitFor([&] { return has_line(TimerText("exactly", Now() + 600 * kSecond)); }));
  Advance(600 * kSecond);
  ASSERT_TRUE(WaitCore(OV3_CORE_FINISHED));
  EXPECT_EQ(Dumped("/ov3/pcbtracker/stm/ustatus"), 6000);
  EXPECT_EQ(Dumped("/ov3/pcbtracker/stm/ustate"), 1);
  EXPECT_EQ(Dumped("/ov3/pcbtracker/stm/state") & 0x3f, 0);
  EXPECT_EQ(ov3_pcbtracker_ec_status(), -15);
}

TEST_F(TrackerTest, AnswerWithoutLimitArmsNoLimitTimer) {
  BootWith({{{"expire", "3600"}, {"limit", "4000"}}});
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  // The next accepted answer drops the limit: it fails nothing later.
  ScriptTracker(*peer_, {{{"expire", "3600"}}});
  Refresh(1800 * kSecond, 1800);
  EXPECT_EQ(DumpedTime("/ov3/pcbtracker/limit"), 0u);
  Refresh(1800 * kSecond, 1800);
  Refresh(1800 * kSecond, 1800);  // past the old limit
  EXPECT_EQ(Dumped("/ov3/pcbtracker/stm/ustate"), 3);
}

TEST_F(TrackerTest, MaintenanceAnswerRetriesAfterExactly180SecondsUntilAccepted) {
  BootWith({{{"expire", "3600"}, {"ecenable", "3"}, {"eclimit", "600"}}});
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  uint32_t now = (uint32_t)(Now() / 1000);
  EXPECT_EQ(ov3_pcbtracker_ec_status(), 3);
  EXPECT_EQ(ov3_pcbtracker_eclimit(), now + 600);
  ScriptTracker(*peer_, {{}, 128});
  Refresh(1800 * kSecond, 180);
  EXPECT_EQ(Dumped("/ov3/pcbtracker/mainte"), 1);
  EXPECT_EQ(ov3_pcbtracker_ec_status(), -17);
  EXPECT_EQ(Dumped("/ov3/pcbtracker/stm/ustate"), 3);
  ScriptTracker(*peer_, {{{"expire", "3600"}, {"ecenable", "1"}}});
  Refresh(180 * kSecond, 1800);
  EXPECT_EQ(Dumped("/ov3/pcbtracker/mainte"), 0);
  EXPECT_EQ(ov3_pcbtracker_ec_status(), 1);
  EXPECT_EQ(ov3_pcbtracker_eclimit(), 0u);
}

TEST_F(TrackerTest, FailureDetailsOfTheFirstAnswer) {
  PeerReply not_found;
  not_found.http_status = 404;
  PeerReply garbage;
  garbage.raw_body = "not a document";
  struct Case {
    std::string document;
    PeerReply reply;
    uint32_t ustatus;
    int32_t code;
  } cases[] = {
      {TrackerDocument({}), not_found, 2404, 2003},  // -11: the subcode
      {"<response/>", {}, 910, 2003},                 // -10: 900 minus the status
      {TrackerDocument({}), garbage, 916, 2003},      // -16: no document
      // -18: the status code. A refusal takes the cabinet offline once the
      // status thread sees it, so it comes last.
      {TrackerDocument({{}, 133}), {}, 133, 2014},
  };
  ScriptServices(*peer_, PeerDirectory(*peer_));
  for (const Case &c : cases) {
    PeerReply reply = c.reply;
    reply.document = c.document;
    peer_->Script("pcbtracker.alive", reply);
    // Booted first, then started over: the failed tracker is reset.
    if (&c == cases) {
      BootServices();
    } else {
      ASSERT_EQ(ov3_core_resume(Main()), 0);
    }
    // Failed: the detail is stored before the user state turns to 1.
    ASSERT_TRUE(WaitFor([&] {
      return Dumped("/ov3/pcbtracker/stm/ustate") == 1 && Dumped("/ov3/pcbtracker/stm/ustatus") == (int32_t)c.ustatus;
    })) << c.ustatus;
    uint32_t detail = 0;
    EXPECT_EQ(serv_check(Main(), 1, &detail), c.code) << c.ustatus;
    EXPECT_EQ(detail, c.ustatus);
    EXPECT_TRUE(WaitCore(OV3_CORE_FINISHED));
    int32_t result_detail = 0;
    EXPECT_EQ(ov3_stm_result_pcbtracker(Main(), &result_detail), c.code);
    EXPECT_EQ(result_detail, (int32_t)c.ustatus);
  }
}

TEST_F(TrackerTest, RequestCarriesTheBoardAndTheEmoneyFlagWhenSet) {
  BootWith({{{"expire", "3600"}}});
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  ov3_pcbtracker_set_ecflag(5);
  Refresh(1800 * kSecond, 1800);
  std::vector<PeerRequest> alive = RequestsOf(*peer_, "pcbtracker.alive");
  ASSERT_EQ(alive.size(), 2u);
  EXPECT_EQ(alive[0].document.find("ecflag="), std::string::npos) << alive[0].document;
  EXPECT_NE(alive[1].document.find("ecflag=\"5\""), std::string::npos) << alive[1].document;
  EXPECT_EQ(Dumped("/ov3/pcbtracker/ecflag"), 5);
}

TEST_F(TrackerTest, RefreshRefusalsAndAPassedDeadline) {
  BootWith({{{"expire", "3600"}}});
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  // A lost refresh keeps the values and asks again until the deadline.
  PeerReply lost;
  lost.http_status = 500;
  lost.document = TrackerDocument({});
  peer_->Script("pcbtracker.alive", lost);
  Refresh(1800 * kSecond, 900);
  Refresh(900 * kSecond, 450);
  Refresh(450 * kSecond, 225);
  Refresh(225 * kSecond, 180);
  Refresh(180 * kSecond, 180);
  EXPECT_EQ(Dumped("/ov3/pcbtracker/stm/ustate"), 3);
  Refresh(180 * kSecond, 0);  // 3600 s gone: expired
  ASSERT_TRUE(WaitCore(OV3_CORE_FINISHED));
  EXPECT_EQ(Dumped("/ov3/pcbtracker/stm/ustatus"), 5000);
  // Refused outright.
  ScriptTracker(*peer_, {{{"expire", "3600"}}});
  ASSERT_EQ(ov3_core_resume(Main()), 0);
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  ScriptTracker(*peer_, {{}, 134});
  Refresh(1800 * kSecond, 0);
  ASSERT_TRUE(WaitCore(OV3_CORE_FINISHED));
  EXPECT_EQ(Dumped("/ov3/pcbtracker/stm/ustatus"), 134);
}

TEST_F(TrackerTest, ForcedWindowAndTheKeepaliveCall) {
  BootWith({});
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  uint32_t now = (uint32_t)(Now() / 1000);
  ov3_pcbtracker_set_force(4000, 2000, 3);  // ends before it starts: span 900
  uint32_t target = now + 4000 + now % 900;
  ASSERT_TRUE(WaitFor([&] {
    return has_line("send_pcbtracker_alive_force: remaining is " + std::to_string(target - now) + " seconds.");
  }));
  EXPECT_TRUE(WaitFor([&] { return has_line(TimerText("pcbtracker", (uint64_t)target * 1000)); }));
  EXPECT_EQ(DumpedTime("/ov3/pcbtracker/expire"), target + 900);
  ov3_pcbtracker_set_force(30, 60, 4);
  EXPECT_TRUE(WaitFor([] { return has_line("send_pcbtracker_alive_force: skipped."); }));
  wtrp_status st{};
  ASSERT_EQ(wtrp_apply_wait(Main()->wtrp, "pcbtracker.keepalive", nullptr, nullptr, &st, nullptr), 0);
  EXPECT_EQ(st.status, 0);
  std::vector<PeerRequest> keepalive = RequestsOf(*peer_, "pcbtracker.keepalive");
  ASSERT_EQ(keepalive.size(), 1u);
  EXPECT_EQ(keepalive[0].document.find("hardid"), std::string::npos) << keepalive[0].document;
}

}  // namespace
}  // namespace ov3test
