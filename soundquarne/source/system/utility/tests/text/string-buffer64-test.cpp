// The text buffer's stores and growths, its copies, an append of its own
// text and a growth the heap cannot serve.
#include <gtest/gtest.h>

#include <string>

#include "kzm-test-core.h"
#include "string-buffer64.h"

namespace {

// Set for the whole run by the environment below; the last test reads its log through this
// pointer.
kzm_test::booted_core *g_core = nullptr;

// gtest runs SetUp before the first test and TearDown after the last. The buffers are locals of
// the tests, so they are gone before the core is deleted.
class CoreBoot : public ::testing::Environment {
 public:
  void SetUp() override { g_core = new kzm_test::booted_core(16u << 20); }
  void TearDown() override {
    delete g_core;
    g_core = nullptr;
  }
};

::testing::Environment *const g_boot = ::testing::AddGlobalTestEnvironment(new CoreBoot);

struct Shape {
  int32_t length;
  int32_t capacity;
  bool on_heap;
};

// The shape is exact, so a change to the growth rule fails here even when the text is right.
void ExpectShape(const StringBuffer64 &buffer, const Shape &shape, const std::string &text) {
  EXPECT_EQ(buffer.Length(), shape.length);
  EXPECT_EQ(buffer.Capacity(), shape.capacity);
  EXPECT_EQ(buffer.HeapBlock() != nullptr, shape.on_heap);
  EXPECT_EQ(std::string(buffer.Text()), text);
  // Ties the terminator to Length(); the text comparison alone stops at the first zero byte.
  EXPECT_EQ(buffer.Text()[buffer.Length()], '\0');
}

// Text plus its zero byte must fit the capacity, so 63 bytes stay inline. A growth gives length +
// 1 + 64: 64 bytes make 129, and 129 bytes make 194.
TEST(StringBuffer64Test, AppendsAndGrowths) {
  struct Case {
    const char *name;
    std::vector<size_t> parts;  // sizes of the appended texts, in order
    Shape shape;
  } cases[] = {
      {"empty", {}, {0, 64, false}},
      {"63 bytes stay inline", {63}, {63, 64, false}},
      {"63 in pieces", {20, 20, 23}, {63, 64, false}},
      {"64 bytes move", {64}, {64, 129, true}},
      {"63 then 1", {63, 1}, {64, 129, true}},
      {"up to 128 in the same block", {64, 64}, {128, 129, true}},
      {"129 outgrows it", {64, 65}, {129, 194, true}},
      {"100 at once", {100}, {100, 165, true}},
      {"empty append", {0}, {0, 64, false}},
      {"empty after a growth", {100, 0}, {100, 165, true}},
      {"a title of three parts", {30, 30, 30}, {90, 155, true}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StringBuffer64 buffer;
    std::string expected;
    // A new letter for each part makes swapped or overwritten parts show up in the comparison.
    char letter = 'a';
    for (size_t size : c.parts) {
      std::string part(size, letter++);
      buffer.Append(part.c_str());
      expected += part;
    }
    ExpectShape(buffer, c.shape, expected);
  }
}

TEST(StringBuffer64Test, AppendsChain) {
  StringBuffer64 buffer;
  buffer.Append("ab").Append("").Append("cd");
  ExpectShape(buffer, {4, 64, false}, "abcd");
}

// A copy is sized from the text, not from the source's capacity: 64 then 60 bytes leave the source
// at 129, while its copy gets 124 + 65 = 189.
TEST(StringBuffer64Test, CopiesFollowTheLength) {
  struct Case {
    std::vector<size_t> parts;
    Shape copy;
  } cases[] = {
      {{63}, {63, 64, false}},
      {{64}, {64, 129, true}},
      {{64, 60}, {124, 189, true}},
      {{}, {0, 64, false}},
  };
  for (const Case &c : cases) {
    StringBuffer64 source;
    for (size_t size : c.parts) source.Append(std::string(size, 'x').c_str());
    StringBuffer64 copy(source);
    ExpectShape(copy, c.copy, source.Text());
    // Two inline buffers both have a null block, which would fail the inequality.
    if (source.HeapBlock()) {
      EXPECT_NE(copy.HeapBlock(), source.HeapBlock());
    }
  }
}

// The appended text lies inside the block the growth replaces.
TEST(StringBuffer64Test, AppendOfItsOwnText) {
  StringBuffer64 buffer;
  std::string text(100, 'q');
  text[0] = 'p';
  buffer.Append(text.c_str());
  buffer.Append(buffer.Text());
  ExpectShape(buffer, {200, 265, true}, text + text);
  // The last 10 bytes fit the 265, so nothing moves, but the first byte written replaces the zero
  // that ended the source text.
  buffer.Append(buffer.Text() + 190);
  ExpectShape(buffer, {210, 265, true}, text + text + std::string(10, 'q'));

  StringBuffer64 small;
  small.Append("abc");
  small.Append(small.Text());
  ExpectShape(small, {6, 64, false}, "abcabc");
}

TEST(StringBuffer64Test, ReserveAndTerminate) {
  StringBuffer64 buffer;
  buffer.Append("abc");
  EXPECT_TRUE(buffer.Reserve(64));
  ExpectShape(buffer, {3, 64, false}, "abc");
  // Reserve counts the zero byte: 65 is one past the inline 64 and gives 65 + 64 = 129.
  EXPECT_TRUE(buffer.Reserve(65));
  EXPECT_EQ(buffer.Capacity(), 129);
  // An explicit count of three needs no terminator, which is written only afterwards.
  EXPECT_EQ(std::string(buffer.HeapBlock(), 3), "abc");
  buffer.Terminate();
  EXPECT_STREQ(buffer.Text(), "abc");
  char bytes[4] = "xyz";
  EXPECT_EQ(StringBuffer64::CopyBytes(bytes, "ab", 2), bytes);
  // CopyBytes adds no zero byte, so the z survives.
  EXPECT_STREQ(bytes, "abz");
}

// Larger than the booted core's whole heap: the append is dropped.
TEST(StringBuffer64Test, GrowthWithoutABlock) {
  StringBuffer64 buffer;
  buffer.Append(std::string(70, 'k').c_str());
  const char *block = buffer.HeapBlock();
  // Emptied first, so the message found below comes from this append.
  g_core->reset_logged();
  buffer.Append(std::string(32u << 20, 'z').c_str());
  ExpectShape(buffer, {70, 135, true}, std::string(70, 'k'));
  EXPECT_EQ(buffer.HeapBlock(), block);
  std::string logged = g_core->logged();
  EXPECT_NE(logged.find("the text stays as it was"), std::string::npos) << logged;
  // The buffer still takes text after the failure; 71 bytes fit the kept 135.
  buffer.Append("!");
  EXPECT_EQ(buffer.Length(), 71);
}

}  // namespace
