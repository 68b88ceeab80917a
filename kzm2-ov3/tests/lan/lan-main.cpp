// LAN tests: the namespaces are made before GoogleTest starts, while the
// process still has one thread.
#include <gtest/gtest.h>

#include "netns.h"

int main(int argc, char **argv) {
  ov3lan::SetUpNetwork();
  if (!ov3lan::SkipReason().empty())
    std::printf("LAN tests skipped: %s\n", ov3lan::SkipReason().c_str());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
