// The global heap in a block of its own for the life of the object: booted
// when it is made and shut down when it goes, so every test starts with no
// heap left over from another.
#ifndef KZM_TESTS_GLOBAL_HEAP_H
#define KZM_TESTS_GLOBAL_HEAP_H

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "kzm-heap.h"
#include "heap/heap-boot.h"

class GlobalHeap {
 public:
  enum Kind : uint8_t { kConventional = 0, kGheap = 1 };

  explicit GlobalHeap(uint32_t size = 0x40000, Kind kind = kGheap)
      : memory_(new block[size / sizeof(block)]) {
    const kzm_heap_config config = kzm_heap_plain_config(kind, 0);
    status_ = kzm_heap_boot(&config, memory_.get(), size);
    EXPECT_EQ(status_, 0) << "global heap of " << size << " bytes";
  }
  ~GlobalHeap() {
    if (status_ == 0) kzm_heap_shutdown();
  }
  GlobalHeap(const GlobalHeap &) = delete;
  GlobalHeap &operator=(const GlobalHeap &) = delete;

 private:
  struct alignas(16) block {
    uint8_t bytes[16];
  };
  std::unique_ptr<block[]> memory_;
  int32_t status_;
};

#endif
