// The e-money client in the whole library against the scripted peer: the
// tracker's answer enables e-money, the facility serves the shop's values,
// and the network log uploads the library's lines of a card session
// without its secrets.
#include <gtest/gtest.h>

#include <string>

#include "ovcoin/ovcoin-fixture.h"
#include "services/services-fixture.h"

namespace ov3test {
namespace {

// The texts of the "m" records of network-log uploads (hex bytes ahead of
// the record's other fields on the wire).
std::string UploadedRecords(TestPeer &peer) {
  std::string all;
  for (const PeerRequest &r : RequestsOf(peer, "ins.netlog")) {
    const std::string &doc = r.document;
    for (size_t at = doc.find("<m "); at != std::string::npos; at = doc.find("<m ", at + 1)) {
      size_t from = doc.find('>', at) + 1, to = doc.find('<', from);
      for (size_t i = from; i + 1 < to; i += 2) all += (char)std::stoi(doc.substr(i, 2), nullptr, 16);
      all += '\n';
    }
  }
  return all;
}

class OvcoinLibraryTest : public ServicesTest {
 protected:
  // Every library line down to misc is kept; a warning uploads them.
  std::string CoreLogKeys() const override {
    return "<netlog_logging_level __type=\"str\">MISC</netlog_logging_level>"
           "<netlog_trigger_level __type=\"str\">WARNING</netlog_trigger_level>"
           "<netlog_sz_history __type=\"u32\">65536</netlog_sz_history>"
           "<netlog_nr_history __type=\"u16\">4</netlog_nr_history>";
  }
  void BootWithEmoney() {
    std::FILE *f = std::fopen("nvram/ovcoin.xml", "w");
    std::fputs(kOvcoinOptions, f);
    std::fclose(f);
    ScriptServices(*peer_, PeerDirectory(*peer_, {"pcbtracker", "message", "facility", "pcbevent", "apsmanager",
                                                  "ovcoin", "netlog"}));
    ScriptTracker(*peer_, {{{"time", "1700000000"}, {"ecenable", "3"}}});
    peer_->Script("facility.get",
                  ModuleAnswer("facility", 0, 3600,
                               "<share><ovcoin>" + S32("notchamount", 1000) + S32("notchcount", 2) +
                                   S32("supplylimit", 500) + "</ovcoin></share>"));
    ScriptOvcoin(*peer_);
    Boot(Ov3Config({{"network/services", peer_->Url("/service/services/services/")},
                    {"pos/coin", ShippedDefinitions() + kOvcoinDefinitions}},
                   "<ovcoin><enable __type=\"u8\">1</enable><allow_plain __type=\"u8\">1</allow_plain>"
                   "<control_ref __type=\"str\">/opt/control</control_ref></ovcoin>"));
  }
  // Polls a status command until it leaves 1 (pending).
  static int32_t Settled(uint32_t cmd, const char *path) {
    int32_t r = 1;
    WaitFor([&] { return (r = ov3_ovcoin_cmd(cmd, path)) != 1; });
    return r;
  }
};

TEST_F(OvcoinLibraryTest, TrackerEnablesEmoneyAndTheNetworkLogCarriesNoSecrets) {
  BootWithEmoney();
  ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  ASSERT_TRUE(WaitFor([] { return ovcoin_ready() != 0 && ov3_ovcoin_cmd(26) == 3; }));
  EXPECT_EQ(ovcoin_check_usable(), 3);
  EXPECT_EQ(Dumped("/ov3/pcbtracker/ecenable"), 3);
  ASSERT_TRUE(WaitFor([] { return ov3_ovcoin_cmd(16) == 500; }));
  EXPECT_EQ(ov3_ovcoin_cmd(14), 1000);
  EXPECT_EQ(ov3_ovcoin_cmd(15), 2);

  const std::string pass = random_pass_code();
  ASSERT_EQ(ov3_ovcoin_checkin("/opt/p1", "E1", "C02", "E004010012345678", pass.c_str()), 0);
  ASSERT_EQ(Settled(5, "/opt/p1"), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(12, "/opt/p1", 501), -20);
  ASSERT_EQ(ov3_ovcoin_cmd(12, "/opt/p1", 150), 0);
  ASSERT_EQ(ov3_ovcoin_cmd(2, "/ovcoin/game/play"), 0);
  ASSERT_EQ(Settled(6, "/ovcoin/game/play"), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(13, "/opt/p1"), 0) << "the supplied extra paid first";
  ASSERT_EQ(ov3_ovcoin_checkout("/opt/p1"), 0);
  ASSERT_TRUE(WaitFor([] { return ov3_ovcoin_cmd(1, "/opt/p1") == OVCOIN_CLOSE; }));
  ASSERT_EQ(RequestsOf(*peer_, "ovcoin.consume").size(), 1u);

  // A warning uploads the kept history, the session's lines with it.
  EXPECT_EQ(ov3_ovcoin_cmd(47), -1);
  std::string records;
  ASSERT_TRUE(WaitFor([&] {
    records = UploadedRecords(*peer_);
    return records.find("ov3_ovcoin_cmd: unknown cmd 47.") != std::string::npos;
  })) << records;
  EXPECT_NE(records.find("*5678"), std::string::npos) << records;
  EXPECT_NE(records.find("****"), std::string::npos) << records;
  std::string text = logged();
  EXPECT_FALSE(log_holds_pass_code(records, pass)) << pass;
  EXPECT_FALSE(log_holds_pass_code(text, pass)) << pass;
  for (const char *secret : {"E004010012345678", kPeerSessid}) {
    EXPECT_EQ(records.find(secret), std::string::npos) << secret;
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
  const std::vector<PeerRequest> uploads = RequestsOf(*peer_, "ins.netlog");
  ASSERT_FALSE(uploads.empty());
  EXPECT_NE(uploads.back().document.find("type=\"W\""), std::string::npos) << uploads.back().document;
}

}  // namespace
}  // namespace ov3test
