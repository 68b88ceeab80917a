// Document byte streams: the input ring with look-ahead and the output
// buffer with escaped text per encoding.
#include <gtest/gtest.h>

#include <string>

#include "property/property-io-fixture.h"

namespace {

// Stream calls return bytes, counts and errors through one int32_t, so the tests compare whole
// return values with these two.
const int32_t kEof = prop_err(KZM_PROP_EOF);
const int32_t kIo = prop_err(KZM_PROP_IO);

// Multiplying by 7 alone would repeat after 256 bytes; the i / 251 term shifts later stretches.
// Bytes 0, 256 and 512 come out as 0, 1 and 2, so a block served from the wrong place is noticed.
std::string pattern(size_t n) {
  std::string s(n, 0);
  for (size_t i = 0; i < n; ++i) s[i] = (char)(i * 7 + i / 251);
  return s;
}

struct InputStream : ::testing::Test {
  MemorySource source;
  property_istream stream;
  // Replacing the source first clears a failure or piece size set by an earlier case. The stream
  // keeps calling the bound source after this returns, so both live in the fixture.
  void open(const std::string &data, uint32_t piece = 0xffffffff) {
    source = MemorySource();
    source.data = data;
    source.piece = piece;
    property_istream_init(&stream, MemorySource::read, source.bind());
  }
};

TEST_F(InputStream, PeekCopiesWhatThereIsAndEmptyInputIsEof) {
  open("ab");
  char buffer[4];
  EXPECT_EQ(2, property_istream_peek(&stream, buffer, 4));
  EXPECT_EQ(0, std::memcmp(buffer, "ab", 2));
  EXPECT_EQ('a', property_istream_getc(&stream)); // peeking took nothing
  open("");
  EXPECT_EQ(kEof, property_istream_peek(&stream, buffer, 4));
  EXPECT_EQ(kEof, property_istream_getc(&stream));
  EXPECT_EQ(kEof, property_istream_peekc(&stream, 0));
}

TEST_F(InputStream, ServesEveryPieceSizeAcrossTheRingWrap) {
  const std::string data = pattern(3000);
  for (uint32_t piece : {1u, 3u, 100u, 511u, 512u, 0xffffffffu}) {
    SCOPED_TRACE(piece);
    open(data, piece);
    std::string got;
    size_t step = 0;
    while (got.size() < data.size()) {
      // Mix look-ahead, single bytes and block reads so the positions wrap.
      int32_t ahead = property_istream_peekc(&stream, 300);
      // Near the end the look-ahead is still requested but not checked: with 2700 bytes taken,
      // offset 300 is already past the last byte. The cast keeps bytes from 0x80 up from comparing
      // as negative.
      if (got.size() + 300 < data.size()) {
        ASSERT_EQ((uint8_t)data[got.size() + 300], ahead);
      }
      // Three rounds take 1 + 257 + 257 = 515 bytes.
      size_t want = (step++ % 3 == 0) ? 1 : 257;
      // A block read that cannot be filled returns kEof instead of a short count, so the last
      // request is cut to what remains.
      if (want > data.size() - got.size()) want = data.size() - got.size();
      if (want == 1) {
        got.push_back((char)property_istream_getc(&stream));
      } else {
        std::string block(want, 0);
        ASSERT_EQ((int32_t)want, property_istream_read(&stream, &block[0], (uint32_t)want));
        got += block;
      }
    }
    EXPECT_EQ(data, got);
    EXPECT_EQ(kEof, property_istream_getc(&stream));
  }
}

TEST_F(InputStream, LargeReadGoesStraightIntoTheCallersBuffer) {
  const std::string data = pattern(5000);
  open(data, 1);
  EXPECT_EQ('\0' + (uint8_t)data[0], property_istream_getc(&stream));
  std::string block(4000, 0);
  ASSERT_EQ(4000, property_istream_read(&stream, &block[0], 4000));
  EXPECT_EQ(data.substr(1, 4000), block);
  // 5000 - 1 - 4000 leaves 999 bytes. Asking for 2000 is an error here, unlike peek and skip,
  // which return the smaller count.
  std::string rest(2000, 0);
  EXPECT_EQ(kEof, property_istream_read(&stream, &rest[0], 2000));
}

TEST_F(InputStream, SkipAndIntegers) {
  open("\x01\x02\x03\x04\x05\x06\x07" + pattern(1500), 7);
  uint32_t value = 0;
  ASSERT_EQ(0, property_istream_read_be32(&stream, &value));
  EXPECT_EQ(0x01020304u, value);
  // Three bytes form a big-endian number in the low part. The value still holds 0x01020304 from
  // the read before, so its top byte has to be cleared.
  ASSERT_EQ(0, property_istream_read_upto4(&stream, 3, &value));
  EXPECT_EQ(0x050607u, value);
  EXPECT_EQ(1200, property_istream_skip(&stream, 1200));
  EXPECT_EQ(300, property_istream_skip(&stream, 1000)); // short: what was there
  EXPECT_EQ(kEof, property_istream_skip(&stream, 10));
  EXPECT_EQ(kEof, property_istream_read_be32(&stream, &value));
}

TEST_F(InputStream, CallbackFailureIsIoError) {
  open("abc");
  // Set after open(), which would replace the source and lose it. A failing callback must not be
  // mistaken for the end of input.
  source.fail = true;
  char buffer[2];
  EXPECT_EQ(kIo, property_istream_getc(&stream));
  EXPECT_EQ(kIo, property_istream_peek(&stream, buffer, 2));
  EXPECT_EQ(kIo, property_istream_read(&stream, buffer, 2));
  EXPECT_EQ(kIo, property_istream_skip(&stream, 2));
}

struct OutputStream : ::testing::Test {
  MemorySink sink;
  property_ostream stream;
  void open(uint32_t encoding = 0) {
    property_ostream_init(&stream, encoding, MemorySink::write, sink.bind());
  }
  // The return value counts bytes after escaping, so it has to match what the sink holds once
  // flushed: "a<" gives 6, for "a&#60;".
  std::string escaped(const std::string &text, int32_t mode) {
    sink.data.clear();
    int32_t n = property_ostream_puts(&stream, text.c_str(), (uint32_t)text.size(), mode);
    property_ostream_flush(&stream);
    EXPECT_EQ((int32_t)sink.data.size(), n);
    return sink.data;
  }
};

TEST_F(OutputStream, BuffersAndHandsOverWholeBlocks) {
  open();
  const std::string data = pattern(2000);
  EXPECT_EQ(1000, property_ostream_write(&stream, data.data(), 1000));
  EXPECT_EQ(std::vector<uint32_t>({512}), sink.handovers);
  // The count returned covers buffered bytes too: 1000 is one block of 512 handed over and 488
  // waiting.
  EXPECT_EQ(488, stream.fill);
  EXPECT_EQ(0, property_ostream_flush(&stream));
  EXPECT_EQ(data.substr(0, 1000), sink.data);

  sink = MemorySink();
  open();
  EXPECT_EQ(2000, property_ostream_write(&stream, data.data(), 2000));
  EXPECT_EQ(std::vector<uint32_t>({512, 512, 512}), sink.handovers);
  EXPECT_EQ(464, stream.fill);
  property_ostream_flush(&stream);
  EXPECT_EQ(data, sink.data);
}

TEST_F(OutputStream, PutByteHandsOverOnlyWhenMoreComes) {
  open();
  // The 512th byte fills the buffer but does not empty it; the next one does.
  for (int i = 0; i < 512; ++i) ASSERT_EQ(1, property_ostream_putc(&stream, 'x'));
  EXPECT_TRUE(sink.handovers.empty());
  EXPECT_EQ(1, property_ostream_putc(&stream, 'y'));
  EXPECT_EQ(std::vector<uint32_t>({512}), sink.handovers);
  EXPECT_EQ(2, property_ostream_put_be16(&stream, 0x0102));
  EXPECT_EQ(4, property_ostream_put_be32(&stream, 0x03040506));
  EXPECT_EQ(3, property_ostream_put_zeros(&stream, 3));
  EXPECT_EQ(6, property_ostream_printf(&stream, "%d-%s", 42, "abc"));
  property_ostream_flush(&stream);
  // The explicit length keeps the zero bytes in the string. The literal is split because "\0"
  // directly followed by 42 would be read as the single octal escape \042.
  EXPECT_EQ(std::string("y\x01\x02\x03\x04\x05\x06\0\0\0" "42-abc", 16), sink.data.substr(512));
}

TEST_F(OutputStream, ShortHandOverIsIoError) {
  open();
  sink.accept_limit = 100;
  const std::string data = pattern(600);
  EXPECT_EQ(kIo, property_ostream_write(&stream, data.data(), 600));
  open();
  sink.accept_limit = 5;
  // Ten bytes fit in the buffer, so the failure can first show at the flush.
  property_ostream_write(&stream, data.data(), 10);
  EXPECT_EQ(kIo, property_ostream_flush(&stream));
  open();
  sink.accept_limit = 0;
  // Exactly full and nothing handed over yet, so it is printf that has to empty the buffer and
  // pass on the failure.
  for (int i = 0; i < 512; ++i) property_ostream_putc(&stream, 'x');
  EXPECT_EQ(kIo, property_ostream_printf(&stream, "%s", "more"));
}

TEST_F(OutputStream, EscapedByteRule) {
  open();
  struct {
    uint8_t byte;
    const char *text;
  } cases[] = {{0, "&#0;"}, {9, "&#9;"}, {60, "&#60;"}, {255, "&#255;"}, {'a', "a"}, {10, "\n"}};
  for (const auto &c : cases) {
    sink.data.clear();
    int32_t n = property_ostream_put_escaped(&stream, c.byte);
    property_ostream_flush(&stream);
    EXPECT_EQ(c.text, sink.data);
    EXPECT_EQ((int32_t)std::strlen(c.text), n);
  }
}

TEST_F(OutputStream, EscapedTextPerEncoding) {
  struct Case {
    uint32_t encoding;
    int32_t mode;
    std::string in;
    // A complete multibyte character passes unchanged, while a broken one is escaped byte by byte
    // and the byte that broke it is judged afresh: e3 81 'A' under 0xa0 gives "&#227;&#129;A".
    // Mode 1 escapes both quotes as well.
    std::string out;
  } cases[] = {
      {0, 0, "a<b&c]d", "a&#60;b&#38;c&#93;d"},
      {0, 0, "\t\n\r>", "&#9;\n\r&#62;"},
      {0, 0, "\"'", "\"'"},
      {0, 1, "\"'", "&#34;&#39;"},
      {0, 0, "\x7f\xe9", "&#127;&#233;"},
      {0x40, 0, "\xe9", "&#233;"},
      {0x20, 0, "\x80", "&#128;"},
      {0xa0, 0, "\xe3\x81\x82", "\xe3\x81\x82"},
      {0xa0, 0, "\xe3\x81" "A", "&#227;&#129;A"},
      {0xa0, 0, "\x82", "&#130;"},
      {0xa0, 0, "\xe3\x81", "&#227;&#129;"},
      {0xa0, 0, "\xf0\x9f\x98\x80<", "\xf0\x9f\x98\x80&#60;"},
      {0xa0, 0, "\xc3\xa9\xc3", "\xc3\xa9&#195;"},
      {0x80, 0, "\x82\xa0", "\x82\xa0"},
      {0x80, 0, "\x82\x7f", "&#130;&#127;"},
      {0x80, 0, "\xb1", "\xb1"},
      {0x80, 0, "\x80\xa0\xf0", "&#128;&#160;&#240;"},
      {0x80, 0, "\x82", "&#130;"},
      {0x60, 0, "\xa4\xa2", "\xa4\xa2"},
      {0x60, 0, "\x8e\xb1", "\x8e\xb1"},
      {0x60, 0, "\x8f\xa1\xa1", "\x8f\xa1\xa1"},
      {0x60, 0, "\x8e\xe0", "&#142;&#224;"},
      {0x60, 0, "\x8f\xa1<", "&#143;&#161;&#60;"},
      {0x60, 0, "\x8f" "a", "&#143;a"},
      {0x60, 0, "\xa4", "&#164;"},
      {0xc0, 0, "\xe9<", "&#233;&#60;"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    open(c.encoding);
    EXPECT_EQ(c.out, escaped(c.in, c.mode));
  }
}

TEST_F(OutputStream, TextStopsAtZeroByteOrMaximum) {
  open(0xa0);
  sink.data.clear();
  EXPECT_EQ(2, property_ostream_puts(&stream, "ab\0cd", 5, 0));
  property_ostream_flush(&stream);
  EXPECT_EQ("ab", sink.data);
  sink.data.clear();
  // The maximum cuts a character: its start goes through the set.
  EXPECT_EQ(7, property_ostream_puts(&stream, "a\xe3\x81\x82", 2, 0));
  property_ostream_flush(&stream);
  // Two input bytes are allowed, 'a' and e3. The lone start byte becomes "&#227;", which makes 1 +
  // 6 = 7 bytes.
  EXPECT_EQ("a&#227;", sink.data);
}

}  // namespace
