#include <gtest/gtest.h>

#include "ixa-exec-state.h"
#include "ixa-test-host.h"

class ExecQueueTest : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    ixa_exec_queue_init(&queue);
    ixa_exec_set_current_queue(&queue);
  }
  void TearDown() override {
    ixa_exec_queue_reset(&queue);
    ixa_exec_set_current_queue(nullptr);
    IxaPlayerTest::TearDown();
  }
  ixa_exec_state *push(int32_t row, uint16_t tag) {
    ixa_exec_state *s = ixa_exec_state_push(row);
    s->frame = tag;
    return s;
  }
  std::vector<int> row_tags(int row) {
    std::vector<int> tags;
    for (int i = 0; i < queue.row_count[row]; i++) tags.push_back(queue.row_items[row][i]->frame);
    return tags;
  }
  ixa_exec_queue queue;
};

TEST_F(ExecQueueTest, NegativeRowGoesToTheFrontOfItsLowBits) {
  push(7, 1);
  push(7, 2);
  push(-9, 3);
  EXPECT_EQ(row_tags(7), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(queue.total, 3);
  EXPECT_EQ(queue.lowest_row, 7);
  EXPECT_EQ(queue.highest_row, 7);
}

TEST_F(ExecQueueTest, ClampLiftsLowerRows) {
  queue.flags |= IXA_EXEC_CLAMP;
  queue.clamp_row = 5;
  ixa_exec_state *s = push(2, 1);
  EXPECT_EQ(row_tags(5), (std::vector<int>{1}));
  EXPECT_EQ(row_tags(2), (std::vector<int>{}));
  EXPECT_LE(queue.lowest_row, 5);
  EXPECT_EQ(s->row, 2);
  // The state is found in the clamp row when popped by its own row.
  ixa_exec_state_pop(s, 2);
  EXPECT_EQ(queue.total, 0);
  EXPECT_EQ(queue.row_items[5], nullptr);
}

TEST_F(ExecQueueTest, RowsGrowInBlocksAndPopRemovesOnlyThatState) {
  std::vector<ixa_exec_state *> states;
  for (int i = 0; i < 40; i++) states.push_back(push(3, (uint16_t)i));
  EXPECT_EQ(queue.row_count[3], 40);
  ixa_exec_state_pop(states[39], 3);
  ixa_exec_state_pop(states[10], 3);
  EXPECT_EQ(queue.row_count[3], 38);
  EXPECT_EQ(queue.row_items[3][10]->frame, 11);
  // A wrong row removes nothing else.
  ixa_exec_state *other = push(9, 99);
  ixa_exec_state *stray = ixa_exec_queue_push(&queue, 4);
  queue.row_count[4] = 0;  // as if the row lost it
  queue.total--;
  ixa_exec_state_pop(stray, 4);
  EXPECT_EQ(row_tags(9), (std::vector<int>{99}));
  ixa_exec_state_pop(other, 9);
  EXPECT_EQ(queue.total, 38);
  EXPECT_EQ(ixa_exec_queue_reset(&queue), -1);
  EXPECT_EQ(queue.total, 0);
  EXPECT_EQ(queue.lowest_row, IXA_EXEC_ROWS);
  EXPECT_EQ(queue.highest_row, -1);
}
