// The coin record's credit options written again and again by a child
// process that is killed after a varying number of writes, so that the
// kill lands at different points of a write: after each restart the
// stored options are the old or the new record, whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Writes old and new in turn for ever, one byte down the pipe after each.
[[noreturn]] void WriteForEver(const CabinetCoinSettings &old_coin,
                               const CabinetCoinSettings &new_coin, int pipe_out) {
  for (int i = 0;; ++i) {
    WriteCreditOptions(i % 2 ? old_coin : new_coin);
    if (write(pipe_out, "w", 1) != 1) _exit(1);
  }
}

TEST_F(CoinKillTest, KilledSaveLeavesTheOldOrTheNewRecord) {
  StartCabinet(InputScript());
  CabinetCoinSettings old_coin = {}, new_coin = {};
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
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fds[0]);
      WriteForEver(old_coin, new_coin, pipe_fds[1]);
    }
    close(pipe_fds[1]);
    char byte;
    for (int i = 0; i < writes; ++i) ASSERT_EQ(read(pipe_fds[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipe_fds[0]);
    RestartCreditLibrary();
    wbq_credit_options stored = StoredOptions();
    bool whole = std::memcmp(&stored, &old_options, sizeof stored) == 0 ||
                 std::memcmp(&stored, &new_options, sizeof stored) == 0;
    EXPECT_TRUE(whole) << "killed after " << writes << " writes";
  }
}

}  // namespace
}  // namespace testmenu_test
