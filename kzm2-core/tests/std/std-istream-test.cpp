// Buffered input streams over a read callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "boot/desc-fixture.h"
#include "kzm-std.h"

namespace {

// The source behind handle 7: its bytes, served at most chunk at a time,
// then error (if nonzero) instead of the end.
struct source {
  std::string bytes;
  size_t at = 0;
  // Larger than any text used here, so reads are not split unless a test lowers it.
  int32_t chunk = 1 << 20;
  int32_t error = 0;
  // The size asked for in each call, so a test can see how a read was divided up.
  std::vector<int32_t> requests;
};

// Global because the callback receives only a handle and the stream. A test that opens a second
// stream must reset it first, or at would still point into the previous text.
source g_source;

int32_t read_source(int32_t handle, void *buffer, int32_t size, std_istream *) {
  // Fails if the stream passes on any handle other than the one it was opened with.
  if (handle != 7) return -99;
  g_source.requests.push_back(size);
  // The error shows only after all bytes are served. With error at 0 the copy below has length 0,
  // which reports the end.
  if (g_source.at == g_source.bytes.size() && g_source.error) return g_source.error;
  size_t n = std::min({(size_t)size, (size_t)g_source.chunk, g_source.bytes.size() - g_source.at});
  std::memcpy(buffer, g_source.bytes.data() + g_source.at, n);
  g_source.at += n;
  return (int32_t)n;
}

class StdIstreamTest : public ::testing::Test {
 protected:
  void SetUp() override { g_source = source{}; }

  // Header and buffer both live in memory_, so a fixture has one usable stream at a time. Only the
  // bytes of g_source are replaced; chunk and error keep what the test set before.
  std_istream *Open(const std::string &bytes, int32_t size = 256) {
    g_source.bytes = bytes;
    return std_istream_open(memory_, size, read_source, 7);
  }

  std::vector<std::string> Lines(std_istream *s, int32_t size) {
    std::vector<std::string> lines;
    char buf[300];
    int32_t n;
    // Stops at the end and at an error alike, so this helper cannot tell them apart. size must not
    // exceed the 300 bytes of buf.
    while ((n = std_istream_gets(s, buf, size)) > 0) {
      EXPECT_EQ((size_t)n, std::strlen(buf));
      lines.emplace_back(buf, (size_t)n);
    }
    return lines;
  }

  alignas(16) uint8_t memory_[1024];
  LogCapture log_;
};

TEST_F(StdIstreamTest, OpenPlacesTheHeaderAlignedAndRefusesSmallBuffers) {
  // memory_ + 3 is not aligned, so the header moves up to memory_ + 8. The five lost bytes come
  // out of the capacity: the buffer still ends where the given memory ends.
  std_istream *s = std_istream_open(memory_ + 3, 200, read_source, 7);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(s) % 8, 0u);
  EXPECT_EQ(reinterpret_cast<uint8_t *>(s), memory_ + 8);
  EXPECT_GE(s->data, reinterpret_cast<uint8_t *>(s + 1));
  EXPECT_EQ(s->data + s->capacity, memory_ + 3 + 200);
  EXPECT_EQ(s->limit, INT32_MAX);
  EXPECT_EQ(s->pos, 0);
  EXPECT_EQ(s->fill, 0);

  // The header plus 64 bytes is the least accepted size when the memory is already aligned, as
  // memory_ is.
  int32_t smallest = (int32_t)sizeof(std_istream) + 64;
  EXPECT_NE(std_istream_open(memory_, smallest, read_source, 7), nullptr);
  log_.clear();
  EXPECT_EQ(std_istream_open(memory_, smallest - 1, read_source, 7), nullptr);
  EXPECT_EQ(log_.count("W:std_istream: open: illegal buffer size " + std::to_string(smallest - 1)),
            1u);
  EXPECT_EQ(std_istream_open(nullptr, 512, read_source, 7), nullptr);
}

TEST_F(StdIstreamTest, GetsReturnsLinesWithTheirNewlineAcrossRefills) {
  // The second case delivers three bytes per read, so lines span refills. In the third, a size of
  // 4 leaves room for three characters and the terminator, so the line comes in pieces and only
  // the last has the newline.
  struct {
    std::string text;
    int32_t chunk, size;
    std::vector<std::string> lines;
  } const cases[] = {
      {"one\ntwo\n\nthree", 1 << 20, 300, {"one\n", "two\n", "\n", "three"}},
      {"one\ntwo\n\nthree", 3, 300, {"one\n", "two\n", "\n", "three"}},
      {"abcdefgh\n", 1 << 20, 4, {"abc", "def", "gh\n"}},
      {std::string(150, 'x') + "\n" + std::string(150, 'y'), 7, 300,
       {std::string(150, 'x') + "\n", std::string(150, 'y')}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    g_source = source{};
    g_source.chunk = c.chunk;
    std_istream *s = Open(c.text);
    EXPECT_EQ(Lines(s, c.size), c.lines);
  }
}

TEST_F(StdIstreamTest, GetsStopsAtNulAndHonoursSizeOne) {
  // The explicit length keeps the NUL in the middle, which a plain literal would end at.
  std_istream *s = Open(std::string("ab\0cd\n", 6));
  char buf[16] = "zzzz";
  // Only the terminator fits, so nothing is consumed; the next call still starts at 'a'.
  EXPECT_EQ(std_istream_gets(s, buf, 1), 0);
  EXPECT_EQ(buf[0], 0);
  // The NUL ends the piece like a newline and is counted: two letters and the NUL make 3. The
  // memcmp below covers these three bytes and the added terminator.
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), 3);
  EXPECT_EQ(std::memcmp(buf, "ab\0", 4), 0);
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "cd\n");
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), 0);
  EXPECT_EQ(std_istream_gets(s, buf, 0), -1);
  EXPECT_EQ(std_istream_gets(nullptr, buf, 4), -1);
}

TEST_F(StdIstreamTest, ReadErrorsComeBackOnlyWhenNothingWasRead) {
  g_source.error = -5;
  std_istream *s = Open("partial");
  char buf[32];
  // The seven bytes already read are delivered first, and the error follows on the next call.
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "partial");
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), -5);
  EXPECT_STREQ(buf, "");

  g_source = source{};
  g_source.error = -6;
  s = Open("abc");
  EXPECT_EQ(std_istream_read(s, buf, 10), 3);
  EXPECT_EQ(std_istream_read(s, buf, 10), -6);
}

TEST_F(StdIstreamTest, LimitCutsGetsAndLeavesTheLastByteToRead) {
  std_istream *s = Open("0123456789abcdef");
  std_istream_set_limit(s, 10);
  char buf[32];
  // gets stops one byte before the limit, so 9 of the 10 bytes come back and the next call gives
  // 0. read takes the last one, and from then on calls give -1, unlike the 0 at a plain end of
  // data.
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), 9);
  EXPECT_STREQ(buf, "012345678");
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), 0);
  EXPECT_EQ(std_istream_read(s, buf, sizeof buf), 1);
  EXPECT_EQ(buf[0], '9');
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), -1);
  EXPECT_EQ(std_istream_read(s, buf, sizeof buf), -1);
  EXPECT_EQ(std_istream_peek(s, buf, sizeof buf), -1);
}

TEST_F(StdIstreamTest, ReadTakesTheBufferFirstThenReadsDirectlyOrSkips) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += (char)('a' + i % 26);
  std_istream *s = Open(text + "\n");
  char buf[1024];
  ASSERT_EQ(std_istream_gets(s, buf, 11), 10);  // fills the whole buffer area
  int32_t buffered = s->fill - s->pos;
  ASSERT_GT(buffered, 0);

  // More than the buffer can hold, so the result joins buffered bytes with newly read ones.
  // Comparing with the text from offset 10 shows that nothing is lost or repeated at the seam.
  EXPECT_EQ(std_istream_read(s, buf, 500), 500);
  EXPECT_EQ(std::string(buf, 500), text.substr(10, 500));
  EXPECT_EQ(s->fill, 0);  // emptied once used up

  g_source.requests.clear();
  EXPECT_EQ(std_istream_read(s, nullptr, 300), 300);  // skipped in 256-byte pieces
  EXPECT_EQ(g_source.requests, (std::vector<int32_t>{256, 44}));
  EXPECT_EQ(std_istream_read(s, buf, 100), 100);
  // 10 + 500 + 300 bytes have been consumed, so reading goes on at offset 810.
  EXPECT_EQ(std::string(buf, 100), text.substr(810, 100));
  // The source has 1001 bytes and 910 are gone, which leaves 91.
  EXPECT_EQ(std_istream_read(s, buf, 1000), 91);
  EXPECT_EQ(std_istream_read(s, buf, 10), 0);
}

TEST_F(StdIstreamTest, PeekDoesNotConsume) {
  // At five bytes per read, a peek of 8 has to read more than once.
  g_source.chunk = 5;
  std_istream *s = Open("hello world\nnext");
  char buf[64];
  EXPECT_EQ(std_istream_peek(s, buf, 8), 8);
  EXPECT_EQ(std::string(buf, 8), "hello wo");
  EXPECT_EQ(std_istream_read(s, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "hel");
  EXPECT_EQ(std_istream_peek(s, buf, 6), 6);  // moves "lo wo" down, reads the rest
  EXPECT_EQ(std::string(buf, 6), "lo wor");
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), 9);
  EXPECT_STREQ(buf, "lo world\n");
  EXPECT_EQ(std_istream_peek(s, buf, 64), 4);  // the end comes first
  EXPECT_EQ(std::string(buf, 4), "next");
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), 4);
}

TEST_F(StdIstreamTest, PeekIsBoundedByTheCapacity) {
  std::string text(400, 'q');
  std_istream *s = Open(text, (int32_t)sizeof(std_istream) + 64);
  char buf[400];
  EXPECT_EQ(std_istream_peek(s, buf, 400), 64);
  // Unlike a peek, a read is not held to the 64-byte capacity.
  EXPECT_EQ(std_istream_read(s, buf, 400), 400);
}

TEST_F(StdIstreamTest, CloseEndsTheStream) {
  std_istream *s = Open("abc");
  s->fd = 0;  // not a descriptor: nothing to free
  EXPECT_EQ(std_istream_close(s), s);
  // With the limit at 0, later calls fail as they do once a limit is used up.
  EXPECT_EQ(s->limit, 0);
  char buf[8];
  EXPECT_EQ(std_istream_gets(s, buf, sizeof buf), -1);
  EXPECT_EQ(std_istream_close(nullptr), nullptr);
}

}  // namespace
