// The game configuration's partner block: the trusted certificates it adds,
// the certificate authorities' file and the board simulator's input, with
// the keys of a run with the simulator.
#include <gtest/gtest.h>

#include <fstream>

#include "app-game-config.h"
#include "support/platform-fixture.h"

namespace {

// Only the first of the four certificate rows is well formed, with 40 and 32 hex digits, some of
// them upper case. The others have a SHA-1 of 8 digits, one starting with the non-hex "zz", and
// none at all. The XML declaration must stay directly after the opening parenthesis, as nothing
// may precede it.
const char kPartnerConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <mirt_soft_version><major __type="s32">1</major><minor __type="s32">0</minor></mirt_soft_version>
  <keymap>
    <card_code __type="str">E004010203040506</card_code>
    <partner_login __type="str">117</partner_login>
  </keymap>
  <partner>
    <ca_file __type="str">state/ca.pem</ca_file>
    <board_input __type="str">state/peers/board-input</board_input>
    <trusted_certs>
      <cert><sha1 __type="str">a9993e364706816aba3e25717850c26c9cd0d89d</sha1><md5 __type="str">900150983CD24FB0D6963F7D28E17F72</md5></cert>
      <cert><sha1 __type="str">a9993e36</sha1><md5 __type="str">900150983cd24fb0d6963f7d28e17f72</md5></cert>
      <cert><sha1 __type="str">zz993e364706816aba3e25717850c26c9cd0d89d</sha1><md5 __type="str">900150983cd24fb0d6963f7d28e17f72</md5></cert>
      <cert><md5 __type="str">900150983cd24fb0d6963f7d28e17f72</md5></cert>
    </trusted_certs>
  </partner>
</config>
)";

class PartnerConfigTest : public app_test::PlatformTest {};

TEST_F(PartnerConfigTest, RowsWithBothDigestsAreKept) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // read.
  std::ofstream("game.xml") << kPartnerConfig;
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  EXPECT_EQ(config.partner_ca_file, "state/ca.pem");
  EXPECT_EQ(config.partner_board_input, "state/peers/board-input");
  EXPECT_EQ(config.partner_login_key, 117);
  EXPECT_EQ(config.card_code, "E004010203040506");
  // Fatal on failure, because the lines below index row 0.
  ASSERT_EQ(config.trusted_certs.size(), 1u);
  // First and last bytes show that the whole digest was converted: 40 digits give 20 bytes, from
  // "a9" at index 0 to "9d" at index 19.
  EXPECT_EQ(config.trusted_certs[0].sha1[0], 0xa9);
  EXPECT_EQ(config.trusted_certs[0].sha1[19], 0x9d);
  EXPECT_EQ(config.trusted_certs[0].md5[0], 0x90);
  EXPECT_EQ(config.trusted_certs[0].md5[15], 0x72);
  EXPECT_TRUE(WaitLogged("partner/trusted_certs: a row without a SHA-1 and an MD5 digest")) << Logged();
}

// Without keymap and partner blocks the read still succeeds, leaving strings and list empty and
// the key at -1.
TEST_F(PartnerConfigTest, NoneByDefault) {
  std::ofstream("game.xml") << R"(<config><mirt_soft_version><major __type="s32">1</major></mirt_soft_version></config>)";
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  EXPECT_TRUE(config.partner_ca_file.empty());
  EXPECT_TRUE(config.trusted_certs.empty());
  EXPECT_TRUE(config.partner_board_input.empty());
  EXPECT_EQ(config.partner_login_key, -1);
  EXPECT_TRUE(config.card_code.empty());
}

}  // namespace
