#include <gtest/gtest.h>

#include <vector>

#include "ixa-abc-symbols.h"
#include "ixa-data.h"
#include "ixa-test-host.h"

using SymbolClassTest = IxaPlayerTest;

// A table flagged sorted with one entry out of order: halving misses
// it where a scan in order finds it.
static std::vector<uint16_t> table_of(int n) {
  std::vector<uint16_t> words = {0, (uint16_t)n};
  for (int i = 0; i < n; i++) {
    words.push_back((uint16_t)(i == n - 2 ? 5 : 100 + 10 * i));
    words.push_back(0);
  }
  return words;
}

TEST_F(SymbolClassTest, NineSortedEntriesAreHalvedEightAreScanned) {
  for (int n : {8, 9}) {
    std::vector<uint16_t> words = table_of(n);
    ixa_data d = {};
    d.symbol_table = reinterpret_cast<const uint8_t *>(words.data());
    d.flags = IXA_DATA_SYMBOLS_SORTED;
    EXPECT_EQ(ixa_symbol_class_find_entry(&d, 110), 1) << n;
    EXPECT_EQ(ixa_symbol_class_find_entry(&d, 5), n == 8 ? 6 : -1) << n;
    EXPECT_EQ(ixa_symbol_class_find_entry(&d, 7), -1) << n;
    d.flags = 0;
    EXPECT_EQ(ixa_symbol_class_find_entry(&d, 5), n - 2) << n;
  }
  EXPECT_EQ(ixa_symbol_class_find_entry(nullptr, 5), -1);
}
