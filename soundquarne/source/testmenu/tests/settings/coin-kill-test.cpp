// The coin record's credit options written again and again by a child
// process that is killed after a varying number of writes, so that the
// kill lands at different points of a write: after each restart the
// stored options are the old or the new record, whole.
#include <cstring>

#include "gamedata-cabinet-setting.h"
#include "support/menu-fixture.h"
#include "wbq.h"

namespace testmenu_test {
namespace {

using CoinKillTest = MenuTest;

wbq_credit_options StoredOptions() {
  wbq_credit_options options = {};
  EXPECT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
  return options;
}

// The two records the writer takes in turn.
CabinetCoinSettings g_old_coin, g_new_coin;

void WriteOnce(int32_t call) { WriteCreditOptions(call % 2 ? g_old_coin : g_new_coin); }

TEST_F(CoinKillTest, KilledSaveLeavesTheOldOrTheNewRecord) {
  StartCabinet(InputScript());
  CabinetCoinSettings &old_coin = g_old_coin, &new_coin = g_new_coin;
  old_coin.SetDefaults(kSoftRegionJ);
  new_coin = old_coin;
  new_coin.freePlay = 1;
  new_coin.SetStartCredits(4);
  ASSERT_TRUE(WriteCreditOptions(new_coin));
  wbq_credit_options new_options = StoredOptions();
  ASSERT_TRUE(WriteCreditOptions(old_coin));
  wbq_credit_options old_options = StoredOptions();
  ASSERT_NE(std::memcmp(&old_options, &new_options, sizeof old_options), 0);
  for (int writes : {0, 1, 2, 3, 5, 8, 13, 21}) {
    KillWriterAfter(writes, WriteOnce);
    RestartCreditLibrary();
    wbq_credit_options stored = StoredOptions();
    bool whole = std::memcmp(&stored, &old_options, sizeof stored) == 0 ||
                 std::memcmp(&stored, &new_options, sizeof stored) == 0;
    EXPECT_TRUE(whole) << "killed after " << writes << " writes";
  }
}

}  // namespace
}  // namespace testmenu_test
