// Library boot: the identity checks, the environment values, the services
// URL, a clean shutdown and the halt.
#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "kzm-std.h"
#include "boot-fixture.h"
#include "ov3-client.h"
#include "ov3-ovcoin.h"
#include "servurl.h"
#include "support/held-port.h"

namespace ov3test {
namespace {

std::string env(const char *name) {
  char value[128] = "";
  std_getenv(name, value, sizeof value);
  return value;
}

size_t entries(const char *dir) {
  size_t n = 0;
  if (DIR *d = opendir(dir)) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// A joined thread can stay listed a moment after its join returned (the
// kernel clears its id before it has left the process): the count is
// given a generous while to come back.
bool ThreadsBackTo(size_t threads) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (entries("/proc/self/task") != threads) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST_F(Ov3BootTest, BadIdentityStopsTheBootWithItsFatalLine) {
  struct Case {
    std::map<std::string, std::string> values;
    const char *line;
  } cases[] = {
      {{{"id/pcbid", ""}}, "boot: property_psmap_import\\(\\) failed."},
      {{{"id/pcbid", "0123456789ABCDE"}}, "bad pcbid: 0123456789ABCDE"},
      {{{"id/pcbid", "0123456789abcdef"}}, "boot: bad pcbid."},
      {{{"soft/ext", "202401010"}}, "bad ext: 202401010"},
      {{{"soft/ext", "2024010"}}, "boot: bad soft id code."},
      {{{"soft/model", "QK"}}, "bad model: QK"},
      {{{"soft/model", "qks"}}, "bad model: qks"},
      {{{"soft/dest", "j"}}, "bad dest: j"},
      {{{"soft/rev", "BB"}}, "bad rev: BB"},
      {{{"id/accountid", ""}}, "boot: bad account ID\\(NIL/NIL\\)"},
      {{{"sidmgr/cardgid", "a-b"}}, "bad cardgid."},
  };
  for (const Case &c : cases) EXPECT_DEATH(Boot(Ov3Config(c.values)), c.line);
  EXPECT_DEATH(ov3_boot(nullptr), "bad property\\(NULL\\)");
  Document other("<ov4><id/></ov4>");
  EXPECT_DEATH(ov3_boot(other.Node("/ov4")), "boot: bad node name 'ov4'");
  std_setenv("/env/profile/account_id", "OTHER");
  EXPECT_DEATH(Boot(Ov3Config({})), "boot: bad account ID\\(ACC0001/OTHER\\)");
}

TEST_F(Ov3BootTest, IdentityIsPublishedAsEnvironmentValues) {
  std_setenv("/env/profile/account_id", "ACC9");
  Boot(Ov3Config({{"id/accountid", ""}, {"id/softid", "SOFT1"}, {"soft/ext", "2024010100X"}}));
  EXPECT_EQ(env("/env/profile/system_id"), "0123456789ABCDEF");
  EXPECT_EQ(env("/env/profile/hardware_id"), "0100A0B0C0D0E0F0");
  EXPECT_EQ(env("/env/profile/license_id"), "SOFT1");
  EXPECT_EQ(env("/env/profile/software_id"), "SOFT1");
  EXPECT_EQ(env("/env/profile/account_id"), "ACC9");
  EXPECT_EQ(env("/env/profile/soft_id_code"), "QKS:J:A:B:2024010100X");
  ASSERT_NE(ov3_get_main(), nullptr);
  EXPECT_STREQ(ov3_soft_id_code(), "QKS:J:A:B:2024010100X");
  EXPECT_TRUE(has_line("NOW DEVELOP MODE. enable debug module[s]"));
  EXPECT_TRUE(has_line("complete"));
}

TEST_F(Ov3BootTest, DefaultServicesUrlNamesTheProductionHost) {
  Boot(Ov3Config({{"network/services", ""}}));
  EXPECT_TRUE(has_line("network/services        : \"http://services.ov3.test/service/services/services/\""));
  // It does not resolve here: the table starts without "services".
  EXPECT_TRUE(has_line("bad services URL(http://services.ov3.test/service/services/services/)"));
  EXPECT_EQ(ov3_servurl_exists("services"), 0);
}

TEST_F(Ov3BootTest, TheEmoneyClientBootsWithTheLibraryWhenEnabled) {
  Boot(Ov3Config({}));
  EXPECT_TRUE(has_line("ov3_ovcoin_boot: disable ovcoin."));
  EXPECT_EQ(ov3_ovcoin_ctl("/ovcoin/reset"), -15);
  Shutdown();
  std::string definitions =
      ShippedDefinitions() +
      "<ovcoin><play><type __type=\"str\">consume</type><player_ref __type=\"str\">/opt/p1</player_ref>"
      "<price_ref __type=\"str\">/opt/price</price_ref></play></ovcoin>";
  std::FILE *f = std::fopen("nvram/ovcoin.xml", "w");
  std::fputs("<opt><p1 __type=\"u8\">1</p1><price __type=\"u16\">200</price></opt>", f);
  std::fclose(f);
  Boot(Ov3Config({{"pos/coin", definitions}}, "<ovcoin><enable __type=\"u8\">1</enable></ovcoin>"));
  EXPECT_TRUE(has_line("ov3_ovcoin_boot: enable ovcoin."));
  EXPECT_TRUE(has_line("check_consistency: consume: /ovcoin/play, , 1, 200, 0."));
  EXPECT_EQ(ov3_ovcoin_ctl("/ovcoin/reset"), 0);
  // The tracker does not run yet: e-money is not available.
  EXPECT_EQ(ov3_ovcoin_cmd(0), 2);
}

TEST_F(Ov3BootTest, TheCipherKeyNeverReachesTheLog) {
  Boot(Ov3Config({{"network/cipher_key", "00112233445566778899aabbccddeeff00112233445566778899"}}));
  EXPECT_TRUE(has_line("ov3-config"));
  EXPECT_FALSE(has_line("00112233445566778899"));
  EXPECT_FALSE(has_line("5a3c910e77d428b6"));
}

TEST_F(Ov3BootTest, BareServicesHostBecomesAnHttpUrl) {
  Boot(Ov3Config({{"network/services", "127.0.0.1"}}));
  EXPECT_EQ(ov3_servurl_exists("services"), 1);
  ov3_target target{};
  ASSERT_EQ(servurl_lookup("services", &target), 1);
  const char *path = nullptr, *scheme = nullptr;
  url_get(target.url, URL_GET_PATH, &path);
  url_get(target.url, URL_GET_SCHEME_NAME, &scheme);
  EXPECT_STREQ(path, "/");
  EXPECT_STREQ(scheme, "http");
  servurl_target_release(&target);
  EXPECT_TRUE(has_line("bad services host(127.0.0.1)"));
  EXPECT_TRUE(has_line("bad URI(/)"));
}

TEST_F(Ov3BootTest, BootAndShutdownLeaveNoThreadOrDescriptor) {
  Boot(Ov3Config({}));
  Shutdown();
  size_t threads = entries("/proc/self/task"), fds = entries("/proc/self/fd");
  Boot(Ov3Config({}));
  wtrp_context *ctx = ov3_wtrp_new(0, nullptr);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ov3_wtrp_dispose(ctx), 0);
  // The session manager's module is there for the sessions.
  const wtrp_methods none[] = {{nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};
  EXPECT_EQ(wtrp_module_add("sidmgr", "sidmgr", nullptr, none), WTRP_E_EXIST);
  Shutdown();
  EXPECT_TRUE(ThreadsBackTo(threads)) << entries("/proc/self/task") << " threads, " << threads << " before";
  EXPECT_EQ(entries("/proc/self/fd"), fds);
  EXPECT_TRUE(has_line("call finalizer"));
  EXPECT_EQ(ov3_get_main(), nullptr);
  EXPECT_EQ(ov3_wtrp_new(0, nullptr), nullptr);
}

// Another program on the peer server's port: the boot does not wait for
// it, and the shutdown ends the server's retries at once.
TEST_F(Ov3BootTest, BootAndShutdownEndWhileThePeerPortIsHeld) {
  Boot(Ov3Config({}));
  Shutdown();
  size_t threads = entries("/proc/self/task");
  HeldPort held;
  ASSERT_NE(held.port(), 0);
  Boot(Ov3Config({}, "<debug>" + held.DebugNode() + "</debug>"));
  EXPECT_TRUE(has_line("bind failed. retry."));
  auto start = std::chrono::steady_clock::now();
  Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(ThreadsBackTo(threads)) << entries("/proc/self/task") << " threads, " << threads << " before";
}

TEST_F(Ov3BootTest, NetworkResetAtShutdownForgetsTheStoredNetworkFiles) {
  Boot(Ov3Config({}));
  for (const char *name : {"nvram/keepalive.xml", "nvram/sntp.xml"}) {
    std::FILE *f = std::fopen(name, "w");
    std::fputs("<keepalive/>", f);
    std::fclose(f);
  }
  EXPECT_EQ(ov3_report_cmd(5), -1);
  EXPECT_TRUE(has_line("ov3_report_cmd: unknown cmd 5."));
  Shutdown();
  EXPECT_TRUE(std::filesystem::exists("nvram/sntp.xml"));  // no reset asked for
  Boot(Ov3Config({}));
  EXPECT_EQ(ov3_report_cmd(2), 0);
  Shutdown();
  EXPECT_TRUE(has_line("remove keepalive.xml"));
  EXPECT_FALSE(std::filesystem::exists("nvram/keepalive.xml"));
  EXPECT_FALSE(std::filesystem::exists("nvram/sntp.xml"));
}

TEST_F(Ov3BootTest, HaltedLibraryAnswersEveryExportAtOnce) {
  Boot(Ov3Config({}));
  wtrp_context *ctx = ov3_wtrp_new(0, nullptr);
  ov3_halt(9018, 4);
  EXPECT_EQ(ov3_wtrp_new(0, nullptr), nullptr);
  EXPECT_EQ(ov3_wtrp_new_ex(0, nullptr, 0, 0), nullptr);
  EXPECT_EQ(ov3_wtrp_dispose(ctx), 1);
  EXPECT_EQ(ov3_servurl_exists("services"), 0);
  char out[16];
  EXPECT_EQ(ov3_url_query_get("/?a=1", "a", out, sizeof out), 0);
  EXPECT_EQ(ov3_message_check("sys.mainte", 0, nullptr, nullptr, nullptr, 0, nullptr), -1);
  EXPECT_EQ(ov3_status_resume(), 1);
  EXPECT_EQ(wtrp_set_timeout(ctx, 5), 1);
  EXPECT_EQ(wtrp_apply(ctx, "sidmgr.open", nullptr, nullptr, nullptr, nullptr, nullptr), WTRP_E_HALTED);
  EXPECT_EQ(wtrp_apply_wait(ctx, "sidmgr.open", nullptr, nullptr, nullptr, nullptr), WTRP_E_HALTED);
  EXPECT_EQ(wtrp_crypt_register(2, nullptr), -1);
  EXPECT_EQ(wtrp_module_add("x", "y", nullptr, nullptr), -1);
  EXPECT_EQ(wtrp_message_module_add("x", nullptr, nullptr), -1);
  EXPECT_EQ(kzm_keepalive_get_status("server"), 0u);
  EXPECT_EQ(kzm_keepalive_register("mine", 0, 1000, 2000), 0u);
  kzm_keepalive_status st{};
  uint8_t ok = 1;
  EXPECT_EQ(kzm_keepalive_ctl(0x200001, KZM_KEEPALIVE_STATUS, &st, &ok), 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(ov3_server_create(config_ov3_->Node("/ov3")), nullptr);
  // Shutdown is ignored too; lift the halt to clean up.
  ov3_shutdown();
  EXPECT_NE(ov3_get_main(), nullptr);
  ov3_halt_reset_for_boot();
  ov3_wtrp_dispose(ctx);
}

TEST_F(Ov3BootTest, UrlQueryGetSkipsOneSlashAndOneQuestionMark) {
  Boot(Ov3Config({}));
  struct Case {
    const char *text, *name;
    int32_t rc;
    const char *value;
  } cases[] = {{"/?ga=10.0.0.1&t1=5", "t1", 1, "5"},
               {"?ga=10.0.0.1&t1=5", "ga", 1, "10.0.0.1"},
               {"/ga=1&t1=2", "t1", 1, "2"},
               {"/?ga=1", "t2", 0, ""}};
  for (const Case &c : cases) {
    char out[32] = "";
    EXPECT_EQ(ov3_url_query_get(c.text, c.name, out, sizeof out), c.rc) << c.text;
    if (c.rc) {
      EXPECT_STREQ(out, c.value);
    }
  }
}

TEST_F(Ov3BootTest, LocalServerSettings) {
  // The debug switch that the test boots turn off serves the local server too.
  Document on(Ov3Config({}, "<server><max_socks __type=\"u32\">20</max_socks></server>"
                            "<debug><fscache><enable_server __type=\"bool\">1</enable_server></fscache></debug>"));
  EXPECT_EQ(ov3_server_create(on.Node("/ov3")), nullptr);
  EXPECT_TRUE(has_line("max_socks(20)>MAX_SOCKS(14)."));
  Document off(Ov3Config({{"server/enable", "0"}}));
  EXPECT_EQ(ov3_server_create(off.Node("/ov3")), nullptr);
  EXPECT_TRUE(has_line("ov3-server disabled."));
  EXPECT_EQ(ov3_server_create(nullptr), nullptr);
}

TEST_F(Ov3BootTest, CardAndPackageModulesOnlyWhenConfigured) {
  const wtrp_methods none[] = {{nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};
  for (const char *on : {"0", "1"}) {
    SCOPED_TRACE(on);
    Boot(Ov3Config({{"service/cardmng", on}, {"service/package", on}}));
    // An empty table is refused as invalid unless the name is taken.
    bool registered = on[0] == '1';
    EXPECT_EQ(wtrp_module_add("cardmng", "cardmng", nullptr, none) == WTRP_E_EXIST, registered);
    EXPECT_EQ(wtrp_module_add("package", "package", nullptr, none) == WTRP_E_EXIST, registered);
    Shutdown();
  }
}

}  // namespace
}  // namespace ov3test
