// Share configuration, overrides, limits and control.
#include <gtest/gtest.h>

#include "services/facility-peer.h"
#include "share-fixture.h"

namespace {

using ov3test::ShareTest;

class ShareConfig : public ShareTest {
 protected:
  void Push(const char *query) {
    std::string text = std::string("http://127.0.0.1/") + query;
    ov3_target target = {};
    target.url = url_parse(text.c_str(), 0);
    ASSERT_NE(target.url, nullptr);
    EXPECT_EQ(share_override_notifier(&target, nullptr, nullptr), 1);
    url_release(target.url);
  }
};

TEST_F(ShareConfig, DefaultsAndThePartNode) {
  Boot("<max_size __type=\"u64\">5000000</max_size>"
       "<part><JRMJAA><max_size __type=\"u64\">77</max_size>"
       "<pkglist><period __type=\"u32\">99</period></pkglist>"
       "<circle><nr_node __type=\"u16\">3</nr_node></circle></JRMJAA></part>");
  share_config_info info = Info();
  EXPECT_EQ(info.max_size, 5000000u);  // a part node does not change max_size
  EXPECT_EQ(info.period, 99u);         // it does change the package-list period
  EXPECT_EQ(info.nr_node, 20);         // nor the circle keys
  EXPECT_EQ(info.nr_files, 10);
  EXPECT_EQ(info.nr_open, 4);
  EXPECT_EQ(info.nr_worker, 3);
  EXPECT_EQ(info.port, 5854);
  EXPECT_EQ(info.proxy_port, 5703);
  EXPECT_EQ(info.retry_time_server, 30u);
  EXPECT_EQ(info.retry_time_direct, 600u);
  EXPECT_EQ(info.min_force, 60u);
  EXPECT_EQ(info.nr_desc, 2);
  EXPECT_TRUE(ov3test::has_line("found 'part/JRMJAA'"));
  EXPECT_TRUE(ov3test::has_line("filter not set. use default rule 'JRM:J:A:A:-'"));
  EXPECT_TRUE(ov3test::has_line("pkglist.nr_entry not set. use nr_files(10)"));
}

TEST_F(ShareConfig, NoUsableInterfaceStillBootsOnLoopback) {
  Boot("");
  uint8_t loopback[4] = {127, 0, 0, 1};
  share_config_info info = Info();
  EXPECT_EQ(std::memcmp(&info.address, loopback, 4), 0);
  EXPECT_TRUE(ov3test::has_line("can't create find-circle."));
}

struct LimitCase {
  bool product;
  int32_t line_class;  // -1: unreadable
  const char *push;
  uint32_t effective;
};

TEST_F(ShareConfig, DirectLimitFollowsTheLineClass) {
  const LimitCase cases[] = {
      {true, -1, nullptr, 46875},                       // unreadable counts as class 2, quartered
      {true, 2, nullptr, 46875},
      {true, 2, "?max_bps_direct=102400", 102400},      // a push clears the quarter
      {true, 0, nullptr, 2000},
      {true, 9, nullptr, 102400},                       // 9 counts as 8
      {true, 0, "?max_bps_direct=50000", 8000},
      {false, 0, nullptr, 102400},                      // develop mode keeps the configured value
  };
  for (const LimitCase &c : cases) {
    ov3_option_set(OV3_OPT_PRODUCT, c.product);
    std::unique_ptr<ov3test::FacilityPeer> facility;
    if (c.line_class >= 0) {
      facility = std::make_unique<ov3test::FacilityPeer>();
      ASSERT_TRUE(facility->Serve("<line><class __type=\"u8\">" + std::to_string(c.line_class) +
                                  "</class></line>"));
    }
    Boot("");
    if (c.push) Push(c.push);
    EXPECT_EQ(Info().max_bps_direct, c.effective) << c.line_class << " " << (c.push ? c.push : "");
    Finish();
  }
}

TEST_F(ShareConfig, ServerLimitClamp) {
  ov3_option_set(OV3_OPT_PRODUCT, 1);
  Boot("<server><max_bps_server __type=\"u32\">20000000</max_bps_server></server>");
  EXPECT_EQ(Info().max_bps_server, 10000000u);
  EXPECT_TRUE(ov3test::has_line("limit over 20000000/10000000[byte/sec], culling"));
  Push("?max_bps_server=30000000");
  EXPECT_EQ(Info().max_bps_server, 10000000u);
  Push("?max_bps_server=9999999");
  EXPECT_EQ(Info().max_bps_server, 9999999u);
  Finish();
  ov3_option_set(OV3_OPT_PRODUCT, 0);
  Boot("<server><max_bps_server __type=\"u32\">20000000</max_bps_server></server>");
  EXPECT_EQ(Info().max_bps_server, 20000000u);
  EXPECT_TRUE(ov3test::has_line("now develop mode, skip culling."));
}

TEST_F(ShareConfig, OverridesAndOneDiscardPerValue) {
  Boot("");
  Push("?period=120&retry_time_server=5&auto_download=1&max_size=123456789");
  share_config_info info = Info();
  EXPECT_EQ(info.period, 120u);
  EXPECT_EQ(info.retry_time_server, 5u);
  EXPECT_EQ(info.max_size, 123456789u);
  EXPECT_EQ(g_share.auto_download, 1);
  Push("?discard_cache=7");
  Push("?discard_cache=7");
  EXPECT_EQ(ov3test::count_of("accept discard cache"), 1u);
  Push("?discard_cache=8");
  EXPECT_EQ(ov3test::count_of("accept discard cache"), 2u);
  Push("?period=abc");
  EXPECT_TRUE(ov3test::has_line("override config failed."));
  EXPECT_EQ(Info().period, 120u);
}

TEST_F(ShareConfig, DebugNodeOnlyInDevelopMode) {
  // No server on the debug node's port: only the product mode's binds.
  ov3test::Document debug("<fscache><port __type=\"u16\">6000</port>"
                          "<proxy_port __type=\"u16\">6001</proxy_port>"
                          "<enable_server __type=\"bool\">0</enable_server></fscache>");
  Boot("", debug.Node("/fscache"));
  EXPECT_EQ(Info().port, 6000);
  EXPECT_EQ(Info().proxy_port, 6001);
  EXPECT_TRUE(ov3test::has_line("enable debug config"));
  Finish();
  ov3_option_set(OV3_OPT_PRODUCT, 1);
  Boot("", debug.Node("/fscache"));
  EXPECT_EQ(Info().port, 5854);
  EXPECT_EQ(Info().proxy_port, 5703);
}

TEST_F(ShareConfig, ControlCommands) {
  Boot("");
  EXPECT_EQ(share_ctrl(SHARE_CTRL_SERVER_STATE + 1), (int32_t)KZM_ERROR(KZM_EMOD_SHARE, KZM_SC_PERM));
  EXPECT_EQ(share_ctrl(SHARE_CTRL_DEBUG_DUMP), 0);
  EXPECT_TRUE(ov3test::has_line("debug: end."));
  // No package list is held yet: an empty dump, and nothing downloaded.
  EXPECT_EQ(share_ctrl(SHARE_CTRL_PKGLIST_DUMP), 0);
  EXPECT_TRUE(ov3test::has_line("debug: id 0, num: -1."));
  EXPECT_EQ(share_ctrl(SHARE_CTRL_PKGLIST_CLIENT, 1), 0);
  EXPECT_EQ(share_ctrl(SHARE_CTRL_DOWNLOADS_DONE), (int32_t)KZM_ERROR(KZM_EMOD_SHARE, KZM_SC_INPROGRESS));
  uint32_t address = 1;
  EXPECT_EQ(share_ctrl(SHARE_CTRL_SOURCE, "nothing", &address), (int32_t)KZM_ERROR(KZM_EMOD_SHARE, KZM_SC_NONET));
  EXPECT_EQ(address, 0u);
  EXPECT_EQ(share_ctrl(SHARE_CTRL_WANT, "song"), 0);
  EXPECT_EQ(share_ctrl(SHARE_CTRL_SOURCE, "song", &address), 0);
  uint64_t total = 1;
  EXPECT_EQ(share_ctrl(SHARE_CTRL_TOTAL_SIZE, &total), 0);
  EXPECT_EQ(total, 0u);  // the wanted entry has no known size
}

TEST_F(ShareConfig, PauseDeadlines) {
  Boot("");
  EXPECT_EQ(share_pause_query(false, SHARE_PAUSE_DOWNLOAD), 0);
  EXPECT_EQ(share_ctrl(SHARE_CTRL_PAUSE_DOWNLOAD, 5u), 0);
  EXPECT_EQ(share_pause_query(false, SHARE_PAUSE_DOWNLOAD), 1);
  EXPECT_EQ(share_pause_query(false, SHARE_PAUSE_SERVE), 0);
  share_clock_advance(6);
  EXPECT_EQ(share_pause_query(false, SHARE_PAUSE_DOWNLOAD), 0);
  EXPECT_EQ(share_ctrl(SHARE_CTRL_PAUSE_SERVE, 100u), 0);
  EXPECT_EQ(share_pause_query(false, SHARE_PAUSE_SERVE), 1);
  EXPECT_EQ(share_ctrl(SHARE_CTRL_PAUSE_SERVE, 0u), 0);
  EXPECT_EQ(share_pause_query(false, SHARE_PAUSE_SERVE), 0);
  Finish();
  EXPECT_EQ(share_pause_query(false, SHARE_PAUSE_SERVE), -1);
}

}  // namespace
