// The boot thread starts the library while the main thread polls credits
// and throws coins (also run under ThreadSanitizer).
#include <atomic>
#include <thread>

#include "wbq-fixture.h"

namespace {

using namespace wbq_test;

class Threads : public WbqTest {};

TEST_F(Threads, StartBesideTheMainLoop) {
  ASSERT_EQ(configure({1, 1, 1, 0}), WBQ_OK);
  std::atomic<bool> done{false};
  std::thread boot([&] {
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) std::this_thread::yield();
    done = true;
  });
  int thrown = 0;
  for (int frames_after = 0; frames_after < 50;) {
    if (wbq_is_active()) {
      ++frames_after;
      if (wbq_credit_coin_throw(1, 1) == WBQ_OK) ++thrown;
    }
    wbq_credit_status s;
    wbq_credit_get_status(1, &s);
  }
  boot.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(status().credits, thrown);
}

}  // namespace
