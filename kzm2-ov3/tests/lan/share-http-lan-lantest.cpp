// A cabinet's web download across a power cut: the bytes that reached the
// cache are kept, and the next boot asks the server only for the rest.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lan-files.h"
#include "netns.h"
#include "ov3-fixture.h"
#include "package-server/package-server.h"

namespace {

class ShareHttpLan : public ov3test::CoreTest {};

constexpr size_t kSize = 10000;
constexpr int kBytesPerSecond = 1000;

// A cabinet's share booted with extra configuration (downloads start at
// once) and the package linked to its web location.
void BootAndLink(ov3lan::Cabinet *c, const std::string &system_id, const std::string &extra,
                 const std::string &location) {
  ASSERT_TRUE(c->Started());
  ASSERT_EQ(c->One("env /env/profile/soft_id_code JRM:J:A:A:2026121700"), "0");
  ASSERT_EQ(c->One("env /env/profile/system_id " + system_id), "0");
  c->Call("share_boot <fast_start __type=\"bool\">1</fast_start>" + extra);
  ASSERT_EQ(c->One("share_link pkg/p " + location), "0");
}

// "STATE DOWNLOADED SIZE" of share_stat.
int Downloaded(const std::vector<std::string> &lines) {
  unsigned state = 0;
  int found = 0, downloaded = 0, size = 0;
  if (lines.empty() || std::sscanf(lines[0].c_str(), "%d %u %d %d", &found, &state, &downloaded, &size) != 4)
    return -1;
  return downloaded;
}

// A result line longer than the reader's buffer arrives in pieces.
std::string Joined(const std::vector<std::string> &lines) {
  std::string all;
  for (const std::string &l : lines) all += l;
  return all;
}

TEST_F(ShareHttpLan, ACabinetKilledPartWayResumesWithARange) {
  OV3_LAN_REQUIRED();
  const std::string content = ov3lan::Content(kSize);
  mkdir("served", 0755);
  std::ofstream("served/p.bin", std::ios::binary) << content;
  ov3test::PackageServer server;
  ASSERT_TRUE(server.Start(dir_ + "/served", dir_ + "/server.log", {}, ov3lan::Address(1)));
  const std::string location =
      server.Url("/p.bin") + "?size=" + std::to_string(kSize) + "&sum=" + ov3lan::Md5Hex(content);

  {
    ov3lan::Cabinet first(2, dir_);
    BootAndLink(&first, "0123456789ABCDEF",
                "<server><max_bps_direct __type=\"u32\">" + std::to_string(kBytesPerSecond) +
                    "</max_bps_direct></server>",
                location);
    // The rate keeps the download going for seconds past 40 %.
    ASSERT_TRUE(first.CallUntil("share_stat pkg/p", [](const std::vector<std::string> &l) {
      return Downloaded(l) >= (int)kSize * 4 / 10;
    }, 60000)) << first.Log();
    first.Kill();
  }
  // The next boot of that cabinet finds its cache as the cut left it.
  std::filesystem::create_directories(dir_ + "/cab3");
  std::filesystem::copy(dir_ + "/cab2/nvram", dir_ + "/cab3/nvram",
                        std::filesystem::copy_options::recursive);
  ov3lan::Cabinet again(3, dir_);
  BootAndLink(&again, "0123456789ABCDEF", "", location);
  EXPECT_TRUE(again.CallUntil("share_read pkg/p", [&](const std::vector<std::string> &l) {
    return Joined(l) == "5 " + content;
  }, 60000)) << again.Log();

  std::vector<std::string> requests = server.LogLines();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].find("range= "), std::string::npos) << requests[0];
  size_t at = requests[1].find("range=bytes=");
  ASSERT_NE(at, std::string::npos) << requests[1];
  unsigned long from = std::stoul(requests[1].substr(at + 12));
  EXPECT_GE(from, kSize * 4 / 10) << requests[1];
  EXPECT_LT(from, kSize) << requests[1];
  EXPECT_NE(requests[1].find("status=206"), std::string::npos) << requests[1];
}

}  // namespace
