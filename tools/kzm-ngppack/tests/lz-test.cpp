// The image LZ kinds: the orglz encoder against a decoder written here
// from the format (ring of 4096 bytes starting as zeros, writing from 4078,
// flag bits from bit 0), fed whole and byte by byte; kzmlz against the
// platform's inflate stream.
#include <gtest/gtest.h>

#include <cstring>

#include "kzm-cstream.h"
#include "ngppack-fixture.h"
#include "ngppack.h"

namespace ngppack_test {
namespace {

class OrglzDecoder {
 public:
  OrglzDecoder() { std::memset(ring_, 0, sizeof ring_); }

  void Feed(const uint8_t *data, size_t size) {
    for (size_t i = 0; i < size; ++i) Step(data[i]);
  }

  Bytes out;

 private:
  void Put(uint8_t c) {
    out.push_back(c);
    ring_[pos_] = c;
    pos_ = (pos_ + 1) & 4095;
  }

  void Step(uint8_t c) {
    switch (state_) {
      case kFlag:
        flags_ = c | 0xFF00;
        break;
      case kLiteral:
        Put(c);
        break;
      case kFirst:
        first_ = c;
        state_ = kSecond;
        return;
      case kSecond: {
        uint32_t from = first_ | (c & 0xF0) << 4;
        for (uint32_t n = (c & 0x0F) + 3; n > 0; --n, from = (from + 1) & 4095) Put(ring_[from]);
        break;
      }
    }
    // The next item: a literal or a pair by the next flag bit.
    if (state_ != kFlag) flags_ >>= 1;
    state_ = !(flags_ & 0x100) ? kFlag : (flags_ & 1) ? kLiteral : kFirst;
  }

  enum { kFlag, kLiteral, kFirst, kSecond } state_ = kFlag;
  uint8_t ring_[4096];
  uint32_t pos_ = 4078;
  uint32_t flags_ = 0;
  uint32_t first_ = 0;
};

Bytes Decode(const Bytes &stream, size_t piece) {
  OrglzDecoder d;
  for (size_t at = 0; at < stream.size(); at += piece)
    d.Feed(stream.data() + at, std::min(piece, stream.size() - at));
  return d.out;
}

Bytes Inflate(const Bytes &stream) {
  cstream *s = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
  Bytes out(1 << 20);
  s->in = stream.data();
  s->in_left = (int32_t)stream.size();
  s->out = out.data();
  s->out_left = (int32_t)out.size();
  cstream_operate(s);
  out.resize(out.size() - (size_t)s->out_left);
  cstream_destroy(s);
  return out;
}

struct Case {
  const char *what;
  Bytes data;
};

std::vector<Case> Cases() {
  Bytes noise(70000), text, runs, period;
  uint32_t x = 1;
  for (uint8_t &b : noise) x = x * 1103515245 + 12345, b = (uint8_t)(x >> 16);
  for (int i = 0; i < 3000; ++i) text.push_back("the texture streams strip by strip "[i % 35]);
  for (int i = 0; i < 9000; ++i) runs.push_back((uint8_t)(i / 500));
  for (int i = 0; i < 20000; ++i) period.push_back((uint8_t)(i % 4093));  // just under the ring
  return {{"empty", {}},
          {"one byte", {42}},
          {"18 zeros", Bytes(18, 0)},
          {"zeros past the ring", Bytes(10000, 0)},
          {"ones", Bytes(5000, 1)},
          {"noise", noise},
          {"text", text},
          {"runs", runs},
          {"period near the ring size", period}};
}

TEST(OrglzTest, EncodedStreamsDecodeToTheirDataWholeAndByteByByte) {
  for (const Case &c : Cases()) {
    Bytes packed = ngppack::OrglzEncode(c.data.data(), c.data.size());
    EXPECT_EQ(Decode(packed, packed.size() + 1), c.data) << c.what;
    EXPECT_EQ(Decode(packed, 1), c.data) << c.what;
    Bytes literal = ngppack::OrglzLiterals(c.data.data(), c.data.size());
    EXPECT_EQ(literal.size(), c.data.size() + (c.data.size() + 7) / 8) << c.what;
    EXPECT_EQ(Decode(literal, 7), c.data) << c.what;
  }
}

TEST(OrglzTest, MatchesShrinkRepeatsAndReachIntoTheStartingZeros) {
  // 18 zeros are one pair from the zeros before the data: a flag byte and
  // two bytes.
  Bytes zeros(18, 0);
  Bytes packed = ngppack::OrglzEncode(zeros.data(), zeros.size());
  EXPECT_EQ(packed.size(), 3u);
  EXPECT_EQ(packed[0] & 1, 0);
  Bytes text = Cases()[6].data;
  EXPECT_LT(ngppack::OrglzEncode(text.data(), text.size()).size(), text.size() / 5);
}

TEST(OrglzTest, TheDecoderHereReadsTheFormatsOwnExample) {
  // Flag 0x00 and the pair (0xEE, 0xFF): 18 bytes from ring position 4078.
  EXPECT_EQ(Decode({0x00, 0xEE, 0xFF}, 1), Bytes(18, 0));
}

class KzmlzTest : public NgppackTest {};

TEST_F(KzmlzTest, EncodedStreamsInflateToTheirData) {
  for (const Case &c : Cases()) {
    Bytes packed;
    ASSERT_TRUE(ngppack::KzmlzEncode(c.data.data(), c.data.size(), &packed)) << c.what;
    EXPECT_EQ(Inflate(packed), c.data) << c.what;
  }
}

}  // namespace
}  // namespace ngppack_test
