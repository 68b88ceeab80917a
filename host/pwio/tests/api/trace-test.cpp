// The output trace: a line for each call that changes an output, none for
// a repeat, with the frame it came in.
#include "pwio-fixture.h"

namespace {

using namespace pwio_test;

class Trace : public PwioTest {};

TEST_F(Trace, ChangesAreWrittenWithTheirFrame) {
  LayerSetup setup;
  setup.trace = true;
  bring_up(setup);
  pw_io_jrma_control_button_led(6, 1);
  pw_io_jrma_control_button_led(6, 1);
  pw_io_jrma_control_led_bright(0x7, 255);
  pw_io_jrma_control_led_bright(0x3, 255);
  pw_io_update(0);
  pw_io_jrma_control_led_bright(0x3, 0);
  pw_io_jrma_req_volume_control(45, 40, 96, 30);
  pw_io_jrma_req_volume_control(45, 40, 96, 30);
  pw_io_jrma_control_coin_blocker_open(0);
  pw_io_jrma_control_coin_blocker_open(0);
  pw_io_jrma_control_coin_blocker_close(0);
  pw_io_jrma_lock_coincounter(0);
  pw_io_jrma_lock_coincounter(0);
  pw_io_jrma_unlock_coincounter(1);
  pw_io_update(0);
  pw_io_wkpz_led_set_pattern(8, 127, 0, 5, 0x3FULL << 34);
  pw_io_wkpz_led_set_pattern(8, 127, 0, 5, 0x3FULL << 34);
  pw_io_rz3b_control_led_bright(8, 255);
  pw_io_jrma_control_button_led(6, 0);
  pw_io_jrma_control_button_led(2, 0);
  pw_io_update(0);
  EXPECT_EQ(trace_text(),
            "0 jrma_control_button_led 6 1\n"
            "0 jrma_control_led_bright 0x7 255\n"
            "1 jrma_control_led_bright 0x3 0\n"
            "1 jrma_req_volume_control 45 40 96 30\n"
            "1 jrma_control_coin_blocker_open 0\n"
            "1 jrma_control_coin_blocker_close 0\n"
            "1 jrma_lock_coincounter 0\n"
            "1 jrma_unlock_coincounter 1\n"
            "2 wkpz_led_set_pattern 127 0 5 0xfc00000000\n"
            "2 rz3b_control_led_bright 8 255\n"
            "2 jrma_control_button_led 6 0\n");
}

TEST_F(Trace, OutputsAreRefusedWhileTheBoardIsDown) {
  LayerSetup setup;
  setup.trace = true;
  ASSERT_EQ(configure(setup), PWIO_OK);
  EXPECT_FALSE(pw_io_jrma_control_button_led(0, 1));
  EXPECT_FALSE(pw_io_wkpz_led_set_pattern(8, 1, 1, 1, 1));
  EXPECT_FALSE(pw_io_rz3b_control_led_bright(0, 255));
  pw_io_update(0);
  EXPECT_EQ(trace_text(), "");
}

}  // namespace
