// Coin prices in hundredths of a coin, from the credit service's coin
// setting.
#include "gamehelper-reports.h"
#include "wbq.h"

namespace {

// Computes prices from the ratio of coins to credits that one byte of the credit options selects;
// a failed read or an index outside 1 to 32 falls back to one coin per credit.
struct CoinSetting {
  int32_t coins;
  int32_t credits;
};

// By setting index 1..32.
const CoinSetting kCoinSettings[32] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 1}, {2, 3},  {2, 5},  {3, 1},
    {3, 2}, {3, 4}, {4, 1}, {4, 3}, {4, 5}, {5, 1}, {5, 2}, {6, 1}, {6, 5},  {7, 1},  {7, 2},
    {8, 1}, {8, 3}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}};

constexpr int32_t kCoinSettingByte = 59;

CoinSetting current_setting() {
  wbq_credit_options options;
  if (wbq_credit_get_option_blocking(&options) != 0) return CoinSetting{1, 1};
  int32_t index = options.bytes[kCoinSettingByte];
  return index >= 1 && index <= 32 ? kCoinSettings[index - 1] : CoinSetting{1, 1};
}

}  // namespace

int32_t CoinPriceToHundredths(int8_t credits) {
  CoinSetting setting = current_setting();
  // The division truncates before the multiplication: setting 9 is 2 coins for 3 credits, 200 / 3
  // = 66, so 3 credits cost 198.
  return credits * (setting.coins * 100 / setting.credits);
}
