#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kzm-base64.h"

namespace {

constexpr char kSentinel = '#';

struct Encoded {
  int32_t result;
  std::string text;  // up to the terminator
  bool terminated;
  bool tail_untouched;
};

Encoded encode(const std::string &in, int32_t out_size, int32_t in_len) {
  char out[128];
  std::memset(out, kSentinel, sizeof out);
  Encoded e;
  e.result = base64_encode(out, out_size, in.data(), in_len);
  const char *end = static_cast<const char *>(std::memchr(out, 0, sizeof out));
  e.terminated = end && end - out < (out_size > 0 ? out_size : 0);
  e.text = end ? std::string(static_cast<const char *>(out), end) : std::string();
  e.tail_untouched = true;
  for (size_t i = out_size > 0 ? out_size : 0; i < sizeof out; ++i)
    e.tail_untouched &= out[i] == kSentinel;
  if (out_size <= 0) e.tail_untouched &= out[0] == kSentinel;
  return e;
}

TEST(Base64, EncodesStandardVectors) {
  const char *cases[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                            {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                            {"foobar", "Zm9vYmFy"}};
  for (auto &c : cases) {
    std::string in = c[0];
    Encoded e = encode(in, 64, (int32_t)in.size());
    EXPECT_EQ(e.text, c[1]) << in;
    EXPECT_EQ(e.result, (int32_t)std::strlen(c[1])) << in;
    EXPECT_TRUE(e.terminated);

    unsigned char back[16];
    int32_t n = base64_decode(back, sizeof back, c[1], (int32_t)std::strlen(c[1]));
    EXPECT_EQ(n, (int32_t)in.size());
    EXPECT_EQ(std::string((char *)back, in.size()), in);
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += (char)i;
  char text[400];
  int32_t n = base64_encode(text, sizeof text, bytes.data(), 256);
  ASSERT_EQ(n, 344);
  EXPECT_EQ(std::strlen(text), 344u);
  EXPECT_NE(std::strchr(text, '+'), nullptr);
  EXPECT_NE(std::strchr(text, '/'), nullptr);
  unsigned char back[256];
  ASSERT_EQ(base64_decode(back, sizeof back, text, n), 256);
  EXPECT_EQ(std::memcmp(back, bytes.data(), 256), 0);
}

TEST(Base64, EncodeCutsToTheOutput) {
  struct Case {
    const char *in;
    int32_t in_len, out_size;
    const char *text;  // null: nothing written
    int32_t result;
  } cases[] = {
      {"foo", 3, 8, "Zm9v", 4},
      {"f", 1, 8, "Zg==", 4},
      {"f", 1, 4, "Zg=", 4},
      {"foobar", 6, 4, "Zm9", 8},
      {"foobar", 6, 5, "Zm9v", 8},
      {"foobar", 6, 8, "Zm9vYmF", 8},
      {"foobar", 6, 9, "Zm9vYmFy", 8},
      {"foo", 3, 1, "", 4},
      {"foo", 3, 0, nullptr, 4},
      {"foo", 3, -3, nullptr, 4},
      {"foo", -1, 8, "", 0},
  };
  for (const Case &c : cases) {
    Encoded e = encode(c.in, c.out_size, c.in_len);
    EXPECT_EQ(e.result, c.result) << c.in << " into " << c.out_size;
    EXPECT_TRUE(e.tail_untouched) << c.in << " into " << c.out_size;
    if (c.text) {
      EXPECT_TRUE(e.terminated) << c.in << " into " << c.out_size;
      EXPECT_EQ(e.text, c.text) << c.in << " into " << c.out_size;
    }
  }
}

TEST(Base64, DecodeCases) {
  struct Case {
    const char *name;
    const char *in;
    int32_t out_size;
    int32_t result;
    const char *bytes;  // expected output prefix
  } cases[] = {
      {"space and line breaks inside a group", " Zm\t9\r\nv ", 8, 3, "foo"},
      {"two symbols and ==", "Zg==", 8, 1, "f"},
      {"rest after padding is ignored", "Zg==!!", 8, 1, "f"},
      {"three symbols and =", "Zm8=", 8, 2, "fo"},
      {"several groups", "Zm9vYmFy", 8, 6, "foobar"},
      {"empty", "", 8, 0, ""},
      {"only white space", " \n\t", 8, 0, ""},
      {"two symbols without padding", "Zg", 8, -1, ""},
      {"group cut after a full one", "Zm9vYm", 8, -1, "foo"},
      {"= as second symbol", "Z===", 8, -1, ""},
      {"= as first symbol", "=Zm9", 8, -1, ""},
      {"character outside the alphabet", "Zm-v", 8, -1, ""},
      {"bad character after good groups", "Zm9v*", 8, -1, "foo"},
      {"full group, two bytes of room", "Zm9v", 2, -1, ""},
      {"full group after one, two bytes of room", "Zm9vYmFy", 5, -1, "foo"},
      {"one byte, no room", "Zg==", 0, -1, ""},
      {"two bytes, one byte of room", "Zm8=", 1, -1, ""},
      {"exact room", "Zm9v", 3, 3, "foo"},
  };
  for (const Case &c : cases) {
    unsigned char out[16];
    std::memset(out, kSentinel, sizeof out);
    int32_t result = base64_decode(out, c.out_size, c.in, (int32_t)std::strlen(c.in));
    EXPECT_EQ(result, c.result) << c.name;
    size_t n = std::strlen(c.bytes);
    EXPECT_EQ(std::string((char *)out, n), c.bytes) << c.name;
    size_t room = c.out_size > 0 ? (size_t)c.out_size : 0;
    for (size_t i = room; i < sizeof out; ++i)
      EXPECT_EQ(out[i], kSentinel) << c.name << " at " << i;
  }
}

TEST(Base64, DecodeReadsOnlyInLen) {
  const char text[] = "Zm9vYmFy";
  unsigned char out[8];
  EXPECT_EQ(base64_decode(out, sizeof out, text, 4), 3);
  EXPECT_EQ(base64_decode(out, sizeof out, text, -5), 0);
}

}  // namespace
