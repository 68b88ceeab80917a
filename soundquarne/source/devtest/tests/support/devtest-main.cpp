/*
 * Boots the core on main's stack and lends it to the tests through Core().
 */
#include <gtest/gtest.h>

#include "support/devtest-core.h"

namespace devtest_test {
namespace {
kzm_test::booted_core *g_devtest_core;
}  // namespace

// Valid only once main has set the pointer, so not during static initialisation.
kzm_test::booted_core &Core() { return *g_devtest_core; }

}  // namespace devtest_test

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  kzm_test::booted_core core;
  devtest_test::g_devtest_core = &core;
  return RUN_ALL_TESTS();
}
