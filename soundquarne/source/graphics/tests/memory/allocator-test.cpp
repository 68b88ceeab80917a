/*
 * Checks the call and byte counts that the engine's allocator keeps between its initialization and
 * its termination. The fixture sets up an allocator around each test, so totals start from zero,
 * and the tests free their blocks while that allocator still exists.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <vector>

#include "tl2d-memory.h"

namespace {

class AllocatorTest : public ::testing::Test {
 protected:
  void SetUp() override { TL2D::InitializeAllocator(); }
  void TearDown() override { TL2D::TerminateAllocator(); }
};

TEST_F(AllocatorTest, SizeZeroGivesACountedBlock) {
  void *block = TL2D::Allocate(0);
  ASSERT_NE(block, nullptr);
  TL2D::Memory::AllocatorStats stats = TL2D::GetAllocatorStats();
  EXPECT_EQ(stats.allocationCount, 1u);
  EXPECT_GE(stats.bytesInUse, 1);
  TL2D::Free(block);
}

TEST_F(AllocatorTest, BytesInUseFollowTheHeapBlockSizes) {
  std::vector<void *> blocks;
  int64_t expected = 0;
  for (uint64_t size : {1u, 13u, 100u, 4097u}) {
    void *block = TL2D::Allocate(size);
    ASSERT_NE(block, nullptr);
    // The heap may round a request up, so the expected sum is taken from the blocks themselves and
    // not from the sizes asked for.
    expected += static_cast<int64_t>(malloc_usable_size(block));
    blocks.push_back(block);
  }
  TL2D::Memory::AllocatorStats stats = TL2D::GetAllocatorStats();
  EXPECT_EQ(stats.bytesInUse, expected);
  TL2D::Free(blocks.back());
  blocks.pop_back();
  stats = TL2D::GetAllocatorStats();
  // Four allocations less one free leave 3, the number of blocks still in the vector.
  EXPECT_EQ(stats.allocationCount - stats.freeCount, blocks.size());
  for (void *block : blocks) TL2D::Free(block);
  stats = TL2D::GetAllocatorStats();
  EXPECT_EQ(stats.bytesInUse, 0);
  EXPECT_EQ(stats.allocationCount, 4u);
  EXPECT_EQ(stats.freeCount, 4u);
  EXPECT_EQ(stats.reserved0 | stats.reserved2 | stats.reserved3, 0u);
}

TEST_F(AllocatorTest, FreeOfNullChangesNothing) {
  TL2D::Free(nullptr);
  TL2D::Memory::AllocatorStats stats = TL2D::GetAllocatorStats();
  EXPECT_EQ(stats.freeCount, 0u);
  EXPECT_EQ(stats.bytesInUse, 0);
}

TEST_F(AllocatorTest, InitializeKeepsTheFirstAndTerminateStartsAfresh) {
  TL2D::Memory::IAllocator *first = TL2D::GetCurrentAllocator();
  void *block = TL2D::Allocate(8);
  // A second initialization must keep the object and its counts; a replacement would see the free
  // of a block it never counted.
  TL2D::InitializeAllocator();
  EXPECT_EQ(TL2D::GetCurrentAllocator(), first);
  EXPECT_EQ(TL2D::GetAllocatorStats().allocationCount, 1u);
  TL2D::Free(block);

  TL2D::TerminateAllocator();
  EXPECT_EQ(TL2D::GetCurrentAllocator(), nullptr);
  TL2D::InitializeAllocator();
  // The earlier allocation and free must not show up in the new allocator's totals.
  TL2D::Memory::AllocatorStats stats = TL2D::GetAllocatorStats();
  EXPECT_EQ(stats.allocationCount, 0u);
  EXPECT_EQ(stats.freeCount, 0u);
  EXPECT_EQ(stats.bytesInUse, 0);
}

}  // namespace
