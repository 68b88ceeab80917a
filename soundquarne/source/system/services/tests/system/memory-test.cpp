// The default allocator's counters, and installing another allocator.
#include "app-memory.h"
#include "gtest/gtest.h"

namespace {

TEST(MemoryTest, DefaultAllocatorCounts) {
  CMemory *memory = GetMemory();
  CMemoryCounters before = memory->GetCounters();
  void *a = memory->Alloc(1000);
  void *b = memory->Alloc(0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  CMemoryCounters during = memory->GetCounters();
  EXPECT_EQ(during.bytes_in_use, before.bytes_in_use + 1000);
  EXPECT_EQ(during.blocks_in_use, before.blocks_in_use + 2);
  EXPECT_GE(during.peak_bytes, during.bytes_in_use);
  memory->Free(a);
  memory->Free(b);
  memory->Free(nullptr);
  CMemoryCounters after = memory->GetCounters();
  EXPECT_EQ(after.bytes_in_use, before.bytes_in_use);
  EXPECT_EQ(after.blocks_in_use, before.blocks_in_use);
  EXPECT_EQ(memory->Alloc(SIZE_MAX), nullptr);
  EXPECT_EQ(memory->GetCounters().failed_allocations, before.failed_allocations + 1);
}

TEST(MemoryTest, InstalledAllocatorIsCurrent) {
  struct Fixed : CMemory {
    void *Alloc(size_t) override { return block; }
    void Free(void *) override { ++frees; }
    char block[8];
    int frees = 0;
  } fixed;
  CMemory *standard = GetMemory();
  SetMemory(&fixed);
  EXPECT_EQ(GetMemory()->Alloc(4), fixed.block);
  GetMemory()->Free(fixed.block);
  EXPECT_EQ(fixed.frees, 1);
  SetMemory(nullptr);
  EXPECT_EQ(GetMemory(), standard);
}

}  // namespace
