// The command doors: ov3_query's commands, ov3_ctl's tag, dump, calls,
// service URLs and hook, ov3_report's network reset, the game's event
// paths against the shipped definitions, and the halted answers.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "control.h"
#include "kzm-time.h"
#include "ov3-client.h"
#include "ov3-status.h"
#include "pos/pos-fixture.h"
#include "servurl.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {
namespace {

// The paths the game reports, one call per play or service event.
const char *const kGamePaths[] = {
    "/coin/game_s_free_first", "/coin/mode_s_game", "/coin/mode_s_test", "/coin/read", "/coin/write",
    "/coin/match", "/coin/update_downloaded", "/coin/update_ready", "/coin/jrm_rec_start",
    "/coin/jrm_rec_upload", "/coin/jrm_game_s_light", "/coin/jrm_game_s_standard",
    "/coin/jrm_game_s_blaster", "/coin/jrm_game_s_paradise", "/coin/jrm_print_premium",
    "/coin/jrm_mode_s_online", "/coin/jrm_mode_s_local", "/coin/jrm_mode_s_skill", "/coin/jrm_print_o",
    "/coin/jrm_print_o_change", "/coin/jrm_print_o_test", "/coin/jrm_print_o_reprint",
    "/coin/jrm_print_error", "/coin/jrm_print_card_1", "/coin/jrm_print_card_2", "/coin/jrm_print_card_3",
    "/coin/jrm_print_card_4", "/coin/jrm_print_card_5"};

TEST_F(PosTest, EveryGamePathIsReportedWithoutCharge) {
  Boot(Ov3Config({}));  // the shipped definitions and coin settings
  ASSERT_EQ(ov3_bookkeeping_ctl(0, 1), 0);
  ASSERT_EQ(ov3_bookkeeping_ctl(2, 1, 1), 0);
  ASSERT_EQ(ov3_report(1, "/coin/coin1", 2, 0), 0);
  PosSlot before = Slot(1);
  EXPECT_EQ(before.credit, 2);
  for (const char *path : kGamePaths) {
    EXPECT_EQ(ov3_report_one(1, path), 0) << path;
    PosSlot now = Slot(1);
    EXPECT_EQ(std::memcmp(&now, &before, sizeof now), 0) << path;
  }
  EXPECT_FALSE(ov3_is_halted());
  int32_t coins[8], services[8];
  ov3_bookkeeping_ctl(6, 0, 0, coins);
  ov3_bookkeeping_ctl(6, 1, 0, services);
  EXPECT_EQ(coins[0], 2);
  EXPECT_EQ(services[0], -1);
  ASSERT_EQ(ov3_report_one(1, "/coin/service"), 0);
  ov3_bookkeeping_ctl(6, 0, 0, coins);
  ov3_bookkeeping_ctl(6, 1, 0, services);
  EXPECT_EQ(coins[0], 2);
  EXPECT_EQ(services[0], 1);
}

TEST_F(PosTest, BookkeepingOptionOffBooksNothing) {
  Boot(Ov3Config({{"option/bookkeeping", "0"}}));
  ov3_bookkeeping_ctl(0, 1);
  ov3_bookkeeping_ctl(2, 1, 1);
  ASSERT_EQ(ov3_report_one(1, "/coin/coin1"), 0);
  int32_t coins[8];
  ov3_bookkeeping_ctl(6, 0, 0, coins);
  EXPECT_EQ(coins[0], -1);
}

class ControlTest : public Ov3BootTest {};

TEST_F(ControlTest, QueryCommandsAndTheirBuffers) {
  Boot(Ov3Config({}));
  uint8_t bytes[16];
  std::memset(bytes, 0xee, sizeof bytes);
  for (uint32_t cmd : {0u, 15u, 19u}) {
    EXPECT_EQ(ov3_query(cmd, nullptr, bytes, sizeof bytes), -1);
    EXPECT_TRUE(has_line("ov3_query: unknown cmd " + std::to_string(cmd) + "."));
  }
  EXPECT_EQ(ov3_query(13, nullptr, bytes, 0), -1);
  EXPECT_EQ(bytes[0], 0xee);
  EXPECT_EQ(ov3_query(13, nullptr, bytes, 1), 1);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(ov3_query(14, nullptr, bytes, 7), -1);
  EXPECT_EQ(ov3_query(14, nullptr, bytes, 8), 8);
  const char *code = nullptr;
  std::memcpy(&code, bytes, 8);
  EXPECT_STREQ(code, "QKS:J:A:B:2024010100");
  // The facility and services answers come with their machines.
  for (uint32_t cmd = 4; cmd <= 12; ++cmd) EXPECT_EQ(ov3_query(cmd, "location/id", bytes, sizeof bytes), -1) << cmd;
  int32_t words[3] = {-1, -1, -1}, expected[3];
  EXPECT_EQ(ov3_query(16, nullptr, words, 11), -1);
  EXPECT_EQ(ov3_query(16, nullptr, words, 12), 12);
  EXPECT_EQ(ov3_status_query(16, nullptr, expected, 12), 12);
  EXPECT_EQ(std::memcmp(words, expected, 12), 0);
  EXPECT_EQ(ov3_query(17, nullptr, words, 12), 12);
  // Retrying once the directory found no peer.
  for (int i = 0; i < 6000 && words[0] != 1; ++i) {
    kzm_thread_delay(5);
    ov3_query(17, nullptr, words, 12);
  }
  EXPECT_EQ(words[0], 1);
}

TEST_F(ControlTest, ServiceSwitchedOffAnswersZero) {
  Boot(Ov3Config({{"option/service", "0"}}));
  uint8_t on = 9;
  EXPECT_EQ(ov3_query(13, nullptr, &on, 1), 1);
  EXPECT_EQ(on, 0);
}

// The names of the children of "/ov3".
std::vector<std::string> DumpedNames(property prop) {
  std::vector<std::string> names;
  property_node ov3 = property_search(prop, nullptr, "/ov3");
  for (property_node n = ov3 ? property_node_traversal(ov3, PROP_TRAVERSE_CHILD) : nullptr; n;
       n = property_node_traversal(n, PROP_TRAVERSE_NEXT)) {
    char name[32] = "";
    property_node_name(n, name, sizeof name);
    names.push_back(name);
  }
  return names;
}

TEST_F(ControlTest, StatusDumpSelectsServicesByPath) {
  Boot(Ov3Config({}));
  using Names = std::vector<std::string>;
  struct Case {
    const char *path;
    Names dumped;
  } cases[] = {
      {"/ov3/pcbtracker", {"pcbtracker"}},
      {"/ov3/pcbtrackerx", {}},
      {"/ov3/services/x", {"services"}},
      {"/ov3/pcbevent", {"pcbevent"}},
      {"/ov3", {"core", "services", "pcbtracker", "pcbevent", "message", "facility", "apsmanager"}},
      {"/ov3/", {"core", "services", "pcbtracker", "pcbevent", "message", "facility", "apsmanager"}},
      {"/other", {}},
  };
  for (const Case &c : cases) {
    Document doc("<ov3/>");
    EXPECT_EQ(ov3_ctl(2, doc.prop, c.path), 0) << c.path;
    EXPECT_EQ(DumpedNames(doc.prop), c.dumped) << c.path;
  }
  Document doc("<ov3/>");
  ASSERT_EQ(ov3_ctl(2, doc.prop, "/ov3/pcbtracker"), 0);
  int32_t force_code = 0;
  property_node_refer(doc.prop, nullptr, "/ov3/pcbtracker/force_code", PROP_TYPE_S32, &force_code, 4);
  EXPECT_EQ(force_code, -1);
  // A document too small for the machines' nodes fails the dump.
  std::vector<uint8_t> memory(1024);
  property small = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                   memory.data(), (uint32_t)memory.size());
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(ov3_ctl(2, small, "/ov3"), -1);
  property_destroy(small);
}

TEST_F(ControlTest, ServiceUrlsInformationAndBadCommands) {
  Boot(Ov3Config({}));
  EXPECT_EQ(ov3_ctl(6, "services", nullptr), 0);
  EXPECT_EQ(ov3_ctl(6, "nothing", nullptr), -1);
  ov3_target target{};
  ASSERT_EQ(ov3_ctl(6, "services", &target), 0);
  EXPECT_NE(target.url, nullptr);
  servurl_target_release(&target);
  EXPECT_EQ(ov3_ctl(3, "name", "value"), 0);
  EXPECT_EQ(ov3_ctl(3, "bad-name", "value"), -1);
  EXPECT_EQ(ov3_ctl(8), -1);
  EXPECT_TRUE(has_line("W:ov3_ctl: invalid command 8"));
  Document doc("<root/>");
  property_node root = doc.Node("/root");
  EXPECT_EQ(ov3_node_add_time(doc.prop, root, "t", 1234), 4);
  EXPECT_EQ(ov3_node_add_bool(doc.prop, root, "b", 7), 1);
  EXPECT_EQ(ov3_node_add_s32(doc.prop, root, "s", -5), 4);
  uint8_t flag = 0;
  int32_t value = 0;
  property_node_refer(doc.prop, root, "b", PROP_TYPE_BOOL, &flag, 1);
  property_node_refer(doc.prop, root, "s", PROP_TYPE_S32, &value, 4);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(value, -5);
  EXPECT_EQ(ov3_main_wtrp(), ov3_get_main()->wtrp);
}

TEST_F(ControlTest, NetworkResetWaitsForShutdown) {
  Boot(Ov3Config({}));
  for (const char *name : {"nvram/keepalive.xml", "nvram/sntp.xml"}) {
    std::FILE *f = std::fopen(name, "w");
    std::fputs("<x/>", f);
    std::fclose(f);
  }
  EXPECT_EQ(ov3_report(2, "", 0, 0), 0);
  EXPECT_TRUE(std::filesystem::exists("nvram/sntp.xml"));
  EXPECT_EQ(ov3_report(3, "", 0, 0), -1);
  EXPECT_TRUE(has_line("ov3_report: unknown cmd 3."));
  Shutdown();
  EXPECT_TRUE(has_line("notify sntp"));
  EXPECT_FALSE(std::filesystem::exists("nvram/keepalive.xml"));
  EXPECT_FALSE(std::filesystem::exists("nvram/sntp.xml"));
}

TEST_F(ControlTest, HaltedLibraryAnswersItsHaltedValues) {
  Boot(Ov3Config({}));
  EXPECT_EXIT(
      {
        ov3_halt(9018, 2);
        int32_t out = 0;
        char tag[16] = "";
        Document doc("<root/>");
        bool ok = ov3_query(13, nullptr, &out, 4) == -1 && ov3_report_one(1, "/coin/coin1") == -1 &&
                  ov3_report(2, "", 0, 0) == -1 && ov3_ctl(0, "HALTTAG1") == 0 && ov3_ctl(1, tag, 16) == 0 &&
                  std::string(tag) == "HALTTAG1" && ov3_ctl(2, doc.prop, "/ov3") == -1 &&
                  ov3_ctl(3, "a", "b") == -1 &&
                  ov3_ctl(4, "sidmgr.open", nullptr, nullptr, nullptr, nullptr) == WTRP_E_HALTED &&
                  ov3_ctl(5, "sidmgr.open", nullptr, nullptr, nullptr) == WTRP_E_HALTED &&
                  ov3_ctl(6, "services", nullptr) == -1 && ov3_ctl(7, nullptr, nullptr) == 0 &&
                  ov3_bookkeeping_ctl(3) == -1;
        ExitAfterTheLog(ok);
      },
      ::testing::ExitedWithCode(0), "");
}

// Calls on the main client's context reach the scripted peer.
class ControlCallTest : public Ov3BootTest {
 protected:
  void SetUp() override {
    Ov3BootTest::SetUp();
    Boot(Ov3Config({}));
    peer_ = std::make_unique<TestPeer>();
    ASSERT_EQ(wtrp_module_add("ctltest", "ctltest", nullptr, kMethods), 0);
    servurl_reset_back();
    ASSERT_EQ(servurl_set("ctltest", peer_->Url("/svc/").c_str()), 1);
    servurl_swap();
  }
  void TearDown() override {
    wtrp_module_remove("ctltest");
    peer_.reset();
    Ov3BootTest::TearDown();
  }
  std::unique_ptr<TestPeer> peer_;
};

std::atomic<int> g_activity{0};
void count_activity(void *, int32_t value) {
  if (value == 1) g_activity++;
}

TEST_F(ControlCallTest, TagAndCallsGoThroughTheMainContext) {
  EXPECT_EQ(ov3_ctl(0, "ABCDEFGHIJKL"), 0);
  char tag[16] = "";
  EXPECT_EQ(ov3_ctl(1, tag, (int32_t)sizeof tag), 0);
  EXPECT_STREQ(tag, "ABCDEFGH");
  char small[4] = "";
  EXPECT_EQ(ov3_ctl(1, small, (int32_t)sizeof small), 0);
  EXPECT_STREQ(small, "ABC");
  g_activity = 0;
  EXPECT_EQ(ov3_ctl(7, count_activity, nullptr), 0);
  CallData data;
  wtrp_status st{};
  ASSERT_EQ(ov3_ctl(5, "ctltest.open", &data, &st, nullptr), 0);
  EXPECT_EQ(st.status, 0);
  ASSERT_TRUE(peer_->WaitRequests(1));
  std::vector<PeerRequest> requests = peer_->Requests();
  EXPECT_NE(requests[0].document.find("tag=\"ABCDEFGH\""), std::string::npos) << requests[0].document;
  EXPECT_EQ(requests[0].call, "ctltest.open");
  CallData queued;
  ASSERT_EQ(ov3_ctl(4, "ctltest.open", &queued, count_answer, nullptr, nullptr), 0);
  ASSERT_TRUE(peer_->WaitRequests(2));
  for (int i = 0; i < 6000 && queued.answers.load() == 0; ++i) kzm_thread_delay(5);
  EXPECT_EQ(queued.answers.load(), 1);
  // Both calls report their activity; the core's own status calls may add more.
  EXPECT_GE(g_activity.load(), 2);
  ov3_ctl(7, nullptr, nullptr);
  EXPECT_EQ(ov3_ctl(0, nullptr), 0);  // a new random tag
  EXPECT_EQ(ov3_ctl(1, tag, (int32_t)sizeof tag), 0);
  EXPECT_EQ(std::strlen(tag), 8u);
  EXPECT_STRNE(tag, "ABCDEFGH");
}

}  // namespace
}  // namespace ov3test
