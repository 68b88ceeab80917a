// Memory files: sizes and ownership, the shared position, seeks, bad ids,
// and documents read from and written into memory through them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "boot/desc-fixture.h"
#include "heap/global-heap.h"
#include "kzm-error.h"
#include "kzm-heap.h"
#include "kzm-memfs.h"
#include "kzm-property.h"

namespace {

// Builds the exact value a VFS failure returns, so the tests can tell one failure code from
// another and not just see that a call failed.
int32_t err(int sc) { return KZM_ERROR(KZM_EMOD_VFS, sc); }

// gtest builds a new fixture for each test, so heap, log and descriptor table start fresh. Members
// are constructed in declaration order and destroyed in reverse: the heap exists before the
// descriptor table and outlives it.
class VfsMemfsTest : public ::testing::Test {
 protected:
  GlobalHeap heap_{0x40000, GlobalHeap::kConventional};

  // A seek of 0 from the current position (whence 1) moves nothing and returns where the file
  // stands.
  static int32_t Position(uint32_t id) { return kzm_memfs_seek(id, 0, 1); }

  // Eight lowercase digits, zero-padded, to match the ids in the log lines: 0 gives "00000000".
  static std::string Hex(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", id);
    return text;
  }

  LogCapture log_;
  DescTable desc_{64};
};

TEST_F(VfsMemfsTest, OpenSizesAndOwnership) {
  int32_t empty = kzm_memfs_open(nullptr, 0);
  ASSERT_GT(empty, 0);
  EXPECT_EQ(KZM_DESC_TYPE(empty), (uint32_t)KZM_DTYPE_MEMFS);
  uint8_t byte = 1;
  // A file of size 0 is valid. It has no room, so both transfers report 0 bytes and no error.
  EXPECT_EQ(kzm_memfs_write(empty, &byte, 1, nullptr), 0);
  EXPECT_EQ(kzm_memfs_read(empty, &byte, 1, nullptr), 0);
  EXPECT_EQ(kzm_memfs_close(empty), 0);

  EXPECT_EQ(kzm_memfs_open(nullptr, -1), 0);
  EXPECT_EQ(log_.count("W:memfs: open: bufsize < 0"), 1u);
  EXPECT_EQ(kzm_memfs_open(nullptr, INT32_MAX), 0);  // more than the heap holds
  EXPECT_EQ(log_.count("W:memfs: open: p_malloc() failed"), 1u);
  uint8_t caller[1];
  // Only the open and close are tested here: the array is one byte long, so a transfer through
  // this id could run past it.
  int32_t large = kzm_memfs_open(caller, INT32_MAX);  // the caller's memory: no data area
  EXPECT_GT(large, 0);
  EXPECT_EQ(kzm_memfs_close(large), 0);

  // Its own data area.
  int32_t own = kzm_memfs_open(nullptr, 100);
  ASSERT_GT(own, 0);
  std::vector<uint8_t> data(100), back(100);
  // 7 is odd, so the 100 values stay distinct after the cast to a byte (i = 36 gives 253, i = 37
  // gives 4). A shifted or repeated byte would break the comparison below.
  for (size_t i = 0; i < data.size(); ++i) data[i] = (uint8_t)(i * 7 + 1);
  EXPECT_EQ(kzm_memfs_write(own, data.data(), 100, nullptr), 100);
  EXPECT_EQ(kzm_memfs_seek(own, 0, 0), 0);
  EXPECT_EQ(kzm_memfs_read(own, back.data(), 100, nullptr), 100);
  EXPECT_EQ(back, data);
  EXPECT_EQ(kzm_memfs_read(own, back.data(), 100, nullptr), 0);
  EXPECT_EQ(kzm_memfs_close(own), 0);

  // The caller's buffer: written in place, left alone by close.
  std::vector<uint8_t> buffer(16, 0xEE);
  // The file covers only the first 8 of the 16 bytes; the 0xEE bytes behind it show whether a
  // write overruns.
  int32_t over = kzm_memfs_open(buffer.data(), 8);
  ASSERT_GT(over, 0);
  EXPECT_EQ(kzm_memfs_write(over, data.data(), 16, nullptr), 8);
  EXPECT_EQ(kzm_memfs_close(over), 0);
  EXPECT_EQ(std::memcmp(buffer.data(), data.data(), 8), 0);
  EXPECT_EQ(buffer[8], 0xEE);
  EXPECT_EQ(kzm_memfs_close(over), err(KZM_SC_BADF));
}

TEST_F(VfsMemfsTest, ReadsAndWritesShareOnePositionAndStopAtTheEnd) {
  int32_t id = kzm_memfs_open(nullptr, 4);
  ASSERT_GT(id, 0);
  const char ten[] = "0123456789";
  // A write that does not fit is cut short, not refused: 4 of the 10 bytes go in, and the next
  // write returns 0.
  EXPECT_EQ(kzm_memfs_write(id, ten, 10, nullptr), 4);
  EXPECT_EQ(Position(id), 4);
  EXPECT_EQ(kzm_memfs_write(id, ten, 10, nullptr), 0);
  EXPECT_EQ(kzm_memfs_close(id), 0);

  char buffer[8] = "abcdefg";
  id = kzm_memfs_open(buffer, 8);
  ASSERT_GT(id, 0);
  EXPECT_EQ(kzm_memfs_write(id, "XYZ", 3, nullptr), 3);
  char out[8] = {};
  EXPECT_EQ(kzm_memfs_read(id, out, 2, nullptr), 2);
  EXPECT_EQ(std::string(out, 2), "de");  // after the written bytes, not from 0
  EXPECT_EQ(Position(id), 5);

  // Counts are signed: 2^31 and more, like 0, move nothing.
  for (uint32_t count : {0u, 0xFFFFFFFFu, 0x80000000u}) {
    // The position is 5 of 8, so there is still room to move. 0xFFFFFFFF is -1 as a signed count
    // and 0x80000000 is INT32_MIN; taken as unsigned, either would transfer the last three bytes.
    EXPECT_EQ(kzm_memfs_read(id, out, count, nullptr), 0) << count;
    EXPECT_EQ(kzm_memfs_write(id, ten, count, nullptr), 0) << count;
    EXPECT_EQ(Position(id), 5);
  }
  EXPECT_EQ(std::string(buffer), "XYZdefg");
  EXPECT_EQ(kzm_memfs_close(id), 0);
}

TEST_F(VfsMemfsTest, SeeksStayInsideTheFile) {
  int32_t id = kzm_memfs_open(nullptr, 10);
  ASSERT_GT(id, 0);
  const int32_t inval = err(KZM_SC_INVAL);
  struct Case {
    // Whence 0 counts from the start, 1 from the current position and 2 from the end. With the
    // position at 4 in a 10-byte file, {-4, 1} lands on 0 and {-5, 1} on -1, which is refused. The
    // end itself, 10, is allowed. {INT32_MAX, 1} would overflow a 32-bit sum.
    int32_t offset, whence, result;
  } const cases[] = {
      {10, 0, 10},           {0, 2, 10},  {11, 0, inval},  {1, 2, inval},
      {-5, 1, inval},        {-4, 1, 0},  {0, 3, inval},   {0, -1, inval},
      {-1, 0, inval},        {-10, 2, 0}, {-11, 2, inval}, {INT32_MAX, 1, inval},
      {INT32_MIN, 2, inval},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " whence " + std::to_string(c.whence));
    // Each case starts from 4, so a result cannot depend on the case before it.
    ASSERT_EQ(kzm_memfs_seek(id, 4, 0), 4);
    EXPECT_EQ(kzm_memfs_seek(id, c.offset, c.whence), c.result);
    // A refused seek must leave the position at 4.
    EXPECT_EQ(Position(id), c.result == inval ? 4 : c.result);
  }
  EXPECT_EQ(kzm_memfs_close(id), 0);
}

TEST_F(VfsMemfsTest, BadIdsAreLoggedAndTouchNothing) {
  int dummy = 0;
  // A live descriptor of another type, so the lookup can succeed and only the type check can
  // reject it.
  uint32_t other = kzm_desc_alloc(KZM_DTYPE_ARRAY, nullptr, &dummy);
  ASSERT_GT(other, 0u);
  int32_t closed = kzm_memfs_open(nullptr, 4);
  ASSERT_EQ(kzm_memfs_close(closed), 0);
  const uint32_t unknown = (uint32_t)closed;

  uint8_t buffer[4] = {1, 2, 3, 4};
  for (uint32_t id : {other, unknown, 0u}) {
    SCOPED_TRACE(Hex(id));
    // Cleared for each id, so that a count of 1 below means one line per operation on this id.
    log_.clear();
    EXPECT_EQ(kzm_memfs_read(id, buffer, 4, nullptr), err(KZM_SC_BADF));
    EXPECT_EQ(kzm_memfs_write(id, buffer, 4, nullptr), err(KZM_SC_BADF));
    EXPECT_EQ(kzm_memfs_seek(id, 0, 0), err(KZM_SC_BADF));
    EXPECT_EQ(kzm_memfs_close(id), err(KZM_SC_BADF));
    // The closed id is reported as invalid. The live array descriptor and id 0 are both reported
    // as having the wrong type.
    const std::string what =
        id == unknown ? ": invalid desc " + Hex(id) : ": desc " + Hex(id) + " != KZM_DTYPE_MEMFS";
    for (const char *op : {"read", "write", "seek", "close"})
      EXPECT_EQ(log_.count("W:memfs: " + std::string(op) + what), 1u) << op;
  }
  EXPECT_EQ(buffer[0], 1);
  void *object = nullptr;
  EXPECT_TRUE(kzm_desc_lookup(other, &object));  // close freed no other descriptor
  EXPECT_EQ(object, &dummy);
  kzm_desc_free(other);
}

TEST_F(VfsMemfsTest, FullDescriptorTableFailsTheOpen) {
  // Takes descriptors until the allocator returns 0, so the open below finds no free slot.
  std::vector<uint32_t> held;
  while (uint32_t id = kzm_desc_alloc(KZM_DTYPE_ARRAY, nullptr, nullptr)) held.push_back(id);
  kzm_heap_stat before{}, after{};
  kzm_heap_ctl(KZM_HEAP_CTL_GET_STAT, &before);
  EXPECT_EQ(kzm_memfs_open(nullptr, 32), 0);
  kzm_heap_ctl(KZM_HEAP_CTL_GET_STAT, &after);
  EXPECT_EQ(log_.count("W:memfs: open: kzm_desc_alloc() failed"), 1u);
  // Compares differences, not totals, because the heap was already in use: whatever the failed
  // open allocated, it freed as many times.
  EXPECT_EQ(after.nr_alloc - before.nr_alloc, after.nr_free - before.nr_free);  // record freed
  // With slots free again the same open succeeds, so the earlier failure left nothing blocked.
  for (uint32_t id : held) kzm_desc_free(id);
  int32_t id = kzm_memfs_open(nullptr, 32);
  EXPECT_GT(id, 0);
  EXPECT_EQ(kzm_memfs_close(id), 0);
}

class VfsMemfsDocumentTest : public VfsMemfsTest {
 protected:
  // The document lives in the caller's vector, which must outlive it. uint64_t elements keep the
  // memory 8-byte aligned; 2048 of them give 16384 bytes.
  property NewDocument(std::vector<uint64_t> &memory) {
    return property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, memory.data(),
                           (uint32_t)(memory.size() * 8));
  }

  // INT32_MIN stands for a failed lookup, so a node holding that value could not be told from a
  // missing one.
  static int32_t S32At(property prop, const char *path) {
    int32_t value = 0;
    if (property_node_refer(prop, nullptr, path, PROP_TYPE_S32, &value, sizeof value) < 0)
      return INT32_MIN;
    return value;
  }

  std::vector<uint64_t> memory_a_ = std::vector<uint64_t>(2048);
  std::vector<uint64_t> memory_b_ = std::vector<uint64_t>(2048);
};

TEST_F(VfsMemfsDocumentTest, DocumentReadFromATextInMemory) {
  const std::string xml =
      "<?xml version=\"1.0\"?><root><score __type=\"s32\">1234</score>"
      "<name __type=\"str\">ace</name></root>";
  // A writable copy without a terminating NUL: the size given to open is the only thing that ends
  // the text.
  std::vector<char> text(xml.begin(), xml.end());
  int32_t id = kzm_memfs_open(text.data(), (int32_t)text.size());
  ASSERT_GT(id, 0);
  uint32_t nodes = 0, values = 0;
  int32_t need = property_read_query_memsize(kzm_memfs_read, (uint32_t)id, &nodes, &values);
  ASSERT_GT(need, 0);
  EXPECT_EQ(Position(id), (int32_t)text.size());  // the query read to the end
  // The query and the read share the file's position, so without this rewind property_read would
  // start at the end and find no text.
  ASSERT_EQ(kzm_memfs_seek(id, 0, 0), 0);

  property prop = NewDocument(memory_a_);
  ASSERT_NE(prop, nullptr);
  ASSERT_GT(property_read(prop, nullptr, kzm_memfs_read, (uint32_t)id), 0);
  EXPECT_EQ(S32At(prop, "/root/score"), 1234);
  char name[8] = {};
  EXPECT_GE(property_node_refer(prop, nullptr, "/root/name", PROP_TYPE_STR, name, sizeof name), 0);
  EXPECT_STREQ(name, "ace");
  EXPECT_EQ(kzm_memfs_close(id), 0);
  EXPECT_EQ(std::string(text.begin(), text.end()), xml);
}

TEST_F(VfsMemfsDocumentTest, DocumentWrittenIntoABufferAndReadBack) {
  property prop = NewDocument(memory_a_);
  ASSERT_NE(prop, nullptr);
  property_node root = property_node_create(prop, nullptr, PROP_TYPE_VOID, "root");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(property_node_create(prop, root, PROP_TYPE_S32, "a", 5), nullptr);
  // The path creates "b" on the way to "c", so the read-back covers a nested node too.
  ASSERT_NE(property_node_create(prop, root, PROP_TYPE_S32, "b/c", -77), nullptr);
  int32_t size = property_query_size(prop);
  ASSERT_GT(size, 0);

  // Sized from the document's own query, zero-filled, one spare byte.
  std::vector<char> buffer((size_t)size + 1, 0);
  // Opened with size, not size + 1, so the spare byte lies outside the file. It must still be 0
  // afterwards, and it ends the string searched below.
  int32_t out = kzm_memfs_open(buffer.data(), size);
  ASSERT_GT(out, 0);
  EXPECT_EQ(property_part_write(prop, nullptr, kzm_memfs_write, (uint32_t)out), size);
  EXPECT_EQ(Position(out), size);
  EXPECT_EQ(kzm_memfs_close(out), 0);
  EXPECT_EQ(buffer[(size_t)size], 0);
  EXPECT_NE(std::string(buffer.data()).find("root"), std::string::npos);

  int32_t in = kzm_memfs_open(buffer.data(), size);
  ASSERT_GT(in, 0);
  // Uses the second memory block because prop still occupies the first and is written out again
  // below.
  property copy = NewDocument(memory_b_);
  ASSERT_GT(property_read(copy, nullptr, kzm_memfs_read, (uint32_t)in), 0);
  EXPECT_EQ(S32At(copy, "/root/a"), 5);
  EXPECT_EQ(S32At(copy, "/root/b/c"), -77);
  EXPECT_EQ(kzm_memfs_close(in), 0);

  // A buffer too small makes the writer fail rather than run past it.
  constexpr int32_t kTight = 16;
  std::vector<char> guarded(kTight + 8, 0x55);
  int32_t tight = kzm_memfs_open(guarded.data(), kTight);
  ASSERT_GT(tight, 0);
  EXPECT_LT(property_part_write(prop, nullptr, kzm_memfs_write, (uint32_t)tight), 0);
  // The writer filled all 16 bytes before it failed; the eight 0x55 bytes behind them must be
  // untouched.
  EXPECT_EQ(Position(tight), kTight);
  for (size_t i = kTight; i < guarded.size(); ++i) EXPECT_EQ(guarded[i], 0x55) << i;
  EXPECT_EQ(kzm_memfs_close(tight), 0);
}

}  // namespace
