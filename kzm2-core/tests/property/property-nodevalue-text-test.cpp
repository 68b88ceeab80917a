// Value text forms: every node type written as XML and JSON text, and read
// back from character data fed in pieces.
#include <gtest/gtest.h>

#include <cstring>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "property/property-text.h"
#include "property/property-fixture.h"
#include "property/property-io-fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Packs values into the bytes they have in memory on the host, so the expected values of
// multi-byte types hold whatever the byte order. The call sites name T outright, which fixes the
// element width: bytes_of<int16_t>({1}) gives two bytes where a plain int would give four.
template <typename T>
Bytes bytes_of(std::initializer_list<T> values) {
  Bytes out(values.size() * sizeof(T));
  size_t at = 0;
  // Copying with memcpy avoids storing a T through a byte pointer that may not be aligned for it.
  // The offset starts at 0 and moves by sizeof v, so it ends exactly at out.size().
  for (T v : values) {
    std::memcpy(out.data() + at, &v, sizeof v);
    at += sizeof v;
  }
  return out;
}

// Takes one byte past size(), the terminator that c_str() guarantees, because a text value's
// stored size counts it. The empty string therefore becomes one zero byte and not an empty value.
Bytes text_bytes(const std::string &s) { return Bytes(s.c_str(), s.c_str() + s.size() + 1); }

// GoogleTest builds a new fixture for each test, so heap use and errors don't carry over between
// tests. Within one test, all nodes share the one document heap and the one error context.
struct ValueText : ::testing::Test {
  PropDoc doc{kAllFlags};
  property_error_context ctx{"test", 0, {}};
  MemorySink sink;

  // Stores the raw bytes first and sets the type afterwards, so the node ends with exactly the
  // type the case asks for. The type with its array bit must fit in eight bits. The checks are
  // EXPECT because the ASSERT macros can't be used in a function that returns a value.
  property_node node_with(uint32_t type, const Bytes &value) {
    property_node node = node_alloc(&ctx, &doc.prop->heap);
    EXPECT_NE(nullptr, node);
    EXPECT_LE(0, node_store_value(&ctx, &doc.prop->heap, node, value.data(),
                                  (uint32_t)value.size()));
    node->type = (uint8_t)type;
    return node;
  }

  // Writes the node to a fresh sink and returns the text as a copy, so a later call that resets
  // the sink doesn't change text obtained earlier.
  std::string written(property_node node, bool json) {
    // Starting from an empty sink makes its final size the byte count of this one write, which is
    // then compared with the writer's return value.
    sink = MemorySink();
    property_ostream stream;
    property_ostream_init(&stream, 0xa0, MemorySink::write, sink.bind(5));
    uint32_t type = node_type(node);
    int32_t n = json ? property_nodevalue_write_json(&ctx, node, type, &stream)
                     : property_nodevalue_write_xml(&ctx, node, type, &stream);
    // The flush has to come before the sink is looked at, as the stream may still hold the tail of
    // the text.
    EXPECT_EQ(0, property_ostream_flush(&stream));
    EXPECT_EQ((int32_t)sink.data.size(), n);
    return sink.data;
  }

  // A node read from text as the XML reader reads it, as many elements as
  // value holds; null when the text does not read.
  property_node read_back(uint32_t type, const Bytes &value, const std::string &text) {
    property_node node = node_alloc(&ctx, &doc.prop->heap);
    property_nodevalue_reader state;
    // An array's element count comes from the expected bytes: three S64 values are 24 bytes, and
    // 24 / 8 gives 3. For any other type, -1 tells the reader that the node is not an array.
    int32_t count = (type & PROP_TYPE_ARRAY_BIT)
                        ? (int32_t)(value.size() / property_type_size(type))
                        : -1;
    // The type goes in masked, since the count is what makes the node an array. The && chain keeps
    // the order start, feed, finish and skips the later steps once one has failed.
    bool read = property_nodevalue_reader_start(&ctx, &state, &doc.prop->heap, node,
                                                type & PROP_TYPE_MASK, -1, count) == 0 &&
                property_nodevalue_reader_feed(&ctx, &state, text.c_str(),
                                               (uint32_t)text.size()) == 0 &&
                property_nodevalue_reader_finish(&ctx, &state) == 0;
    return read ? node : nullptr;
  }

  // A node without a value gives an empty vector, so void nodes and empty arrays can be compared
  // with {} like the rest.
  Bytes value_of(property_node node) {
    const uint8_t *v = static_cast<const uint8_t *>(node_value(node));
    return v ? Bytes(v, v + node_size(node)) : Bytes();
  }
};

TEST_F(ValueText, EveryTypeWritesItsForms) {
  // XML separates all elements by single spaces, while JSON also groups the members of a vector:
  // four bytes as an array of 2u8 are "1 2 3 4" and [[1, 2], [3, 4]]. Any non-zero bool byte is
  // written as 1 or true, as the 2 in {0, 1, 2} shows. In XML text a tab becomes a numeric
  // reference, but newline and carriage return pass through unchanged.
  const struct {
    uint32_t type;
    Bytes value;
    const char *xml;
    const char *json;
  } cases[] = {
      {PROP_TYPE_VOID, {}, "", "null"},
      {PROP_TYPE_S8, bytes_of<int8_t>({-128}), "-128", "-128"},
      {PROP_TYPE_U8, bytes_of<uint8_t>({255}), "255", "255"},
      {PROP_TYPE_S16, bytes_of<int16_t>({-32768}), "-32768", "-32768"},
      {PROP_TYPE_U16, bytes_of<uint16_t>({65535}), "65535", "65535"},
      {PROP_TYPE_S32, bytes_of<int32_t>({INT32_MIN}), "-2147483648", "-2147483648"},
      {PROP_TYPE_U32, bytes_of<uint32_t>({UINT32_MAX}), "4294967295", "4294967295"},
      {PROP_TYPE_TIME, bytes_of<uint32_t>({1700000000}), "1700000000", "1700000000"},
      {PROP_TYPE_S64, bytes_of<int64_t>({INT64_MIN}), "-9223372036854775808",
       "-9223372036854775808"},
      {PROP_TYPE_U64, bytes_of<uint64_t>({UINT64_MAX}), "18446744073709551615",
       "18446744073709551615"},
      {PROP_TYPE_FLOAT, bytes_of<float>({1.5f}), "1.500000", "1.500000"},
      {PROP_TYPE_DOUBLE, bytes_of<double>({-0.25}), "-0.250000", "-0.250000"},
      {PROP_TYPE_IP4, {192, 168, 0, 1}, "192.168.0.1", "\"192.168.0.1\""},
      {PROP_TYPE_BOOL, {1}, "1", "true"},
      {PROP_TYPE_BOOL, {0}, "0", "false"},
      {PROP_TYPE_BIN, {0x0a, 0xff, 0x00}, "0aff00", "\"0aff00\""},
      {PROP_TYPE_STR, text_bytes("a<b\t\"&]"), "a&#60;b&#9;\"&#38;&#93;", "\"a<b\\t\\\"&]\""},
      {PROP_TYPE_STR, text_bytes(std::string("\x01\\/\b\f\n\r\x1f\xe3\x81\x82")),
       "&#1;\\/&#8;&#12;\n\r&#31;\xe3\x81\x82", "\"\\u0001\\\\/\\b\\f\\n\\r\\u001f\xe3\x81\x82\""},
      {PROP_TYPE_STR, text_bytes(""), "", "\"\""},
      {PROP_TYPE_ATTR, text_bytes("it's \"q\""), "it&#39;s &#34;q&#34;", "\"it's \\\"q\\\"\""},
      {17 /* 2u8 */, {1, 2}, "1 2", "[1, 2]"},
      {17 | PROP_TYPE_ARRAY_BIT, {1, 2, 3, 4}, "1 2 3 4", "[[1, 2], [3, 4]]"},
      {PROP_TYPE_S32 | PROP_TYPE_ARRAY_BIT, {}, "", "[]"},
      {PROP_TYPE_S32 | PROP_TYPE_ARRAY_BIT, bytes_of<int32_t>({1, -1}), "1 -1", "[1, -1]"},
      {PROP_TYPE_BOOL | PROP_TYPE_ARRAY_BIT, {0, 1, 2}, "0 1 1", "[false, true, true]"},
      {PROP_TYPE_3B, {1, 0, 1}, "1 0 1", "[true, false, true]"},
      {PROP_TYPE_IP4 | PROP_TYPE_ARRAY_BIT, {1, 2, 3, 4, 5, 6, 7, 8}, "1.2.3.4 5.6.7.8",
       "[\"1.2.3.4\", \"5.6.7.8\"]"},
      {PROP_TYPE_VS16, bytes_of<int16_t>({-1, 2, 3, 4, 5, 6, 7, 8}), "-1 2 3 4 5 6 7 8",
       "[-1, 2, 3, 4, 5, 6, 7, 8]"},
      {24 /* 2f */ | PROP_TYPE_ARRAY_BIT, bytes_of<float>({0.5f, 1, 2, 3}),
       "0.500000 1.000000 2.000000 3.000000",
       "[[0.500000, 1.000000], [2.000000, 3.000000]]"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.xml);
    property_node node = node_with(c.type, c.value);
    // The std::string on the right makes this a comparison of contents, not of pointers. The same
    // node is written twice, so the XML writer must leave its value intact for the JSON one.
    EXPECT_EQ(c.xml, written(node, false));
    EXPECT_EQ(c.json, written(node, true));
  }
}

TEST_F(ValueText, WriterReturnsTheStreamError) {
  // The text is long enough that the stream has to hand bytes over while the writer is still
  // running, so the error comes back from the write call itself and not from a later flush.
  property_node node = node_with(PROP_TYPE_STR, text_bytes(std::string(2000, 'x')));
  sink = MemorySink();
  // With a limit of 0 the sink takes nothing, and the first handover already fails.
  sink.accept_limit = 0;
  property_ostream stream;
  property_ostream_init(&stream, 0, MemorySink::write, sink.bind(5));
  EXPECT_EQ(prop_err(KZM_PROP_IO), property_nodevalue_write_xml(&ctx, node, PROP_TYPE_STR, &stream));
  EXPECT_EQ(prop_err(KZM_PROP_IO), ctx.code);
  EXPECT_EQ(1u, sink.handovers.size()); // stopped at the first failure
}

// One conversion: the arguments for start, the pieces to feed, and the expected outcome. A size or
// count of -1 means none was given, whereas a count of 0 is an array with no elements. When error
// is set, type_after and value are not looked at.
struct ReadCase {
  uint32_t type;
  int32_t size;
  int32_t count;
  std::vector<std::string> pieces;
  int32_t error; // code number, 0 for none
  // Can differ from type: a count adds the array bit, and type 0 is settled by the text, void for
  // whitespace alone and a string otherwise.
  uint32_t type_after;
  Bytes value;
};

TEST_F(ValueText, ReaderConvertsPiecesByType) {
  const uint32_t A = PROP_TYPE_ARRAY_BIT;
  // Piece boundaries don't end a token: "12", "34" reads as 1234, but "12", " 34" as two numbers.
  // Missing elements stay zero, so "1 2" as 3u8 gives {1, 2, 0}, while extra ones are an error.
  // Number prefixes work as in C: 0x10 is 16 and 010 is 8. Binary skips whitespace and drops an
  // odd last digit, so "a" gives no bytes. A string's size includes its terminator: "abc" fits in
  // 4, is zero-padded in 6 and is refused in 3.
  const ReadCase cases[] = {
      {PROP_TYPE_S8, -1, -1, {" -5 "}, 0, PROP_TYPE_S8, bytes_of<int8_t>({-5})},
      {PROP_TYPE_S8, -1, -1, {"-5 6"}, KZM_PROP_XML_TOOMANY, 0, {}},
      {PROP_TYPE_S8, -1, -1, {"-129"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_U8, -1, -1, {"256"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_U8, -1, -1, {"-1"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_U8, -1, -1, {"1a"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_U8, -1, -1, {""}, 0, PROP_TYPE_U8, {0}},
      {26 /* 3u8 */, -1, -1, {"1 2"}, 0, 26, {1, 2, 0}},
      {26, -1, -1, {"1 2 3 4"}, KZM_PROP_XML_TOOMANY, 0, {}},
      {17 /* 2u8 */, -1, 2, {"1 2 3 4"}, 0, 17 | A, {1, 2, 3, 4}},
      {PROP_TYPE_U16, -1, 3, {"1 0x10 010"}, 0, PROP_TYPE_U16 | A, bytes_of<uint16_t>({1, 16, 8})},
      {PROP_TYPE_S32, -1, -1, {"12", "34"}, 0, PROP_TYPE_S32, bytes_of<int32_t>({1234})},
      {PROP_TYPE_U8, -1, 2, {"12", " 34"}, 0, PROP_TYPE_U8 | A, {12, 34}},
      {PROP_TYPE_U8, -1, 2, {"7\n"}, 0, PROP_TYPE_U8 | A, {7, 0}},
      {PROP_TYPE_U8, -1, 0, {" "}, 0, PROP_TYPE_U8 | A, {}},
      {PROP_TYPE_S16, -1, -1, {"-32768"}, 0, PROP_TYPE_S16, bytes_of<int16_t>({-32768})},
      {PROP_TYPE_U16, -1, -1, {"65536"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_S32, -1, -1, {"-2147483648"}, 0, PROP_TYPE_S32, bytes_of<int32_t>({INT32_MIN})},
      {PROP_TYPE_S32, -1, -1, {"2147483648"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_U32, -1, -1, {"4294967295"}, 0, PROP_TYPE_U32, bytes_of<uint32_t>({UINT32_MAX})},
      {PROP_TYPE_TIME, -1, -1, {"4294967296"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_S64, -1, -1, {"-9223372036854775808"}, 0, PROP_TYPE_S64,
       bytes_of<int64_t>({INT64_MIN})},
      {PROP_TYPE_U64, -1, -1, {"18446744073709551615"}, 0, PROP_TYPE_U64,
       bytes_of<uint64_t>({UINT64_MAX})},
      {PROP_TYPE_U64, -1, -1, {"18446744073709551616"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_FLOAT, -1, -1, {"1.5"}, 0, PROP_TYPE_FLOAT, bytes_of<float>({1.5f})},
      {PROP_TYPE_FLOAT, -1, -1, {"1.5x"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_DOUBLE, -1, -1, {"-2.2", "5e1"}, 0, PROP_TYPE_DOUBLE, bytes_of<double>({-22.5})},
      {PROP_TYPE_IP4, -1, -1, {"192.168.0.1"}, 0, PROP_TYPE_IP4, {192, 168, 0, 1}},
      {PROP_TYPE_IP4, -1, -1, {"1.2.3.256"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_BOOL, -1, -1, {"1"}, 0, PROP_TYPE_BOOL, {1}},
      {PROP_TYPE_BOOL, -1, -1, {"2"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_3B, -1, -1, {"1 0"}, 0, PROP_TYPE_3B, {1, 0, 0}},
      {PROP_TYPE_BIN, -1, -1, {"0a 1 b"}, 0, PROP_TYPE_BIN, {0x0a, 0x1b}},
      {PROP_TYPE_BIN, -1, -1, {"0", "A", "f"}, 0, PROP_TYPE_BIN, {0x0a}},
      {PROP_TYPE_BIN, -1, -1, {"a"}, 0, PROP_TYPE_BIN, {}},
      {PROP_TYPE_BIN, -1, -1, {"0g"}, KZM_PROP_XML_VALUE, 0, {}},
      {PROP_TYPE_BIN, 2, -1, {"010203"}, KZM_PROP_XML_TOOLONG, 0, {}},
      {PROP_TYPE_BIN, 2, -1, {"01"}, 0, PROP_TYPE_BIN, {1, 0}},
      {PROP_TYPE_BIN, -1, 1, {"01"}, KZM_PROP_XML_TYPE, 0, {}},
      {PROP_TYPE_STR, -1, -1, {"ab", "", " cd"}, 0, PROP_TYPE_STR, text_bytes("ab cd")},
      {PROP_TYPE_STR, -1, -1, {""}, 0, PROP_TYPE_STR, text_bytes("")},
      {PROP_TYPE_STR, 4, -1, {"abc"}, 0, PROP_TYPE_STR, text_bytes("abc")},
      {PROP_TYPE_STR, 6, -1, {"abc"}, 0, PROP_TYPE_STR, {'a', 'b', 'c', 0, 0, 0}},
      {PROP_TYPE_STR, 3, -1, {"abc"}, KZM_PROP_XML_TOOLONG, 0, {}},
      {PROP_TYPE_STR, -1, 2, {"abc"}, KZM_PROP_XML_TYPE, 0, {}},
      {PROP_TYPE_VOID, -1, -1, {"ignored"}, 0, PROP_TYPE_VOID, {}},
      {PROP_TYPE_VOID, -1, 2, {""}, KZM_PROP_XML_TYPE, 0, {}},
      {0, -1, -1, {" \n", "\t "}, 0, PROP_TYPE_VOID, {}},
      {0, -1, -1, {"x"}, 0, PROP_TYPE_STR, text_bytes("x")},
      {0, -1, -1, {" ", "x", " "}, 0, PROP_TYPE_STR, text_bytes(" x ")},
  };
  for (const ReadCase &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.pieces) + " type " + std::to_string(c.type));
    // A failing case leaves its code in the context, so each case starts with a cleared one.
    // Otherwise the ctx.code check could pass on the error of an earlier case.
    ctx = property_error_context{"test", 0, {}};
    property_node node = node_alloc(&ctx, &doc.prop->heap);
    property_nodevalue_reader state;
    int32_t r = property_nodevalue_reader_start(&ctx, &state, &doc.prop->heap, node, c.type,
                                                c.size, c.count);
    for (const std::string &piece : c.pieces) {
      // Feeding stops at the first error, because another call would overwrite r and hide it.
      if (r < 0) break;
      r = property_nodevalue_reader_feed(&ctx, &state, piece.c_str(), (uint32_t)piece.size());
    }
    // The last number often has no whitespace after it, so only finish can tell that it is
    // complete. Range and syntax errors may therefore first appear here, as may the choice of type
    // for type 0.
    if (r >= 0) r = property_nodevalue_reader_finish(&ctx, &state);
    if (c.error) {
      EXPECT_EQ(prop_err(c.error), r);
      EXPECT_EQ(prop_err(c.error), ctx.code);
      continue;
    }
    // Fatal on purpose: after a failed read the node's type and value mean nothing. It also ends
    // the test, so later cases don't run.
    ASSERT_EQ(0, r);
    EXPECT_EQ(c.type_after, node_type(node));
    EXPECT_EQ(c.value, value_of(node));
  }
}

TEST_F(ValueText, OverlongNumberTokenIsRefusedWithoutOverrun) {
  property_node node = node_alloc(&ctx, &doc.prop->heap);
  property_nodevalue_reader state;
  ASSERT_EQ(0, property_nodevalue_reader_start(&ctx, &state, &doc.prop->heap, node,
                                               PROP_TYPE_DOUBLE, -1, -1));
  // No whitespace is fed, so all the calls extend a single token and the limit applies to their
  // sum: 300 + 251 bytes are still accepted, and one more byte is refused.
  std::string digits(300, '1');
  ASSERT_EQ(0, property_nodevalue_reader_feed(&ctx, &state, digits.c_str(), 300));
  EXPECT_EQ(0, property_nodevalue_reader_feed(&ctx, &state, digits.c_str(), 251)); // 551 bytes
  EXPECT_EQ(prop_err(KZM_PROP_XML_TOOLONG),
            property_nodevalue_reader_feed(&ctx, &state, "1", 1));
}

TEST_F(ValueText, ElementsBeforeAnErrorKeepTheirPlace) {
  property_node node = node_alloc(&ctx, &doc.prop->heap);
  property_nodevalue_reader state;
  ASSERT_EQ(0, property_nodevalue_reader_start(&ctx, &state, &doc.prop->heap, node,
                                               PROP_TYPE_U8, -1, 3));
  // The space after x ends that token inside the feed, so the error is returned here and not by
  // finish. By then 4 and 5 have been converted and stored in the first two of the three elements.
  EXPECT_EQ(prop_err(KZM_PROP_XML_VALUE),
            property_nodevalue_reader_feed(&ctx, &state, "4 5 x ", 6));
  EXPECT_EQ(4, static_cast<uint8_t *>(node_value(node))[0]);
  EXPECT_EQ(5, static_cast<uint8_t *>(node_value(node))[1]);
  // The context keeps the text of the token that failed, not the whole piece.
  EXPECT_STREQ("x", ctx.args.store);
}

TEST_F(ValueText, TooLargeCountIsOutOfMemory) {
  property_node node = node_alloc(&ctx, &doc.prop->heap);
  property_nodevalue_reader state;
  // 0x7fffffff elements of 8 bytes make 17179869176 bytes, which doesn't fit in 32 bits. The size
  // calculation must not wrap to a small number that would seem to fit.
  EXPECT_EQ(prop_err(KZM_PROP_MEM_NODE),
            property_nodevalue_reader_start(&ctx, &state, &doc.prop->heap, node, PROP_TYPE_U64,
                                            -1, 0x7fffffff));
  // The second request, 1048576 single bytes, has no overflow in it and fails purely for lack of
  // room. It reuses the node and reader state left by the first failure.
  ctx = property_error_context{"test", 0, {}};
  EXPECT_EQ(prop_err(KZM_PROP_MEM_NODE),
            property_nodevalue_reader_start(&ctx, &state, &doc.prop->heap, node, PROP_TYPE_U8,
                                            -1, 1 << 20)); // more than the document holds
}

TEST_F(ValueText, GrowingTextStopsAtTheDocumentsEnd) {
  property_node node = node_alloc(&ctx, &doc.prop->heap);
  property_nodevalue_reader state;
  // With neither size nor count the reader can't reserve the space up front, so the value has to
  // grow as the pieces arrive.
  ASSERT_EQ(0, property_nodevalue_reader_start(&ctx, &state, &doc.prop->heap, node,
                                               PROP_TYPE_STR, -1, -1));
  std::string piece(512, 'x');
  int32_t r = 0;
  // The loop offers at most 200 * 512 = 102400 bytes and leaves at the first error. If the
  // document never ran out, r would still be 0 and the check below would fail. The code expected
  // is the one for values, unlike the node code when start can't reserve its elements.
  for (int i = 0; i < 200 && r == 0; ++i)
    r = property_nodevalue_reader_feed(&ctx, &state, piece.c_str(), 512);
  EXPECT_EQ(prop_err(KZM_PROP_MEM_VALUE), r);
}

TEST_F(ValueText, WrittenTextReadsBack) {
  // The reals here are exact in binary with few decimals, so this test doesn't depend on how many
  // digits the writer gives.
  const struct {
    uint32_t type;
    Bytes value;
  } cases[] = {
      {PROP_TYPE_S64 | PROP_TYPE_ARRAY_BIT, bytes_of<int64_t>({INT64_MIN, 0, INT64_MAX})},
      {PROP_TYPE_U32, bytes_of<uint32_t>({123456})},
      {PROP_TYPE_BIN, {0, 1, 0xfe, 0xff}},
      {PROP_TYPE_IP4, {10, 0, 0, 255}},
      {35 /* 3d */, bytes_of<double>({0.5, -1.25, 100})},
      {PROP_TYPE_VB, {1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    // Uses two nodes: one is filled from the bytes and written as XML, and the text is then read
    // into another, so nothing can match merely by being left in place.
    property_node node = read_back(c.type, c.value, written(node_with(c.type, c.value), false));
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(c.type, node_type(node));
    EXPECT_EQ(c.value, value_of(node));
  }
}

// Values whose six-decimal text used to read back as a neighbour, or that it
// could not show at all (out of single precision's range): each must come
// back with its bits and write the same text again, in XML and in JSON.
TEST_F(ValueText, RealsReadBackWithTheirBitsAndWriteTheSameText) {
  // Mixes values at the edges of the format: neighbours that differ only in the last bit, such as
  // nextafter(1.0, 2.0), the largest subnormal 2.2250738585072009e-308 just below DBL_MIN, and the
  // smallest one, DBL_TRUE_MIN. 1e39 and 1e-39 lie outside the normal range of a float.
  const double doubles[] = {
      133333335387354.0, 13333333538735.4, 0.1, 1e-7, 0.1234567, 1.0 / 3, 2.0 / 3,
      123456.78901234567, 0.30000000000000004, 9007199254740994.0, 1e15, 1e16, 1e17,
      9.999999999999999e22, 1e23, 1e39, 1e-39, 1e300, 1e-300, 8.98846567431158e307,
      DBL_MAX, -DBL_MAX, DBL_MIN, 2.2250738585072009e-308, DBL_TRUE_MIN, -DBL_TRUE_MIN,
      std::nextafter(1.0, 2.0), std::nextafter(1e-5, 1.0), -0.0};
  const float floats[] = {0.1f, 1e-7f, 0.1234567f, 16777215.0f, FLT_MAX, FLT_MIN,
                          FLT_TRUE_MIN, -3.4e38f, std::nextafter(1.0f, 2.0f), -7.038531e-26f};
  // Keeping the values as bytes lets floats and doubles share one loop, and makes the comparison
  // exact.
  std::vector<std::pair<uint32_t, Bytes>> cases;
  for (double d : doubles) cases.push_back({PROP_TYPE_DOUBLE, bytes_of<double>({d})});
  for (float f : floats) cases.push_back({PROP_TYPE_FLOAT, bytes_of<float>({f})});
  for (const auto &[type, value] : cases) {
    for (bool json : {false, true}) {
      std::string text = written(node_with(type, value), json);
      SCOPED_TRACE(text);
      // The XML reader can take the JSON text too, because a single number has no quotes or
      // brackets in JSON.
      property_node node = read_back(type, value, text);
      ASSERT_NE(nullptr, node);
      // Comparing bytes is stricter than ==, which would accept 0.0 for -0.0.
      EXPECT_EQ(value, value_of(node));
      // Writing the node that was read back shows that the text is stable over a full round trip,
      // not just that the value survives.
      EXPECT_EQ(text, written(node, json));
    }
  }
}

}  // namespace
