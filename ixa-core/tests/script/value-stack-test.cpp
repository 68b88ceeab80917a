/*
 * Exercises the value stack's storage and its count: one inline slot, then heap blocks whose
 * capacity is a multiple of 16, with new slots undefined. Each stack is initialised before use and
 * released at the end, after which it can be initialised again.
 */
#include <gtest/gtest.h>

#include "ixa-test-host.h"
#include "ixa-value-stack.h"

using ValueStackTest = IxaPlayerTest;

TEST_F(ValueStackTest, InlineSlotThenHeapBlocksKeepValues) {
  ixa_value_stack s;
  ixa_value_stack_init(&s, 0);
  EXPECT_EQ(s.capacity, 1);
  ixa_value_stack_push(&s, 1);
  EXPECT_EQ(s.items, &s.inline_slot);
  ixa_variant_set_text(ixa_value_stack_at(&s, 0), "first");
  ixa_value_stack_push(&s, 1);
  EXPECT_NE(s.items, &s.inline_slot);
  // Two values no longer fit inline, so the capacity is rounded up to 16; 17 values then need 32.
  EXPECT_EQ(s.capacity, 16);
  EXPECT_STREQ(ixa_variant_get_text(&s.items[0]), "first");
  EXPECT_EQ(s.items[1].tag, IXA_TAG_UNDEFINED);
  ixa_value_stack_push(&s, 15);
  EXPECT_EQ(s.capacity, 32);
  EXPECT_STREQ(ixa_variant_get_text(&s.items[0]), "first");
  // Runs to the capacity, not the count of 17, so the unused slots are checked too.
  for (int i = 1; i < 32; i++) EXPECT_EQ(s.items[i].tag, IXA_TAG_UNDEFINED) << i;
  ixa_value_stack_release(&s);
  EXPECT_EQ(s.items, &s.inline_slot);
}

TEST_F(ValueStackTest, PopMoreThanHeldWarnsAndEmpties) {
  ixa_value_stack s;
  ixa_value_stack_init(&s, 0);
  ixa_value_stack_push(&s, 3);
  for (int i = 0; i < 3; i++) ixa_variant_set_text(&s.items[i], "owned");
  ixa_value_stack_pop(&s, 5);
  EXPECT_EQ(s.count, 0);
  EXPECT_TRUE(host.logged(2, "too less stack data to delete(5/3)"));
  ixa_value_stack_release(&s);
}

TEST_F(ValueStackTest, RegisterGrowsTheFileAndDepthPushesOrPops) {
  ixa_value_stack s;
  ixa_value_stack_init(&s, 0);
  ixa_value_stack_use_register(&s, 20);
  EXPECT_EQ(s.capacity, 32);
  // Register 20 needs 21 slots. Register 3 already exists, so using it leaves the count alone.
  EXPECT_EQ(s.count, 21);
  for (int i = 0; i < 21; i++) EXPECT_EQ(s.items[i].tag, IXA_TAG_UNDEFINED);
  ixa_value_stack_use_register(&s, 3);
  EXPECT_EQ(s.count, 21);
  ixa_value_stack_set_depth(&s, 2);
  EXPECT_EQ(s.count, 2);
  ixa_value_stack_set_depth(&s, 40);
  EXPECT_EQ(s.count, 40);
  EXPECT_EQ(s.capacity, 48);
  ixa_value_stack_release(&s);

  // An initial size of 17 reserves room without pushing anything.
  ixa_value_stack_init(&s, 17);
  EXPECT_EQ(s.capacity, 32);
  EXPECT_EQ(s.count, 0);
  ixa_value_stack_release(&s);
}
