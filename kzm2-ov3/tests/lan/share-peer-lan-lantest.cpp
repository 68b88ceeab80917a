// Two cabinets on the test bridge: one fetches a file the other holds over
// the peer protocol, never from the file's web location.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netns.h"
#include "ov3-fixture.h"

namespace {

class SharePeerLan : public ov3test::CoreTest {};

TEST_F(SharePeerLan, ACabinetGetsAFileItsPeerHolds) {
  OV3_LAN_REQUIRED();
  ov3lan::Cabinet a(2, dir_), b(3, dir_);
  ASSERT_TRUE(a.Started() && b.Started());
  for (ov3lan::Cabinet *c : {&a, &b}) ASSERT_EQ(c->One("env /env/profile/soft_id_code JRM:J:A:A:2026121700"), "0");
  ASSERT_EQ(a.One("env /env/profile/system_id 0123456789ABCDEF"), "0");
  ASSERT_EQ(b.One("env /env/profile/system_id FEDCBA9876543210"), "0");
  const std::string content = "the-content-one-cabinet-holds-and-the-other-fetches";
  ASSERT_EQ(a.One("share_put song " + content + " " + std::to_string(content.size())), "0");
  ASSERT_EQ(b.One("share_put song " + content + " 0"), "0");  // listed, nothing present
  a.Call("share_boot");
  b.Call("share_boot");
  ASSERT_EQ(b.One("share_want song"), "0");
  ASSERT_TRUE(b.CallUntil("share_source song", [](const std::vector<std::string> &l) {
    return !l.empty() && l[0] == "0 10.77.0.2";
  })) << b.Log();
  // The web location is not even reachable from the lab: only the peer can deliver.
  ASSERT_EQ(b.One("share_link song http://10.77.0.250:9/song"), "0");
  EXPECT_TRUE(b.CallUntil("share_read song", [&](const std::vector<std::string> &l) {
    return !l.empty() && l[0] == "5 " + content;
  })) << b.Log();
  EXPECT_TRUE(b.LogShows("proto=fscache")) << b.Log();
  EXPECT_EQ(b.Log().find("proto=http"), std::string::npos);
  EXPECT_TRUE(a.LogShows("connected from 10.77.0.3")) << a.Log();
}

}  // namespace
