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
  for (ov3lan::Cabinet *c : {&a, &b}) ASSERT_EQ(c->One("env /env/profile/soft_id_code JRM:J:A:A:2026121700"), "0");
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
