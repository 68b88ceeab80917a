// The service core end to end against the scripted peer: the directory
// first, then each client's chain; a failed directory starts nothing
// until the status thread resumes it; the dump, the mode queries and the
// facility values the game reads.
#include <gtest/gtest.h>

#include "ov3-status.h"
#include "peer-periodic.h"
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

// The game's values as the facility serves them: a name, a number and a
// calendar of two holidays.
constexpr char kShop[] =
    "<name __type=\"str\">Shop B</name><id __type=\"s32\">-4711</id>"
    "<calendar><year __type=\"s16\">2027</year><holiday __type=\"s16\" __count=\"2\">3 40</holiday></calendar>";

struct calendar {
  int16_t year, count, days[62];
};

TEST_F(ServicesTest, BootReachesCoreStateThreeWithAllSixMachinesRunningAndServingValues) {
  ServicesAnswer directory = PeerDirectory(*peer_);
  directory.mode = "test";
  directory.product_domain = 7;
  ScriptServices(*peer_, directory);
  peer_->Script("facility.get", ModuleAnswer("facility", 0, 3600, kShop));
  ScriptTracker(*peer_, {{{"time", "1700000000"}}});
  BootServices({{"option/pcbevent", "1"}, {"option/apsmanager", "1"}});
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  EXPECT_EQ(Dumped("/ov3/core/clients"), 1);
  for (const char *service : {"services", "pcbtracker", "pcbevent", "message", "facility", "apsmanager"}) {
    std::string path = std::string("/ov3/") + service + "/stm/";
    EXPECT_TRUE(WaitFor([&] { return (Dumped((path + "state").c_str()) & 0x3f) == 2; })) << service;
    EXPECT_EQ(Dumped((path + "ustate").c_str()), 3) << service;
  }

  char name[16] = "";
  int32_t id = 0;
  calendar cal{};
  struct {
    uint32_t cmd;
    const char *path;
    void *out;
    int32_t size, returned;
  } const queries[] = {
      {4, "name", name, sizeof name, 7},
      {8, "id", &id, sizeof id, 4},
      {10, nullptr, &cal, sizeof cal, 128},
  };
  for (const auto &q : queries) EXPECT_EQ(ov3_query(q.cmd, q.path, q.out, q.size), q.returned) << q.cmd;
  EXPECT_STREQ(name, "Shop B");
  EXPECT_EQ(id, -4711);
  EXPECT_EQ(cal.year, 2027);
  EXPECT_EQ(cal.count, 2);
  EXPECT_EQ(cal.days[0], 3);
  EXPECT_EQ(cal.days[1], 40);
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
