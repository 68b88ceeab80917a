#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "kzm-printf.h"
#include "kzm-time.h"
#include "std/std-format.h"

namespace {

template <typename... A>
std::string fmt(const char *format, A... args) {
  char buffer[512];
  std_snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Runs with a fixed local offset and puts the previous one back.
class PrintfNamedLocal : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET); }
  void TearDown() override { kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, saved_); }
  void set_offset(int32_t seconds) { kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, seconds); }
  int32_t saved_ = 0;
};

// 2018-01-24 06:17:59 UTC.
constexpr uint32_t kSample = 1516774679;

TEST(PrintfNamed, TableIsSortedAndComplete) {
  ASSERT_EQ(std_format_named_count, 39u);
  for (size_t i = 1; i < std_format_named_count; ++i)
    EXPECT_LT(std::strcmp(std_format_named[i - 1].name, std_format_named[i].name), 0)
        << std_format_named[i].name;
  for (size_t i = 0; i < std_format_named_count; ++i) {
    std::string f = std::string("%{") + std_format_named[i].name + "}";
    // Every name is found: its output is never the literal directive.
    char text[8] = "abc";
    uint8_t bytes[64] = {};
    float floats[4] = {};
    std::string out;
    switch (std_format_named[i].kind) {
      case STD_FMT_ARG_POINTER:
        out = fmt(f.c_str(), std::strstr(f.c_str(), "vec") ? (const void *)floats
                             : std::strstr(f.c_str(), "str") || std::strstr(f.c_str(), "STR")
                                 ? (const void *)text
                                 : (const void *)bytes);
        break;
      case STD_FMT_ARG_DOUBLE: out = fmt(f.c_str(), 1.0); break;
      default: out = fmt(f.c_str(), 1); break;
    }
    EXPECT_NE(out, f) << f;
  }
}

TEST(PrintfNamed, ErrorCodesAndDescriptors) {
  struct {
    const char *format;
    int32_t value;
    const char *expected;
  } cases[] = {
      {"%{errstr}", 0, "[VALID]"},
      {"%{errstr}", 12, "[VALID]"},
      {"%{errstr}", (int32_t)0x80070002, "[VFS:SC_NOENT]"},
      {"%{errstr}", (int32_t)0x80092043, "[PROPERTY:PROP_PATH_NOTFOUND]"},
      {"%{errstr}", (int32_t)0x800D0002, "[0D:SC_NOENT]"},
      {"%{errstr}", (int32_t)0x80080FFF, "[NET:SC_OTHER]"},
      {"%{errstr}", (int32_t)0x80017777, "[THREAD:7777]"},
      {"%{errstr}", (int32_t)0x80ab00ff, "[AB:00FF]"},
      {"%-20{errstr}|", (int32_t)0x80070002, "[VFS:SC_NOENT]      |"},
      {"%16{errstr}|", (int32_t)0x80070002, "  [VFS:SC_NOENT]|"},
      {"%{err}", 5, "[--:----]"},
      {"%{err}", 0, "[--:----]"},
      {"%{err}", (int32_t)0x80070002, "[ERR  7:0002]"},
      {"%{err}", (int32_t)0x800c25ff, "[ERR 12:25ff]"},
      {"%{desc}", (int32_t)0x80070002, "[ERR  7:0002]"},
      {"%{desc}", (1 << 23) | (5 << 17) | 0x10003, "[ 5:01:10003]"},
      {"%{desc}", (0xff << 23) | (0x2a << 17) | 0x0abcd, "[42:ff:0abcd]"},
      {"%{desc}", 0, "[ 0:00:00000]"},
  };
  for (const auto &c : cases) EXPECT_EQ(fmt(c.format, c.value), c.expected) << c.format;
}

TEST(PrintfNamed, Addresses) {
  const uint8_t ip_bytes[4] = {10, 0, 0, 255};
  uint32_t address;
  std::memcpy(&address, ip_bytes, sizeof address);
  EXPECT_EQ(fmt("%{ip4}", address), "10.0.0.255");
  EXPECT_EQ(fmt("%15{ip4}|", address), "     10.0.0.255|");
  EXPECT_EQ(fmt("%-15{ip4}|", address), "10.0.0.255     |");
  EXPECT_EQ(fmt("%{ip4}", 0xffffffffu), "255.255.255.255");
  EXPECT_EQ(fmt("%{ip4}", 0u), "0.0.0.0");
  char text[16];
  std_format_ip4_text(text, 0x0100a8c0);
  EXPECT_STREQ(text, "192.168.0.1");

  const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  EXPECT_EQ(fmt("%{mac}", mac), "00:1a:2b:3c:4d:5e");
  EXPECT_EQ(fmt("%{MAC}", mac), "00:1A:2B:3C:4D:5E");
  EXPECT_EQ(fmt("%19{mac}|", mac), "  00:1a:2b:3c:4d:5e|");
  EXPECT_EQ(fmt("%{mac}", (const void *)nullptr), "(NULL)");
  EXPECT_EQ(fmt("%{MAC}", (const void *)0x20), "(INV:0x0000000000000020)");
}

TEST(PrintfNamed, Digests) {
  uint8_t digest[64];
  for (int i = 0; i < 64; ++i) digest[i] = (uint8_t)(i * 17 + 1);
  auto hex = [&](int bytes, bool upper) {
    std::string s;
    for (int i = 0; i < bytes; ++i) {
      char b[3];
      std::snprintf(b, sizeof b, upper ? "%02X" : "%02x", digest[i]);
      s += b;
    }
    return s;
  };
  struct {
    const char *lower, *upper;
    int bytes;
  } forms[] = {{"%{md5}", "%{MD5}", 16},       {"%{sha1}", "%{SHA1}", 20},
               {"%{sha224}", "%{SHA224}", 28}, {"%{sha256}", "%{SHA256}", 32},
               {"%{sha384}", "%{SHA384}", 48}, {"%{sha512}", "%{SHA512}", 64}};
  for (const auto &f : forms) {
    EXPECT_EQ(fmt(f.lower, digest), hex(f.bytes, false)) << f.lower;
    EXPECT_EQ(fmt(f.upper, digest), hex(f.bytes, true)) << f.upper;
    EXPECT_EQ(fmt(f.lower, (const void *)nullptr), "(NULL)") << f.lower;
  }
  std::string md5 = hex(16, false);
  EXPECT_EQ(fmt("%32{md5}", digest), md5);
  EXPECT_EQ(fmt("%13{md5}", digest), md5.substr(0, 5) + "..." + md5.substr(27));
  // Even ends: a width that would split unevenly pads instead.
  EXPECT_EQ(fmt("%14{md5}", digest), " " + md5.substr(0, 5) + "..." + md5.substr(27));
  EXPECT_EQ(fmt("%-14{md5}|", digest), md5.substr(0, 5) + "..." + md5.substr(27) + " |");
  EXPECT_EQ(fmt("%40{md5}", digest), "        " + md5);
  EXPECT_EQ(fmt("%{sha1}", (const void *)100), "(INV:0x0000000000000064)");
}

TEST(PrintfNamed, ElidedTexts) {
  const char *twelve = "abcdefghijkl";
  EXPECT_EQ(fmt("%10{tstr}", twelve), "...fghijkl");
  EXPECT_EQ(fmt("%10{str}", twelve), "abc...ijkl");
  EXPECT_EQ(fmt("%10{STR}", twelve), " abc...jkl");
  EXPECT_EQ(fmt("%-10{STR}|", twelve), "abc...jkl |");
  EXPECT_EQ(fmt("%010{STR}", twelve), "0abc...jkl");
  EXPECT_EQ(fmt("%10{hstr}", twelve), "abcdefg...");
  EXPECT_EQ(fmt("%5{str}", "0123456789"), "0...9");
  EXPECT_EQ(fmt("%2{str}", "0123456789"), "0...9");
  EXPECT_EQ(fmt("%2{tstr}", "0123456789"), "...9");
  EXPECT_EQ(fmt("%2{hstr}", "0123456789"), "0...");
  std::string forty(40, 'x');
  forty[28] = 'A';
  forty[29] = 'B';
  EXPECT_EQ(fmt("%32{hstr}", forty.c_str()), forty.substr(0, 29) + "...");
  // Short texts, no width or a precision: no elision.
  EXPECT_EQ(fmt("%20{str}|", twelve), "        abcdefghijkl|");
  EXPECT_EQ(fmt("%{str}", twelve), twelve);
  EXPECT_EQ(fmt("%5.3{str}|", twelve), "  abc|");
  EXPECT_EQ(fmt("%{STR}", (const char *)nullptr), "(NULL)");
  EXPECT_EQ(fmt("%{tstr}", (const char *)8), "(INV:0x0000000000000008)");
}

TEST(PrintfNamed, SizesAndRawDoubles) {
  EXPECT_EQ(fmt("%{size}", 0), "0.00");
  EXPECT_EQ(fmt("%{size}", 999), "999.00");
  EXPECT_EQ(fmt("%{size}", 1000), "1.00K");
  EXPECT_EQ(fmt("%{size}", 1500), "1.50K");
  EXPECT_EQ(fmt("%{sizeb}", 1536), "1.50K");
  EXPECT_EQ(fmt("%{sizeb}", 1048576), "1.00M");
  EXPECT_EQ(fmt("%8{size}", 2000000), "    2.00M");
  EXPECT_EQ(fmt("%-8{size}|", 2000000), "2.00    M|");
  EXPECT_EQ(fmt("%.0{size}", 2500), "3K");
  EXPECT_EQ(fmt("%l{size}", (int64_t)5000000000), "5.00G");
  EXPECT_EQ(fmt("%l{sizeb}", (uint64_t)1 << 62), "4.00E");
  EXPECT_EQ(fmt("%l{size}", UINT64_MAX), "18.45E");
  // Without "l" a negative int widens with its sign, then reads unsigned.
  EXPECT_EQ(fmt("%{sizeb}", -1), "16.00E");
  EXPECT_EQ(fmt("%{sizeb}", 1023), "1023.00");
  EXPECT_EQ(fmt("%.3{size}", 1234567), "1.235M");
  EXPECT_EQ(fmt("%.3{sizeb}", 1999999), "1.907M");
  EXPECT_EQ(fmt("%{BIN}|%{bin}|%#{bin}", 5, 6, 5), "101|110|0b101");
  EXPECT_EQ(fmt("%{HEXFLOAT}|%{hexfloat}", -2.5, 1.0), "C0040000:00000000|3ff00000:00000000");
}

TEST(PrintfNamed, Vectors) {
  const float three[3] = {1.0f, 2.5f, -3.0f};
  const float four[4] = {0.5f, 1.0f, 1.5f, 2.0f};
  EXPECT_EQ(fmt("%.1{vec_3f}", three), "1.0 2.5 -3.0");
  EXPECT_EQ(fmt("%{vec_3f}", three), "1.000000 2.500000 -3.000000");
  EXPECT_EQ(fmt("%.2{vec_4f}", four), "0.50 1.00 1.50 2.00");
  EXPECT_EQ(fmt("%.2{vector_float}", four), "0.50 1.00 1.50 2.00");
  EXPECT_EQ(fmt("%5.1{vec_3f}", three), "  1.0   2.5  -3.0");
  const uint8_t bytes[4] = {255, 16, 0, 4};
  EXPECT_EQ(fmt("%{vec_4u8}", bytes), "255 16 0 4");
  EXPECT_EQ(fmt("%{vec_3u8}", bytes), "255 16 0");
  EXPECT_EQ(fmt("%02{vec_3u8x}", bytes), "ff 10 00");
  EXPECT_EQ(fmt("%{vec_4u8x}", bytes), "ff 10 0 4");
  EXPECT_EQ(fmt("%3{vec_4u8}|", bytes), "255  16   0   4|");
  const uint8_t one_two_three_four[4] = {1, 2, 3, 4};
  EXPECT_EQ(fmt("%{vec_4u8}", one_two_three_four), "1 2 3 4");
  // "l" is dropped: the bytes are never read as wider values.
  EXPECT_EQ(fmt("%l{vec_3u8}", bytes), "255 16 0");
}

TEST_F(PrintfNamedLocal, Dates) {
  set_offset(9 * 3600);
  EXPECT_EQ(fmt("%{gmttime}", kSample), "2018-01-24 06:17:59+0");
  EXPECT_EQ(fmt("%{localtime}", kSample), "2018-01-24 15:17:59+9");
  EXPECT_EQ(fmt("%{rfc1123}", kSample), "Wed, 24 Jan 2018 06:17:59 GMT");
  EXPECT_EQ(fmt("%{timestamp}", kSample), "20180124151759");
  EXPECT_EQ(fmt("%24{gmttime}|", kSample), "   2018-01-24 06:17:59+0|");
  EXPECT_EQ(fmt("%-16{timestamp}|", kSample), "20180124151759  |");
  set_offset(-19800);
  EXPECT_EQ(fmt("%{localtime}", kSample), "2018-01-24 00:47:59-05:30");
  EXPECT_EQ(fmt("%{timestamp}", 86400u), "19700101183000");
}

}  // namespace
