// Attached clients: ids, identity import, start-up codes and the status
// thread, offline clients, resume requests, the refused double attach and
// the clients' own coin events.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "clients.h"
#include "kzm-time.h"
#include "msgbuf.h"
#include "ov3-client.h"
#include "ov3-clients.h"
#include "pos/pos-fixture.h"
#include "services/services-fixture.h"

namespace ov3test {
namespace {

// Puts "sys.mainte" on the message board from a second ago for ten minutes,
// or empties the board.
void Maintenance(bool on) {
  ASSERT_EQ(ov3_msgbuf_begin(), 0);
  int32_t now = (int32_t)(kzm_time_clock_get(0) / 1000);
  if (on) {
    ASSERT_EQ(ov3_msgbuf_add("sys.mainte", now - 1, now + 600, "note"), 0);
  }
  ov3_msgbuf_end(true);
}

std::string Identity(const std::string &pcbid, const std::string &more = "",
                     const std::string &definitions = FixtureDefinitions()) {
  return "<client><id><pcbid __type=\"str\">" + pcbid + "</pcbid>" + more +
         "</id><soft><model __type=\"str\">QKS</model><dest __type=\"str\">J</dest>"
         "<spec __type=\"str\">A</spec><rev __type=\"str\">C</rev><ext __type=\"str\">2024020200</ext></soft><pos>" + definitions + "</pos></client>";
}
const std::string kHardid = "<hardid __type=\"str\">0100A0B0C0D0E0F1</hardid>";

int32_t BootStatus(uint8_t id, int32_t *code = nullptr) {
  int32_t c = -9, d = -9;
  int32_t r = ov3_client_cmd(id, OV3_CLIENT_CMD_GET_BOOT_STATUS, &c, &d);
  if (code) *code = c;
  return r;
}

class ClientsTest : public PosTest {
 protected:
  void SetUp() override {
    PosTest::SetUp();
    options_ = std::make_unique<Document>(FixtureOptions(9));
    peer_ = std::make_unique<TestPeer>();
    ScriptServices(*peer_, PeerDirectory(*peer_));
    ScriptTracker(*peer_, {{{"time", "1700000000"}}});
  }
  void TearDown() override {
    peer_.reset();  // a platform thread: it ends before the platform
    PosTest::TearDown();
    options_.reset();
    kzm_time_set_clock_func(0, nullptr);
  }
  // The peer is the service: directory and trackers answer well unless a
  // test scripts otherwise.
  void BootClients(std::map<std::string, std::string> values = {}) {
    values["network/services"] = peer_->Url("/service/services/services/");
    values["client/nr_clients"] = "2";
    values["client/nr_coinslot"] = "2";
    values["pos/coin"] = ShippedDefinitions();
    WriteCoinSettings(ShippedFile("coin.xml"));
    coin_written_ = true;
    Boot(Ov3Config(values));
  }
  int32_t Attach(uint8_t id, const std::string &identity) {
    identities_.push_back(std::make_unique<Document>(identity));
    return ov3_client_attach(id, identities_.back()->Node("/client"), options_->prop);
  }
  // The attached client linked behind the main client.
  static ov3_client *Attached() { return ov3_get_main()->next; }
  std::unique_ptr<Document> options_;
  std::vector<std::unique_ptr<Document>> identities_;
  std::unique_ptr<TestPeer> peer_;
};

TEST_F(ClientsTest, BadIdsAreRefusedByEveryExport) {
  BootClients();
  for (uint8_t id : {0, 3}) {
    clear_log();
    EXPECT_EQ(Attach(id, Identity("0123456789ABCDE1", kHardid)), -1);
    EXPECT_EQ(ov3_client_detach(id), -1);
    EXPECT_EQ(ov3_client_wtrp_new(id, 0, nullptr), nullptr);
    EXPECT_EQ(ov3_client_wtrp_new_ex(id, 0, nullptr, 0, 0), nullptr);
    ov3_client_set_request_flag(id);
    const char *sic = "unset";
    EXPECT_EQ(ov3_client_cmd(id, OV3_CLIENT_CMD_GET_SIC, &sic), 0);
    EXPECT_EQ(sic, nullptr);
    EXPECT_EQ(ov3_client_cmd(id, OV3_CLIENT_CMD_GET_BOOT_STATUS, nullptr, nullptr), 0);
    EXPECT_EQ(ov3_client_cmd(id, OV3_CLIENT_CMD_GET_STATUS, nullptr, nullptr), 0);
    EXPECT_EQ(ov3_client_posev_report(id, "/coin/coin1"), -1);
    EXPECT_EQ(ov3_client_posev_set_opt(id, options_->prop), -1);
    int32_t out;
    EXPECT_EQ(ov3_client_posev_query(id, 1, "/coin/coin1", &out, 4), -1);
    for (const char *name : {"ov3_client_attach", "ov3_client_detach", "ov3_client_wtrp_new", "ov3_client_wtrp_new_ex",
                             "ov3_client_set_request_flag", "ov3_client_cmd"})
      EXPECT_TRUE(has_line(std::string(name) + ": bad client_id " + std::to_string(id) + ".")) << name;
    EXPECT_TRUE(has_line("pos: pos_work_ptr: ov3_client_posev_report_count: bad client_id."));
    EXPECT_TRUE(has_line("pos: pos_work_ptr: ov3_client_posev_query: bad client_id."));
  }
  EXPECT_EQ(ov3_client_cmd(1, 4), -1);
  EXPECT_FALSE(ov3_is_halted());
}

TEST_F(ClientsTest, IdentityIsImportedAndChecked) {
  BootClients();
  struct Case {
    std::string identity, line;
  } cases[] = {
      {Identity("0123456789ABCDE1"), "ov3_client_attach: property_psmap_import() failed."},
      {Identity("0123456789ABCDE", kHardid), "bad pcbid: 0123456789ABCDE"},
      {Identity("0123456789ABCDEF", kHardid), "ov3_new: dup pcbid: 0123456789ABCDEF"},  // the main client's
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Attach(1, c.identity), -1) << c.line;
    EXPECT_TRUE(has_line(c.line)) << c.line;
  }
  const char *sic = nullptr;
  ov3_client_cmd(1, OV3_CLIENT_CMD_GET_SIC, &sic);
  EXPECT_EQ(sic, nullptr);
  EXPECT_TRUE(has_line("ov3_client_cmd: ovp(1) == NULL."));
  ASSERT_EQ(Attach(1, Identity("0123456789ABCDE1", kHardid)), 0);
  EXPECT_TRUE(has_line("ov3_client_attach: format: binary"));
  EXPECT_TRUE(has_line("ov3_client_attach: sz_evt_queue: 256"));
  EXPECT_EQ(Attach(2, Identity("0123456789ABCDE1", kHardid)), -1);
  EXPECT_TRUE(has_line("ov3_client_attach: dup pcbid: 0123456789ABCDE1"));
  ov3_client_cmd(1, OV3_CLIENT_CMD_GET_SIC, &sic);
  EXPECT_STREQ(sic, "QKS:J:A:C:2024020200");
}

TEST_F(ClientsTest, AClientStartsUpAndIsWatched) {
  g_service_clock = kServiceEpochMs;
  kzm_time_set_clock_func(0, service_clock);
  BootClients();
  ASSERT_TRUE(WaitFor([] { return Dumped("/ov3/core/state") == OV3_CORE_RUNNING; }));
  peer_->Hold(true);
  ASSERT_EQ(Attach(1, Identity("0123456789ABCDE1", kHardid)), 0);
  EXPECT_EQ(BootStatus(1), 0);  // pcbtracker pending: the peer holds its answer
  peer_->Hold(false);
  ASSERT_TRUE(WaitFor([] { return BootStatus(1) == 2; }));
  int32_t code = -1, first = -1, detail = -1;
  EXPECT_EQ(BootStatus(1, &code), 2);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(WaitFor([] { return Dumped("/ov3/core/state") == OV3_CORE_RUNNING && Dumped("/ov3/core/clients") == 2; }));
  std::vector<PeerRequest> alive = RequestsOf(*peer_, "pcbtracker.alive");
  ASSERT_EQ(alive.size(), 2u);
  EXPECT_NE(alive[1].document.find("srcid=\"0123456789ABCDE1\""), std::string::npos) << alive[1].document;
  EXPECT_NE(alive[1].document.find("hardid=\"0100A0B0C0D0E0F1\""), std::string::npos) << alive[1].document;
  // Online only once the keep-alive targets answer; here they have not.
  EXPECT_EQ(ov3_client_cmd(1, OV3_CLIENT_CMD_GET_STATUS, &first, &detail), 1);
  EXPECT_TRUE(first == 1 || first == 2) << first;  // not all known yet, or none answering
  Maintenance(true);
  EXPECT_EQ(ov3_client_cmd(1, OV3_CLIENT_CMD_GET_STATUS, &first, &detail), 4);
  Maintenance(false);
  wtrp_context *ctx = ov3_client_wtrp_new_ex(1, 0, nullptr, 0, 0);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ov3_wtrp_dispose(ctx), 0);
  // A later refusal of the client's refresh ends the watch; the forced
  // request bit wakes its thread and is skipped without a window.
  ScriptTracker(*peer_, {{}, 121});
  g_service_clock += 36 * 3600 * 1000ull;
  kzm_event_signal(Attached()->event, 1u << 11);
  // The main client's own refresh meets the same refusal and may turn the
  // code into the library's failure (2011) before the client's thread looks.
  // Its log line ("boot_status: 2,2006,121.") can come before the client's,
  // so the wait is on the client's own status.
  ASSERT_TRUE(WaitFor([&] { return ov3_client_cmd(1, OV3_CLIENT_CMD_GET_STATUS, &first, &detail) == 2; }));
  EXPECT_TRUE((first == 2006 && detail == 121) || first == 2011) << first << ", " << detail;
  EXPECT_TRUE(WaitFor([] { return has_line("send_pcbtracker_alive_force: skipped."); }));
  EXPECT_EQ(ov3_client_detach(1), 0);
  EXPECT_TRUE(has_line("ov3_client_detach: done."));
  EXPECT_EQ(BootStatus(1), 0);
  EXPECT_EQ(Dumped("/ov3/core/clients"), 1);
}

TEST_F(ClientsTest, RefusedClientGoesOfflineAndEndsTheCoreAtFour) {
  BootClients();
  ASSERT_TRUE(WaitFor([] { return Dumped("/ov3/core/state") == OV3_CORE_RUNNING; }));
  ScriptTracker(*peer_, {{}, 100});
  ASSERT_EQ(Attach(2, Identity("0123456789ABCDE2", kHardid)), 0);
  int32_t first = 0, detail = 0;
  ASSERT_TRUE(WaitFor([&] { return ov3_client_cmd(2, OV3_CLIENT_CMD_GET_STATUS, &first, &detail) == 2; }));
  EXPECT_EQ(first, 2005);
  EXPECT_TRUE(WaitFor([] { return Dumped("/ov3/core/state") == OV3_CORE_FINISHED; }));
  wtrp_context *ctx = ov3_client_wtrp_new(2, 0, nullptr);
  ASSERT_NE(ctx, nullptr);
  ASSERT_TRUE(WaitFor([&] {
    return wtrp_apply(ctx, "sidmgr.open", nullptr, nullptr, nullptr, nullptr, nullptr) == WTRP_E_OFFLINE;
  }));
  ov3_wtrp_dispose(ctx);
  // The main client is not touched.
  EXPECT_EQ(ov3_get_main()->offline.load(), 0);
  EXPECT_EQ(ov3_client_detach(2), 0);
}

TEST_F(ClientsTest, LibraryNotBootedGivesRetriesAndAResumeRequestCutsTheWait) {
  PeerReply refused;
  refused.http_status = 500;
  ScriptServices(*peer_, PeerDirectory(*peer_), refused);
  BootClients();
  ASSERT_EQ(Attach(1, Identity("0123456789ABCDE1", kHardid)), 0);
  int32_t code = 0;
  ASSERT_TRUE(WaitFor([&] { return BootStatus(1, &code) == 1; }));
  EXPECT_EQ(code, 2010);  // the library itself retries
  EXPECT_TRUE(RequestsOf(*peer_, "pcbtracker.alive").empty());
  ScriptServices(*peer_, PeerDirectory(*peer_));
  ov3_status_resume();
  ASSERT_TRUE(WaitFor([] {
    int32_t words[3] = {};
    return ov3_query(16, nullptr, words, sizeof words) == 12 && words[0] == 2;
  }));
  // Now the client's own tracker decides, without waiting the retry time.
  auto asked = std::chrono::steady_clock::now();
  ov3_client_set_request_flag(1);
  ASSERT_TRUE(WaitFor([&] { return BootStatus(1, &code) == 2; }));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(has_line("ov3_client_status_thread: resume."));
  // Far inside the 180 s retry time.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(60));
}

TEST_F(ClientsTest, ServiceSwitchedOffNeverRetries) {
  BootClients({{"option/service", "0"}});
  ASSERT_EQ(Attach(1, Identity("0123456789ABCDE1", kHardid)), 0);
  ASSERT_TRUE(WaitFor([] { return has_line("ov3_client_status_thread: ovoff. no resume."); }));
  int32_t first = -1;
  EXPECT_EQ(ov3_client_cmd(1, OV3_CLIENT_CMD_GET_STATUS, &first, nullptr), 6);
  EXPECT_EQ(ov3_client_cmd(1, OV3_CLIENT_CMD_GET_STATUS, nullptr, nullptr), 6);
}

TEST_F(ClientsTest, AttachedOrHalfAttachedEntriesRefuseAnotherAttach) {
  BootClients();
  ASSERT_EQ(Attach(1, Identity("0123456789ABCDE1", kHardid)), 0);
  const char *sic = nullptr;
  ov3_client_cmd(1, OV3_CLIENT_CMD_GET_SIC, &sic);
  std::string before = sic;
  EXPECT_EQ(Attach(1, Identity("0123456789ABCDE3", kHardid)), -1);
  EXPECT_TRUE(has_line("ov3_client_attach: client_id 1 is attached; detach it first."));
  ov3_client_cmd(1, OV3_CLIENT_CMD_GET_SIC, &sic);
  EXPECT_EQ(before, sic);
  // A failed attach (no event definitions) leaves the entry half made.
  EXPECT_EQ(Attach(2, Identity("0123456789ABCDE4", kHardid, "<nocoin/>")), -1);
  EXPECT_TRUE(has_line("ov3_client_posev_attach: /ov3/pos/coin not found."));
  EXPECT_EQ(Attach(2, Identity("0123456789ABCDE4", kHardid)), -1);
  EXPECT_EQ(ov3_client_detach(2), 0);
  EXPECT_EQ(Attach(2, Identity("0123456789ABCDE4", kHardid)), 0);
  // Shutdown takes down the clients still attached.
}

TEST_F(ClientsTest, ClientsCountTheirOwnCoins) {
  BootClients();
  std::string definitions = "<coin><freeplay_ref __type=\"str\">/opt/freeplay</freeplay_ref>" +
                            CoinEvent("coin1", 1, "/opt/setting1") + ConsumeEvent("start", "/opt/cost") + "</coin>";
  ASSERT_EQ(Attach(1, Identity("0123456789ABCDE1", kHardid, definitions)), 0);
  ASSERT_EQ(ov3_client_posev_report(1, "/coin/coin1"), 0);
  ASSERT_EQ(ov3_client_posev_report_count(1, "/coin/coin1", 1), 0);
  int32_t out = 0;
  EXPECT_EQ(ov3_client_posev_query(1, 2, "/coin/coin1", &out, 4), 4);
  EXPECT_EQ(out, 3);
  EXPECT_EQ(ov3_client_posev_query(1, 3, "/coin/start", &out, 4), 4);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(ov3_client_posev_query(1, 1, "/coin/start", &out, 4), -1);
  EXPECT_TRUE(has_line("pos: ov3_posev_query: query coin is only for coin event."));
  EXPECT_EQ(ov3_client_posev_query(1, 2, "/coin/coin1", &out, 2), -1);
  EXPECT_TRUE(has_line("pos: ov3_posev_query: short buffer 2,/coin/coin1,2,4"));
  EXPECT_EQ(ov3_client_posev_query(1, 9, "/coin/coin1", &out, 4), -1);
  // The library's own work is another one.
  EXPECT_EQ(Query(2, "/coin/coin1"), 0);
  // Freeplay through new options: throws count nothing.
  Document freeplay(FixtureOptions(9, 1));
  ASSERT_EQ(ov3_client_posev_set_opt(1, freeplay.prop), 0);
  ASSERT_EQ(ov3_client_posev_report(1, "/coin/coin1"), 0);
  EXPECT_EQ(ov3_client_posev_query(1, 1, "/coin/coin1", &out, 4), 4);
  EXPECT_EQ(out, 0);
  Document broken("<opt/>");
  EXPECT_EQ(ov3_client_posev_set_opt(1, broken.prop), -1);
  EXPECT_FALSE(ov3_is_halted());
  // A second attach of the work, and a work with too many slots.
  EXPECT_EQ(ov3_client_posev_attach(1, nullptr, 1, options_->prop, nullptr), -1);
  EXPECT_TRUE(has_line("pos: ov3_client_posev_attach: already attached: 1."));
  EXPECT_EQ(Attach(2, Identity("0123456789ABCDE2", kHardid + "</id><pos><nr_coinslot __type=\"u32\">3</nr_coinslot></pos><id>")), -1);
  EXPECT_TRUE(has_line("pos: nslots>nr_slots."));
}

TEST_F(ClientsTest, AFailedClientReportHaltsWith9019) {
  BootClients();
  ASSERT_EQ(Attach(1, Identity("0123456789ABCDE1", kHardid)), 0);
  EXPECT_EQ(ov3_client_posev_report(1, nullptr), -1);  // refused, no halt
  EXPECT_TRUE(has_line("pos: ov3_client_posev_report_count: path==NULL."));
  EXPECT_FALSE(ov3_is_halted());
  EXPECT_EXIT(
      {
        bool ok = ov3_client_posev_report(1, "/coin/reload_opt") == -1 && ov3_is_halted() &&
                  (int32_t)(uint16_t)(ov3_halt_word() >> 16) == 9019 && (uint32_t)(ov3_halt_word() >> 32) == 1 &&
                  ov3_client_attach(2, nullptr, nullptr) == -1 && ov3_client_detach(1) == -1 &&
                  ov3_client_posev_query(1, 1, "/coin/coin1", nullptr, 0) == -1 &&
                  ov3_client_wtrp_new(1, 0, nullptr) == nullptr;
        ExitAfterTheLog(ok);
      },
      ::testing::ExitedWithCode(0), "no such node: /coin/reload_opt");
}

}  // namespace
}  // namespace ov3test
