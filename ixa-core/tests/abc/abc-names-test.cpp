#include <gtest/gtest.h>

#include "ixa-abc-names.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"
#include "ixa-writer-code.h"

using AbcNamesTest = IxaPlayerTest;

TEST_F(AbcNamesTest, LocalStringsAreBuiltInNamesOthersOutOfTheBlockAreNone) {
  ixaw::CodeBlock b;
  b.local_strings = 2;
  b.strings = {0, 771, 0};  // index 1: "Math"; index 2 is the data's (no data here)
  b.multinames = {0, (1u << 28) | 1, (11u << 28) | (1u << 14), (7u << 28) | (1u << 14) | 3,
                  (2u << 28) | 1, (11u << 28) | (5u << 14), (11u << 28) | (6u << 14)};
  std::vector<uint8_t> bytes = b.bytes();
  ixa_abc_block block;
  ASSERT_EQ(ixa_abc_block_prepare(&block, nullptr, bytes.data(), (int32_t)bytes.size()), 0);
  ixa_name_ref name;
  EXPECT_TRUE(ixa_abc_get_string(&block, 1, &name));
  EXPECT_EQ(name.id, 771);
  EXPECT_STREQ(ixa_abc_get_string_text(&block, 1), "Math");
  // At the local count the entry is the data's: without data, none.
  EXPECT_FALSE(ixa_abc_get_string(&block, 2, &name));
  EXPECT_FALSE(ixa_abc_get_string(&block, 0, &name));
  EXPECT_FALSE(ixa_abc_get_string(&block, 5000, &name));
  EXPECT_STREQ(ixa_abc_get_string_text(&block, 5000), "\?\?\?");
  EXPECT_EQ(ixa_abc_multiname_name_index(&block, 1), 1);
  EXPECT_EQ(ixa_abc_multiname_name_index(&block, 2), 1);  // a type name takes its base's
  EXPECT_EQ(ixa_abc_multiname_name_index(&block, 3), 1);
  EXPECT_TRUE(ixa_abc_multiname_is_attribute(&block, 4));
  EXPECT_FALSE(ixa_abc_multiname_is_attribute(&block, 1));
  // Type names naming each other end.
  EXPECT_EQ(ixa_abc_multiname_name_index(&block, 5), 0);
  EXPECT_EQ(ixa_abc_multiname(&block, 4000), 0u);
  EXPECT_TRUE(ixa_abc_multiname_name(&block, 2, &name));
  EXPECT_EQ(name.id, 771);
}
