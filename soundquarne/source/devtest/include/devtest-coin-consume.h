// The e-money consume test of the developer test table: the card entry's
// payment select over the menu frame and background, and a menu that
// checks in to and out of the e-money session with the developer
// configuration's PIN, pays one play by coin or e-money and supplies 100
// points of extra value.
#ifndef DEVTEST_COIN_CONSUME_H
#define DEVTEST_COIN_CONSUME_H

#include <memory>

#include "app-state-func.h"
#include "devtest-registry.h"

class CoinConsumeFlow;

namespace TeldaneTest {

class CoinConsumeTest : public ITest {
 public:
  CoinConsumeTest();
  ~CoinConsumeTest() override;
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override;

  enum { kMenuRows = 8 };

 private:
  void StateMenu();
  void StateConsume();
  void MenuIdle();
  void MenuCheckIn();
  void Execute();

  std::unique_ptr<CoinConsumeFlow> flow_;
  CStateFuncHolder<CoinConsumeTest> states_;
  int32_t kind_ = 0;
  int32_t cursor_ = 0;
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateCoinConsumeTest();
// The supply amount: the extra value plus 100, capped at the limit; 0 when
// that is not positive.
int32_t CoinConsumeSupplyAmount(int32_t limit, int32_t extra);

#endif
