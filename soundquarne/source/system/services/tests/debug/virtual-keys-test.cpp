// The window's key hold counts and the developer key repeats over them.
#include "app-debug-config.h"
#include "app-virtual-keys.h"
#include "gtest/gtest.h"

namespace {

class VirtualKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { VirtualKeysReset(); }
  void TearDown() override { VirtualKeysReset(); }
};

TEST_F(VirtualKeysTest, KeysOutsideTheRangeAreIgnored) {
  for (int32_t key : {-1, (int)kVirtualKeyCount, 1000}) {
    InputKeyEvent(key, true);
    VirtualKeysUpdate();
    EXPECT_EQ(GetKeyHeldFrames(key), 0) << key;
  }
}

TEST_F(VirtualKeysTest, DeveloperKeys) {
  EXPECT_FALSE(IsDebugKeyTriggered('A'));
  EXPECT_EQ(GetDebugTypedKey(), 0);
  InputKeyEvent('A', true);
  EXPECT_EQ(GetKeyHeldFrames('A'), 0) << "nothing before the frame's update";
  std::vector<bool> repeat, auto_repeat;
  for (int frame = 1; frame <= 12; ++frame) {
    VirtualKeysUpdate();
    EXPECT_EQ(GetKeyHeldFrames('A'), frame);
    repeat.push_back(IsDebugKeyRepeat('A'));
    auto_repeat.push_back(IsDebugKeyAutoRepeat('A', 5, 3));
  }
  EXPECT_EQ(repeat, (std::vector<bool>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(auto_repeat, (std::vector<bool>{0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}));
  InputKeyEvent('A', false);
  VirtualKeysUpdate();
  EXPECT_EQ(GetKeyHeldFrames('A'), 0);
  EXPECT_FALSE(IsDebugKeyAutoRepeat('A', 0, 1));
}

}  // namespace
