/*
 * Drives a finalize hook list through its states inside a caller's buffer. A list starts open and
 * takes entries up to its capacity; sealing stops further adds, moving hands the entries to a heap
 * copy, and running calls them last to first and finishes the list. The hooks append to one shared
 * string, which the fixture clears before each test, so that string shows which hooks ran and in
 * what order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "heap/global-heap.h"
#include "kzm-finalize-hook.h"

namespace {

// Global because a hook receives nothing but its own argument and so has no way to reach the
// fixture.
std::string g_calls;

void record(void *arg) { g_calls += static_cast<const char *>(arg); }

class FinalizeHook : public ::testing::Test {
 protected:
  // Backs the copies made by finalize_hook_move; lists that stay in buffer_ take nothing from it.
  GlobalHeap heap_{0x20000};
  void SetUp() override { g_calls.clear(); }

  alignas(8) unsigned char buffer_[128] = {};
};

// The list starts at the next multiple of 8 and needs 16 bytes plus 16 per entry. At offset 1 with
// size 39, 7 bytes are skipped and 32 remain, just enough for one entry; size 38 leaves 31 and
// fails. At offset 3 with size 4 the skip of 5 exceeds the buffer, so an unchecked unsigned
// subtraction would wrap.
TEST_F(FinalizeHook, InitNeedsRoomFromTheAlignedStart) {
  struct Case {
    uint32_t offset, size, capacity;
    bool fits;
  } cases[] = {
      {0, 40, 1, true},  {0, 40, 2, false}, {0, 16, 0, true},  {0, 15, 0, false},
      {1, 39, 1, true},  {1, 38, 1, false}, {7, 33, 1, true},  {7, 32, 1, false},
      {3, 4, 0, false},  {0, 112, 6, true}, {0, 111, 6, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " size " << c.size << " capacity "
                                    << c.capacity);
    finalize_hook_list *list = finalize_hook_init(buffer_ + c.offset, c.size, c.capacity);
    if (!c.fits) {
      EXPECT_EQ(list, nullptr);
      continue;
    }
    ASSERT_NE(list, nullptr);
    EXPECT_EQ((void *)list, (void *)(buffer_ + (c.offset + 7) / 8 * 8));
    EXPECT_EQ(list->capacity, c.capacity);
    EXPECT_EQ(list->state, (uint32_t)FINALIZE_HOOK_OPEN);
    // The entries follow the header directly, so an empty list has next at list + 1.
    EXPECT_EQ((void *)list->next, (void *)(list + 1));
  }
}

TEST_F(FinalizeHook, RunsLastAddedFirstAndOnlyOnce) {
  finalize_hook_list *list = finalize_hook_init(buffer_, sizeof buffer_, 3);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(finalize_hook_add(list, record, (void *)"a"), 1);
  EXPECT_EQ(finalize_hook_add(list, record, (void *)"b"), 1);
  EXPECT_EQ(finalize_hook_add(list, record, (void *)"c"), 1);
  finalize_hook_entry *next = list->next;
  EXPECT_EQ(finalize_hook_add(list, record, (void *)"d"), 0);
  // A refused add leaves next where it was, one past the third and last slot.
  EXPECT_EQ(list->next, next);
  EXPECT_EQ(g_calls, "");

  finalize_hook_run(list);
  EXPECT_EQ(g_calls, "cba");
  EXPECT_EQ(list->state, (uint32_t)FINALIZE_HOOK_FINISHED);
  EXPECT_EQ(finalize_hook_add(list, record, (void *)"e"), 0);
  // A finished list has nothing more to call, so a second run must not add to the string.
  finalize_hook_run(list);
  EXPECT_EQ(g_calls, "cba");
}

TEST_F(FinalizeHook, SealedListKeepsItsEntries) {
  finalize_hook_list *list = finalize_hook_init(buffer_, sizeof buffer_, 4);
  ASSERT_EQ(finalize_hook_add(list, record, (void *)"a"), 1);
  EXPECT_EQ(finalize_hook_value_init(list), list);
  EXPECT_EQ(list->state, (uint32_t)FINALIZE_HOOK_SEALED);
  EXPECT_EQ(finalize_hook_add(list, record, (void *)"b"), 0);
  // A sealed list stays in its buffer: the move gives null and changes neither its state nor its
  // entries.
  EXPECT_EQ(finalize_hook_move(list), nullptr);
  EXPECT_EQ(list->state, (uint32_t)FINALIZE_HOOK_SEALED);

  finalize_hook_run(list);
  EXPECT_EQ(g_calls, "a");
  EXPECT_EQ(list->state, (uint32_t)FINALIZE_HOOK_FINISHED);
  // Sealing a finished list returns it but must not bring it back to a state in which it could run
  // again.
  EXPECT_EQ(finalize_hook_value_init(list), list);
  EXPECT_EQ(list->state, (uint32_t)FINALIZE_HOOK_FINISHED);
}

TEST_F(FinalizeHook, MovedListOutlivesTheBufferAndIsFreedByRun) {
  finalize_hook_list *moved;
  {
    alignas(8) unsigned char frame[96];
    finalize_hook_list *list = finalize_hook_init(frame, sizeof frame, 5);
    ASSERT_EQ(finalize_hook_add(list, record, (void *)"a"), 1);
    ASSERT_EQ(finalize_hook_add(list, record, (void *)"b"), 1);
    ASSERT_EQ(finalize_hook_add(list, record, (void *)"c"), 1);
    moved = finalize_hook_move(list);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, list);
    EXPECT_EQ(list->state, (uint32_t)FINALIZE_HOOK_FINISHED);
    // After the move the copy owns the hooks. Running the original as well must call nothing, or
    // each hook would run twice.
    finalize_hook_run(list);
    EXPECT_EQ(g_calls, "");
    // The buffer may be reused at once: the copy must not point into it.
    std::memset(frame, 0xa5, sizeof frame);
  }
  EXPECT_EQ(moved->state, (uint32_t)FINALIZE_HOOK_MOVED);
  // next has to be rebased onto the copy: three entries were added, so it lies three past the
  // copy's first slot.
  EXPECT_EQ(moved->next - reinterpret_cast<finalize_hook_entry *>(moved + 1), 3);
  // A list already on the heap is returned as it is, without a second copy.
  EXPECT_EQ(finalize_hook_move(moved), moved);
  EXPECT_EQ(finalize_hook_add(moved, record, (void *)"d"), 0);

  finalize_hook_run(moved);  // frees the copy; the leak checker notices if not
  EXPECT_EQ(g_calls, "cba");
}

TEST_F(FinalizeHook, MovingAnEmptyListGivesAnEmptyHeapList) {
  finalize_hook_list *list = finalize_hook_init(buffer_, sizeof buffer_, 2);
  finalize_hook_list *moved = finalize_hook_move(list);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ((void *)moved->next, (void *)(moved + 1));
  // Even with no hooks to call, the run is needed to free the heap copy.
  finalize_hook_run(moved);
  EXPECT_EQ(g_calls, "");
}

}  // namespace
