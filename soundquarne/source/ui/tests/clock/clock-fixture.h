// Pins the cabinet clock through the platform's clock adjustment, so that
// tests can stand at a chosen second.
#ifndef UI_TEST_CLOCK_FIXTURE_H
#define UI_TEST_CLOCK_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>

#include "kzm-test-core.h"
#include "kzm-time.h"
#include "ui-cabinet-clock.h"

namespace ui_test {

class CabinetClockFixture : public ::testing::Test {
 protected:
  void TearDown() override { kzm_time_ctrl(KZM_TIME_CTRL_SET_LOCAL_OFFSET, 0); }

  // Runs `step` with the cabinet clock at `seconds`, again when the
  // platform's second turned before the step was over.
  template <class Step>
  void AtCabinetTime(int32_t seconds, Step step) {
    for (;;) {
      kzm_time_ctrl(KZM_TIME_CTRL_SET_LOCAL_OFFSET, 0);
      int32_t base = (int32_t)(uint32_t)(kzm_time_clock_get(0) / 1000);
      kzm_time_ctrl(KZM_TIME_CTRL_SET_LOCAL_OFFSET, seconds - base);
      if (GetCabinetTime() != seconds) continue;
      step();
      if (GetCabinetTime() == seconds) return;
    }
  }

  kzm_test::booted_core core_;
};

}  // namespace ui_test

#endif
