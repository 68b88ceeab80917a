// Any bytes as the credit library's income log record and player log
// record (cut or padded with zeros to their sizes), drawn through every
// page of the income log, the player log and the log table: counts and
// texts past their places are never read.
#include <algorithm>
#include <vector>

#include "fuzz-testmenu.h"
#include "testmenu-ovcoin.h"
#include "wbq.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string root = fuzz_boot_test_menus();
  if (root.empty()) return 0;
  std::vector<uint8_t> income(WBQ_OVCOIN_INCOMELOG_SIZE), player(WBQ_OVCOIN_PLAYERLOG_SIZE);
  std::copy_n(data, std::min(size, income.size()), income.begin());
  std::copy_n(data, std::min(size, player.size()), player.begin());
  for (int32_t page = 0; page < kIncomeLogPageCount; ++page) DrawIncomeLogPage(page, income.data());
  DrawPlayerLog(player.data());
  return 0;
}
