// JSON encoding of property documents: the writer's exact text, the reader's
// type mapping and array conversions, the member name rules, release of
// everything on failure, the size pass against real reads, and round trips.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "heap/global-heap.h"
#include "property/property-format.h"
#include "property/property-json-name.h"
#include "property/property-text.h"
#include "property/property-fixture.h"
#include "property/property-io-fixture.h"

namespace {

const uint32_t kExtended = kAllFlags | PROP_FLAG_MODE_EXTEND;

// A null root means the read failed, and ctx.code then says why. After a success the code is still
// 0.
struct ReadResult {
  property_node root = nullptr;
  property_error_context ctx{"read_json", 0, {}};
  uint32_t consumed = 0;
};

// Runs the whole text through the reader, with at most piece bytes per callback, so small pieces
// force tokens to cross callback borders. The source is a local: its table slot points to it
// during this call, and the next call binds a new one.
ReadResult read_json(PropDoc &doc, const std::string &text, uint32_t piece = 0xffffffff) {
  MemorySource source;
  source.data = text;
  source.piece = piece;
  property_istream in;
  property_istream_init(&in, MemorySource::read, source.bind(5));
  ReadResult r;
  r.root = property_read_json(&r.ctx, doc.prop, &in, &r.consumed);
  return r;
}

// The result is the number of bytes written, or a negative error code, which is also expected in
// the context.
struct WriteResult {
  int32_t result;
  int32_t ctx_code;
  std::string text;
};

// With accept_limit at -1 the sink takes everything. A limit of 0 or more makes it take too few
// bytes, which the stream has to treat as a failed write.
WriteResult write_json(property_node node, int32_t accept_limit = -1) {
  MemorySink sink;
  sink.accept_limit = accept_limit;
  property_ostream out;
  property_ostream_init(&out, 0, MemorySink::write, sink.bind(6));
  property_error_context ctx{"write_json", 0, {}};
  int32_t result = property_write_json(&ctx, node, &out, 0);
  return {result, ctx.code, sink.data};
}

// Gives one node's value without its name or members. The value writer leaves its text in the
// stream, so the flush is needed before the sink holds it.
std::string value_json(property_node node) {
  MemorySink sink;
  property_ostream out;
  property_ostream_init(&out, 0, MemorySink::write, sink.bind(7));
  property_error_context ctx{"value", 0, {}};
  property_nodevalue_write_json(&ctx, node, node_type(node), &out);
  property_ostream_flush(&out);
  return sink.data;
}

// Splits the type into its base and the array bit, so that 2s32 with the bit set reads as 2s32[].
// A type without a name becomes a question mark and does not crash the test.
std::string type_text(uint32_t type) {
  const char *name = property_type_name(type & PROP_TYPE_MASK);
  return std::string(name ? name : "?") + ((type & PROP_TYPE_ARRAY_BIT) ? "[]" : "");
}

// name:type=value @attr=value (children) -- values in their JSON text.
std::string show(property_node node) {
  // The text shows types as well as values, so comparing it catches a value that was read right
  // but stored as another type. A void node has no value part, and attributes appear in the order
  // in which the document links them.
  if (!node) return "-";
  uint32_t mode = node_mode(node);
  std::string out = node_name_of(node) + ":" + type_text(node_type(node));
  if (node_type(node) != PROP_TYPE_VOID) out += "=" + value_json(node);
  for (property_node a = node_first_attribute(mode, node); a; a = node_next(mode, a))
    out += " @" + node_name_of(a) + "=" + value_json(a);
  property_node child = node_first_child(mode, node);
  if (child) {
    out += " (";
    // Recurses once per level, which is fine for the small trees compared here; the thousand-level
    // document is checked by its text instead.
    for (property_node c = child; c; c = node_next(mode, c))
      out += (c == child ? "" : ", ") + show(c);
    out += ")";
  }
  return out;
}

// Taken before and after a failed read to prove that all was given back. It compares amounts and
// run counts, so a leaked node, a leaked value or a new split in the free space shows up, while
// changed contents would not.
struct HeapSnapshot {
  struct property_heap_stat stat;
  bool operator==(const HeapSnapshot &o) const {
    return stat.gap == o.stat.gap && stat.free_node_bytes == o.stat.free_node_bytes &&
           stat.free_node_runs == o.stat.free_node_runs &&
           stat.free_data_bytes == o.stat.free_data_bytes &&
           stat.free_data_runs == o.stat.free_data_runs;
  }
};

HeapSnapshot snapshot(PropDoc &doc) {
  HeapSnapshot s;
  property_heap_stat(&doc.prop->heap, &s.stat);
  return s;
}

// GoogleTest builds this fixture anew for each test, so each one starts with a new global heap.
// Documents local to a test body are destroyed before it.
class JsonFormat : public ::testing::Test {
 protected:
  GlobalHeap heap_{0x20000};
};

// ---- writer ----

TEST_F(JsonFormat, WriterExampleByteForByte) {
  PropDoc doc(kAllFlags | PROP_FLAG_APPEND);
  property_node cfg = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "cfg");
  ASSERT_NE(cfg, nullptr);
  // The creating call marks an attribute by an at sign after the name, while JSON puts it in
  // front: ver@ comes out as @ver.
  ASSERT_NE(property_node_create(doc.prop, cfg, PROP_TYPE_ATTR, "ver@", "2"), nullptr);
  ASSERT_NE(property_node_create(doc.prop, cfg, PROP_TYPE_S32, "count", 5), nullptr);
  // Two siblings with the same name, which the writer must join into one array with an element per
  // line.
  ASSERT_NE(property_node_create(doc.prop, cfg, PROP_TYPE_U8, "item", 1), nullptr);
  ASSERT_NE(property_node_create(doc.prop, cfg, PROP_TYPE_U8, "item", 2), nullptr);
  ASSERT_NE(property_node_create(doc.prop, cfg, PROP_TYPE_VOID, "empty"), nullptr);
  const uint16_t pos[2] = {3, 4};
  // One node holding two numbers, in contrast to the two item nodes: it is written on a single
  // line as [3, 4].
  ASSERT_NE(property_node_create(doc.prop, cfg, 19 /* 2u16 */, "pos", pos), nullptr);
  const std::string expected =
      "{\n"
      "  \"cfg\" : {\n"
      "    \"@ver\" : \"2\",\n"
      "    \"count\" : 5,\n"
      "    \"item\" : [\n"
      "      1,\n"
      "      2\n"
      "    ],\n"
      "    \"empty\" : null,\n"
      "    \"pos\" : [3, 4]\n"
      "  }\n"
      "}\n";
  WriteResult w = write_json(cfg);
  EXPECT_EQ(w.text, expected);
  // The result counts each byte handed to the sink, including the final line break.
  EXPECT_EQ(w.result, (int32_t)expected.size());
}

TEST_F(JsonFormat, WriterValueForms) {
  PropDoc doc(kAllFlags | PROP_FLAG_APPEND);
  property_node r = property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "r", 7);
  // A node with a value and nothing else is its bare value.
  EXPECT_EQ(write_json(r).text, "{\n  \"r\" : 7\n}\n");
  // With one attribute it becomes an object holding "<value>" first.
  property_node_create(doc.prop, r, PROP_TYPE_ATTR, "a@", "x");
  EXPECT_EQ(write_json(r).text,
            "{\n  \"r\" : {\n    \"<value>\" : 7,\n    \"@a\" : \"x\"\n  }\n}\n");
  // Non-adjacent same-named children are written together at the first one's
  // place; an object inside such an array is indented for its level.
  property_node_create(doc.prop, r, PROP_TYPE_STR, "x", "1");
  property_node_create(doc.prop, r, PROP_TYPE_VOID, "y");
  // The children are now x, y, x. The second x is pulled forward into the array at the first one's
  // place, so y is written after both.
  property_node x2 = property_node_create(doc.prop, r, PROP_TYPE_VOID, "x");
  property_node_create(doc.prop, x2, PROP_TYPE_BOOL, "z", 1);
  EXPECT_EQ(write_json(r).text,
            "{\n"
            "  \"r\" : {\n"
            "    \"<value>\" : 7,\n"
            "    \"@a\" : \"x\",\n"
            "    \"x\" : [\n"
            "      \"1\",\n"
            "      {\n"
            "        \"z\" : true\n"
            "      }\n"
            "    ],\n"
            "    \"y\" : null\n"
            "  }\n"
            "}\n");
}

TEST_F(JsonFormat, WriterWalksDeepTreesWithoutRecursion) {
  PropDoc doc(kAllFlags, 1 << 20);
  std::string path = "n";
  property_node top = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "n");
  property_node node = top;
  const int kDepth = 1000;
  // Each node becomes the parent of the next, which gives a single chain of 1000 levels.
  for (int i = 1; i < kDepth; ++i) node = property_node_create(doc.prop, node, PROP_TYPE_VOID, "n");
  ASSERT_NE(node, nullptr);
  WriteResult w = write_json(top);
  ASSERT_GT(w.result, 0);
  EXPECT_EQ(w.result, (int32_t)w.text.size());
  // The innermost node sits at level kDepth - 1 and every object closes.
  std::string innermost = std::string(2 * kDepth, ' ') + "\"n\" : null\n";
  // The top node is indented by two spaces and each level adds two, so the node at level 999 has
  // 2000 spaces before its name.
  EXPECT_NE(w.text.find(innermost), std::string::npos);
  EXPECT_EQ(w.text.substr(w.text.size() - 6), "  }\n}\n");
}

TEST_F(JsonFormat, WriterReportsStreamFailure) {
  PropDoc doc(kAllFlags);
  property_node r = property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "r",
                                         std::string(2000, 'a').c_str());
  // The sink takes at most 100 bytes of any hand-over, and the 2000-character value makes larger
  // ones certain. The short count must end the write with an I/O error.
  WriteResult w = write_json(r, 100);
  EXPECT_EQ(w.result, prop_err(KZM_PROP_IO));
  EXPECT_EQ(w.ctx_code, prop_err(KZM_PROP_IO));
}

// ---- reader ----

struct ReadCase {
  const char *input;
  const char *tree; // expected show() of the root, or null for a failure
  int32_t code;
};

// Runs each input against a new document. An expected tree must match in full with no error code
// left, and an expected failure must give the exact code and leave the heap figures as they were.
void check_reads(uint32_t flags, const std::vector<ReadCase> &cases) {
  for (const ReadCase &c : cases) {
    SCOPED_TRACE(c.input);
    PropDoc doc(flags);
    HeapSnapshot before = snapshot(doc);
    ReadResult r = read_json(doc, c.input);
    if (c.tree) {
      ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
      EXPECT_EQ(show(r.root), c.tree);
      EXPECT_EQ(r.ctx.code, 0);
    } else {
      EXPECT_EQ(r.root, nullptr);
      EXPECT_EQ(r.ctx.code, prop_err(c.code));
      // A reader that fails halfway has to release nodes and values it already made, or this
      // comparison breaks.
      EXPECT_TRUE(snapshot(doc) == before) << "nodes or data left behind";
    }
  }
}

TEST_F(JsonFormat, ReaderEdgeCases) {
  // A whole number takes the narrowest of three types that holds it: 5 is s32, 5000000000 exceeds
  // 2147483647 and is s64, and 18446744073709551615 exceeds the signed range and is u64. A
  // fraction or an exponent gives a double, so 1e3 is 1000.000000. An array of mixed kinds has to
  // become siblings, which a root cannot have, while [1, 2] fits in the root itself.
  check_reads(kAllFlags, {
      {"{\"a\": 5}", "a:s32=5", 0},
      {"{\"a\": 5000000000}", "a:s64=5000000000", 0},
      {"{\"a\": 18446744073709551615}", "a:u64=18446744073709551615", 0},
      {"{\"a\": 1.5}", "a:double=1.500000", 0},
      {"{\"a\": 1e3}", "a:double=1000.000000", 0},
      {"{\"a\": {\"<value>\": \"x\", \"@k\": 1, \"b\": null}}", "a:str=\"x\" @k=\"1\" (b:void)", 0},
      {"{\"a\": {\"b\": [1, 2, 3]}}", "a:void (b:s32[]=[1, 2, 3])", 0},
      {"{\"a\": {\"b\": [1, \"x\"]}}", "a:void (b:s32=1, b:str=\"x\")", 0},
      {"{\"a\": {\"b\": []}}", "a:void (b:void)", 0},
      {"{\"a\": {\"ab\": 1, \"ha\": 2}}", "a:void (ab:s32=1, ha:s32=2)", 0},
      {"{\"a\": [1, \"x\"]}", nullptr, KZM_PROP_JSON_ARRAYROOT},
      {"{\"a\": [1, 2]}", "a:s32[]=[1, 2]", 0},
      {"{\"a\": []}", "a:void", 0},
      {"{\"a\": 1, \"b\": 2}", nullptr, KZM_PROP_JSON_DUPROOT},
      {"{}", nullptr, KZM_PROP_JSON_EMPTYOBJ},
      {"[1]", nullptr, KZM_PROP_JSON_NOTOBJ},
      {"{\"a\": {\"b\": 1, \"b\": 2}}", nullptr, KZM_PROP_JSON_DUPNAME},
      {"{\"a\": {\"@__x\": \"1\"}}", nullptr, KZM_PROP_JSON_ATTRNAME},
      {"{\"@a\": 1}", nullptr, KZM_PROP_JSON_OBJNAME},
      {"{\"a\": {\"abcdefghijabcdefghijabcdefghijabcdefg\": 1}}", nullptr,
       KZM_PROP_JSON_TOOLONG},
      {"{\"a\": {\"a-b\": 1}}", nullptr, KZM_PROP_JSON_OBJNAME},
  });
}

TEST_F(JsonFormat, ReaderRefusals) {
  // Attributes and the own value take single literals, so objects and arrays are refused there. A
  // name stays taken whatever its first member became: a number, an object or a row of siblings.
  // The last two inputs break off inside deeper structures, after parts of the tree have been
  // read.
  check_reads(kAllFlags, {
      {"{\"a\": {\"@k\": {}}}", nullptr, KZM_PROP_JSON_LITERAL},
      {"{\"a\": {\"@k\": [1]}}", nullptr, KZM_PROP_JSON_LITERAL},
      {"{\"a\": {\"<value>\": [1]}}", nullptr, KZM_PROP_JSON_LITERAL},
      {"{\"a\": {\"<value>\": {}}}", nullptr, KZM_PROP_JSON_LITERAL},
      {"{\"<value>\": 1}", nullptr, KZM_PROP_JSON_OBJNAME},
      {"{\"a\": {\"@k\": 1, \"@k\": 2}}", nullptr, KZM_PROP_JSON_DUPNAME},
      {"{\"a\": {\"b\": 1, \"b\": [2]}}", nullptr, KZM_PROP_JSON_DUPNAME},
      {"{\"a\": {\"b\": [1, \"x\"], \"b\": 2}}", nullptr, KZM_PROP_JSON_DUPNAME},
      {"{\"a\": {\"b\": {}, \"b\": {}}}", nullptr, KZM_PROP_JSON_DUPNAME},
      // "ab" and "ha" share the sibling mask's bit: only the real look-up tells.
      {"{\"a\": {\"ab\": 1, \"ha\": 2, \"ab\": 3}}", nullptr, KZM_PROP_JSON_DUPNAME},
      {"{\"a\": 1, \"b\": [2]}", nullptr, KZM_PROP_JSON_DUPROOT},
      {"{\"a\": 1, \"b\": {}}", nullptr, KZM_PROP_JSON_DUPROOT},
      {"{\"a\": [{\"x\": 1}]}", nullptr, KZM_PROP_JSON_ARRAYROOT},
      {"{\"a\": [[1, 2], [3]]}", nullptr, KZM_PROP_JSON_ARRAYROOT},
      {"{\"a\": {\"x\": {\"y\": [1, \"s\", {\"z\": 2}]}, \"q\": tru}}", nullptr,
       KZM_PROP_JSON_LITERAL},
      {"{\"a\": {\"x\": [1, 2, 3", nullptr, KZM_PROP_EOF},
  });
}

TEST_F(JsonFormat, AttributeValuesAreTexts) {
  // Attributes are stored as strings: null becomes an empty text, true 1, false 0, and 1.5 becomes
  // 1.500000. They come back sorted by name, not in input order. The own value may follow the
  // children and still sets the type of its node, and a null one leaves the node void.
  check_reads(kAllFlags, {
      {"{\"a\": {\"@n\": null, \"@t\": true, \"@f\": false, \"@i\": -12, \"@l\": 5000000000,"
       " \"@u\": 18446744073709551615, \"@d\": 1.5, \"@s\": \"txt\"}}",
       "a:void @d=\"1.500000\" @f=\"0\" @i=\"-12\" @l=\"5000000000\" @n=\"\" @s=\"txt\" @t=\"1\" "
       "@u=\"18446744073709551615\"",
       0},
      {"{\"a\": {\"<value>\": null, \"@k\": 1}}", "a:void @k=\"1\"", 0},
      {"{\"a\": {\"<value>\": true}}", "a:bool=true", 0},
      {"{\"a\": {\"x\": 1, \"<value>\": 5000000000}}", "a:s64=5000000000 (x:s32=1)", 0},
  });
}

TEST_F(JsonFormat, TypedArrays) {
  // Sixteen booleans, the one inner length beyond four that has a vector type of its own among
  // these cases.
  const std::string b16 = "[true, false, true, false, true, false, true, false, "
                          "true, false, true, false, true, false, true, false]";
  // A flat array of one kind becomes an array of that kind. Inner arrays of two, three or four
  // equal elements are taken as vectors, so [[1, 2], [3, 4]] is one node of type 2s32 with two
  // entries. A single inner array is enough, as in [[1, 2, 3]].
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[true, false, true]", "b:bool[]=[true, false, true]"},
      {"[1, -2]", "b:s32[]=[1, -2]"},
      {"[5000000000, 6000000000]", "b:s64[]=[5000000000, 6000000000]"},
      {"[18446744073709551615, 9223372036854775808]",
       "b:u64[]=[18446744073709551615, 9223372036854775808]"},
      {"[1.5, 2.5]", "b:double[]=[1.500000, 2.500000]"},
      {"[[1, 2], [3, 4]]", "b:2s32[]=[[1, 2], [3, 4]]"},
      {"[[1, 2, 3]]", "b:3s32[]=[[1, 2, 3]]"},
      {"[[1, 2, 3, 4], [5, 6, 7, 8]]", "b:4s32[]=[[1, 2, 3, 4], [5, 6, 7, 8]]"},
      {"[[5000000000, 6000000000]]", "b:2s64[]=[[5000000000, 6000000000]]"},
      {"[[18446744073709551615, 18446744073709551614, 18446744073709551613]]",
       "b:3u64[]=[[18446744073709551615, 18446744073709551614, 18446744073709551613]]"},
      {"[[1.5, 2.5, 3.5, 4.5]]", "b:4d[]=[[1.500000, 2.500000, 3.500000, 4.500000]]"},
      {"[[true, false]]", "b:2b[]=[[true, false]]"},
      {"[[true, false, true]]", "b:3b[]=[[true, false, true]]"},
      {"[[true, false, true, false], [false, false, false, true]]",
       "b:4b[]=[[true, false, true, false], [false, false, false, true]]"},
      {"[" + b16 + "]", "b:vb[]=[" + b16 + "]"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    PropDoc doc(kAllFlags);
    ReadResult r = read_json(doc, "{\"a\": {\"b\": " + c.first + "}}");
    ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
    EXPECT_EQ(show(r.root), "a:void (" + c.second + ")");
  }
}

TEST_F(JsonFormat, UntypedArraysBecomeSiblings) {
  // Elements are not widened to a common type: 5000000000 is s64 and 1 is s32, so the pair splits
  // into two nodes. Rows of unequal length stay separate arrays, and a row of five numbers becomes
  // a plain s32 array because it matches no vector type. Nested mixed rows are flattened into the
  // same list of siblings, and an empty row leaves one void node.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[5000000000, 1]", "b:s64=5000000000, b:s32=1"},
      {"[null, 1]", "b:void, b:s32=1"},
      {"[1, 2, \"x\", 3]", "b:s32=1, b:s32=2, b:str=\"x\", b:s32=3"},
      {"[1, [2, 3]]", "b:s32=1, b:s32[]=[2, 3]"},
      {"[[1, 2], [3]]", "b:s32[]=[1, 2], b:s32[]=[3]"},
      {"[[1, 2], [3, 4], \"x\"]", "b:s32[]=[1, 2], b:s32[]=[3, 4], b:str=\"x\""},
      {"[[1, 2, 3, 4, 5]]", "b:s32[]=[1, 2, 3, 4, 5]"},
      {"[[true, true, true, true, true]]", "b:bool[]=[true, true, true, true, true]"},
      {"[[[1, 2]]]", "b:2s32[]=[[1, 2]]"},
      {"[[5000000000, 1]]", "b:s64=5000000000, b:s32=1"},
      {"[[1, \"x\"], 2]", "b:s32=1, b:str=\"x\", b:s32=2"},
      {"[[]]", "b:void"},
      {"[[], 1]", "b:void, b:s32=1"},
      {"[{\"x\": 1}, {\"y\": 2}]", "b:void (x:s32=1), b:void (y:s32=2)"},
      {"[{\"@k\": \"v\", \"<value>\": 3}]", "b:s32=3 @k=\"v\""},
      {"[{\"x\": [1, \"s\"]}, 7]", "b:void (x:s32=1, x:str=\"s\"), b:s32=7"},
      {"[\"x\", [1, 2]]", "b:str=\"x\", b:s32[]=[1, 2]"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    PropDoc doc(kAllFlags);
    // The members before and after pin the position: the siblings must all land between c and d,
    // in their input order.
    ReadResult r = read_json(doc, "{\"a\": {\"c\": 0, \"b\": " + c.first + ", \"d\": 9}}");
    ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
    EXPECT_EQ(show(r.root), "a:void (c:s32=0, " + c.second + ", d:s32=9)");
  }
}

// Starts above the 32-bit range, so each entry is an s64. A suffix such as .5 turns the entries
// into doubles.
std::string number_list(int n, const char *suffix) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i ? ", " : "") + std::to_string(5000000000LL + i) + suffix;
  return text;
}

// Arrays whose held elements outgrow the reader's own buffer.
TEST_F(JsonFormat, LongArrays) {
  PropDoc doc(kAllFlags, 256 * 1024);
  ReadResult r = read_json(doc, "{\"a\": {\"b\": [" + number_list(300, "") + "]}}");
  ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
  property_node b = node_first_child(doc.mode(), r.root);
  ASSERT_EQ(node_type(b), (uint32_t)(PROP_TYPE_S64 | PROP_TYPE_ARRAY_BIT));
  // 300 entries of 8 bytes each, 2400 in all, stored in a single node.
  ASSERT_EQ(node_size(b), 300u * 8);
  int64_t values[300];
  std::memcpy(values, node_value(b), sizeof values); // payloads are only 4-aligned
  EXPECT_EQ(values[0], 5000000000LL);
  EXPECT_EQ(values[299], 5000000299LL);

  PropDoc doc2(kAllFlags, 256 * 1024);
  // The string arrives after 300 numbers that could still have formed a typed array. All of them
  // must now be turned into siblings, none lost and in order.
  r = read_json(doc2, "{\"a\": {\"b\": [" + number_list(300, "") + ", \"x\"]}}");
  ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
  int count = 0;
  property_node last = nullptr;
  for (property_node c = node_first_child(doc2.mode(), r.root); c; c = node_next(doc2.mode(), c)) {
    // The count starts at 0, so 299 is the last of the 300 numbers; the string after it makes 301
    // children.
    if (count == 299) {
      EXPECT_EQ(show(c), "b:s64=5000000299");
    }
    ++count;
    last = c;
  }
  EXPECT_EQ(count, 301);
  EXPECT_EQ(show(last), "b:str=\"x\"");
}

TEST_F(JsonFormat, LongStringsArriveInPieces) {
  // The marked first and last characters show whether a piece was lost, doubled or put in the
  // wrong place at either end.
  std::string long1(600, 'q'), long2(1500, 'w');
  long1[0] = 'A';
  long2[1499] = 'Z';
  PropDoc doc(kAllFlags);
  ReadResult r = read_json(doc, "{\"a\": {\"<value>\": \"" + long1 + "\", \"@k\": \"" + long2 +
                                    "\", \"s\": \"" + long2 + "\", \"t\": \"" + long1 + "\"}}");
  ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
  uint32_t mode = doc.mode();
  EXPECT_EQ(static_cast<const char *>(node_value(r.root)), long1);
  // The stored size includes the closing zero byte: 600 characters give 601.
  EXPECT_EQ(node_size(r.root), 601u);
  property_node k = node_first_attribute(mode, r.root);
  EXPECT_EQ(static_cast<const char *>(node_value(k)), long2);
  property_node s = node_first_child(mode, r.root);
  EXPECT_EQ(static_cast<const char *>(node_value(s)), long2);
  EXPECT_EQ(node_size(s), 1501u);
  EXPECT_EQ(static_cast<const char *>(node_value(node_next(mode, s))), long1);
}

TEST_F(JsonFormat, ConsumedEndsAtTheClosingBrace) {
  PropDoc doc(kAllFlags);
  ReadResult r = read_json(doc, "  \n{\"a\": 1} trailing bytes [");
  ASSERT_NE(r.root, nullptr);
  // Two spaces, a line break and the eight bytes of the object make 11. The reader stops at the
  // closing brace, so what follows can belong to someone else.
  EXPECT_EQ(r.consumed, 11u);
  // Fed one byte at a time, the same tree and count.
  PropDoc doc2(kAllFlags);
  const std::string text = "  \n{\"a\": {\"b\": [1, 2], \"c\": \"s\"}}xyz";
  // With one byte per callback, each token longer than a byte is cut, and neither the tree nor the
  // count may depend on that.
  ReadResult bytewise = read_json(doc2, text, 1);
  ASSERT_NE(bytewise.root, nullptr);
  EXPECT_EQ(bytewise.consumed, text.size() - 3);
  EXPECT_EQ(show(bytewise.root), "a:void (b:s32[]=[1, 2], c:str=\"s\")");
}

TEST_F(JsonFormat, FlagsAfterRead) {
  PropDoc doc(kAllFlags | PROP_FLAG_INPUT_BINARY | 64);
  ASSERT_NE(read_json(doc, "{\"a\": 1}").root, nullptr);
  // A successful read replaces the earlier input flag and the 64 with its own input flag and 160;
  // the rest stays as it was.
  EXPECT_EQ(doc.prop->flags, kAllFlags | PROP_FLAG_INPUT_JSON | 160);

  PropDoc failed(kAllFlags | PROP_FLAG_INPUT_BINARY | 64);
  // The flags change on success alone: a failed read leaves the earlier input kind in place.
  EXPECT_EQ(read_json(failed, "{}").root, nullptr);
  EXPECT_EQ(failed.prop->flags, kAllFlags | PROP_FLAG_INPUT_BINARY | 64);

  PropDoc locked(kAllFlags | PROP_FLAG_INPUT_BINARY);
  ASSERT_EQ(property_lock_flag(locked.prop, 77), 0);
  // With the flags locked, the read itself still works, but it must not touch them.
  ASSERT_NE(read_json(locked, "{\"a\": 1}").root, nullptr);
  EXPECT_EQ(locked.prop->flags, kAllFlags | PROP_FLAG_INPUT_BINARY);
}

// ---- member names ----

TEST_F(JsonFormat, NameRules) {
  // Names on both sides of the two limits: 36 characters in a compact document, 4096 in an
  // extended one. The at sign of an attribute does not count, so it may stand before a name of
  // full length.
  const std::string c36(36, 'n'), c37(37, 'n'), e4096(4096, 'e'), e4097(4097, 'e');
  const struct {
    std::string name;
    int32_t compact; // 0: accepted
    int32_t extended;
  } cases[] = {
      {c36, 0, 0},
      {c37, KZM_PROP_JSON_TOOLONG, 0},
      {"@" + c36, 0, 0},
      {"@" + c37, KZM_PROP_JSON_TOOLONG, 0},
      {e4096, KZM_PROP_JSON_TOOLONG, 0},
      {e4097, KZM_PROP_JSON_TOOLONG, KZM_PROP_JSON_TOOLONG},
      {"@" + e4096, KZM_PROP_JSON_TOOLONG, 0},
      {"a-b.c", KZM_PROP_JSON_OBJNAME, 0},
      {"@a-b", KZM_PROP_JSON_OBJNAME, 0},
      {"a b", KZM_PROP_JSON_OBJNAME, KZM_PROP_JSON_OBJNAME},
      {"a/b", KZM_PROP_JSON_OBJNAME, KZM_PROP_JSON_OBJNAME},
      {"\xc3\xa9", KZM_PROP_JSON_OBJNAME, KZM_PROP_JSON_OBJNAME},
      {"@", KZM_PROP_JSON_OBJNAME, KZM_PROP_JSON_OBJNAME},
      {"@_x", 0, 0},
      {"@__x", KZM_PROP_JSON_ATTRNAME, KZM_PROP_JSON_ATTRNAME},
      {"<value>", 0, 0},
      {"<value", KZM_PROP_JSON_OBJNAME, KZM_PROP_JSON_OBJNAME},
      {"<x>", KZM_PROP_JSON_OBJNAME, KZM_PROP_JSON_OBJNAME},
      {"", KZM_PROP_JSON_OBJNAME, KZM_PROP_JSON_OBJNAME},
      {"_:Az09", 0, 0},
  };
  // Each name is tried in both modes, as an extended document allows longer names and also the
  // hyphen and the dot. The two leading underscores of an attribute are refused in both.
  for (const auto &c : cases) {
    for (bool extended : {false, true}) {
      SCOPED_TRACE(c.name.substr(0, 40) + (extended ? " extended" : " compact"));
      PropDoc doc(extended ? kExtended : kAllFlags);
      HeapSnapshot before = snapshot(doc);
      ReadResult r = read_json(doc, "{\"a\": {\"" + c.name + "\": 1}}");
      int32_t expected = extended ? c.extended : c.compact;
      if (expected == 0) {
        ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
        bool attribute = c.name[0] == '@';
        // An own value creates no member node, so member is null in that case and its name must
        // not be read. The root's type is checked instead.
        property_node member = attribute ? node_first_attribute(doc.mode(), r.root)
                                         : node_first_child(doc.mode(), r.root);
        if (c.name == "<value>") {
          EXPECT_EQ(show(r.root), "a:s32=1");
        } else {
          // The at sign tells the reader where to put the member and is not part of the stored
          // name.
          EXPECT_EQ(node_name_of(member), attribute ? c.name.substr(1) : c.name);
        }
      } else {
        EXPECT_EQ(r.root, nullptr);
        EXPECT_EQ(r.ctx.code, prop_err(expected));
        EXPECT_TRUE(snapshot(doc) == before);
      }
    }
  }
  // Top-level members: a long extended name; no attributes or "<value>".
  PropDoc doc(kExtended, 64 * 1024);
  // Root and child carry the same name without a clash, since names must differ only within one
  // object. Two names of 4096 bytes need a document larger than the default.
  ReadResult r = read_json(doc, "{\"" + e4096 + "\": {\"" + e4096 + "\": [1, 2]}}");
  ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
  EXPECT_EQ(node_name_of(r.root), e4096);
}

// A name that fits one piece is used where the parser put it, a longer one
// is gathered by the reader; either must keep its text while deeper members
// (and a duplicate check against it) come and go, whole or byte by byte.
TEST_F(JsonFormat, NamesAroundThePieceSizeKeepTheirText) {
  // Three lengths around 64 cover both ways of holding a name. The 63-character one is used for
  // the root, for an attribute and for a child, so mixing up levels would show as a false
  // duplicate or a wrong name.
  const std::string n63(63, 'p'), n64(64, 'q'), n65(65, 'r');
  const std::string input = "{\"" + n63 + "\": {\"" + n64 + "\": {\"x\": 1, \"" + n65 +
                            "\": [1, \"s\"], \"y\": {\"@" + n63 + "\": 2}}, \"" + n63 +
                            "\": [3, 4]}}";
  const std::string tree = n63 + ":void (" + n64 + ":void (x:s32=1, " + n65 + ":s32=1, " + n65 +
                           ":str=\"s\", y:void @" + n63 + "=\"2\"), " + n63 + ":s32[]=[3, 4])";
  for (uint32_t piece : {1u, 0xffffffffu}) {
    SCOPED_TRACE(piece);
    PropDoc doc(kExtended);
    ReadResult r = read_json(doc, input, piece);
    ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
    EXPECT_EQ(show(r.root), tree);
    PropDoc twice(kExtended);
    // The first member's object opens and closes before its name comes again, so the name must
    // still be known after a deeper level has been left.
    std::string repeated = "{\"a\": {\"" + n63 + "\": {\"b\": 1}, \"" + n63 + "\": 2}}";
    EXPECT_EQ(read_json(twice, repeated, piece).ctx.code, prop_err(KZM_PROP_JSON_DUPNAME));
  }
}

TEST_F(JsonFormat, NameErrorMessagesShowTheName) {
  const struct {
    const char *input;
    const char *message;
  } cases[] = {
      {"{\"a\": {\"b-c\": 1}}", "invalid JSON object name 'b-c'"},
      {"{\"a\": {\"@__k\": 1}}", "name '@__k' represents reserved attribute"},
      {"{\"a\": {\"b\": 1, \"b\": 1}}", "object name 'b' already exists"},
      {"{\"a\": 1, \"zz\": 1}", "root node 'zz' already exists"},
      {"{\"root\": [1, \"x\"]}", "cannot convert root node 'root' to TYPE_ARRAY"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    PropLogCapture capture;
    PropDoc doc(kAllFlags | PROP_FLAG_LOG_ERROR);
    ReadResult r = read_json(doc, c.input);
    ASSERT_EQ(r.root, nullptr);
    // The report is made after the read has returned and its source is gone, so the context must
    // hold the name by itself.
    property_error_report(&r.ctx, doc.prop);
    // Log lines may still be waiting, so they are flushed before the capture is looked at.
    log_ctl(nullptr, LOG_CTL_FLUSH);
    ASSERT_FALSE(capture.lines.empty());
    EXPECT_NE(capture.lines.back().find(c.message), std::string::npos) << capture.lines.back();
  }
}

// Wide objects: duplicates are still found once members are looked up by
// name, and the writer's distinct-name shortcut keeps the output.
TEST_F(JsonFormat, WideObjects) {
  std::string members;
  for (int i = 0; i < 300; ++i)
    members += (i ? ", \"m" : "\"m") + std::to_string(i) + "\": " + std::to_string(i);
  // Text added after the 300 members, with the expected code. The repeats hit a name in the
  // middle, the last one, and one whose first member was split into siblings with another member
  // after it.
  const struct {
    std::string tail;
    int32_t code;
  } cases[] = {
      {"", 0},
      {", \"m150\": 1", KZM_PROP_JSON_DUPNAME},
      {", \"m299\": {}", KZM_PROP_JSON_DUPNAME},
      {", \"b\": [1, \"x\"], \"c\": 1, \"b\": 2", KZM_PROP_JSON_DUPNAME},
      {", \"b\": [1, \"x\"], \"c\": 1", 0},
  };
  for (uint32_t flags : {kAllFlags, kExtended}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(c.tail);
      PropDoc doc(flags, 256 * 1024);
      const std::string text = "{\"a\": {" + members + c.tail + "}}";
      ReadResult r = read_json(doc, text);
      if (c.code) {
        EXPECT_EQ(r.ctx.code, prop_err(c.code));
        continue;
      }
      ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
      WriteResult w = write_json(r.root);
      // The written text is read into a second document, and both the tree and a second write must
      // match. That shows that the writer neither joined distinct names nor split equal ones.
      PropDoc again(flags, 256 * 1024);
      ReadResult r2 = read_json(again, w.text);
      ASSERT_NE(r2.root, nullptr);
      EXPECT_EQ(show(r2.root), show(r.root));
      EXPECT_EQ(write_json(r2.root).text, w.text);
      EXPECT_NE(w.text.find("    \"m299\" : 299"), std::string::npos);
    }
  }
}

// Name runs of a wide object, "name*count" for runs of more than one.
std::string child_runs(property_node parent) {
  // Counts neighbours only, so a name whose members were torn apart appears twice in the result
  // and fails the comparison.
  uint32_t mode = node_mode(parent);
  std::string out;
  property_node c = node_first_child(mode, parent);
  while (c) {
    std::string name = node_name_of(c);
    int count = 0;
    // The inner loop moves c on to the first node of the next run, which is where the outer loop
    // continues.
    for (; c && node_name_of(c) == name; c = node_next(mode, c)) ++count;
    out += (out.empty() ? "" : " ") + name + (count > 1 ? "*" + std::to_string(count) : "");
  }
  return out;
}

// Long runs of one name beside many distinct names: every name, whether it
// leads a run, sits inside one or stands alone, is still found as a
// duplicate, and the runs keep their order and elements.
TEST_F(JsonFormat, WideRunsOfOneName) {
  // Builds one object with several kinds of runs: 3000 objects under one name, 300 single names,
  // and 500 pairs of a number and a string, which give 1000 siblings.
  std::string objects, mixed, distinct, distinct_runs;
  for (int i = 0; i < 3000; ++i)
    objects += (i ? ", {\"k\": " : "{\"k\": ") + std::to_string(i) + "}";
  for (int i = 0; i < 500; ++i) mixed += (i ? ", " : "") + std::to_string(i) + ", \"s\"";
  for (int i = 0; i < 300; ++i) {
    distinct += ", \"m" + std::to_string(i) + "\": " + std::to_string(i);
    distinct_runs += " m" + std::to_string(i);
  }
  const std::string body = "\"first\": 0, \"item\": [" + objects + "]" + distinct +
                           ", \"pair\": [[1, \"x\"], [2, \"y\"]], \"mixed\": [" + mixed + "]";
  // The nested pair array is flattened to four siblings: 1, x, 2 and y. The mixed numbers and
  // strings come to 1000 in the same way.
  const std::string expected = "first item*3000" + distinct_runs + " pair*4 mixed*1000";
  // The tails repeat a name that stands alone, one that leads a long run, ones in the middle and
  // at the end, and one that was added after all the others. Those without a clash prove that the
  // look-up does not find names that are absent.
  const struct {
    std::string tail;
    int32_t code;
  } cases[] = {
      {"", 0},
      {", \"last\": [1, \"x\"]", 0},
      {", \"item\": 1", KZM_PROP_JSON_DUPNAME},
      {", \"first\": {}", KZM_PROP_JSON_DUPNAME},
      {", \"m0\": 1", KZM_PROP_JSON_DUPNAME},
      {", \"m299\": [1]", KZM_PROP_JSON_DUPNAME},
      {", \"pair\": 1", KZM_PROP_JSON_DUPNAME},
      {", \"mixed\": [1, \"x\"]", KZM_PROP_JSON_DUPNAME},
      {", \"last\": [1, \"x\"], \"n\": 1, \"last\": 2", KZM_PROP_JSON_DUPNAME},
  };
  for (uint32_t flags : {kAllFlags, kExtended}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(c.tail + ((flags & PROP_FLAG_MODE_EXTEND) ? " extended" : " compact"));
      PropDoc doc(flags, 1024 * 1024);
      HeapSnapshot before = snapshot(doc);
      ReadResult r = read_json(doc, "{\"a\": {" + body + c.tail + "}}");
      if (c.code) {
        EXPECT_EQ(r.root, nullptr);
        EXPECT_EQ(r.ctx.code, prop_err(c.code));
        // Thousands of nodes have been built by the time the repeated name is met, and all of them
        // must be released.
        EXPECT_TRUE(snapshot(doc) == before);
        continue;
      }
      ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
      EXPECT_EQ(child_runs(r.root), expected + (c.tail.empty() ? "" : " last*2"));
      property_node item = node_first_child(doc.mode(), r.root);
      // Takes 3001 steps from first: the first step reaches the first item, step 3000 the last
      // one, and step 3001 the member behind the run.
      for (int i = 0; i <= 3000; ++i) item = node_next(doc.mode(), item);
      EXPECT_EQ(show(item), "m0:s32=0");
      property_node first = node_first_child(doc.mode(), r.root);
      EXPECT_EQ(show(node_next(doc.mode(), first)), "item:void (k:s32=0)");
    }
  }
}

// ---- failures release what was built ----

TEST_F(JsonFormat, FailuresReleaseEverything) {
  // Each input fails late, after siblings, long strings, attributes and typed arrays have been
  // read: on a repeated name, on a root array that cannot be typed, and on a broken literal at the
  // very end.
  const char *inputs[] = {
      "{\"a\": {\"b\": [1, \"x\"], \"c\": {\"d\": \"a long string value here\", \"@e\": 1.5},"
      " \"f\": [5000000000, 6000000000], \"c\": 2}}",
      "{\"top\": [{\"x\": \"a long string value here\"}, [1, 2], 5000000000, \"y\"]}",
      "{\"a\": {\"b\": {\"c\": {\"d\": [[1, 2], [3, 4], \"x\", {\"@k\": \"vvvvvvvv\"}]}}, "
      "\"e\": nul}}",
  };
  for (uint32_t flags : {kAllFlags, kExtended}) {
    for (const char *input : inputs) {
      SCOPED_TRACE(input);
      PropDoc doc(flags);
      // Something already in the document must survive untouched.
      ASSERT_NE(property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "keep", "kept value"),
                nullptr);
      // The snapshot is taken with the existing node in place, so giving back too much would be
      // noticed as well as giving back too little.
      HeapSnapshot before = snapshot(doc);
      ReadResult r = read_json(doc, input);
      EXPECT_EQ(r.root, nullptr);
      EXPECT_LT(r.ctx.code, 0);
      EXPECT_TRUE(snapshot(doc) == before);
      EXPECT_EQ(show(doc.root()), "keep:str=\"kept value\"");
    }
  }
}

TEST_F(JsonFormat, OutOfRoomFailsAndReleases) {
  std::string text = "{\"a\": {";
  for (int i = 0; i < 40; ++i)
    text += (i ? ", " : "") + std::string("\"n") + std::to_string(i) + "\": \"value number " +
            std::to_string(i) + "\"";
  text += "}}";
  // This size leaves (1400 - 576) cut to 824, less 48 for the anchor, so 776 bytes. Forty nodes
  // alone need 1920, so the read has to run out partway.
  PropDoc doc(kAllFlags, 1400);
  HeapSnapshot before = snapshot(doc);
  ReadResult r = read_json(doc, text);
  EXPECT_EQ(r.root, nullptr);
  // Nodes and values draw on the same gap from both ends, so either request may be the one that
  // fails first.
  EXPECT_TRUE(r.ctx.code == prop_err(KZM_PROP_MEM_NODE) ||
              r.ctx.code == prop_err(KZM_PROP_MEM_VALUE))
      << std::hex << r.ctx.code;
  EXPECT_TRUE(snapshot(doc) == before);
}

// ---- size pass ----

struct Sized {
  int32_t result;
  uint32_t nodes, values, names;
};

// Measures from the text alone and needs no document. The mode matters because an extended
// document stores names outside the node and has other name rules.
Sized memsize(const std::string &text, bool extended) {
  MemorySource source;
  source.data = text;
  property_istream in;
  property_istream_init(&in, MemorySource::read, source.bind(8));
  property_error_context ctx{"memsize", 0, {}};
  Sized s{};
  s.result = property_memsize_json(&ctx, extended, &in, &s.nodes, &s.values, &s.names);
  return s;
}

TEST_F(JsonFormat, SizePassCounts) {
  const std::string text =
      "{\"a\": {\"b\": [1, 2, 3], \"s\": \"hello\", \"@k\": 12345, \"d\": 1.5,"
      " \"<value>\": 5000000000, \"e\": [], \"u\": [1, \"xy\"]}} tail";
  Sized compact = memsize(text, false);
  // The count ends at the closing brace, which leaves out the space and the word behind it.
  EXPECT_EQ(compact.result, (int32_t)text.size() - 5);
  // a, b, s, k, d, e, u, u
  EXPECT_EQ(compact.nodes, 8u);
  // b 12, s 8, k "12345" 8, d 8, <value> 8
  EXPECT_EQ(compact.values, 44u);
  EXPECT_EQ(compact.names, 0u);
  Sized extended = memsize(text, true);
  EXPECT_EQ(extended.nodes, 8u);
  EXPECT_EQ(extended.values, 44u);
  // Each one-letter name takes 8 bytes, the least a data block can hold, and attribute names count
  // too.
  EXPECT_EQ(extended.names, 8u * 8);
  Sized long_name = memsize("{\"" + std::string(13, 'x') + "\": {\"@" + std::string(9, 'y') +
                                "\": 1}}",
                            true);
  // Thirteen characters take 16 bytes and nine take 12, so names round up to multiples of 4.
  EXPECT_EQ(long_name.names, 16u + 12u);

  Sized bad = memsize("{\"a\": {\"b-c\": 1}}", false);
  // The pass applies the same name rules as the reader, so a text with a bad name fails here with
  // the code the reader would give.
  EXPECT_EQ(bad.result, prop_err(KZM_PROP_JSON_OBJNAME));
  EXPECT_EQ(memsize("{\"a\": [1,]}", false).result, prop_err(KZM_PROP_JSON_LITERAL));
}

// A document of exactly the size the size pass gives takes the read.
TEST_F(JsonFormat, SizePassIsEnoughForTheRead) {
  const std::string long_text(700, 'L');
  // Each text with whether compact names can hold it.
  const std::vector<std::pair<std::string, bool>> texts = {
      {"{\"a\": 5}", true},
      {"{\"cfg\": {\"@ver\": \"2\", \"count\": 5, \"item\": [1, 2], \"empty\": null, "
       "\"pos\": [3, 4]}}",
       true},
      {"{\"a\": {\"b\": [1, \"x\"], \"c\": [[1, 2], [3, 4]], \"d\": [5000000000, 1, 2.5],"
       " \"e\": [], \"f\": [[5000000000, 6000000000], \"s\"], \"g\": [" +
           number_list(200, "") + "]}}",
       true},
      {"{\"a\": {\"b\": [" + number_list(100, "") + ", \"break\"], \"c\": [" +
           number_list(50, ".5") + ", [1, 2]]}}",
       true},
      {"{\"a\": {\"@n\": 12345, \"@m\": -2147483648, \"@l\": 9223372036854775807,"
       " \"@d\": 1e300, \"@s\": \"" + long_text + "\", \"@t\": true, \"@z\": null}}",
       true},
      {"{\"a\": {\"<value>\": \"" + long_text + "\", \"x\": [{\"<value>\": 1.5, \"y\": \"" +
           long_text + "\"}, {\"z\": [true, false]}]}}",
       true},
      {"{\"node.with-a-rather-long-extended-name.0123456789\": {\"x-y\": [\"abc\", \"de\"],"
       " \"@long-attribute.name\": \"v\"}}",
       false},
  };
  // The texts mix forms whose final layout is known late, such as arrays that break after many
  // elements, with attributes whose text is longer than the number, as for -2147483648.
  for (const auto &entry : texts) {
    const std::string &text = entry.first;
    for (bool extended : {false, true}) {
      // A name too long for a compact document, or with characters it refuses, would fail on the
      // name and say nothing about the size.
      if (!extended && !entry.second) continue;
      SCOPED_TRACE(text.substr(0, 60) + (extended ? " extended" : " compact"));
      Sized s = memsize(text, extended);
      ASSERT_GT(s.result, 0);
      uint32_t size = extended ? property_size_extended(s.nodes, s.values, s.names)
                               : property_size_compact(s.nodes, s.values);
      // The document gets exactly the computed size, so any value or name that the pass counts too
      // low makes the read below run out of room.
      PropDoc doc(extended ? kExtended : kAllFlags, size);
      ASSERT_NE(doc.prop, nullptr);
      ReadResult r = read_json(doc, text);
      ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code << " size " << std::dec << size;
      property_node_stat stat;
      ASSERT_GT(property_node_query_stat(doc.prop, r.root, &stat), 0);
      // The node count must be exact and not merely high enough, so counting too many nodes fails
      // as well.
      EXPECT_EQ(stat.node_count, s.nodes);
    }
  }
}

// An untyped array under the top-level object is refused before any node
// is built, so a document of exactly the measured size reports that, not
// a lack of room, and keeps nothing.
TEST_F(JsonFormat, ArrayRootRefusedInMeasuredDocument) {
  // The arrays break at the second element, at a nested row, inside a row, or after 300 equal
  // numbers, so the refusal is tested both early and after many elements have been held back.
  const std::vector<std::string> texts = {
      "{\"a\": [1, \"x\"]}",
      "{\"a\": [\"x\", 1]}",
      "{\"a\": [{\"x\": 1}]}",
      "{\"a\": [[1, 2], [3]]}",
      "{\"a\": [[1, \"x\"]]}",
      "{\"a\": [[]]}",
      "{\"a\": [5000000000, \"a long string value here\", {\"b\": [1, \"y\"]}]}",
      "{\"a\": [" + number_list(300, "") + ", \"break\"]}",
      "{\"a\": [" + number_list(300, "") + ", [1, 2]]}",
  };
  for (const std::string &text : texts) {
    for (bool extended : {false, true}) {
      SCOPED_TRACE(text.substr(0, 60) + (extended ? " extended" : " compact"));
      Sized s = memsize(text, extended);
      // The size pass accepts these texts; the rule against such a root is applied when they are
      // read.
      ASSERT_GT(s.result, 0);
      uint32_t size = extended ? property_size_extended(s.nodes, s.values, s.names)
                               : property_size_compact(s.nodes, s.values);
      PropDoc doc(extended ? kExtended : kAllFlags, size);
      ASSERT_NE(doc.prop, nullptr);
      HeapSnapshot before = snapshot(doc);
      ReadResult r = read_json(doc, text);
      EXPECT_EQ(r.root, nullptr);
      EXPECT_EQ(r.ctx.code, prop_err(KZM_PROP_JSON_ARRAYROOT)) << std::hex << r.ctx.code;
      // The name of the refused root is kept in the context for the message.
      EXPECT_STREQ(r.ctx.args.store, "a");
      EXPECT_TRUE(snapshot(doc) == before);
    }
  }
}

// ---- detection ----

TEST_F(JsonFormat, Detect) {
  // The first byte that is not white space decides, and both an object and an array count as JSON,
  // even though the reader later refuses an array at the top. The search covers 512 bytes: after
  // 511 spaces the brace is still found, after 512 it is not.
  const struct {
    std::string input;
    int32_t expected;
  } cases[] = {
      {"{}", 1},
      {"[1]", 1},
      {" \t\r\n{", 1},
      {std::string(511, ' ') + "{", 1},
      {std::string(512, ' ') + "{", 0},
      {"<x/>", 0},
      {"  x{", 0},
      {"", 0},
      {"   ", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input.size());
    MemorySource source;
    source.data = c.input;
    property_istream in;
    property_istream_init(&in, MemorySource::read, source.bind(9));
    EXPECT_EQ(property_json_detect(&in), c.expected);
    // Only peeked: the first byte is still there.
    if (!c.input.empty()) {
      EXPECT_EQ(property_istream_getc(&in), (uint8_t)c.input[0]);
    }
  }
}

// ---- round trips ----

TEST_F(JsonFormat, WriteReadWriteIsStable) {
  // The text is already in the writer's own form: own value first, attributes by name, six
  // decimals, short number arrays on one line. Reading it and writing it again can therefore be
  // compared byte for byte.
  const std::string texts[] = {
      "{\n"
      "  \"cfg\" : {\n"
      "    \"<value>\" : \"own \\\"text\\\"\\n\",\n"
      "    \"@a\" : \"1\",\n"
      "    \"@b\" : \"x\",\n"
      "    \"flag\" : true,\n"
      "    \"big\" : 5000000000,\n"
      "    \"f\" : 1.250000,\n"
      "    \"list\" : [1, 2, 3],\n"
      "    \"pairs\" : [[1, 2], [3, 4]],\n"
      "    \"obj\" : [\n"
      "      {\n"
      "        \"x\" : null\n"
      "      },\n"
      "      {\n"
      "        \"@k\" : \"v\",\n"
      "        \"y\" : [\n"
      "          \"s\",\n"
      "          7\n"
      "        ]\n"
      "      }\n"
      "    ],\n"
      "    \"empty\" : null\n"
      "  }\n"
      "}\n",
  };
  for (uint32_t flags : {kAllFlags, kExtended}) {
    for (const std::string &text : texts) {
      PropDoc doc(flags);
      ReadResult r = read_json(doc, text);
      ASSERT_NE(r.root, nullptr) << std::hex << r.ctx.code;
      // The final line break comes after the closing brace and is not consumed, hence one less
      // than the size.
      EXPECT_EQ(r.consumed, text.size() - 1);
      WriteResult w = write_json(r.root);
      EXPECT_EQ(w.text, text);
      PropDoc again(flags);
      ReadResult r2 = read_json(again, w.text);
      ASSERT_NE(r2.root, nullptr);
      EXPECT_EQ(show(r2.root), show(r.root));
    }
  }
  // A tree built by hand of the kinds that survive comes back the same.
  PropDoc doc(kAllFlags | PROP_FLAG_APPEND);
  property_node root = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r");
  property_node_create(doc.prop, root, PROP_TYPE_ATTR, "z@", "last");
  property_node_create(doc.prop, root, PROP_TYPE_STR, "s", "text");
  property_node_create(doc.prop, root, PROP_TYPE_S32, "n", -7);
  // A second s behind n: the writer puts both into one array, so the tree read back has another
  // order than the one built here.
  property_node_create(doc.prop, root, PROP_TYPE_STR, "s", "again");
  property_node_create(doc.prop, root, PROP_TYPE_BOOL, "b", 0);
  WriteResult first = write_json(root);
  PropDoc back(kAllFlags);
  ReadResult r = read_json(back, first.text);
  ASSERT_NE(r.root, nullptr);
  // Same-named siblings are regrouped at the first one's place.
  EXPECT_EQ(show(r.root), "r:void @z=\"last\" (s:str=\"text\", s:str=\"again\", n:s32=-7, "
                          "b:bool=false)");
  // The regrouping happens once. From then on the order is stable and a further write gives the
  // same text.
  EXPECT_EQ(write_json(r.root).text, first.text);
}

}  // namespace
