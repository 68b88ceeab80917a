// Two cabinets with the file share on the test bridge: a want of one is
// answered by the other's have.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "netns.h"
#include "ov3-fixture.h"

namespace {

class AnnouncementsLan : public ov3test::CoreTest {};

TEST_F(AnnouncementsLan, APeerHoldingTheFileBecomesTheSource) {
  OV3_LAN_REQUIRED();
  ov3lan::Cabinet a(2, dir_), b(3, dir_);
  ASSERT_TRUE(a.Started() && b.Started());
  for (ov3lan::Cabinet *c : {&a, &b}) {
    ASSERT_EQ(c->One("env /env/profile/soft_id_code JRM:J:A:A:2026121700"), "0");
    ASSERT_EQ(c->One("env /env/profile/system_id 0123456789ABCDEF"), "0");
  }
  const std::string content = "the-whole-content-of-a-shared-file";
  ASSERT_EQ(a.One("share_put song " + content + " " + std::to_string(content.size())), "0");
  ASSERT_EQ(b.One("share_put song " + content + " 10"), "0");
  a.Call("share_boot");
  b.Call("share_boot");
  EXPECT_EQ(a.One("share_address"), "10.77.0.2");
  EXPECT_EQ(b.One("share_address"), "10.77.0.3");
  EXPECT_EQ(b.One("share_want song"), "0");
  EXPECT_TRUE(b.CallUntil("share_source song", [](const std::vector<std::string> &l) {
    return !l.empty() && l[0] == "0 10.77.0.2";
  })) << b.Log();
}

}  // namespace

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>

#include "kzm-std.h"
#include "ov3-share.h"
#include "share-boot.h"

namespace {

size_t Entries(const char *dir) {
  size_t n = 0;
  if (DIR *d = opendir(dir)) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

class ShareLifecycle : public ov3test::CoreTest {};

TEST_F(ShareLifecycle, FinalizeLeavesNoThreadOrDescriptor) {
  OV3_LAN_REQUIRED();
  BootCore();
  ASSERT_GE(std_setenv("/env/profile/soft_id_code", "JRM:J:A:A:2026121700"), 0);
  ASSERT_GE(std_setenv("/env/profile/system_id", "0123456789ABCDEF"), 0);
  std::ofstream("share-config.xml") << "<share><pool_dir __type=\"str\">/dev/nvram/fscache</pool_dir>"
                                       "<circle><iface __type=\"u8\">1</iface></circle></share>";
  size_t threads = Entries("/proc/self/task"), fds = Entries("/proc/self/fd");
  for (int round = 0; round < 2; ++round) {
    share_boot(nullptr, "/share-config.xml", nullptr);
    share_config_info info;
    ASSERT_EQ(share_ctrl(SHARE_CTRL_CONFIG_INFO, &info), 0);
    uint8_t bridge[4] = {10, 77, 0, 1};
    EXPECT_EQ(std::memcmp(&info.address, bridge, 4), 0);  // a find-circle instance was made
    share_finalize(nullptr);
    EXPECT_LE(Entries("/proc/self/task"), threads);  // core threads may end meanwhile, none of ours stays
    EXPECT_EQ(Entries("/proc/self/fd"), fds);
  }
}

}  // namespace

namespace {

const char kOv3Config[] =
    "<ov3><id><pcbid __type=\"str\">0123456789ABCDEF</pcbid><hardid __type=\"str\">0100A0B0C0D0E0F0</hardid>"
    "<accountid __type=\"str\">ACC0001</accountid></id>"
    "<soft><model __type=\"str\">JRM</model><dest __type=\"str\">J</dest><spec __type=\"str\">A</spec>"
    "<rev __type=\"str\">A</rev><ext __type=\"str\">2026121700</ext></soft>"
    "<network><services __type=\"str\">PEER</services></network>"
    "<server><enable __type=\"bool\">0</enable></server>"
    "<pos><coin><freeplay_ref __type=\"str\">/coin/freeplay</freeplay_ref></coin></pos>"
    "<share><config_file __type=\"str\">/share-config.xml</config_file></share></ov3>";

class AnnouncementsThroughTheOnlineClient : public ov3test::CoreTest {};

TEST_F(AnnouncementsThroughTheOnlineClient, CabinetsBootedByTheClientShareAFile) {
  OV3_LAN_REQUIRED();
  ov3lan::Cabinet a(2, dir_), b(3, dir_);
  ASSERT_TRUE(a.Started() && b.Started());
  const std::string content = "content-announced-after-the-online-client-boot";
  for (ov3lan::Cabinet *c : {&a, &b}) {
    ASSERT_EQ(c->One("env /env/profile/soft_id_code JRM:J:A:A:2026121700"), "0");
    c->Call("share_config");
    ASSERT_EQ(c->One(std::string("ov3_boot ") + kOv3Config), "0") << c->Log();
  }
  // Files put after the boot are found when their entries are first used.
  ASSERT_EQ(a.One("share_put song " + content + " " + std::to_string(content.size())), "0");
  ASSERT_EQ(b.One("share_put song " + content + " 7"), "0");
  EXPECT_EQ(b.One("share_want song"), "0");
  EXPECT_TRUE(b.CallUntil("share_source song", [](const std::vector<std::string> &l) {
    return !l.empty() && l[0] == "0 10.77.0.2";
  })) << "A:\n" << a.Log() << "\nB:\n" << b.Log();
}

}  // namespace
