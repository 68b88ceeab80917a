// Recursive JSON parser: typed numbers at their boundaries, escapes to
// UTF-8, array classification, the depth limit and every error.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "kzm-std-number.h"
#include "property/property-json-parser.h"
#include "property/property-io-fixture.h"

namespace {

// Log of one parse. The event functions below get it through their user pointer and append to it,
// and the tests compare its fields once the parse has ended.
struct Recorder {
  std::string text;
  // The callbacks return c_str() of the last element, so elements must not move when later names
  // are added. A deque's push_back leaves them in place; a growing vector would move short strings
  // and leave the returned pointers dangling.
  std::deque<std::string> names; // keeps returned names alive
  std::vector<std::string> released;
  // Filled only by events that pass a value, so an index here does not match the same index in
  // kinds or depths.
  std::vector<json_value> values;
  std::vector<int32_t> kinds;
  std::vector<int32_t> depths;
  // Entries read 'text'@offset/total, one for each string event.
  std::vector<std::string> string_pieces;
};

Recorder *rec(void *user) { return static_cast<Recorder *>(user); }

// Called once for each piece of a name. total counts the bytes up to the end of this piece, so the
// piece itself is total - so_far bytes long. The pointer returned here comes back as name on the
// next call, which is how a long name is built up.
const char *member_name(property_error_context *ctx, int32_t, const char *name, const char *piece,
                        int32_t so_far, int32_t total, int32_t *kind, void *user) {
  Recorder *r = rec(user);
  // When so_far is 0 this is the first piece, and name is not read. Later pieces are appended to
  // the text returned before.
  std::string full = (so_far ? std::string(name) : std::string()) + std::string(piece, total - so_far);
  if (full == "bad") {
    property_error_set(ctx, prop_err(KZM_PROP_JSON_OBJNAME), full.c_str(), (uint32_t)full.size());
    return nullptr;
  }
  *kind = full[0] == '@' ? JSON_NAME_ATTRIBUTE : JSON_NAME_NODE;
  r->names.push_back(full);
  return r->names.back().c_str();
}

// An element is named after its array: elements of "e" are called "e[]", and those of an unnamed
// top-level array just "[]".
const char *element_name(property_error_context *, int32_t, const char *array_name, void *user) {
  rec(user)->names.push_back(std::string(array_name ? array_name : "") + "[]");
  return rec(user)->names.back().c_str();
}

void release(int32_t, const char *name, int32_t, void *user) { rec(user)->released.push_back(name); }

// The leading letter keeps the number kinds apart, so an s32 1 gives "i1" and a double 1 gives
// "d1.000000". v may be null for null and for object or array starts and object ends, as those
// cases don't read it.
std::string describe(int32_t kind, const json_value *v) {
  switch (kind) {
    case JSON_KIND_NULL: return "null";
    case JSON_KIND_BOOL: return v->u.boolean ? "true" : "false";
    case JSON_KIND_STRING:
    case JSON_KIND_STRING_MORE:
      return "'" + std::string(v->u.string.bytes, v->u.string.length) + "'";
    case JSON_KIND_S32: return "i" + std::to_string(v->u.s32);
    case JSON_KIND_S64: return "l" + std::to_string(v->u.s64);
    case JSON_KIND_U64: return "u" + std::to_string(v->u.u64);
    case JSON_KIND_DOUBLE: return "d" + std::to_string(v->u.d);
    case JSON_KIND_OBJECT_START: return "{";
    case JSON_KIND_OBJECT_END: return "}";
    case JSON_KIND_ARRAY_START: return "[";
    default:
      // Every kind not listed above is taken to be an array end, printed as code/count; "]0/2" is
      // an array of two elements with code 0.
      return "]" + std::to_string(v->u.array.code) + "/" + std::to_string(v->u.array.count);
  }
}

// Serves as both the member and the element event. Each call adds one "name=value" word to text,
// with "(a)" after an attribute's name.
void member_value(property_error_context *, int32_t depth, const char *name, int32_t,
                  int32_t name_kind, int32_t kind, const json_value *value, void *user) {
  Recorder *r = rec(user);
  if (!r->text.empty()) r->text += " ";
  r->text += std::string(name ? name : "") + (name_kind == JSON_NAME_ATTRIBUTE ? "(a)" : "") + "=" +
             describe(kind, value);
  r->kinds.push_back(kind);
  r->depths.push_back(depth);
  if (value) r->values.push_back(*value);
  // Text is copied out during the event, since the json_value saved above holds just a pointer to
  // the bytes.
  if (kind == JSON_KIND_STRING || kind == JSON_KIND_STRING_MORE)
    r->string_pieces.push_back(describe(kind, value) + "@" +
                               std::to_string(value->u.string.offset) + "/" +
                               std::to_string(value->u.string.total));
}

// The null last field is the stream, which parse() sets in its own copy.
const json_events kEventsTemplate = {member_name, element_name, release,
                                     member_value, member_value, nullptr};

struct Parsed {
  int32_t result;
  property_error_context ctx;
  Recorder rec;
};

// Clears the context and the recorder first, so a test can use the same Parsed for several inputs
// and see just the latest one's events.
void parse(Parsed *p, const std::string &input, uint32_t piece = 0xffffffff) {
  MemorySource source;
  source.data = input;
  source.piece = piece;
  property_istream stream;
  property_istream_init(&stream, MemorySource::read, source.bind(4));
  json_events events = kEventsTemplate;
  events.stream = &stream;
  p->ctx = property_error_context{"read", 0, {}};
  p->rec = Recorder();
  p->result = json_parse_document(&p->ctx, &events, &p->rec);
}

// The value reported for "[<number>]".
std::string number(const std::string &token) {
  Parsed p;
  parse(&p, "[" + token + "]");
  if (p.result < 0) return "error";
  // For "[5]" the text starts "=[ []=i5 =]". The prefix is 6 characters and " =]" is found at 8,
  // so 2 characters from position 6 give "i5".
  return p.rec.text.substr(std::string("=[ []=").size(), p.rec.text.find(" =]") - 6);
}

// An integer takes the first of s32, s64 and u64 that holds it. A dot or exponent makes a double,
// even for a whole value such as 2e2. Prefixes 0x and 0 select hexadecimal and octal, so "010" is
// 8.
TEST(JsonParser, NumbersAreClassifiedAtTheBoundaries) {
  const struct {
    const char *token;
    const char *value;
  } cases[] = {
      {"2147483647", "i2147483647"},
      {"-2147483648", "i-2147483648"},
      {"2147483648", "l2147483648"},
      {"-2147483649", "l-2147483649"},
      {"9223372036854775807", "l9223372036854775807"},
      {"-9223372036854775808", "l-9223372036854775808"},
      {"9223372036854775808", "u9223372036854775808"},
      {"18446744073709551615", "u18446744073709551615"},
      {"-1", "i-1"},
      {"0", "i0"},
      {"-0", "i0"},
      {"999999999", "i999999999"},
      {"-999999999", "i-999999999"},
      {"1000000000", "i1000000000"},
      {"0x10", "i16"},
      {"010", "i8"},
      {"1.0", "d1.000000"},
      {"2e2", "d200.000000"},
      {"-0.5E1", "d-5.000000"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(c.value, number(c.token));
  }
}

// Short decimals are read straight from the buffer unless they reach its
// end; both ways must give the text function's double to the last bit. The
// longest texts the writer gives (the smallest subnormal, the largest
// double) must fit the number buffer too.
TEST(JsonParser, DecimalsMatchTheTextFunctionBitForBit) {
  // 9007199254740993 is 2^53 + 1, which no double holds, so it tests rounding. The two long tokens
  // are 327 and 317 characters.
  const std::string tokens[] = {
      "0.125000", "-12.375000", "0.1", "0.3", "-0.0", "00.5", "1.", "123456789012345",
      "12345678901234.5", "1234567890123456.5", "0.000000000000001", "0.0000000000000001",
      "9007199254740993.0", "4.35", "1.5e3", "-0." + std::string(323, '0') + "5",
      "-17976931348623157" + std::string(292, '0') + ".000000"};
  for (const std::string &token : tokens) {
    double expected = std_strtod(token.c_str(), nullptr);
    for (uint32_t piece : {1u, 0xffffffffu}) {
      SCOPED_TRACE(token + " piece " + std::to_string(piece));
      Parsed p;
      parse(&p, std::string("[") + token + "]", piece);
      ASSERT_EQ(0, p.ctx.code);
      ASSERT_FALSE(p.rec.values.empty());
      // Event 0 is the array start, which stores no value, so the token is kinds[1] but values[0].
      bool is_double = p.rec.kinds[1] == JSON_KIND_DOUBLE;
      // Just 123456789012345 has no dot. It is too big for s32, so u.s64 is the right member, and
      // it is below 2^53, so the cast is exact. A small integer added to the list would need
      // u.s32.
      double got = is_double ? p.rec.values[0].u.d : (double)p.rec.values[0].u.s64;
      // Compares bytes because == would accept 0.0 for -0.0.
      EXPECT_EQ(0, std::memcmp(&expected, &got, sizeof got));
    }
  }
}

// The code depends on where parsing stops. A value that begins with a digit or minus fails as a
// number, other unknown values as a literal. "[1,]" is a literal error because a value must follow
// the comma, while "{\"a\": 1,}" is a syntax error because a name must. Input that ends early,
// even inside a number as in "[12", gives EOF.
TEST(JsonParser, BadNumbersAndLiterals) {
  const struct {
    const char *input;
    int32_t code;
  } cases[] = {
      {"[1x]", KZM_PROP_JSON_NUMBER},
      {"[18446744073709551616]", KZM_PROP_JSON_NUMBER}, // would wrap to 0
      {"[-9223372036854775809]", KZM_PROP_JSON_NUMBER},
      {"[1.2.3]", KZM_PROP_JSON_NUMBER},
      {"[-]", KZM_PROP_JSON_NUMBER},
      {"[08]", KZM_PROP_JSON_NUMBER},
      {"[tru]", KZM_PROP_JSON_LITERAL},
      {"[nul]", KZM_PROP_JSON_LITERAL},
      {"[True]", KZM_PROP_JSON_LITERAL},
      {"[+1]", KZM_PROP_JSON_LITERAL},
      {"[fals]", KZM_PROP_JSON_LITERAL},
      {"[1,]", KZM_PROP_JSON_LITERAL},
      {"{\"a\": 1,}", KZM_PROP_JSON_SYNTAX},
      {"{\"a\" 1}", KZM_PROP_JSON_SYNTAX},
      {"{a: 1}", KZM_PROP_JSON_SYNTAX},
      {"{,}", KZM_PROP_JSON_SYNTAX},
      {"[1 2]", KZM_PROP_JSON_SYNTAX},
      {"{\"a\": 1 \"b\": 2}", KZM_PROP_JSON_SYNTAX},
      {"\"top\"", KZM_PROP_JSON_SYNTAX},
      {"1", KZM_PROP_JSON_SYNTAX},
      {"[\"a\\q\"]", KZM_PROP_JSON_STRING},
      {"[\"a\tb\"]", KZM_PROP_JSON_STRING},
      {"[\"\\u12g4\"]", KZM_PROP_JSON_STRING},
      {"", KZM_PROP_EOF},
      {"  ", KZM_PROP_EOF},
      {"{\"a\": [1, 2", KZM_PROP_EOF},
      {"[12", KZM_PROP_EOF},
      {"[\"abc", KZM_PROP_EOF},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    Parsed p;
    parse(&p, c.input);
    // The return value and the context must carry the same code.
    EXPECT_EQ(prop_err(c.code), p.result);
    EXPECT_EQ(prop_err(c.code), p.ctx.code);
  }
}

TEST(JsonParser, OverlongNumberIsRefusedNotOverrun) {
  Parsed p;
  parse(&p, "[" + std::string(511, '1') + "]");
  EXPECT_EQ(prop_err(KZM_PROP_JSON_NUMBER), p.result); // 511 digits: no integer type holds it
  parse(&p, "[0." + std::string(509, '1') + "]");
  EXPECT_EQ(0, p.ctx.code); // 511 bytes in all is still a token
  // "0." and 510 digits make 512 bytes, one more than the longest token accepted.
  parse(&p, "[0." + std::string(510, '1') + "]");
  EXPECT_EQ(prop_err(KZM_PROP_JSON_NUMBER), p.result);
  parse(&p, "[" + std::string(100000, '9') + "]");
  EXPECT_EQ(prop_err(KZM_PROP_JSON_NUMBER), p.result);
}

// Covers the code points where the UTF-8 length changes: 7f takes one byte, 80 and 7ff two, 800
// three. Surrogates are not joined: each half of the pair becomes its own three bytes. A raw byte
// such as ff passes through unchanged.
TEST(JsonParser, EscapesBecomeUtf8) {
  const struct {
    const char *input;
    std::string bytes;
  } cases[] = {
      {"[\"\\u00e9\"]", "\xc3\xa9"},
      {"[\"\\u20AC\"]", "\xe2\x82\xac"},
      {"[\"\\u0041\\u007f\\u0080\\u07ff\\u0800\"]", "A\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80"},
      {"[\"\\ud83d\\ude00\"]", "\xed\xa0\xbd\xed\xb8\x80"},
      {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", "\"\\/\b\f\n\r\t"},
      {"[\"\\u0000x\"]", std::string("\0x", 2)},
      {"[\"raw \xe3\x81\x82 \xff\"]", "raw \xe3\x81\x82 \xff"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    Parsed p;
    parse(&p, c.input);
    ASSERT_LT(0, p.result);
    ASSERT_EQ(1u, p.rec.string_pieces.size());
    EXPECT_EQ("'" + c.bytes + "'@0/" + std::to_string(c.bytes.size()), p.rec.string_pieces[0]);
  }
}

// A piece holds up to 512 bytes, however the source splits its reads. total is -1 until the last
// piece, which gives the full length.
TEST(JsonParser, LongStringsArriveInPieces) {
  Parsed p;
  parse(&p, "[\"" + std::string(600, 's') + "\"]", 7);
  ASSERT_LT(0, p.result);
  ASSERT_EQ(2u, p.rec.string_pieces.size());
  EXPECT_EQ("'" + std::string(512, 's') + "'@0/-1", p.rec.string_pieces[0]);
  EXPECT_EQ("'" + std::string(88, 's') + "'@512/600", p.rec.string_pieces[1]);
  // kinds[2] is the second piece, after the array start and the first piece. STRING_MORE thus
  // marks a continuation; that more will follow is told by a total of -1.
  EXPECT_EQ(JSON_KIND_STRING_MORE, p.rec.kinds[2]);
  // Exactly one piece: it ends with its closing quote.
  parse(&p, "[\"" + std::string(512, 's') + "\"]");
  ASSERT_EQ(1u, p.rec.string_pieces.size());
  EXPECT_EQ("'" + std::string(512, 's') + "'@0/512", p.rec.string_pieces[0]);
  // An escape's bytes that do not fit move to the next piece.
  parse(&p, "[\"" + std::string(511, 's') + "\\u20ac\"]");
  ASSERT_EQ(2u, p.rec.string_pieces.size());
  EXPECT_EQ("'" + std::string(511, 's') + "\xe2'@0/-1", p.rec.string_pieces[0]);
  EXPECT_EQ("'\x82\xac'@512/514", p.rec.string_pieces[1]);
}

TEST(JsonParser, MembersAndElementsInOrder) {
  Parsed p;
  const std::string input = " {\"a\": 1, \"@b\": \"x\", \"c\": {\"d\": null}, \"e\": [true, {}]}  tail";
  parse(&p, input);
  // Two spaces separate the brace from "tail", so this is the offset just past the brace. The
  // leading space is counted, the text after the document is not.
  EXPECT_EQ((int32_t)input.find("tail") - 2, p.result); // up to the closing brace
  EXPECT_EQ(
      "={ a=i1 @b(a)='x' c={ d=null c=} e=[ e[]=true e[]={ e[]=} e=]0/2 =}", p.rec.text);
  // The top-level value has depth -1 and its members 0. A container's start and end report the
  // same depth, one less than what it contains.
  EXPECT_EQ(std::vector<int32_t>({-1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, -1}), p.rec.depths);
}

// The value event must get the whole name, as joined by member_name, and not just its last piece.
TEST(JsonParser, LongMemberNamesComeInPieces) {
  Parsed p;
  std::string name(150, 'n');
  parse(&p, "{\"" + name + "\": 1}");
  ASSERT_LT(0, p.result);
  EXPECT_EQ("={ " + name + "=i1 =}", p.rec.text);
}

// An array gets a code only if its elements are all of one kind; s32 and s64 are not widened to
// match, so "[1, 2147483648]" gets 0. Inner arrays must also agree in length, and elem_size then
// covers a whole inner array: three s32 make 12. Unclassified arrays still report their count.
TEST(JsonParser, ArraysAreClassified) {
  const struct {
    const char *input;
    int32_t code;
    int32_t count;
    uint32_t type;
    int32_t elem_size;
  } cases[] = {
      {"[true, false]", 13, 2, PROP_TYPE_BOOL | PROP_TYPE_ARRAY_BIT, 1},
      {"[1, -2]", 18, 2, PROP_TYPE_S32 | PROP_TYPE_ARRAY_BIT, 4},
      {"[1, 2147483648]", 0, 2, 0, 0},
      {"[2147483648, 3000000000]", 22, 2, PROP_TYPE_S64 | PROP_TYPE_ARRAY_BIT, 8},
      {"[18446744073709551615]", 26, 1, PROP_TYPE_U64 | PROP_TYPE_ARRAY_BIT, 8},
      {"[1.5, 2e3]", 30, 2, PROP_TYPE_DOUBLE | PROP_TYPE_ARRAY_BIT, 8},
      {"[1, 2.0]", 0, 2, 0, 0},
      {"[\"a\", \"b\"]", 0, 2, 0, 0},
      {"[null, null]", 0, 2, 0, 0},
      {"[]", 0, 0, 0, 0},
      {"[[1, 2], [3, 4]]", 19, 2, 20 | PROP_TYPE_ARRAY_BIT, 8},
      {"[[1, 2, 3]]", 20, 1, 30 | PROP_TYPE_ARRAY_BIT, 12},
      {"[[1, 2, 3, 4]]", 21, 1, 40 | PROP_TYPE_ARRAY_BIT, 16},
      {"[[1, 2], [3]]", 0, 2, 0, 0},
      {"[[1, 2], [3, 4.5]]", 0, 2, 0, 0},
      {"[[1, 2, 3, 4, 5]]", 0, 1, 0, 0},
      {"[[true, true]]", 14, 1, PROP_TYPE_2B | PROP_TYPE_ARRAY_BIT, 2},
      {"[[true, true, false, true, true, true, true, true, true, true, true, true, true, true, "
       "true, true]]",
       17, 1, PROP_TYPE_VB | PROP_TYPE_ARRAY_BIT, 16},
      {"[[1, 2], [3, 4.5]]", 0, 2, 0, 0},
      {"[[5000000000, 1, 2]]", 0, 1, 0, 0},
      {"[[5000000000, 5000000001, -5000000000]]", 24, 1, 32 | PROP_TYPE_ARRAY_BIT, 24},
      {"[[18446744073709551615, 18446744073709551614]]", 27, 1, 23 | PROP_TYPE_ARRAY_BIT, 16},
      {"[[1.0, 2.0, 3.0, 4.0]]", 33, 1, 45 | PROP_TYPE_ARRAY_BIT, 32},
      {"[[[1, 2]]]", 0, 1, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    Parsed p;
    parse(&p, c.input);
    ASSERT_LT(0, p.result);
    // The outermost array ends last, so the final stored value is its own info and not that of an
    // inner array.
    const json_array_info &info = p.rec.values.back().u.array;
    EXPECT_EQ(JSON_KIND_ARRAY_END, p.rec.kinds.back());
    EXPECT_EQ(c.code, info.code);
    EXPECT_EQ(c.count, info.count);
    EXPECT_EQ(c.type, info.type);
    EXPECT_EQ(c.elem_size, info.elem_size);
  }
}

// The object around the arrays is a level too, so levels = 64 nests 65 containers.
std::string nested_arrays(int levels) {
  return "{\"a\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
}

// 65 open containers are accepted and the 66th is refused, whether the outermost is an object or
// an array.
TEST(JsonParser, DepthLimit) {
  Parsed p;
  parse(&p, nested_arrays(64));
  EXPECT_LT(0, p.result);
  parse(&p, nested_arrays(65));
  EXPECT_EQ(prop_err(KZM_PROP_JSON_TOODEEP), p.result);
  parse(&p, std::string(65, '[') + std::string(65, ']'));
  EXPECT_LT(0, p.result);
  parse(&p, std::string(66, '[') + std::string(66, ']'));
  EXPECT_EQ(prop_err(KZM_PROP_JSON_TOODEEP), p.result);
}

TEST(JsonParser, NamesAreReleasedAfterFailure) {
  Parsed p;
  parse(&p, "{\"ok\": 1, \"x\": [1, tru]}");
  EXPECT_EQ(prop_err(KZM_PROP_JSON_LITERAL), p.result);
  // "ok" already had its value, so it is not released. "x" was still waiting for its array to end
  // when the literal failed. The element name "x[]" is not released either.
  EXPECT_EQ(std::vector<std::string>({"x"}), p.rec.released);
  // Here the failure comes between the name and its value, and the name is still released once.
  parse(&p, "{\"x\" 1}");
  EXPECT_EQ(std::vector<std::string>({"x"}), p.rec.released);
  // The event that refused a name set the error; nothing to release.
  parse(&p, "{\"bad\": 1}");
  EXPECT_EQ(prop_err(KZM_PROP_JSON_OBJNAME), p.result);
  EXPECT_TRUE(p.rec.released.empty());
}

}  // namespace
