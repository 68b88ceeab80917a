// Event and cabinet queries over the object table's common data and
// settings, the booted core's environment and store, and the online
// client's location query.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"
#include "kzm-std.h"
#include "network-answers.h"
#include "wbq-host.h"
#include "wbq.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

// Puts the game data objects on top of the store fixture. They are created after it is up and
// destroyed before it goes down, so they have the store beneath them for their whole life.
class HelperTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CreateAllGameData();
  }
  void TearDown() override {
    DestroyAllGameData();
    StoreTest::TearDown();
  }
  // The entries arrive as a common answer through the request stand-in.
  void Events(const std::vector<std::string> &entries) {
    // Each call delivers a complete list, which takes the place of the one before; a test drops an
    // event by leaving it out of the next call. An entry is a name, optionally followed by a tab
    // and its parameters. The text goes into the XML unescaped, so it must not hold markup
    // characters.
    std::string answer = "<qn5_common><event>";
    for (const std::string &entry : entries)
      answer += "<info><event_id __type=\"str\">" + entry + "</event_id></info>";
    answer += "</event></qn5_common>";
    network_testing::DeliverCommonAnswer(answer);
  }
};

TEST_F(HelperTest, FlagsAndSingleParameters) {
  EXPECT_TRUE(IsEventActive("DUMMY_AVAILABLE"));  // before the list arrived
  EXPECT_FALSE(IsEventActive("A"));
  // Without a list the caller's vector is left as it was, unlike the cleared one in
  // ParameterLists.
  std::vector<int32_t> untouched = {42};
  EXPECT_EQ(GetEventParamList("A", untouched), 0);
  EXPECT_EQ(untouched, std::vector<int32_t>{42});

  // A comes both with a parameter and as a bare name, B with a parameter alone. The bare name is
  // what makes an event active, so B has a readable parameter and still counts as inactive.
  Events({"A\t1", "A", "B\t7"});
  int32_t value = 0;
  EXPECT_TRUE(IsEventActive("A"));
  EXPECT_TRUE(GetEventParam("A", &value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(IsEventActive("B"));
  // A null target is allowed and merely asks whether there is a parameter.
  EXPECT_TRUE(GetEventParam("B", nullptr));
  EXPECT_FALSE(GetEventParam("C", &value));
  EXPECT_FALSE(IsEventActive("DUMMY_UNAVAILABLE"));
  EXPECT_FALSE(GetEventParam("DUMMY_UNAVAILABLE", &value));
}

// Parameters of the entries with the same name are joined in list order. In the first row "1,3~5"
// gives 1, 3, 4, 5, the Q entry is passed over, and the last P adds 9.
TEST_F(HelperTest, ParameterLists) {
  struct Case {
    std::vector<std::string> entries;
    std::vector<int32_t> expected;
  } cases[] = {
      {{"P\t1,3~5", "Q\t8", "P\t9"}, {1, 3, 4, 5, 9}},
      {{"P\t5~3,7"}, {7}},      // a reversed range adds nothing
      {{"P\t2,~,4"}, {2}},      // "~" is no number: the entry ends
      {{"P\t2~,4"}, {4}},       // a range without its end adds nothing
      {{"P\t2~"}, {}},
      {{"P", "P\t6"}, {6}},     // the bare name contributes nothing
  };
  for (const Case &c : cases) {
    Events(c.entries);
    // The 99 must be gone afterwards, also in the row that yields no values: the list is replaced,
    // not appended to.
    std::vector<int32_t> values = {99};
    EXPECT_EQ(GetEventParamList("P", values), (int32_t)c.expected.size()) << c.entries[0];
    EXPECT_EQ(values, c.expected) << c.entries[0];
  }
}

TEST_F(HelperTest, OperationModeAndPayment) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  settings->GetGameSettings()->operationMode = 2;
  EXPECT_TRUE(IsVorsenMode());
  EXPECT_TRUE(IsFreePlayOrEventMode());
  EXPECT_FALSE(IsFreeFirstPlayEnabled());
  // Back to mode 0, since mode 2 on its own already rules out the free first play.
  settings->GetGameSettings()->operationMode = 0;
  settings->GetCoinSettings()->freeFirstPlay = 1;
  EXPECT_FALSE(IsEventOrVorsenMode());
  EXPECT_TRUE(IsFreeFirstPlayEnabled());
  // The free first play is still set here, but free play overrides it.
  settings->GetCoinSettings()->freePlay = 1;
  EXPECT_TRUE(IsFreePlayOrEventMode());
  EXPECT_FALSE(IsFreeFirstPlayEnabled());
}

TEST_F(HelperTest, MatchingModeFollowsTheStoreNetwork) {
  Events({"MATCHING_MODE", "MATCHING_MODE_FREE_IP"});
  EXPECT_FALSE(HasStoreNetworkAddress());  // credit service not running
  EXPECT_TRUE(IsMatchingModeEnabled());    // the free-address flag
  // Without the free-address flag, matching depends on the store network, which has no address
  // until the service below runs.
  Events({"MATCHING_MODE"});
  EXPECT_FALSE(IsMatchingModeEnabled());
  std::string folder = root_ + "/wbq";
  std::filesystem::create_directories(folder);
  wbq_host_config config = {};
  // The configuration holds a pointer into the string, so folder has to outlive its use.
  config.folder = folder.c_str();
  config.log = [](const char *) {};
  config.net_address[0] = 0x0a000001;
  config.net_address[1] = 0x0a0000fe;
  ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  // Waits until the start has finished, one way or the other, before the address is asked for.
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  EXPECT_TRUE(HasStoreNetworkAddress());
  EXPECT_TRUE(IsMatchingModeEnabled());
  // The address and the event are both still there, so the mode alone turns matching off.
  GetCabinetSettingGameData()->GetGameSettings()->operationMode = 2;
  EXPECT_FALSE(IsMatchingModeEnabled());  // VORSEN mode
  wbq_term();
}

TEST_F(HelperTest, SoftRegionFromTheEnvironment) {
  struct Case {
    const char *code;
    int32_t region;
    bool cached;
  } cases[] = {{"JRM:J:A:A:2026121900", 0, true}, {"JRM:K:A:A:2026121900", 1, true},
               {"JRM", 0, false}};
  for (const Case &c : cases) {
    // A new cache for each row, or the region found for one code would answer for the next.
    CabinetQueryCache cache;
    ASSERT_GE(std_setenv("/env/profile/soft_id_code", c.code), 0);
    EXPECT_EQ(GetSoftRegion(&cache), c.region) << c.code;
    // A negative region in the cache means not found yet. The code "JRM" is too short to hold a
    // region letter: it answers 0 but leaves the cache open.
    EXPECT_EQ(cache.softRegion >= 0, c.cached) << c.code;
  }
  // The environment still holds "JRM" from the last row. As that answer is not kept, the same
  // cache can pick up region 4 from the next code.
  CabinetQueryCache cache;
  EXPECT_EQ(GetSoftRegion(&cache), 0);  // three characters: read again
  ASSERT_GE(std_setenv("/env/profile/soft_id_code", "JRM:C:A:A:2026121900"), 0);
  EXPECT_EQ(GetSoftRegion(&cache), 4);
  // Read afresh this code would give 1, so the 4 can come from the cache alone.
  ASSERT_GE(std_setenv("/env/profile/soft_id_code", "JRM:K:A:A:2026121900"), 0);
  EXPECT_EQ(GetSoftRegion(&cache), 4);  // cached once found
}

TEST_F(HelperTest, IdentityFilesAndLocation) {
  std::string drive = root_ + "/drive";
  std::filesystem::create_directories(drive);
  // The id is the first word of the file; what follows the space is dropped.
  std::ofstream(drive + "/000ROM.txt") << "ROMID123 trailing";
  setenv("SystemDrive", drive.c_str(), 1);
  CabinetQueryCache cache;
  EXPECT_STREQ(GetRomIdText(&cache), "ROMID123");
  // A word of 21 characters is refused as a whole and gives "-", not a shortened id.
  std::ofstream(drive + "/000ROM.txt") << "THIS_WORD_IS_TOO_LONG";
  CabinetQueryCache fresh;
  EXPECT_STREQ(GetRomIdText(&fresh), "-");
  // The variable belongs to the whole process, so removing it both sets up the next check and
  // cleans up after this test.
  unsetenv("SystemDrive");
  CabinetQueryCache none;
  EXPECT_STREQ(GetRomIdText(&none), "-");

  EXPECT_FALSE(IsLogo50thEnabled());
  // The same question gave false a moment ago, so the file is looked up again and the first answer
  // is not remembered.
  ASSERT_TRUE(PutFile("/dev/nvram/logo50th", "1"));
  EXPECT_TRUE(IsLogo50thEnabled());

  // The online client is not running: the query fails, stays empty and is
  // asked again.
  CabinetQueryCache location;
  EXPECT_STREQ(GetLocationId(&location), "");
  EXPECT_EQ(GetSpecialLocationKind(&location), 0);
  EXPECT_STREQ(location.locationId, "");

  SetGameEndSaved(1);
  EXPECT_TRUE(IsGameEndSaved());
  SetGameEndSaved(0);
  EXPECT_FALSE(IsGameEndSaved());
}

}  // namespace
}  // namespace gamedata_test
