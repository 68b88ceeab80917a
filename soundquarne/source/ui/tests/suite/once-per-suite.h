// A fixture set up once for a whole suite rather than once a case, for
// cases that leave what it starts as they found it: starting the text
// system costs far more than most cases that read it.
#ifndef UI_TESTS_ONCE_PER_SUITE_H
#define UI_TESTS_ONCE_PER_SUITE_H

#include <gtest/gtest.h>

namespace ui_test {

template <class Fixture>
class OncePerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new Started;
    shared_->SetUp();
    started_ = !::testing::Test::HasFatalFailure();
  }
  static void TearDownTestSuite() {
    shared_->TearDown();
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << "the suite's fixture failed to start"; }
  static Fixture &Shared() { return *shared_; }

 private:
  struct Started : Fixture {
    using Fixture::SetUp;
    using Fixture::TearDown;
    void TestBody() override {}
  };
  static inline Started *shared_ = nullptr;
  static inline bool started_ = false;
};

}  // namespace ui_test

#endif
