#include <gtest/gtest.h>

#include "ixa-abc-method.h"
#include "ixa-log.h"
#include "ixa-test-host.h"
#include "ixa-writer-code.h"

using AbcMethodTest = IxaPlayerTest;

TEST_F(AbcMethodTest, PackedFlagsGiveCountsOptionsAndReturnTypes) {
  ixaw::CodeBlock b;
  b.method_count = 5;
  b.method_infos = {
      {63, 0, 2, 1, 0x22, 0x00, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 3},  // return 0x22, 2 params, 1 option
      {1, 0, 0, 0},                                                     // no params
      {},                                                               // no info
      {19, 0, 1, 1, 7, 0, 9, 0, 6},                                     // 1 param, option at 4 + 2
      {99, 0, 0, 0},                                                    // unknown packed flags
  };
  std::vector<uint8_t> bytes = b.bytes();
  ixa_abc_block block;
  ASSERT_EQ(ixa_abc_block_prepare(&block, nullptr, bytes.data(), (int32_t)bytes.size()), 0);
  const uint8_t *info = ixa_abc_method_info(&block, 0);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ixa_abc_method_param_count(&block, info), 2);
  EXPECT_EQ(ixa_abc_method_return_type(&block, info), 0x22);
  const uint8_t *values, *kinds;
  ASSERT_EQ(ixa_abc_method_options(&block, info, &values, &kinds), 1);
  EXPECT_EQ(ixa_abc_u16(values), 5u);
  EXPECT_EQ(kinds[0], 3);
  EXPECT_EQ(ixa_abc_method_param_count(&block, ixa_abc_method_info(&block, 1)), 0);
  EXPECT_EQ(ixa_abc_method_info(&block, 2), nullptr);
  EXPECT_EQ(ixa_abc_method_info(&block, 5), nullptr);
  const uint8_t *one = ixa_abc_method_info(&block, 3);
  ASSERT_EQ(ixa_abc_method_options(&block, one, &values, &kinds), 1);
  EXPECT_EQ(ixa_abc_u16(values), 9u);
  EXPECT_EQ(kinds[0], 6);
  const uint8_t *unknown = ixa_abc_method_info(&block, 4);
  EXPECT_EQ(ixa_guard<int32_t>(-1, [&] { return ixa_abc_method_param_count(&block, unknown); }), -1);
  EXPECT_TRUE(host.logged(1, "unknown method eflags(0x63) to get param count"));
}

TEST_F(AbcMethodTest, ClassIndexesPastTheCountGiveTheScriptUp) {
  ixaw::CodeBlock b;
  std::vector<uint8_t> bytes = b.bytes();
  ixa_abc_block block;
  ASSERT_EQ(ixa_abc_block_prepare(&block, nullptr, bytes.data(), (int32_t)bytes.size()), 0);
  EXPECT_EQ(ixa_guard<int32_t>(-1, [&] { return ixa_abc_instance_info(&block, 0) ? 1 : 0; }), -1);
  EXPECT_TRUE(host.logged(1, "abc instance no error(0/0)"));
  EXPECT_EQ(ixa_guard<int32_t>(-1, [&] { return ixa_abc_class_info(&block, 3) ? 1 : 0; }), -1);
  EXPECT_TRUE(host.logged(1, "abc class no error(3/0)"));
  EXPECT_EQ(ixa_abc_script_info(&block, 0), nullptr);
}
