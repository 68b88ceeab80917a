// The boot thread polls the link while the main thread runs its frames;
// the layer's lock keeps both consistent (also run under ThreadSanitizer).
#include <atomic>
#include <thread>

#include "pwio-fixture.h"

namespace {

using namespace pwio_test;

class Threads : public PwioTest {};

TEST_F(Threads, PollingBesideTheFrameLoop) {
  LayerSetup setup;
  setup.trace = true;
  setup.script = "1 button 3 down\n400 button 3 up\n";
  ASSERT_EQ(configure(setup), PWIO_OK);
  int status = 0;
  ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
  std::atomic<bool> active{false};
  std::thread boot([&] {
    int polled = 0;
    while (!pw_io_is_active2(1, &polled, 0)) std::this_thread::yield();
    pw_io_begin_get_status(16384, 0);
    active = true;
    for (int i = 0; i < 2000; ++i) {
      pw_io_is_active2(1, &polled, 0);
      pw_io_vrdq_send_keep_alive_packet(1, 1000);
    }
  });
  // Frames run from before the board is up until well after it.
  int fresh = 0;
  for (int f = 0, after = 0; after < 500; ++f) {
    if (active) ++after;
    Frame one = frame();
    fresh += one.fresh;
    pw_io_jrma_control_button_led(6, f & 1);
  }
  boot.join();
  EXPECT_TRUE(active);
  EXPECT_GT(fresh, 0);
  EXPECT_TRUE(pw_io_is_active_device(PW_IO_NODE_JRMA, 0));
}

}  // namespace
