// Two cabinets downloading the same package list on their own: the first
// fetches from the package server, the second from its peer, and each tells
// its service once that the package is done.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lan-files.h"
#include "netns.h"
#include "ov3-fixture.h"
#include "package-server/package-server.h"

namespace {

class AutoDownloadLan : public ov3test::CoreTest {};

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(AutoDownloadLan, EachPackageLeavesTheServerOnceAndIsReportedOncePerCabinet) {
  OV3_LAN_REQUIRED();
  std::string content = ov3lan::Content(3000);
  mkdir("served", 0755);
  std::ofstream("served/p.bin", std::ios::binary) << content;
  ov3test::PackageServer server;
  ASSERT_TRUE(server.Start(dir_ + "/served", dir_ + "/server.log", {}, ov3lan::Address(1)));
  std::string list = "<response><package status=\"0\" secondary=\"\"><item url=\"" + server.Url("/p.bin") +
                     "\" name=\"pkg/p\" desc=\"p\" size=\"" + std::to_string(content.size()) +
                     "\" pkgtype=\"auto\" sumtype=\"md5\" sum=\"" + ov3lan::Md5Hex(content) +
                     "\" from=\"-\" till=\"-\"/></package></response>";

  ov3lan::Cabinet a(2, dir_), b(3, dir_);
  ASSERT_TRUE(a.Started() && b.Started());
  for (ov3lan::Cabinet *c : {&a, &b}) ASSERT_EQ(c->One("env /env/profile/soft_id_code JRM:J:A:A:2026121700"), "0");
  ASSERT_EQ(a.One("env /env/profile/system_id 0123456789ABCDEF"), "0");
  ASSERT_EQ(b.One("env /env/profile/system_id FEDCBA9876543210"), "0");
  // The first cabinet holds the package before the second looks for it,
  // and the second learns so before its list arrives.
  ASSERT_EQ(a.One("pkglist_boot 1 " + list), "0");
  EXPECT_TRUE(a.CallUntil("share_read pkg/p", [&](const std::vector<std::string> &l) {
    return !l.empty() && l[0] == "5 " + content;
  }, 60000)) << a.Log();
  ASSERT_EQ(b.One("share_put pkg/p " + content + " 0"), "0");  // listed, nothing present
  ASSERT_EQ(b.One("peer_hold 1"), "0");
  ASSERT_EQ(b.One("pkglist_boot 0 " + list), "0");
  ASSERT_EQ(b.One("share_want pkg/p"), "0");
  ASSERT_TRUE(b.CallUntil("share_source pkg/p", [](const std::vector<std::string> &l) {
    return !l.empty() && l[0] == "0 10.77.0.2";
  })) << b.Log();
  ASSERT_EQ(b.One("peer_hold 0"), "0");
  EXPECT_TRUE(b.CallUntil("share_read pkg/p", [&](const std::vector<std::string> &l) {
    return !l.empty() && l[0] == "5 " + content;
  }, 120000)) << b.Log();
  for (ov3lan::Cabinet *c : {&a, &b}) {
    EXPECT_TRUE(c->CallUntil("share_downloaded", [](const std::vector<std::string> &l) {
      return !l.empty() && l[0] == "0";
    }, 60000)) << c->Log();
  }
  // A later check finds nothing new to report.
  for (ov3lan::Cabinet *c : {&a, &b}) {
    EXPECT_TRUE(c->CallUntil("share_downloaded", [&](const std::vector<std::string> &) {
      return Count(c->Log(), "all files downloaded.") >= 2;
    }, 60000)) << c->Log();
  }
  EXPECT_EQ(a.One("peer_calls dlstatus.done"), "1");
  EXPECT_EQ(b.One("peer_calls dlstatus.done"), "1");
  std::vector<std::string> requests = server.LogLines();
  EXPECT_EQ(requests.size(), 1u);
  for (const std::string &line : requests) EXPECT_NE(line.find("GET /p.bin"), std::string::npos) << line;
  EXPECT_TRUE(b.LogShows("proto=fscache")) << b.Log();
}

}  // namespace
