// The service core end to end against the scripted peer: the directory
// first, then each client's chain; a failed directory starts nothing
// until the status thread resumes it; the dump and the mode queries.
#include <gtest/gtest.h>

#include "ov3-status.h"
#include "services/services-fixture.h"

namespace ov3test {
namespace {

struct Words {
  int32_t state, code, sub;
  bool operator==(const Words &o) const { return state == o.state && code == o.code && sub == o.sub; }
};
Words BootStatus() {
  int32_t v[3] = {-9, -9, -9};
  ov3_status_query(16, nullptr, v, sizeof v);
  return {v[0], v[1], v[2]};
}

TEST_F(ServicesTest, BootReachesCoreStateThreeWithDirectoryAndTrackerRunning) {
  ServicesAnswer directory = PeerDirectory(*peer_);
  directory.mode = "test";
  directory.product_domain = 7;
  ScriptServices(*peer_, directory);
  ScriptTracker(*peer_, {{{"time", "1700000000"}}});
  BootServices();
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  EXPECT_EQ(Dumped("/ov3/core/clients"), 1);
  for (const char *service : {"services", "pcbtracker"}) {
    std::string path = std::string("/ov3/") + service + "/stm/";
    EXPECT_EQ(Dumped((path + "state").c_str()) & 0x3f, 2) << service;
    EXPECT_EQ(Dumped((path + "ustate").c_str()), 3) << service;
  }
  uint8_t mode = 0, domain = 0;
  EXPECT_EQ(ov3_query(11, nullptr, &mode, 1), 1);
  EXPECT_EQ(ov3_query(12, nullptr, &domain, 1), 1);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(domain, 7);
  EXPECT_TRUE(WaitFor([] { return BootStatus() == Words{2, 0, 0}; }));
  // The directory went first; the tracker named the board.
  std::vector<PeerRequest> all = peer_->Requests();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0].call, "services.get");
  std::vector<PeerRequest> alive = RequestsOf(*peer_, "pcbtracker.alive");
  ASSERT_EQ(alive.size(), 1u);
  EXPECT_NE(alive[0].document.find("hardid=\"0100A0B0C0D0E0F0\""), std::string::npos) << alive[0].document;
  EXPECT_NE(alive[0].document.find("accountid=\"ACC0001\""), std::string::npos) << alive[0].document;
  std::string module = alive[0].document.substr(alive[0].document.find("<pcbtracker"));
  EXPECT_EQ(module.substr(0, module.find('>')).find("model="), std::string::npos) << module;
  EXPECT_TRUE(has_line("core state 3."));
}

TEST_F(ServicesTest, FailingDirectoryStartsNothingUntilTheStatusThreadResumes) {
  PeerReply refused;
  refused.http_status = 500;
  ScriptServices(*peer_, PeerDirectory(*peer_), refused);
  ScriptTracker(*peer_, {});
  BootServices();
  ASSERT_TRUE(WaitFor([] { return BootStatus() == Words{1, 2002, 2500}; }));
  EXPECT_EQ(Dumped("/ov3/core/state"), OV3_CORE_WAITING);
  EXPECT_EQ(Dumped("/ov3/services/stm/ustatus"), 2500);
  EXPECT_TRUE(RequestsOf(*peer_, "pcbtracker.alive").empty());
  // The peer answers again; the status thread's resume brings the core up.
  ScriptServices(*peer_, PeerDirectory(*peer_));
  EXPECT_EQ(ov3_status_resume(), 0);
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  EXPECT_TRUE(WaitFor([] { return BootStatus() == Words{2, 0, 0}; }));
  EXPECT_EQ(RequestsOf(*peer_, "services.get").size(), 2u);
  EXPECT_EQ(RequestsOf(*peer_, "pcbtracker.alive").size(), 1u);
  EXPECT_TRUE(has_line("status_thread: resume."));
}

TEST_F(ServicesTest, RefusedTrackerEndsTheCoreAtFourAndIsRefusedForGood) {
  ScriptServices(*peer_, PeerDirectory(*peer_));
  ScriptTracker(*peer_, {{}, 100});
  BootServices();
  ASSERT_TRUE(WaitCore(OV3_CORE_FINISHED));
  EXPECT_TRUE(WaitFor([] { return BootStatus() == Words{2, 2005, 100}; }));
  EXPECT_TRUE(WaitFor([] { return Main()->offline.load() == 1; }));
}

}  // namespace
}  // namespace ov3test
