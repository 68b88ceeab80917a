// The game configuration's matching peers: loopback ports separated by
// commas, a bad entry logged and left out, none by default.
#include <gtest/gtest.h>

#include <fstream>

#include "app-game-config.h"
#include "support/platform-fixture.h"

namespace {

class MatchingConfigTest : public app_test::PlatformTest {};

TEST_F(MatchingConfigTest, PortsAreKeptAndBadOnesLeftOut) {
  std::ofstream("game.xml") << R"(<config><mirt_soft_version><major __type="s32">1</major></mirt_soft_version>
<matching><peers __type="str">40001,port,70000,,40003</peers></matching></config>)";
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  EXPECT_EQ(config.matching_peers, (std::vector<uint16_t>{40001, 40003}));
  EXPECT_TRUE(WaitLogged("matching/peers: \"port\" is no port")) << Logged();
  EXPECT_TRUE(WaitLogged("matching/peers: \"70000\" is no port")) << Logged();
}

TEST_F(MatchingConfigTest, NoneByDefault) {
  std::ofstream("game.xml") << R"(<config><mirt_soft_version><major __type="s32">1</major></mirt_soft_version></config>)";
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  EXPECT_TRUE(config.matching_peers.empty());
}

}  // namespace
