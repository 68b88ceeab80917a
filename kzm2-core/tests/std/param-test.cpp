#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heap/global-heap.h"
#include "kzm-heap.h"
#include "kzm-param.h"

namespace {

struct options {
  int32_t posix = -1;
  int32_t vf = -1;
  int32_t flags = 0;
  int32_t s32 = 0;
  uint64_t u64 = 0;
  std::string text;
  std::vector<std::string> unknown;
  std::vector<uint32_t> args;
  int32_t refuse_value = -1000;
};

uint8_t set_posix(void *target, uint32_t arg, uint8_t value, const param_key *) {
  auto *o = static_cast<options *>(target);
  o->args.push_back(arg);
  o->posix = value;
  return 1;
}

uint8_t set_vf(void *target, uint32_t arg, uint8_t value, const param_key *) {
  auto *o = static_cast<options *>(target);
  o->args.push_back(arg);
  o->vf = value;
  return 1;
}

uint8_t set_flag(void *target, uint32_t arg, const param_key *row) {
  auto *o = static_cast<options *>(target);
  o->args.push_back(arg);
  o->flags |= 1 << (row->name[0] - 'a');
  return 1;
}

uint8_t set_s32(void *target, uint32_t, int32_t value, const param_key *) {
  auto *o = static_cast<options *>(target);
  o->s32 = value;
  return value != o->refuse_value;
}

uint8_t set_u64(void *target, uint32_t, uint64_t value, const param_key *) {
  static_cast<options *>(target)->u64 = value;
  return 1;
}

uint8_t set_text(void *target, uint32_t, const char *value, const param_key *) {
  static_cast<options *>(target)->text = value;
  return 1;
}

uint8_t take_unknown(void *target, const char *key, const char *value) {
  auto *o = static_cast<options *>(target);
  o->unknown.push_back(std::string(key) + "=" + (value ? value : "(null)"));
  return std::string(key) != "refused";
}

#define H(fn) reinterpret_cast<param_handler>(fn)

const param_key kHostTable[] = {
    {"posix", H(set_posix), PARAM_TYPE_BOOL, 11},
    {"vf", H(set_vf), PARAM_TYPE_BOOL, 22},
    {nullptr, nullptr, 0, 0},
};

const param_key kFullTable[] = {
    {"a", H(set_flag), PARAM_TYPE_FLAG, 7},
    {"b", H(set_flag), PARAM_TYPE_FLAG, 8},
    {"n", H(set_s32), PARAM_TYPE_S32, 0},
    {"m", H(set_s32), PARAM_TYPE_S32_2, 0},
    {"u", H(set_u64), PARAM_TYPE_U64, 0},
    {"p", H(set_u64), PARAM_TYPE_ADDRESS, 0},
    {"t", H(set_text), PARAM_TYPE_TEXT, 0},
    {"posix", H(set_posix), PARAM_TYPE_BOOL, 11},
    {nullptr, nullptr, 0, 0},
};

class Param : public ::testing::Test {
 protected:
  GlobalHeap heap_{0x20000};

  int32_t parse(const param_key *table, const char *text, uint16_t token_size = 256,
                param_unknown_handler unknown = nullptr, const char *whitespace = nullptr) {
    param_settings settings = {unknown, token_size, ",", whitespace};
    const char *texts[] = {text};
    return parse_param(table, &settings, &o, 1, texts);
  }

  options o;
};

TEST_F(Param, HostMountOptions) {
  EXPECT_EQ(parse(kHostTable, "posix=1,vf=0"), 2);
  EXPECT_EQ(o.posix, 1);
  EXPECT_EQ(o.vf, 0);
  EXPECT_EQ(o.args, (std::vector<uint32_t>{11, 22}));

  o = options();
  EXPECT_EQ(parse(kHostTable, "posix = 1"), 1);
  EXPECT_EQ(o.posix, 1);

  o = options();
  EXPECT_EQ(parse(kHostTable, "posix=0x10,vf=017"), 2);
  EXPECT_EQ(o.posix, 1);
  EXPECT_EQ(o.vf, 1);

  o = options();
  EXPECT_EQ(parse(kHostTable, ""), 0);
  EXPECT_EQ(parse(kHostTable, ",, ,"), 0);
  EXPECT_EQ(o.posix, -1);
}

struct error_case {
  const char *text;
  int32_t expected;
};

TEST_F(Param, GrammarErrors) {
  const error_case cases[] = {
      {"posix", PARAM_SYNTAX},          // value key without a value at the end
      {"posix=1 vf=0", PARAM_SYNTAX},   // whitespace is not a separator
      {"posix=abc", PARAM_VALUE},       // not a number
      {"posix=12z", PARAM_VALUE},       // number must use the whole text
      {"posix=08", PARAM_VALUE},        // not octal
      {"posix,vf=1", PARAM_SYNTAX},     // value key followed by a separator
      {"posix=,vf=1", PARAM_SYNTAX},    // empty value
      {"posix=", PARAM_SYNTAX},
      {"a=1", PARAM_SYNTAX},            // flag followed by "="
      {"a =1", PARAM_SYNTAX},
      {"=1", PARAM_SYNTAX},
      {"a\"b", PARAM_SYNTAX},           // quote inside a key
      {"t=x\"y", PARAM_SYNTAX},         // quote inside a plain value
      {"t=x\\y", PARAM_SYNTAX},         // backslash outside quotes
      {"t=a=b", PARAM_SYNTAX},
      {"t=\"open", PARAM_SYNTAX},       // quote not closed
      {"t=\"x\"y", PARAM_SYNTAX},       // text after the closing quote
      {"t=ab c", PARAM_SYNTAX},         // second word after a value
      {"a b", PARAM_SYNTAX},            // second word after a key
      {"t=\x01", PARAM_SYNTAX},         // control byte outside quotes
      {"t=\xc3\xa9", PARAM_SYNTAX},     // byte above 127 outside quotes
  };
  for (const error_case &c : cases) {
    o = options();
    EXPECT_EQ(parse(kFullTable, c.text), c.expected) << "text: " << c.text;
  }
}

TEST_F(Param, ValueTypes) {
  EXPECT_EQ(parse(kFullTable, "a,n=-0x1A,u=0xffffffffffffffff,t=hello,b"), 5);
  EXPECT_EQ(o.flags, 3);
  EXPECT_EQ(o.args, (std::vector<uint32_t>{7, 8}));
  EXPECT_EQ(o.s32, -26);
  EXPECT_EQ(o.u64, 0xffffffffffffffffull);
  EXPECT_EQ(o.text, "hello");

  o = options();
  EXPECT_EQ(parse(kFullTable, "m=4294967297,p=0x7fff0000"), 2);
  EXPECT_EQ(o.s32, 1);  // 32-bit reading wraps
  EXPECT_EQ(o.u64, 0x7fff0000u);

  o = options();
  o.refuse_value = 5;
  EXPECT_EQ(parse(kFullTable, "a,n=5,b"), PARAM_VALUE);
  EXPECT_EQ(o.flags, 1);  // handlers before the refusal stay applied
}

TEST_F(Param, QuotedValues) {
  const struct {
    const char *text;
    const char *value;
  } cases[] = {
      {"t=\"a,b\"", "a,b"},
      {"t=\" x = y \"", " x = y "},
      {"t=\"q\\\"\\\\e\"", "q\"\\e"},
      {"t=\"\"", ""},
      {"t=\"\xc3\xa9\x01\"", "\xc3\xa9\x01"},
      {"t = \"v\" ,a", "v"},
  };
  for (const auto &c : cases) {
    o = options();
    EXPECT_GE(parse(kFullTable, c.text), 1) << c.text;
    EXPECT_EQ(o.text, c.value) << c.text;
  }
}

TEST_F(Param, UnknownKeys) {
  EXPECT_EQ(parse(kHostTable, "x=1,posix=1"), 1);
  EXPECT_EQ(o.posix, 1);
  EXPECT_EQ(parse(kHostTable, "x,y=2"), 0);

  o = options();
  EXPECT_EQ(parse(kHostTable, "x=1,posix=1,flag,q=\"a b\"", 256, take_unknown), 4);
  EXPECT_EQ(o.unknown, (std::vector<std::string>{"x=1", "flag=(null)", "q=a b"}));

  o = options();
  EXPECT_EQ(parse(kHostTable, "x,refused,posix=1", 256, take_unknown), PARAM_VALUE);
  EXPECT_EQ(o.posix, -1);
}

TEST_F(Param, SeveralTexts) {
  param_settings settings = {nullptr, 64, ",", nullptr};
  const char *words[] = {"posix", "1", "a", "n=-3", "t", " spaced  "};
  EXPECT_EQ(parse_param(kFullTable, &settings, &o, 6, words), 4);
  EXPECT_EQ(o.posix, 1);
  EXPECT_EQ(o.flags, 1);
  EXPECT_EQ(o.s32, -3);
  EXPECT_EQ(o.text, "spaced");

  // A value key at the very end of the input still needs a value.
  const char *dangling[] = {"a", "t"};
  EXPECT_EQ(parse_param(kFullTable, &settings, &o, 2, dangling), PARAM_SYNTAX);
  // A quoted value may not run into the next text.
  const char *split[] = {"t=\"a", "b\""};
  EXPECT_EQ(parse_param(kFullTable, &settings, &o, 2, split), PARAM_SYNTAX);
  // "key=" at the end of one text does not take the next one.
  const char *equals[] = {"t=", "v"};
  EXPECT_EQ(parse_param(kFullTable, &settings, &o, 2, equals), PARAM_SYNTAX);

  EXPECT_EQ(parse_param(kFullTable, &settings, &o, 0, nullptr), 0);
  EXPECT_EQ(parse_param(kFullTable, &settings, &o, -3, words), 0);
}

TEST_F(Param, CharacterSets) {
  // A character in both sets is a separator; a space outside both is "other".
  param_settings settings = {nullptr, 64, ";", "\t;"};
  const char *texts[] = {"a\t;\tb"};
  EXPECT_EQ(parse_param(kFullTable, &settings, &o, 1, texts), 2);
  const char *spaced[] = {"a ;b"};
  EXPECT_EQ(parse_param(kFullTable, &settings, &o, 1, spaced), PARAM_SYNTAX);
}

TEST_F(Param, TokenBufferLimits) {
  // Up to 63 the buffer is 64 bytes: key, value and both zero bytes.
  std::string fits = "t=" + std::string(62, 'v');  // 1 + 1 + 62 + 1 = 65 > 64
  EXPECT_EQ(parse(kFullTable, fits.c_str(), 10), PARAM_TOOLONG);
  fits = "t=" + std::string(61, 'v');
  EXPECT_EQ(parse(kFullTable, fits.c_str(), 10), 1);
  EXPECT_EQ(o.text.size(), 61u);

  std::string key(64, 'k');
  EXPECT_EQ(parse(kFullTable, key.c_str(), 63), PARAM_TOOLONG);

  // Above 63: size + 16 rounded down to 16 (100 -> 112 bytes).
  std::string v = "t=" + std::string(109, 'v');
  EXPECT_EQ(parse(kFullTable, v.c_str(), 100), 1);
  v = "t=" + std::string(110, 'v');
  EXPECT_EQ(parse(kFullTable, v.c_str(), 100), PARAM_TOOLONG);

  // The buffer is emptied after every parameter.
  std::string many;
  for (int i = 0; i < 50; ++i) many += "t=" + std::string(40, 'x') + ",";
  EXPECT_EQ(parse(kFullTable, many.c_str(), 10), 50);
}

TEST_F(Param, NullArguments) {
  param_settings settings = {nullptr, 0, ",", nullptr};
  const char *texts[] = {"a"};
  EXPECT_EQ(parse_param(nullptr, &settings, &o, 1, texts), PARAM_INVAL);
  EXPECT_EQ(parse_param(kFullTable, nullptr, &o, 1, texts), PARAM_INVAL);
  EXPECT_EQ(PARAM_INVAL, (int32_t)0x800a0016);
}

}  // namespace
