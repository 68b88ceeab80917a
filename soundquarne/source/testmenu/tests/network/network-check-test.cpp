// NETWORK CHECK: the texts of the PC's network with their placeholders,
// the rows as the core reports them, the keep-alive test kept going (also
// over loopback targets: one answering, one silent, one closed port), and
// the way back to NETWORK OPTIONS.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "device-buttons.h"
#include "kzm-net-ifinfo.h"
#include "network/network-texts.h"
#include "ov3-share.h"
#include "support/keepalive-targets.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"
#include "wbq.h"

namespace testmenu_test {
namespace {

TEST(NetworkTextsTest, AddressesAndMacsWithTheirPlaceholders) {
  const uint8_t address[4] = {192, 168, 0, 10}, mac[6] = {0x00, 0x1a, 0xff, 0x0b, 0xc0, 0x01};
  struct Case {
    int32_t answer;
    const char *address, *mac;
  } cases[] = {
      {4, "192.168.0.10", "00:1A:FF:0B:C0:01"},
      {1, "192.168.0.10", "00:1A:FF:0B:C0:01"},
      {0, "0.0.0.0", "--:--:--:--:--:--"},
      {-22, "0.0.0.0", "--:--:--:--:--:--"},
  };
  for (const Case &c : cases) {
    char address_text[kNetworkAddressTextSize], mac_text[kNetworkMacTextSize];
    FormatNetworkAddress(c.answer, address, address_text);
    FormatNetworkMac(c.answer, mac, mac_text);
    EXPECT_STREQ(address_text, c.address) << c.answer;
    EXPECT_STREQ(mac_text, c.mac) << c.answer;
  }
  const uint8_t widest[4] = {255, 255, 255, 255};
  char text[kNetworkAddressTextSize];
  FormatNetworkAddress(4, widest, text);
  EXPECT_STREQ(text, "255.255.255.255");
}

TEST(NetworkTextsTest, TheSharesPeerServerStates) {
  const struct {
    int32_t answer, state;
    const char *text;
  } cases[] = {
      {0, SHARE_SERVER_SERVING, "SERVING"}, {0, SHARE_SERVER_PORT_TAKEN, "PORT TAKEN"},
      {0, SHARE_SERVER_OFF, "OFF"},         {-1, SHARE_SERVER_SERVING, "OFF"},  // share not booted
      {0, 7, "OFF"},
  };
  for (const auto &c : cases) EXPECT_STREQ(ShareServerStateText(c.answer, c.state), c.text) << c.state;
}

class NetworkCheckTest : public MenuTest {
 protected:
  static std::string Address(int32_t kind) {
    uint8_t bytes[4] = {};
    if (kzm_net_get_info(kind, bytes, sizeof bytes, nullptr) < 1) return "0.0.0.0";
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
  }
  // The frames, counted from the first, at which a keep-alive test was
  // requested, with each request's argument.
  std::vector<std::pair<int32_t, std::string>> RunAndCollectRequests(int32_t frames) {
    std::vector<std::pair<int32_t, std::string>> requests;
    for (int32_t frame = 0; frame < frames; ++frame) {
      RunFrames(1);
      std::istringstream calls(TakeCreditCalls());
      for (std::string line; std::getline(calls, line);)
        if (line.rfind("wbq_keepalive_test_request(", 0) == 0) requests.push_back({frame, line});
    }
    return requests;
  }
};

TEST_F(NetworkCheckTest, TheRowsShowTheCoresAnswersAndStartLeaves) {
  StartCabinet(InputScript().Press(12, kInputStart));
  StartMenu(kNetworkCheckMenuId);
  RunFrames(2);
  EXPECT_NE(Find("NETWORK OPTIONS"), nullptr);
  EXPECT_NE(Find("NETWORK CHECK"), nullptr);
  const struct {
    int32_t row;
    const char *label;
    int32_t kind;  // -1: no address
  } rows[] = {{0, "IP ADDRESS", KZM_NET_INFO_ADDRESS},     {1, "SUBNET MASK", KZM_NET_INFO_NETMASK},
              {2, "DEFAULT GATEWAY", KZM_NET_INFO_GATEWAY}, {4, "DNS SERVER", KZM_NET_INFO_DNS1},
              {5, "", KZM_NET_INFO_DNS2},                   {7, "DHCP SERVER", KZM_NET_INFO_DHCP_SERVER}};
  for (const auto &row : rows) {
    int32_t y = 100 + 24 * row.row;
    ASSERT_NE(At(100, y), nullptr) << row.label;
    EXPECT_EQ(At(100, y)->text, row.label);
    ASSERT_NE(At(600, y), nullptr) << row.label;
    EXPECT_EQ(At(600, y)->text, Address(row.kind)) << row.label;
  }
  ASSERT_NE(At(100, 100 + 24 * 8), nullptr);
  EXPECT_EQ(At(100, 100 + 24 * 8)->text, "MAC ADDRESS");
  ASSERT_NE(At(600, 100 + 24 * 8), nullptr);
  EXPECT_EQ(At(600, 100 + 24 * 8)->text.size(), 17u);
  EXPECT_EQ(At(600, 100 + 24 * 6), nullptr);  // the blank row has no value
  EXPECT_EQ(At(100, 100 + 24 * 3)->text, "DOMAIN NAME");
  // No share runs beside the menu here.
  ASSERT_NE(At(100, 100 + 24 * 9), nullptr);
  EXPECT_EQ(At(100, 100 + 24 * 9)->text, "LAN SHARE");
  ASSERT_NE(At(600, 100 + 24 * 9), nullptr);
  EXPECT_EQ(At(600, 100 + 24 * 9)->text, "OFF");
  RunFrames(14);
  EXPECT_FALSE(IsRunning(kNetworkCheckMenuId));
}

TEST_F(NetworkCheckTest, ANewKeepAliveTestFollowsEachResultAfterItsPause) {
  // With no target configured each test ends at once.
  StartCabinet(InputScript());
  StartMenu(kNetworkCheckMenuId);
  std::vector<std::pair<int32_t, std::string>> requests = RunAndCollectRequests(600);
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[0].second, "wbq_keepalive_test_request(1)");
  for (size_t i = 1; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].second, "wbq_keepalive_test_request(0)");
    // The frame that takes the result, then 61 frames of pause.
    EXPECT_GE(requests[i].first - requests[i - 1].first, 63);
  }
}

// The check over three loopback targets: ROUTER answers its probe, CENTER
// takes the link and stays silent, SERVER is a closed port. The library
// probes them in its own time, so the case waits for the requests and the
// results themselves, not for a number of frames.
class NetworkCheckTargetsTest : public NetworkCheckTest {
 protected:
  void TearDown() override {
    StopMenus();
    NetworkCheckTest::TearDown();
  }
  void StartOverTargets() {
    ASSERT_TRUE(targets_.Listening());
    Cabinet cabinet;
    targets_.Fill(cabinet.keepalive);
    StartCabinet(InputScript(), cabinet);
    StartMenu(kNetworkCheckMenuId);
  }
  // Frames until `count` requests were made, each with the frame it came
  // in; fewer when the library has not got that far in 60 seconds.
  std::vector<std::pair<int32_t, std::string>> RunUntilRequests(size_t count) {
    std::vector<std::pair<int32_t, std::string>> requests;
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int32_t frame = 0; requests.size() < count && std::chrono::steady_clock::now() < give_up; ++frame) {
      RunFrames(1);
      std::istringstream calls(TakeCreditCalls());
      for (std::string line; std::getline(calls, line);)
        if (line.rfind("wbq_keepalive_test_request(", 0) == 0) requests.push_back({frame, line});
    }
    return requests;
  }
  // The library's result once the test under way has ended.
  static int32_t WaitResult(uint8_t *result) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int32_t answer;
    while ((answer = wbq_keepalive_test_request_wait(result)) == WBQ_WAIT_BUSY &&
           std::chrono::steady_clock::now() < give_up)
      usleep(1000);
    return answer;
  }
  struct TargetSeen {
    bool connected;
    int32_t sent, received;
  };
  static TargetSeen Target(const uint8_t *result, int32_t target) {
    const uint8_t *record = result + WBQ_KEEPALIVE_RECORD_SIZE * target;
    TargetSeen seen = {record[0] != 0, 0, 0};
    std::memcpy(&seen.sent, record + 24, sizeof seen.sent);
    std::memcpy(&seen.received, record + 28, sizeof seen.received);
    return seen;
  }
  KeepAliveTargets targets_;
};

TEST_F(NetworkCheckTargetsTest, EachResultIsFollowedByARepeatThatCountsOn) {
  StartOverTargets();
  std::vector<std::pair<int32_t, std::string>> requests = RunUntilRequests(3);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].second, "wbq_keepalive_test_request(1)");
  for (size_t i = 1; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].second, "wbq_keepalive_test_request(0)");
    EXPECT_GE(requests[i].first - requests[i - 1].first, 63) << "a result, then 61 frames of pause";
  }
  // The repeats count on: after the third test three probes went to each
  // open target, none to the closed one. (How many answers came back in
  // time is the library's concern, not the menu's.)
  StopMenus();
  uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE];
  ASSERT_EQ(WaitResult(result), WBQ_WAIT_DONE);
  const struct {
    bool connected;
    int32_t sent;
  } expected[3] = {{true, 3}, {true, 3}, {false, 0}};
  for (int32_t target = 0; target < 3; ++target) {
    TargetSeen seen = Target(result, target);
    EXPECT_EQ(seen.connected, expected[target].connected) << target;
    EXPECT_EQ(seen.sent, expected[target].sent) << target;
    EXPECT_LE(seen.received, seen.sent) << target;
  }
  EXPECT_EQ(Target(result, 1).received, 0) << "the silent target";
}

// Left while its second test runs (the silent target holds it) and
// entered again at once: the new visit waits that test out and counts from
// zero, so after its first test and one repeat two probes went to each
// open target, not the three of both visits together.
TEST_F(NetworkCheckTargetsTest, AVisitEnteredWhileTheLastOnesTestRunsCountsFromZero) {
  StartOverTargets();
  ASSERT_EQ(RunUntilRequests(2).size(), 2u);
  StopMenus();
  StartMenu(kNetworkCheckMenuId);
  std::vector<std::pair<int32_t, std::string>> requests = RunUntilRequests(2);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].second, "wbq_keepalive_test_request(1)");
  EXPECT_EQ(requests[1].second, "wbq_keepalive_test_request(0)");
  StopMenus();
  uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE];
  ASSERT_EQ(WaitResult(result), WBQ_WAIT_DONE);
  EXPECT_EQ(Target(result, 0).sent, 2);
  EXPECT_EQ(Target(result, 1).sent, 2);
}

TEST_F(NetworkCheckTest, ServiceLeavesForNetworkOptions) {
  // Down to NETWORK CHECK, START, then SERVICE in the check.
  StartCabinet(InputScript().Press(3, kB).Press(6, kInputStart).Press(12, kInputService));
  StartMenu(kNetworkTestMenuId);
  RunFrames(10);
  EXPECT_EQ(RunningMenu(), kNetworkCheckMenuId);
  RunFrames(8);
  EXPECT_EQ(RunningMenu(), kNetworkTestMenuId);
  ASSERT_NE(Find("NETWORK CHECK"), nullptr);
  EXPECT_TRUE(Find("NETWORK CHECK")->IsRed());
}

}  // namespace
}  // namespace testmenu_test
