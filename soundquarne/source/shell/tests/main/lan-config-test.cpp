// The game configuration's in-store search endpoints: a bind endpoint and
// targets separated by commas, each "A.B.C.D" or "A.B.C.D:PORT" (5865 when
// left out), a bad one logged and left out; any address and no targets by
// default. The shop address, a bare address or none. The keep-alive
// test's three targets by their places, each with a port.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app-game-config.h"
#include "support/platform-fixture.h"

namespace {

// Drives ReadGameConfig through a real file: each test writes game.xml in the current folder,
// reads it into a fresh GameConfig, then compares the parsed fields. Bad text in a network field
// does not fail the read, so the tests look for it in the log. The stream that writes the file is
// a temporary, closed at the end of its statement and so before the read.
class LanConfigTest : public app_test::PlatformTest {};

// inet_addr gives the address in network byte order, while the port stays a plain number in host
// order.
GameConfig::LanEndpointSetting Endpoint(const char *address, uint16_t port) {
  return GameConfig::LanEndpointSetting{inet_addr(address), port};
}

TEST_F(LanConfigTest, EndpointsAreKeptAndBadOnesLeftOut) {
  std::ofstream("game.xml") << R"(<config><mirt_soft_version><major __type="s32">1</major></mirt_soft_version>
<network><lan_bind __type="str">127.0.0.2:40001</lan_bind>
<lan_targets __type="str">127.0.0.3,host,127.0.0.4:70000,,127.0.0.5:0,127.0.0.6:40002</lan_targets></network></config>)";
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  EXPECT_EQ(config.lan_bind, Endpoint("127.0.0.2", 40001));
  EXPECT_EQ(config.lan_targets,
            (std::vector<GameConfig::LanEndpointSetting>{Endpoint("127.0.0.3", 5865), Endpoint("127.0.0.6", 40002)}));
  for (const char *bad : {"host", "127.0.0.4:70000", "127.0.0.5:0"})
    EXPECT_TRUE(WaitLogged(std::string("network/lan_targets: \"") + bad + "\" is no endpoint")) << Logged();
}

TEST_F(LanConfigTest, TheShopAddressIsABareAddress) {
  const struct {
    const char *text;
    uint32_t address;
  } cases[] = {{"127.0.0.1", inet_addr("127.0.0.1")}, {"127.0.0.1:5700", 0}, {"shop", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // Opening the stream truncates the file, so each case reads its own text alone.
    std::ofstream("game.xml") << R"(<config><mirt_soft_version><major __type="s32">1</major></mirt_soft_version>
<network><shop_address __type="str">)" << c.text << "</shop_address></network></config>";
    GameConfig config;
    ASSERT_TRUE(ReadGameConfig("game.xml", &config));
    EXPECT_EQ(config.shop_address, c.address);
    // Address 0 means none, so just the cases that expect it must have logged their text.
    if (c.address == 0) {
      EXPECT_TRUE(WaitLogged(std::string("network/shop_address: \"") + c.text + "\" is no address")) << Logged();
    }
  }
}

// A colon with nothing after it differs from no port at all: the address is dropped too, not
// paired with 5865.
TEST_F(LanConfigTest, BadBindKeepsTheDefault) {
  std::ofstream("game.xml") << R"(<config><mirt_soft_version><major __type="s32">1</major></mirt_soft_version>
<network><lan_bind __type="str">127.0.0.2:</lan_bind></network></config>)";
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  EXPECT_EQ(config.lan_bind, GameConfig::LanEndpointSetting{});
  EXPECT_TRUE(WaitLogged("network/lan_bind: \"127.0.0.2:\" is no endpoint")) << Logged();
}

TEST_F(LanConfigTest, AnyAddressAndNoTargetsByDefault) {
  std::ofstream("game.xml") << R"(<config><mirt_soft_version><major __type="s32">1</major></mirt_soft_version></config>)";
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  EXPECT_EQ(config.lan_bind.address, 0u);
  EXPECT_EQ(config.lan_bind.port, 5865);
  EXPECT_TRUE(config.lan_targets.empty());
  EXPECT_EQ(config.shop_address, 0u);
}

// An empty or bad entry leaves address 0 at its own index instead of closing the gap, so the
// fourth entry is past the end although only the first of the three before it was usable.
TEST_F(LanConfigTest, KeepAliveTargetsKeepTheirPlaces) {
  std::ofstream("game.xml") << R"(<config><mirt_soft_version><major __type="s32">1</major></mirt_soft_version>
<network><keepalive_targets __type="str">127.0.0.7:40003,,127.0.0.8,127.0.0.9:1</keepalive_targets></network></config>)";
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  EXPECT_EQ(config.keepalive_targets[0], Endpoint("127.0.0.7", 40003));
  // Left empty, and without its port: not tested.
  EXPECT_EQ(config.keepalive_targets[1].address, 0u);
  EXPECT_EQ(config.keepalive_targets[2].address, 0u);
  EXPECT_TRUE(WaitLogged("network/keepalive_targets: \"127.0.0.8\" is no endpoint with a port")) << Logged();
  EXPECT_TRUE(WaitLogged("network/keepalive_targets: \"127.0.0.9:1\" is past the three targets")) << Logged();
}

}  // namespace
