// The network log boots with the library and stops with it.
#include <gtest/gtest.h>

#include "boot/boot-fixture.h"

namespace ov3test {
namespace {

TEST_F(Ov3BootTest, NetworkLogBootsWithTheLibrary) {
  Boot(Ov3Config({}));
  EXPECT_TRUE(has_line("netlog_appender_boot() succeeded."));
  EXPECT_FALSE(has_line("netlog_appender_boot() failed."));
}

}  // namespace
}  // namespace ov3test
