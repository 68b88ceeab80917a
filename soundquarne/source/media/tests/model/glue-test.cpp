// The kit's host services: aligned blocks, whole files with their record,
// and the log's cut.
#include <cstring>
#include <vector>

#include "model-fixture.h"
#include "nullkit/glue.h"

namespace {

// Hands out a raw block the test chose and keeps what comes back.
class RecordingAllocator : public LAppAllocator {
 public:
  // aligned_alloc wants a size that is a multiple of 64, and up to 64 bytes more are needed for
  // the shift by offset. A size of 60 becomes (60 + 127) / 64 * 64 = 128. The pointer handed out
  // then sits exactly offset bytes past a 64-byte boundary.
  void *Allocate(size_t size) override {
    raw = static_cast<uint8_t *>(aligned_alloc(64, (size + 64 + 63) / 64 * 64)) + offset;
    return raw;
  }
  // Takes the same offset off again to reach the address free() needs, so offset must not change
  // while a block is out.
  void Deallocate(void *block) override {
    freed = block;
    free(static_cast<uint8_t *>(block) - offset);
  }
  size_t offset = 0;
  uint8_t *raw = nullptr;
  void *freed = nullptr;
};

// The block is the first aligned address at least 8 bytes past the raw one. With a raw offset of 1
// and alignment 16, 1 + 8 = 9 rounds up to 16, which is 15 bytes on; with 0, 8 rounds up to 16.
TEST(ModelGlue, AlignedBlocksKeepTheirRawAddressInFront) {
  struct Case {
    size_t raw_offset;
    uint32_t alignment;
    size_t block_offset;
  };
  // The raw block sits raw_offset bytes past a 64-byte boundary.
  for (const Case &c : {Case{1, 16, 15}, Case{8, 8, 8}, Case{0, 16, 16}, Case{4, 16, 12}}) {
    RecordingAllocator allocator;
    allocator.offset = c.raw_offset;
    uint8_t *block = static_cast<uint8_t *>(allocator.AllocateAligned(40, c.alignment));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u);
    EXPECT_EQ(static_cast<size_t>(block - allocator.raw), c.block_offset);
    void *stored = nullptr;
    memcpy(&stored, block - 8, sizeof stored);
    EXPECT_EQ(stored, allocator.raw);
    // Filling all 40 bytes must not touch the address stored in front, because DeallocateAligned
    // has to hand that raw address back.
    memset(block, 0xAB, 40);
    allocator.DeallocateAligned(block);
    EXPECT_EQ(allocator.freed, allocator.raw);
  }
}

class ModelGlueFiles : public media_test::ModelFiles {};

TEST_F(ModelGlueFiles, WholeFilesAndTheirRecords) {
  Write("a.bin", "hello");
  size_t before = CountLoadedBuffers();
  // Starts at 99 so that a zero afterwards shows the failed load wrote it.
  uint32_t size = 99;
  EXPECT_EQ(LoadFileBytes("/data/missing.bin", &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(CountLoadedBuffers(), before);

  uint32_t size_a = 0, size_b = 0;
  uint8_t *a = LoadFileBytes("/data/a.bin", &size_a);
  // The same path loaded twice gives two buffers with a record each, so releasing one leaves the
  // other's record in place.
  uint8_t *b = LoadFileBytes("/data/a.bin", &size_b);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(size_a, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(a), size_a), "hello");
  EXPECT_EQ(CountLoadedBuffers(), before + 2);
  std::string path;
  int32_t recorded = 0;
  ASSERT_TRUE(IsLoadedBuffer(b, &path, &recorded));
  EXPECT_EQ(path, "/data/a.bin");
  EXPECT_EQ(recorded, 5);
  ReleaseFileBytes(a);
  EXPECT_EQ(CountLoadedBuffers(), before + 1);
  EXPECT_FALSE(IsLoadedBuffer(a, &path, &recorded));
  EXPECT_TRUE(IsLoadedBuffer(b, &path, &recorded));
  ReleaseFileBytes(b);
  EXPECT_EQ(CountLoadedBuffers(), before);
}

// A kernel attribute file promises a page and delivers a line.
TEST_F(ModelGlueFiles, AShortReadFails) {
  const char *attribute = "/sys/kernel/mm/transparent_hugepage/enabled";
  struct stat st = {};
  // The case needs a file whose reported size is larger than what a read returns; without one
  // there is nothing to test.
  if (stat(attribute, &st) != 0 || st.st_size <= 64) GTEST_SKIP() << "no attribute file that reads short";
  ASSERT_GT(kzm_fs_mount("/short", "/sys/kernel/mm/transparent_hugepage", "fs", "posix=1"), 0);
  size_t before = CountLoadedBuffers();
  uint32_t size = 99;
  EXPECT_EQ(LoadFileBytes("/short/enabled", &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(CountLoadedBuffers(), before);
  kzm_fs_umount("/short");
}

TEST(ModelGlue, ALongLogLineIsCutTo255Characters) {
  tl2d_test::LogCapture log;
  LogPrint("%s", std::string(300, 'x').c_str());
  LogPrintString("short");
  // The two counts pin the cut from both sides: of 300 characters 255 are kept, and no line holds
  // 256.
  ASSERT_EQ(log.Count(std::string(255, 'x')), 1);
  EXPECT_EQ(log.Count(std::string(256, 'x')), 0);
  EXPECT_EQ(log.Count("short"), 1);
}

}  // namespace
