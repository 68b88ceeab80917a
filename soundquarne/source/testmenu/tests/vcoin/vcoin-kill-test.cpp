// The "vcoin" record saved again and again by a child process that is
// killed after a varying number of saves, so that the kill lands at
// different points of a write: after each restart the record read back is
// the old or the new one, whole, and the prices the start hands to the
// e-money library are those of the record read back.
#include <cstring>

#include "gamedata-cabinet-setting.h"
#include "vcoin/vcoin-fixture.h"

namespace testmenu_test {
namespace {

using VcoinKillTest = VcoinMenuTest;

// The two records the writer takes in turn.
CabinetVirtualCoinSettings g_old_vcoin, g_new_vcoin;

void SaveVcoinOnce(int32_t call) {
  GetCabinetSettingGameData()->SaveVirtualCoinSettings(call % 2 ? g_old_vcoin : g_new_vcoin,
                                                      (uint32_t)1700000000);
}

TEST_F(VcoinKillTest, KilledSaveLeavesTheOldOrTheNewRecord) {
  StartCabinet(InputScript());
  InitCabinetVirtualCoinSettings(&g_old_vcoin);
  g_new_vcoin = g_old_vcoin;
  for (int32_t pattern = 0; pattern < kVcoinPatternCount; ++pattern)
    SetVcoinField(&g_new_vcoin, pattern, kVcoinRate, 60 + pattern);
  for (int writes : {0, 1, 2, 3, 5, 8, 13, 21}) {
    KillWriterAfter(writes, SaveVcoinOnce);
    RemountStore();
    RestartCreditLibrary();
    RestartGameData();
    const CabinetVirtualCoinSettings &read = *Vcoin();
    bool whole = std::memcmp(&read, &g_old_vcoin, sizeof read) == 0 ||
                 std::memcmp(&read, &g_new_vcoin, sizeof read) == 0;
    EXPECT_TRUE(whole) << "killed after " << writes << " writes";
    // Every day takes pattern 1 in both records.
    EXPECT_EQ(HandedRate(), GetVcoinField(read, 0, kVcoinRate)) << writes;
  }
}

}  // namespace
}  // namespace testmenu_test
