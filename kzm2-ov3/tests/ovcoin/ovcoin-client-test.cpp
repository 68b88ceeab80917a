// The e-money client's core and command table: boot, slots, the request
// queue and its thread, the control export and the queries.
#include <gtest/gtest.h>

#include "ovcoin/ovcoin-fixture.h"
#include "servurl.h"

namespace ov3test {
namespace {

TEST_F(OvcoinClientTest, DisabledClientCreatesNothingAndReportsNotRunning) {
  // Does not wait for readiness: a disabled client never becomes ready, and the wait would run its
  // full 20 seconds and fail.
  Boot({{"enable", "0"}}, kOvcoinDefinitions, false);
  EXPECT_TRUE(has_line("ov3_ovcoin_boot: disable ovcoin."));
  EXPECT_EQ(ov3_ovcoin_cmd(0), 2);
  EXPECT_EQ(ov3_ovcoin_ctl("/ovcoin/reset"), -15);
  EXPECT_EQ(ov3_ovcoin_checkin("/opt/p1", "E1", "C02", "E0040100", "9876"), -15);
  EXPECT_EQ(ov3_ovcoin_cmd(1, "/opt/p1"), -15);
  // No slot table exists in this state, so the fixture's Slot and SetExtra must not be used after
  // such a boot.
  EXPECT_EQ(g_ovcoin.vstab, nullptr);
}

TEST_F(OvcoinClientTest, ThreadIsNotReadyUntilTheServiceHasAUrl) {
  // Takes away the URL that SetUp routed, so the boot below finds none for the service.
  servurl_reset_back();
  servurl_swap();
  Boot({}, kOvcoinDefinitions, false);
  EXPECT_EQ(ov3_ovcoin_cmd(0), 2);
  EXPECT_EQ(ov3_ovcoin_checkin("/opt/p1", "E1", "C02", "E0040100", "9876"), -15);
  // Given only after the boot: the running client must pick up the URL by itself, with no second
  // boot.
  Route("ovcoin", peer_->Url("/svc/"));
  ASSERT_TRUE(Eventually([] { return ovcoin_ready() != 0; }));
  // Usable by the service, but the library's service state is not 3.
  EXPECT_EQ(ov3_ovcoin_cmd(0), 1);
}

// Two players make four slots: 0 for the operator, 1 and 2 for the players, 3 internal. A path is
// resolved through the options document to a number, and only 1 and 2 are taken from it, so
// /opt/p0 and /opt/p3 are refused although slots 0 and 3 exist.
TEST_F(OvcoinClientTest, SlotsAreOperatorPlayersAndInternal) {
  Boot();
  struct slot_case {
    const char *path;
    int32_t result;
    const char *warning;
  };
  const slot_case cases[] = {
      {"/opt/p1", 0, nullptr},
      {"/opt/p2", 0, nullptr},
      {"internal", 0, nullptr},
      {"/opt/p0", -16, "cmd_ov3_ovcoin_query: /opt/p0: illegal slotid 0. [1 .. 2]"},
      {"/opt/p3", -16, "cmd_ov3_ovcoin_query: /opt/p3: illegal slotid 3. [1 .. 2]"},
      {"/opt/none", -16, "cmd_ov3_ovcoin_query: /opt/none: can't get slotid."},
  };
  for (const slot_case &c : cases) {
    EXPECT_EQ(ov3_ovcoin_cmd(1, c.path), c.result) << c.path;
    if (c.warning) {
      EXPECT_TRUE(has_line(c.warning)) << c.path;
    }
  }
  EXPECT_EQ(ov3_ovcoin_cmd(1, nullptr), -23);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Slot(i).vsid, i);
}

// SHOWCAS8 has eight characters, which makes the slash the ninth and is accepted; SHOWCASE9 has
// nine, which pushes the slash to the tenth and stops the boot.
TEST_F(OvcoinClientTest, ArticleIdNeedsItsSlashWithinNineCharacters) {
  std::string eight = std::string(kOvcoinDefinitions);
  eight.replace(eight.find("SC1/A1"), 6, "SHOWCAS8/A1");
  Boot({{"enable", "3"}}, eight);
  EXPECT_TRUE(has_line("check_consistency: iconsume: /ovcoin/game/item"));
  ov3_ovcoin_shutdown(nullptr);
  // Tells TearDown that the client is already shut down, so it does not do so again.
  booted_ = false;
  std::string nine = std::string(kOvcoinDefinitions);
  nine.replace(nine.find("SC1/A1"), 6, "SHOWCASE9/A1");
  // The death test runs Boot in a child process. The booted flag set there never reaches this
  // process, so nothing is left to shut down here.
  EXPECT_DEATH(Boot({{"enable", "3"}}, nine, false), "illegal article_id: SHOWCASE9/A1");
}

// The flag is a bitwise AND: enable 3 with control 1 gives 1, and 3 with control 2 gives 2. A
// control path that leads nowhere counts as 0.
TEST_F(OvcoinClientTest, EcflagIsEnableAndControl) {
  const std::pair<const char *, int32_t> cases[] = {{"1", 1}, {"3", 1}};
  for (auto &c : cases) {
    Boot({{"enable", c.first}});
    EXPECT_EQ(TrackerEcflag(), c.second) << c.first;
    ov3_ovcoin_shutdown(nullptr);
    booted_ = false;
  }
  // The search text includes the closing tag because p1 has the value 1 too. The three characters
  // replaced are the value with its brackets. The first Boot is already past, so the next one
  // keeps this document.
  WriteOptions(std::string(kOvcoinOptions).replace(std::string(kOvcoinOptions).find(">1</control>"), 3, ">2<"));
  Boot({{"enable", "3"}});
  EXPECT_EQ(TrackerEcflag(), 2);
  ov3_ovcoin_shutdown(nullptr);
  booted_ = false;
  Boot({{"control_ref", "/opt/absent"}});
  EXPECT_EQ(TrackerEcflag(), 0);
}

TEST_F(OvcoinClientTest, ResetZeroesEveryExtraAndReloadReadsTheOptionsAgain) {
  Boot();
  // Gives each slot a different amount that is not zero, operator and internal slots included, so
  // a slot the reset skipped would show.
  for (uint32_t i = 0; i < 4; ++i) SetExtra(i, 100 + (int32_t)i);
  EXPECT_EQ(ov3_ovcoin_ctl("/ovcoin/reset"), 0);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Slot(i).extra, 0) << i;
  EXPECT_EQ(ov3_ovcoin_ctl(nullptr), -23);
  EXPECT_EQ(ov3_ovcoin_ctl("/ovcoin/other"), 0);
  EXPECT_TRUE(has_line("ov3_ovcoin_ctl: /ovcoin/other: unknown reportpath."));
  // The new option document's price applies to the next operation.
  WriteOptions(std::string(kOvcoinOptions).replace(std::string(kOvcoinOptions).find(">200<"), 5, ">300<"));
  // Still the old price: writing the file has no effect until reload_opt reads it.
  EXPECT_EQ(ov3_ovcoin_cmd(11, "/ovcoin/game/play"), 200);
  EXPECT_EQ(ov3_ovcoin_ctl("/ovcoin/reload_opt"), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(11, "/ovcoin/game/play"), 300);
  // A bad document after boot warns; operations that need it refuse.
  WriteOptions("<opt><p1 __type=\"u8\">7</p1></opt>");
  // Returns 0 even for a bad document. The trouble shows only in the warning, where 7 is the slot
  // asked for and 2 the highest player slot, and later in the commands that need the options.
  EXPECT_EQ(ov3_ovcoin_ctl("/ovcoin/reload_opt"), 0);
  EXPECT_TRUE(has_line("check_consistency: illegal virtual slot: 7,2"));
  EXPECT_EQ(ov3_ovcoin_cmd(11, "/ovcoin/game/play"), -16);
}

TEST_F(OvcoinClientTest, CommandNumbersBeyondTheTableAreRefused) {
  Boot();
  EXPECT_EQ(ov3_ovcoin_cmd(47), -1);
  EXPECT_EQ(ov3_ovcoin_cmd(1000), -1);
  EXPECT_TRUE(has_line("ov3_ovcoin_cmd: unknown cmd 47."));
}

// With no facility answer the three values are 3000, 3 and -1. Since 0 is more than -1, even a
// supply of 0 is refused and the slot's extra stays 0.
TEST_F(OvcoinClientTest, ServiceValuesFallBackToTheirDefaults) {
  Boot();
  EXPECT_EQ(ov3_ovcoin_cmd(14), 3000);
  EXPECT_EQ(ov3_ovcoin_cmd(15), 3);
  EXPECT_EQ(ov3_ovcoin_cmd(16), -1);
  // The supply limit -1 is below every amount.
  EXPECT_EQ(ov3_ovcoin_cmd(12, "/opt/p1", 0), -20);
  EXPECT_EQ(ov3_ovcoin_cmd(13, "/opt/p1"), 0);
}

TEST_F(OvcoinClientTest, ServiceValuesComeFromTheFacilityAnswer) {
  ASSERT_TRUE(ServeShare(""));
  Boot();
  struct served_case {
    std::string children;  // of share/ovcoin
    int32_t amount, count, limit;
    int supply;        // asked of command 12
    int32_t supplied;  // its result
  };
  // An amount or count that is not positive falls back to its default, but a limit of 0 is taken
  // as served and allows a supply of 0 only. The limit itself may be supplied: 500 passes and 501
  // does not.
  const served_case cases[] = {
      {S32("notchamount", 1000) + S32("notchcount", 2) + S32("supplylimit", 500), 1000, 2, 500, 500, 0},
      {S32("notchamount", 1000) + S32("notchcount", 2) + S32("supplylimit", 500), 1000, 2, 500, 501, -20},
      {S32("notchamount", 0) + S32("notchcount", -4) + S32("supplylimit", 0), 3000, 3, 0, 0, 0},
      {S32("supplylimit", 0), 3000, 3, 0, 1, -20},
      {S32("supplylimit", 12000), 3000, 3, 12000, 12000, 0},
      {"", 3000, 3, -1, 0, -20},  // no supply limit served
  };
  for (const served_case &c : cases) {
    ASSERT_TRUE(ServeShare(c.children)) << c.children;
    EXPECT_EQ(ov3_ovcoin_cmd(14), c.amount) << c.children;
    EXPECT_EQ(ov3_ovcoin_cmd(15), c.count) << c.children;
    EXPECT_EQ(ov3_ovcoin_cmd(16), c.limit) << c.children;
    // A known extra set before the supply shows both outcomes: a refused supply leaves 7, and an
    // accepted 500 replaces it, giving 500 and not 507.
    SetExtra(1, 7);
    EXPECT_EQ(ov3_ovcoin_cmd(12, "/opt/p1", c.supply), c.supplied) << c.children << " " << c.supply;
    EXPECT_EQ(ov3_ovcoin_cmd(13, "/opt/p1"), c.supplied == 0 ? c.supply : 7) << c.children;
  }
}

TEST_F(OvcoinClientTest, ServiceStatusWordDecidesUsability) {
  Boot();
  struct word_case {
    int32_t word;
    uint32_t limit_from_now;  // 0: none; else seconds after now (1: reached)
    int32_t state, usable;
  };
  // Bit 0 of the word decides: 1 and 3 are usable and returned as they are, 0 and 2 give -21.
  // Negative words are passed on, and -17 still reports state 1 although it is not usable.
  const word_case cases[] = {
      {1, 0, 1, 1}, {3, 0, 1, 3}, {0, 0, 2, -21}, {2, 0, 2, -21}, {1, 100, 1, 1}, {-17, 0, 1, -17}, {-15, 0, 2, -15},
  };
  uint32_t now = ovcoin_now();
  for (const word_case &c : cases) {
    SetTracker(c.word, c.limit_from_now ? now + c.limit_from_now : 0);
    EXPECT_EQ(ov3_ovcoin_cmd(0), c.state) << c.word;
    EXPECT_EQ(ov3_ovcoin_cmd(26), c.word);
    EXPECT_EQ(ovcoin_check_usable(), c.usable) << c.word;
  }
  // A limit equal to the present second already counts as reached, so the word 1 no longer helps.
  SetTracker(1, now);
  EXPECT_EQ(ov3_ovcoin_cmd(0), 2);
  EXPECT_EQ(ov3_ovcoin_checkin("/opt/p1", "E1", "C02", "E0040100", "9876"), -21);
  EXPECT_EQ(ov3_ovcoin_cmd(5, "/opt/p1"), -21);
  SetTracker(-15);
  EXPECT_EQ(ov3_ovcoin_checkin("/opt/p1", "E1", "C02", "E0040100", "9876"), -15);
  // The -21 is left from the refused check-in before; the later refusal with -15 did not write to
  // the slot.
  EXPECT_EQ(Slot(1).session_status, -21);  // untouched
}

}  // namespace
}  // namespace ov3test
