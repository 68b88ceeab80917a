// Node operations: typed values, arrays, structure changes, walking and
// counting, the sticky error, and buffer sizes against real use.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "property/property-fixture.h"

namespace {

// Each TEST_P below runs twice, on a compact and on an extended document, and gets a fresh
// document each time. Where the modes must differ, the test asks GetParam().
class PropertyNode : public ::testing::TestWithParam<uint32_t> {
 protected:
  PropertyNode() : doc(kAllFlags | GetParam()) {}
  PropDoc doc;
};

INSTANTIATE_TEST_SUITE_P(Property, PropertyNode,
                         ::testing::Values(0u, (uint32_t)PROP_FLAG_MODE_EXTEND),
                         [](const ::testing::TestParamInfo<uint32_t> &info) {
                           return info.param ? std::string("Extended") : std::string("Compact");
                         });

TEST(PropertyType, TableAndLookup) {
  struct Case {
    const char *name;
    uint32_t type;
  } const lookups[] = {{"string", 11}, {"vf", 44},   {"attr", 0},  {"array", 0}, {"S32", 0},
                       {"s32", 6},     {"b", 52},    {"2s8", 16},  {"4d", 45},   {"vb", 56},
                       {"binary", 10}, {"vs64", 22}, {"vu32", 41}, {"", 0},      {"zzz", 0}};
  // Lookup is case sensitive ("S32" gives 0), and "attr" and "array" give 0 as well although both
  // are types. The loop below leaves those two out for that reason.
  for (const Case &c : lookups) EXPECT_EQ(property_type_lookup(c.name), c.type) << c.name;
  // Every named row is found by its own name.
  for (uint32_t t = 1; t <= 56; ++t) {
    if (t != PROP_TYPE_ATTR && t != PROP_TYPE_ARRAY) {
      EXPECT_EQ(property_type_lookup(property_type_name(t)), t);
    }
  }
  // Vector types begin at 16 with ten element kinds for each width, in the order 2, 3, 4. So 16 +
  // 10 + 4 = 30 is "3s32", and 16 + 20 + 9 = 45 is "4d", four doubles in 32 bytes.
  EXPECT_STREQ(property_type_name(16 + 10 * 1 + 4), "3s32");
  EXPECT_EQ(property_type_size(16 + 10 * 2 + 9), 32);
  EXPECT_EQ(property_type_count(PROP_TYPE_VS16), 8);
  EXPECT_EQ(property_type_elem_kind(24), 14);
  // A swap size of 0 means the bytes keep their order on any machine: an address is a byte
  // sequence, while a u32 is swapped as one unit of four.
  EXPECT_EQ(property_type_swap_size(PROP_TYPE_IP4), 0);
  EXPECT_EQ(property_type_swap_size(PROP_TYPE_U32), 4);
  // An array has no fixed value size, as it depends on the element count, so the answer is -1.
  EXPECT_EQ(property_type_value_size(PROP_TYPE_S32 | PROP_TYPE_ARRAY_BIT), -1);
  EXPECT_EQ(property_type_name(0), nullptr);
  EXPECT_FALSE(property_type_valid(57));
  // Bit 6 on top of a valid type is accepted, bit 7 is not.
  EXPECT_FALSE(property_type_valid(128 + 6));
  EXPECT_TRUE(property_type_valid(6 + 64));
}

// The parser answers 0 for a nonzero value, 1 for zero and -1 for a refusal, so callers must test
// for a negative result, not for nonzero. A leading 0 means octal ("017" is 15, "08" is refused),
// and blank space ends the number, so "12 x" is 12. In the unsigned rows an upper bound of -1
// stands for the full 64 bits.
TEST(PropertyUtil, IntegerAndAddressText) {
  struct Case {
    const char *text;
    bool is_signed;
    int64_t lo, hi;
    int32_t result;
    uint64_t value;
  } const cases[] = {
      {"  0x1F", true, -128, 127, 0, 31},
      {"1a", true, -128, 127, -1, 0},
      {"08", true, -128, 127, -1, 0},
      {"-1", false, 0, 255, -1, 0},
      {"-0", false, 0, 255, 1, 0},
      {"12 x", true, -128, 127, 0, 12},
      {"-128", true, -128, 127, 0, (uint64_t)-128},
      {"128", true, -128, 127, -1, 0},
      {"", true, 0, 10, -1, 0},
      {"-", true, -10, 10, -1, 0},
      {"0x", true, -10, 10, -1, 0},
      {"017", false, 0, 255, 0, 15},
      {"18446744073709551615", false, 0, -1, 0, UINT64_MAX},
      {"18446744073709551616", false, 0, -1, -1, 0},
      {"9223372036854775808", true, INT64_MIN, INT64_MAX, -1, 0},
      {"-9223372036854775808", true, INT64_MIN, INT64_MAX, 0, (uint64_t)INT64_MIN},
      // Decimals short enough to need no overflow checks, at their limit
      // and one digit past it, and against the range they are read for.
      {"999999999999999999", false, 0, -1, 0, 999999999999999999ull},
      {"-999999999999999999", true, INT64_MIN, INT64_MAX, 0, (uint64_t)-999999999999999999ll},
      {"1000000000000000000", false, 0, -1, 0, 1000000000000000000ull},
      {"255", false, 0, 255, 0, 255},
      {"256", false, 0, 255, -1, 0},
      {"-5", false, 0, 255, -1, 0},
      {"-0x10", true, -128, 127, 0, (uint64_t)-16},
      {"12\t", true, -128, 127, 0, 12},
      {"0", false, 0, 255, 1, 0},
  };
  for (const Case &c : cases) {
    uint64_t value = 0;
    int32_t rc = parse_integer_text(c.text, &value, c.is_signed, c.lo, c.hi);
    EXPECT_EQ(rc, c.result) << c.text;
    // The value is compared just for accepted texts; what a refusal leaves in it is not part of
    // the check.
    if (rc >= 0) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  uint8_t ip[4];
  EXPECT_EQ(parse_ip4_text("192.168.0.1", ip), 0);
  EXPECT_EQ(ip[0], 192);
  EXPECT_EQ(ip[3], 1);
  EXPECT_EQ(parse_ip4_text("1.2.3.256", ip), -1);
  EXPECT_EQ(parse_ip4_text("1.2.3", ip), -1);
  // Unlike the integer parser, this one refuses leading blanks, but it does let a blank and more
  // text follow the fourth number.
  EXPECT_EQ(parse_ip4_text(" 1.2.3.4", ip), -1);
  EXPECT_EQ(parse_ip4_text("1.2.3.4 rest", ip), 0);
}

// Names match without regard to case, '-' or '_', so "eucjp" and "Euc_Jp" are both 96. A blank is
// not skipped, and a mere prefix such as "UTF" does not match.
TEST(PropertyUtil, EncodingNames) {
  struct Case {
    const char *name;
    uint32_t code;
  } const cases[] = {{"ASCII", 32},  {"ascii", 32},      {"Euc_Jp", 96}, {"eucjp", 96},
                     {"EUC-JP", 96}, {"iso_8859-1", 64}, {"sjis", 128},  {"Shift-JIS", 128},
                     {"utf8", 160},  {"UTF-8", 160},     {"UTF-8 ", 0},  {"UTF", 0},
                     {"", 0},        {"LATIN1", 0},      {"S JIS", 0}};
  for (const Case &c : cases) EXPECT_EQ(property_lookup_encode(c.name), c.code) << c.name;
  EXPECT_STREQ(property_get_encode_name(96), "EUC-JP");
  // The extra bit 8 does not change the name found.
  EXPECT_STREQ(property_get_encode_name(160 + 0x100), "UTF-8");
  EXPECT_EQ(property_get_encode_name(192), nullptr);
  EXPECT_EQ(property_get_encode_name(0), nullptr);
  // The length bounds the name: the first five bytes, "utf-8", are looked up and "xyz" is not
  // seen.
  EXPECT_EQ(property_encoding_lookup("utf-8xyz", 5), 160u);
}

TEST_P(PropertyNode, EveryScalarTypeRoundTrips) {
  property root = doc.prop;
  ASSERT_NE(property_node_create(root, nullptr, PROP_TYPE_VOID, "r"), nullptr);
  uint8_t bytes32[32];
  // Byte 15 wraps to zero (15 * 17 + 1 = 256) and no other byte does, so the pattern can show both
  // outcomes of turning bytes into bools.
  for (int i = 0; i < 32; ++i) bytes32[i] = (uint8_t)(i * 17 + 1);
  for (uint32_t type = 1; type <= 56; ++type) {
    if (type == PROP_TYPE_ATTR || type == PROP_TYPE_ARRAY) continue;
    std::string path = std::string("r/") + property_type_name(type);
    if (type == PROP_TYPE_VOID) path = "r/v";
    property_node node;
    std::vector<uint8_t> expect;
    switch (type) {
      case PROP_TYPE_VOID:
        node = property_node_create(root, nullptr, type, path.c_str());
        break;
      case PROP_TYPE_S8:
      case PROP_TYPE_U8:
      case PROP_TYPE_S16:
      case PROP_TYPE_U16:
      case PROP_TYPE_S32:
      case PROP_TYPE_U32:
      case PROP_TYPE_TIME: {
        // One int goes through the variable arguments for all these types and the narrow ones keep
        // part of it. The expected bytes are the first ones of v in memory: on a little-endian
        // machine 21 for s8 and 21 43 for s16.
        node = property_node_create(root, nullptr, type, path.c_str(), (int)0x87654321);
        uint32_t v = 0x87654321;
        expect.assign((uint8_t *)&v, (uint8_t *)&v + property_type_size(type));
        break;
      }
      case PROP_TYPE_S64:
      case PROP_TYPE_U64: {
        int64_t v = 0x0123456789abcdefll;
        // The argument must really be 64 bits wide here, because variable arguments are not
        // converted to the type the callee reads.
        node = property_node_create(root, nullptr, type, path.c_str(), v);
        expect.assign((uint8_t *)&v, (uint8_t *)&v + 8);
        break;
      }
      case PROP_TYPE_BIN:
        // Binary data takes a pointer and a size. Seven bytes are not a multiple of four, so the
        // padding check below has a byte to look at.
        node = property_node_create(root, nullptr, type, path.c_str(), bytes32, 7);
        expect.assign(bytes32, bytes32 + 7);
        break;
      case PROP_TYPE_STR:
        node = property_node_create(root, nullptr, type, path.c_str(), "hello");
        // A string's size includes its terminator, so "hello" counts six bytes.
        expect.assign((const uint8_t *)"hello", (const uint8_t *)"hello" + 6);
        break;
      case PROP_TYPE_BOOL:
        node = property_node_create(root, nullptr, type, path.c_str(), 42);
        // Any nonzero bool is stored as 1, here 42. Bool vectors, in the default branch, are
        // normalised in the same way byte by byte.
        expect = {1};
        break;
      default: {
        node = property_node_create(root, nullptr, type, path.c_str(), bytes32);
        expect.assign(bytes32, bytes32 + property_type_size(type));
        if (property_type_elem_kind(type) == PROP_TYPE_BOOL)
          for (auto &b : expect) b = b != 0;
      }
    }
    ASSERT_NE(node, nullptr) << path << " " << std::hex << property_get_error(root);
    EXPECT_EQ(node_type(node), type);
    EXPECT_EQ(property_node_datasize(node), (int32_t)expect.size()) << path;
    // The four spare bytes make the buffer larger than the value, so the result must be the size
    // of the value and not that of the buffer.
    std::vector<uint8_t> out(expect.size() + 4, 0xee);
    if (type == PROP_TYPE_VOID) {
      // A void node has nothing to read, and asking for it is an error. The error is cleared at
      // once because it would otherwise stay in the document.
      EXPECT_EQ(property_node_read(node, type, out.data(), 4), prop_code(KZM_PROP_TYPE_VOID));
      property_clear_error(root);
      continue;
    }
    EXPECT_EQ(property_node_read(node, type, out.data(), (uint32_t)out.size()),
              (int32_t)expect.size());
    EXPECT_TRUE(std::equal(expect.begin(), expect.end(), out.begin())) << path;
    // Bytes after the value up to the next multiple of 4 are zero.
    const uint8_t *stored = static_cast<const uint8_t *>(property_node_refdata(node));
    for (size_t i = expect.size(); i % 4; ++i) EXPECT_EQ(stored[i], 0) << path;
    // Values up to 4 bytes live in the record.
    EXPECT_EQ(stored == reinterpret_cast<uint8_t *>(&node->value), expect.size() <= 4) << path;
    if (!expect.empty()) {
      // One byte too few is refused outright; the value is not cut to fit.
      EXPECT_EQ(property_node_read(node, type, out.data(), (uint32_t)expect.size() - 1),
                prop_code(KZM_PROP_ARG_BUFSIZE));
    }
    // The short read above left its error behind. Without this the next failure would be reported
    // under the old code, since the first error is kept.
    property_clear_error(root);
  }
  EXPECT_EQ(property_get_error(root), 0);
}

TEST_P(PropertyNode, WritesKeepTheNodeTypeAndLeaveTheValueOnFailure) {
  property_node n = property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "r", 5);
  ASSERT_NE(n, nullptr);
  // The type given to a write has to match the node and never converts it. The read that follows
  // shows that the refused write left 5 in place.
  EXPECT_EQ(property_node_write(n, PROP_TYPE_S16, 1), prop_code(KZM_PROP_TYPE_DIFF));
  int32_t v = 0;
  EXPECT_EQ(property_node_read(n, PROP_TYPE_S32, &v, 4), 4);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(property_node_write(n, PROP_TYPE_S32, 9), 4);
  EXPECT_EQ(property_node_read(n, PROP_TYPE_S32, &v, 4), 4);
  EXPECT_EQ(v, 9);
  // Same size, other type: a read is as strict as a write, even between s32 and u32.
  EXPECT_EQ(property_node_read(n, PROP_TYPE_U32, &v, 4), prop_code(KZM_PROP_TYPE_DIFF));

  // Type 0x46 (s32 with bit 6) is a plain s32, only 47 makes arrays.
  property_node plain = property_node_create(doc.prop, nullptr, 0x46, "r/p", 3);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(property_node_is_array(plain), 0);

  // A str value moves between sizes: into a block and back into the record.
  property_node s = property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "r/s", "abc");
  // "abc" with its terminator fits in the record, so no value block is counted in this figure. It
  // is the level the document must return to once the 301-byte text has been replaced by "x".
  uint32_t free_small = doc.freesize();
  std::string long_text(300, 'L');
  EXPECT_EQ(property_node_write(s, PROP_TYPE_STR, long_text.c_str()), 301);
  EXPECT_EQ(property_node_write(s, PROP_TYPE_STR, "x"), 2);
  EXPECT_STREQ(static_cast<const char *>(property_node_refdata(s)), "x");
  EXPECT_EQ(doc.freesize(), free_small);

  // The second argument holds the flags to set, the third the flags to clear, so this takes the
  // write permission away.
  property_set_flag(doc.prop, 0, PROP_FLAG_WRITE);
  EXPECT_EQ(property_node_write(s, PROP_TYPE_STR, "y"), prop_code(KZM_PROP_PERM_WRITE));
  // With no node there is no document to keep an error, so the code is a general one of the
  // module.
  EXPECT_EQ(property_node_write(nullptr, PROP_TYPE_STR, "y"),
            KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_BADF));
}

// An array is created with type ARRAY, followed by the element type, a pointer and the element
// count. Writing one needs the same form; the plain element type is refused for an array, and the
// array form is refused for a scalar.
TEST_P(PropertyNode, Arrays) {
  int32_t values[5] = {1, -2, 3, -4, 5};
  property_node a =
      property_node_create(doc.prop, nullptr, PROP_TYPE_ARRAY, "r", PROP_TYPE_S32, values, 5);
  ASSERT_NE(a, nullptr);
  // The stored type carries the array bit, while property_node_type gives the bare element type.
  // Callers tell the two apart with property_node_is_array.
  EXPECT_EQ(node_type(a), (uint32_t)(PROP_TYPE_S32 | PROP_TYPE_ARRAY_BIT));
  EXPECT_EQ(property_node_is_array(a), 1);
  EXPECT_EQ(property_node_type(a), PROP_TYPE_S32);
  int32_t out[5] = {0};
  EXPECT_EQ(property_node_read(a, PROP_TYPE_S32, out, sizeof out), 20);
  EXPECT_EQ(std::memcmp(out, values, sizeof out), 0);
  EXPECT_EQ(property_node_write(a, PROP_TYPE_S32, 1), prop_code(KZM_PROP_TYPE_ARRAY));
  // The element count may change on a write: five elements become two, and the result is the new
  // size in bytes, 2 * 4 = 8.
  EXPECT_EQ(property_node_write(a, PROP_TYPE_ARRAY, PROP_TYPE_S32, values, 2), 8);
  property_node scalar = property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "r/s", 1);
  EXPECT_EQ(property_node_write(scalar, PROP_TYPE_ARRAY, PROP_TYPE_S32, values, 2),
            prop_code(KZM_PROP_TYPE_NOTARRAY));

  // Arrays of vectors and of bools (stored as 0 or 1).
  float floats[6] = {1, 2, 3, 4, 5, 6};
  property_node v =
      property_node_create(doc.prop, nullptr, PROP_TYPE_ARRAY, "r/v", PROP_TYPE_2F, floats, 3);
  // The count is in elements, not in floats: three pairs use all six floats, 3 * 8 = 24 bytes.
  EXPECT_EQ(property_node_datasize(v), 24);
  uint8_t flags[3] = {0, 7, 1};
  property_node b =
      property_node_create(doc.prop, nullptr, PROP_TYPE_ARRAY, "r/b", PROP_TYPE_BOOL, flags, 3);
  EXPECT_EQ(std::memcmp(property_node_refdata(b), "\0\1\1", 3), 0);
  property_node empty =
      property_node_create(doc.prop, nullptr, PROP_TYPE_ARRAY, "r/e", PROP_TYPE_U8, flags, 0);
  // An empty array is a valid node with size 0 and no data, so refdata can return null for a node
  // that exists.
  EXPECT_EQ(property_node_datasize(empty), 0);
  EXPECT_EQ(property_node_refdata(empty), nullptr);

  // Elements need a fixed size, which str, bin and void lack. These give another code than 0 and
  // 57, which are not types at all.
  struct Refused {
    uint32_t element;
    int32_t code;
  } const refused[] = {{PROP_TYPE_STR, KZM_PROP_ARG_ARRAYTYPE},
                       {PROP_TYPE_BIN, KZM_PROP_ARG_ARRAYTYPE},
                       {PROP_TYPE_VOID, KZM_PROP_ARG_ARRAYTYPE},
                       {PROP_TYPE_ATTR, KZM_PROP_ARG_ARRAYTYPE},
                       {0, KZM_PROP_ARG_TYPE},
                       {57, KZM_PROP_ARG_TYPE}};
  for (const Refused &r : refused) {
    // Cleared before each try, because the document keeps its first error and would go on showing
    // the code of the previous row.
    property_clear_error(doc.prop);
    EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_ARRAY, "r/x", r.element, values, 1),
              nullptr);
    EXPECT_EQ(property_get_error(doc.prop), prop_code(r.code)) << r.element;
  }
  property_clear_error(doc.prop);
  // values holds 20 bytes, far fewer than the count claims, so the size has to be refused before
  // anything is copied. The search below shows that no half-made node stays behind.
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_ARRAY, "r/x", PROP_TYPE_U8, values,
                                 0x1000000),
            nullptr);
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_ARG_SIZE));
  EXPECT_EQ(property_search(doc.prop, nullptr, "r/x"), nullptr);
}

TEST_P(PropertyNode, RemoveFreesTheWholeSubtree) {
  property_node r = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r");
  // Taken with just the root in place. The paths below also create "a" and "b" on the way, so an
  // equal figure after the removal shows that nodes, attributes, long values and the names of the
  // extended mode were all given back.
  uint32_t free_before = doc.freesize();
  std::string text(100, 't');
  property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "r/a/b/c", text.c_str());
  property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "r/a/x@", text.c_str());
  property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "r/a/b/y@", text.c_str());
  property_node_create(doc.prop, nullptr, PROP_TYPE_BIN, "r/a/d", text.data(), 50);
  property_node a = property_search(doc.prop, nullptr, "r/a");
  // Removal returns the parent, which lets a caller go on from there. The root has no parent, so
  // removing it gives null although it succeeded.
  EXPECT_EQ(property_node_remove(a), r);
  EXPECT_EQ(dump_tree(r), "r:1()");
  EXPECT_EQ(doc.freesize(), free_before);
  EXPECT_EQ(property_node_remove(r), nullptr);
  EXPECT_EQ(doc.root(), nullptr);

  property_node again = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "q/w");
  property_set_flag(doc.prop, 0, PROP_FLAG_CREATE);
  EXPECT_EQ(property_node_remove(again), nullptr);
  // Null alone does not tell a refused removal from a removed root; the error code does.
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_PERM_CREATE));
  EXPECT_NE(property_search(doc.prop, nullptr, "q/w"), nullptr);
}

// The values of parent's children named name, in list order.
std::vector<int32_t> ValuesNamed(property_node parent, const char *name) {
  std::vector<int32_t> values;
  char text[16];
  for (property_node c = property_node_traversal(parent, PROP_TRAVERSE_CHILD); c;
       c = property_node_traversal(c, PROP_TRAVERSE_NEXT)) {
    int32_t value = 0;
    // Children whose name does not fit in the buffer or whose value is not an s32 are passed over,
    // so entries of other kinds do not disturb the list.
    if (property_node_name(c, text, sizeof text) >= 0 && std::string(text) == name &&
        property_node_read(c, PROP_TYPE_S32, &value, sizeof value) > 0)
      values.push_back(value);
  }
  return values;
}

// Appends go after the list's real last child whatever happened to the
// list since the previous append: entries with members of their own, a
// removed last entry, appends elsewhere, a document cleared in place.
TEST_P(PropertyNode, AppendsLandAfterTheLastChildAcrossChanges) {
  // Creation now adds a further "e" beside the existing ones, which is what makes a list of equal
  // names possible.
  property_set_flag(doc.prop, PROP_FLAG_APPEND, 0);
  property_node list = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r/list");
  property_node_create(doc.prop, list, PROP_TYPE_S32, "head", 0);
  // list is captured by reference, so after the document is cleared the lambda works on the newly
  // made list. The member and the attribute put other nodes between two appends; they belong to e
  // and must not be mistaken for the end of the list.
  auto append = [&](int32_t value) {
    property_node e = property_node_create(doc.prop, list, PROP_TYPE_S32, "e", value);
    property_node_create(doc.prop, e, PROP_TYPE_S32, "member", value);
    property_node_create(doc.prop, e, PROP_TYPE_ATTR, "id@", "1");
    return e;
  };
  for (int32_t value = 1; value <= 200; ++value) append(value);
  std::vector<int32_t> expected(200);
  for (int32_t i = 0; i < 200; ++i) expected[i] = i + 1;
  EXPECT_EQ(ValuesNamed(list, "e"), expected);

  property_node last = append(201);
  // The node appended last is gone now, so 202 has to follow 200 and must not be linked to the
  // removed record.
  EXPECT_EQ(property_node_remove(last), list);
  append(202);
  expected.push_back(202);
  // An append under another parent comes in between; 203 must still land in list.
  property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "r/other/e", 7);
  append(203);
  expected.push_back(203);
  // This takes out the first child, so the front of the list changes while its end stays.
  property_node_remove(property_search(doc.prop, nullptr, "r/list/head"));
  append(204);
  expected.push_back(204);
  // A clone is put last by other means than an append.
  property_node_clone(doc.prop, list, property_search(doc.prop, nullptr, "r/other/e"), 1);
  expected.push_back(7);
  append(205);
  expected.push_back(205);
  EXPECT_EQ(ValuesNamed(list, "e"), expected);
  EXPECT_EQ(ValuesNamed(property_search(doc.prop, nullptr, "r/other"), "e"), std::vector<int32_t>{7});

  // After the clear the old nodes no longer exist, and new ones may take their places in memory.
  // Anything remembered about the former last child must be forgotten.
  property_clear(doc.prop);
  list = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r/list");
  append(1);
  // The last child now has another name, and the second "e" must follow it instead of going next
  // to the first.
  property_node_create(doc.prop, list, PROP_TYPE_S32, "tail", 0);
  append(2);
  EXPECT_EQ(ValuesNamed(list, "e"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(ValuesNamed(list, "tail"), std::vector<int32_t>{0});
  EXPECT_EQ(property_node_has(property_search(doc.prop, nullptr, "r/list/e"), PROP_HAS_SAME_NAME), 2);
}

TEST_P(PropertyNode, RenameKeepsPlacesAndAttributeOrder) {
  property_node r = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r");
  // Each attribute holds its original path as its value, so the dumps below show which one was
  // moved: "c=r/b@" is the former b.
  for (const char *path : {"r/a@", "r/b@", "r/d@"})
    property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, path, path);
  property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r/one");
  property_node two = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r/two");
  property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r/three");

  property_node b = property_search(doc.prop, nullptr, "r/b@");
  EXPECT_EQ(property_node_rename(b, "d"), prop_code(KZM_PROP_NODE_DUPNODE));
  // Names that begin with two underscores are reserved. This second failure returns its own code,
  // but the document still holds the first one.
  EXPECT_EQ(property_node_rename(b, "__x"), prop_code(KZM_PROP_PATH_RESERVED));
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_NODE_DUPNODE));  // the first is kept
  // An error held by the document does not block later calls: this rename works while the
  // duplicate error is still set.
  EXPECT_EQ(property_node_rename(b, "c"), 0);
  EXPECT_EQ(dump_tree(r), "r:1@a=r/a@@c=r/b@@d=r/d@(one:1(),two:1(),three:1(),)");
  // Attributes are kept in name order, so a rename may move one: to the end as z, then to the
  // front as 0. Child nodes keep their place; "two" stays ahead of "three" through all its
  // renames.
  EXPECT_EQ(property_node_rename(b, "z"), 0);
  EXPECT_EQ(property_node_rename(b, "0"), 0);
  EXPECT_EQ(dump_tree(r), "r:1@0=r/b@@a=r/a@@d=r/d@(one:1(),two:1(),three:1(),)");

  EXPECT_EQ(property_node_rename(two, "one"), prop_code(KZM_PROP_NODE_DUPNODE));
  // The hyphen has no code in the compact form, so this name is valid just in an extended
  // document.
  EXPECT_EQ(property_node_rename(two, "a-very-long-name"),
            GetParam() ? 0 : prop_code(KZM_PROP_PATH_NODENAME));
  EXPECT_EQ(property_node_rename(two, "two_renamed_to_a_name_of_36_chars__"), 0);
  EXPECT_EQ(property_node_rename(two, "two"), 0);
  // A node does not clash with itself, so renaming it to its present name succeeds even without
  // the append flag.
  EXPECT_EQ(property_node_rename(two, "two"), 0);
  EXPECT_EQ(dump_tree(r), "r:1@0=r/b@@a=r/a@@d=r/d@(one:1(),two:1(),three:1(),)");
  property_set_flag(doc.prop, PROP_FLAG_APPEND, 0);
  // The same rename was refused above. With the append flag equal names are allowed, and the count
  // of 2 includes the node itself.
  EXPECT_EQ(property_node_rename(two, "one"), 0);
  EXPECT_EQ(property_node_has(two, PROP_HAS_SAME_NAME), 2);
}

TEST_P(PropertyNode, WalkingAndCounting) {
  property_node r = property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "r", "v");
  property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "r/a@", "1");
  property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "r/b@", "2");
  // The public type adds 0x40 when the node has attributes and 0x80 when it has children; with
  // both, further down, it adds 0xc0. Mask these bits before comparing with a plain type.
  EXPECT_EQ(property_node_type(r), PROP_TYPE_STR + 0x40);
  property_set_flag(doc.prop, PROP_FLAG_APPEND, 0);
  property_node x1 = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r/x");
  property_node y = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r/y");
  property_node x2 = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r/x");
  EXPECT_EQ(property_node_type(r), PROP_TYPE_STR + 0xc0);
  property_node a = property_search(doc.prop, nullptr, "r/a@");
  property_node b = property_search(doc.prop, nullptr, "r/b@");

  // The directions are 0 parent, 1 first child, 2 first attribute, 3 first sibling, 4 next, 5
  // previous, 6 last sibling, 7 next and 8 previous of the same name. With the order x, y, x,
  // direction 3 from the second x gives the first one and not y. Siblings of an attribute are
  // attributes.
  struct Step {
    property_node from;
    uint32_t direction;
    property_node to;
  } const steps[] = {
      {r, 0, nullptr}, {x1, 0, r},  {a, 0, r},   {r, 1, x1},       {r, 2, a},  {b, 3, a},
      {x2, 3, x1},     {r, 3, r},   {x1, 4, y},  {x2, 4, nullptr}, {y, 5, x1}, {x1, 6, x2},
      {x2, 6, x2},     {x1, 7, x2}, {x2, 8, x1}, {y, 7, nullptr},  {a, 4, b},
  };
  for (const Step &s : steps)
    EXPECT_EQ(property_node_traversal(s.from, s.direction), s.to) << s.direction;
  EXPECT_EQ(property_node_traversal(r, 9), nullptr);
  // Null is also the normal answer at the end of a list, so a bad direction can be told just by
  // the error.
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_ARG_VALUE));

  // The modes are 0 parent, 1 children, 2 siblings with the node itself, 3 attributes, and 4
  // siblings of the same name, again with the node itself. So y, the one node of its name, counts
  // 1 and never 0.
  struct Has {
    property_node node;
    uint32_t mode;
    int32_t count;
  } const has[] = {{r, 0, 0}, {x1, 0, 1}, {r, 1, 3},  {r, 2, 1}, {x1, 2, 3},
                   {a, 2, 2}, {r, 3, 2},  {x2, 4, 2}, {y, 4, 1}, {y, 1, 0}};
  for (const Has &h : has) EXPECT_EQ(property_node_has(h.node, h.mode), h.count) << h.mode;
  EXPECT_EQ(property_node_has(r, 5), prop_code(KZM_PROP_ARG_VALUE));
  EXPECT_EQ(property_node_get_desc(x2), doc.prop);

  // A finished walk counts every node and attribute of the subtree.
  property_error_context ctx = {"test", 0, {}};
  std::vector<std::string> order;
  // No capture, so that the lambda converts to a plain function pointer; the result list travels
  // through user instead. Each entry is the name followed by the depth, so both x nodes read "x1".
  auto note = [](property_error_context *, uint32_t, property_node node, int32_t depth,
                 void *user) {
    static_cast<std::vector<std::string> *>(user)->push_back(node_name_of(node) +
                                                             std::to_string(depth));
  };
  // Attributes are visited before children. The count is 1 root, 2 attributes and 3 children; the
  // last callback may be null. Started at an attribute, the walk below counts that one alone.
  EXPECT_EQ(node_traverse(&ctx, doc.mode(), r, note, note, nullptr, &order), 6);
  EXPECT_EQ(order, (std::vector<std::string>{"r0", "a1", "b1", "x1", "y1", "x1"}));
  EXPECT_EQ(node_traverse(&ctx, doc.mode(), a, note, note, note, &order), 1);
}

TEST_P(PropertyNode, AttributesAsNumbers) {
  property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r");
  // rc is the size of the text with its terminator, not the value: "0x10" gives 5. The whole text
  // must be a number, so "12 " is refused here, though the integer parser accepts a trailing
  // blank.
  struct Case {
    const char *text;
    int32_t rc;
    int32_t value;
  } const cases[] = {{"0x10", 5, 16}, {"-7", 3, -7},   {"010", 4, 8},
                     {"12 ", -1, 0},  {"true", -1, 0}, {"1", 2, 1}};
  for (const Case &c : cases) {
    property_node attr = property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "r/n@", c.text);
    property_clear_error(doc.prop);
    int32_t s = 99;
    int32_t rc = property_node_get_attribute_s32(attr, &s);
    if (c.rc < 0) {
      EXPECT_EQ(rc, prop_code(KZM_PROP_NODE_NOTNUM)) << c.text;
      EXPECT_EQ(property_get_error(doc.prop), rc);
      // A failed conversion leaves the caller's variable alone, so a default set beforehand
      // survives.
      EXPECT_EQ(s, 99);
      continue;
    }
    EXPECT_EQ(rc, c.rc) << c.text;
    EXPECT_EQ(s, c.value) << c.text;
    uint8_t flag = 9;
    EXPECT_EQ(property_get_attribute_bool(doc.prop, nullptr, "r/n@", &flag), c.rc);
    // The bool form goes by the number: any nonzero value is true, so "-7" gives 1, while the word
    // "true" is refused above.
    EXPECT_EQ(flag, c.value != 0);
    uint32_t u = 0;
    EXPECT_EQ(
        property_get_attribute_u32(nullptr, property_search(doc.prop, nullptr, "r"), "n@", &u),
        c.rc);
    // A negative text is accepted for u32 and wraps, so "-7" reads as 0xfffffff9.
    EXPECT_EQ(u, (uint32_t)c.value);
  }
  property_clear_error(doc.prop);
  int32_t s;
  EXPECT_EQ(property_node_get_attribute_s32(doc.root(), &s), prop_code(KZM_PROP_TYPE_DIFF));
  // Cleared so that the last check sees the error of the missing path and not the type error
  // before it.
  property_clear_error(doc.prop);
  EXPECT_EQ(property_get_attribute_s32(doc.prop, nullptr, "r/none@", &s),
            prop_code(KZM_PROP_PATH_NOTFOUND));
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_PATH_NOTFOUND));
}

TEST_P(PropertyNode, CloneShallowDeepReplaceAndAppend) {
  property_node src = property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "r/s", 1);
  property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "r/s/z@", "z");
  property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "r/s/a@", "a");
  // The path also creates "k", so a deep copy has two levels to follow, and the text of 40
  // characters is too long to be kept in a record.
  property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "r/s/k/deep",
                       std::string(40, 'd').c_str());
  property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r/t");
  property_node t = property_search(doc.prop, nullptr, "r/t");
  std::string src_tree = dump_tree(src);

  property_node deep = property_node_clone(nullptr, t, src, 1);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(dump_tree(deep), src_tree);
  property_node shallow = property_node_clone(nullptr, t, src, 0);
  ASSERT_NE(shallow, nullptr);
  // A shallow clone takes the value (the bytes of 1, low byte first) but neither attributes nor
  // children.
  EXPECT_EQ(dump_tree(shallow), "s:6=01000000()");
  EXPECT_EQ(property_node_has(t, PROP_HAS_CHILDREN), 1);  // replaced the deep copy

  property_set_flag(doc.prop, PROP_FLAG_APPEND, 0);
  property_node appended = property_node_clone(nullptr, t, src, 1);
  EXPECT_EQ(property_node_has(t, PROP_HAS_CHILDREN), 2);
  // With the append flag the clone is added after the existing node of that name instead of
  // replacing it. deep was replaced earlier and must not be used from then on.
  EXPECT_EQ(property_node_traversal(shallow, PROP_TRAVERSE_NEXT), appended);

  // Attributes replace the same-named one and keep the order.
  property_node attr = property_search(doc.prop, nullptr, "r/s/z@");
  property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "r/t/m@", "m");
  property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "r/t/z@", "old");
  // The clone brings its value along, so "old" becomes "z" while m keeps its place in front.
  ASSERT_NE(property_node_clone(nullptr, t, attr, 0), nullptr);
  EXPECT_EQ(dump_tree(t).substr(0, 14), "t:1@m=m@z=z(s:");

  // Into another document of the same mode: the root, or a new root.
  PropDoc other(kAllFlags | GetParam());
  // With a null parent the copy becomes the root of the other document.
  property_node copy = property_node_clone(other.prop, nullptr, src, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(other.root(), copy);
  EXPECT_EQ(dump_tree(copy), src_tree);
  // A document has one root. A clone of another name is refused, while one of the same name
  // replaces the root, as shown below.
  EXPECT_EQ(property_node_clone(other.prop, nullptr, t, 0), nullptr);
  EXPECT_EQ(property_get_error(other.prop), prop_code(KZM_PROP_NODE_DUPROOT));
  property_clear_error(other.prop);
  EXPECT_NE(property_node_clone(other.prop, nullptr, src, 0), nullptr);  // same name: replaced
  EXPECT_EQ(dump_tree(other.root()), "s:6=01000000()");
  // An attribute cannot be a root, and, in the next check, it cannot be a parent either.
  EXPECT_EQ(property_node_clone(other.prop, nullptr, attr, 0), nullptr);
  property_clear_error(other.prop);
  EXPECT_EQ(property_node_clone(nullptr, attr, src, 0), nullptr);
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_NODE_ISATTR));

  // Across modes.
  PropDoc mixed(kAllFlags | (GetParam() ^ PROP_FLAG_MODE_EXTEND));
  PropLogCapture log;
  property_set_flag(mixed.prop, PROP_FLAG_LOG_ERROR, 0);
  // The two modes store names in different forms, and a clone across them is refused as a whole,
  // with one log line that names both sides.
  EXPECT_EQ(property_node_clone(mixed.prop, nullptr, src, 1), nullptr);
  EXPECT_EQ(property_get_error(mixed.prop), prop_code(KZM_PROP_PERM_CLONE));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0],
            GetParam()
                ? "W:prop: property_node_clone: MODE_EXTEND flag differs(parent=OFF,src=ON)"
                : "W:prop: property_node_clone: MODE_EXTEND flag differs(parent=ON,src=OFF)");
}

TEST_P(PropertyNode, DocumentsThatRunOutOfRoomFailCleanly) {
  std::mt19937 rng(3);
  // Sixteen sizes, 700 to 1360, move the point where memory runs out, so that a creation can fail
  // at the node, its name or its value.
  for (uint32_t size = 700; size < 1400; size += 44) {
    PropDoc small(kAllFlags | PROP_FLAG_APPEND | GetParam(), size);
    int32_t failures = 0;
    for (int i = 0; i < 40; ++i) {
      // Tree and free size are recorded before each creation. One path may need several new nodes,
      // and if a later step fails, those already made for it must be taken out again.
      std::string before = small.root() ? dump_tree(small.root()) : "";
      uint32_t free_before = small.freesize();
      std::string path = "r/n" + std::to_string(rng() % 4) + "/v" + std::to_string(i);
      std::string text(rng() % 40, 'q');
      property_clear_error(small.prop);
      // Every third round asks for an attribute below a new node, which makes the path one step
      // longer than in the other rounds.
      property_node made = (i % 3 == 0) ? property_node_create(small.prop, nullptr, PROP_TYPE_ATTR,
                                                               (path + "/a@").c_str(), text.c_str())
                                        : property_node_create(small.prop, nullptr, PROP_TYPE_STR,
                                                               path.c_str(), text.c_str());
      if (made) continue;
      ++failures;
      int32_t code = property_get_error(small.prop);
      EXPECT_TRUE(code == prop_code(KZM_PROP_MEM_NODE) || code == prop_code(KZM_PROP_MEM_VALUE) ||
                  code == prop_code(KZM_PROP_MEM_NODENAME))
          << std::hex << code;
      EXPECT_EQ(small.root() ? dump_tree(small.root()) : "", before);
      // Equal free size shows that the failed call gave back each block it took, which the dump
      // alone could not show.
      EXPECT_EQ(small.freesize(), free_before);
    }
    EXPECT_GT(failures, 0) << size;
  }
}

TEST_P(PropertyNode, QueryStatSizesABufferThatHoldsTheTree) {
  struct property_node_stat stat;
  // The result is the buffer size for a document, so even an empty tree needs 632 bytes.
  EXPECT_EQ(property_node_query_stat(doc.prop, nullptr, &stat), 632);
  EXPECT_EQ(stat.node_count, 0u);

  property_node root = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "root");
  int32_t size = property_node_query_stat(doc.prop, nullptr, &stat);
  EXPECT_EQ(stat.node_count, 1u);
  EXPECT_EQ(stat.data_size, 0u);
  if (!GetParam()) {
    // One void node adds 56 bytes to the 632 of an empty document. In the extended mode below its
    // name takes 8 more: (56 + 8 + 638) & ~7 is 696, which is 632 + 64.
    EXPECT_EQ(size, 688);
    EXPECT_EQ(stat.meta_size, 8u);
  } else {
    EXPECT_EQ(stat.name_bytes, 8u);
    EXPECT_EQ(size, (56 + 8 + 638) & ~7);
  }

  // Random trees: a document of exactly the reported size holds a copy.
  std::mt19937 rng(GetParam() + 5);
  for (int round = 0; round < 25; ++round) {
    property_clear(doc.prop);
    root = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "root");
    int count = 1 + rng() % 30;
    for (int i = 0; i < count; ++i) {
      // The running number makes the last part of each path unique, so nothing is replaced and
      // each round of this loop adds to the tree.
      std::string path = "root/c" + std::to_string(rng() % 5) + "/n" + std::to_string(i);
      // Long names exist just in the extended mode. There they reach past 64 characters, so both
      // sizes of length prefix occur.
      if (GetParam() && rng() % 2) path += std::string(rng() % 80, 'e');
      switch (rng() % 4) {
        case 0:
          property_node_create(doc.prop, nullptr, PROP_TYPE_STR, path.c_str(),
                               std::string(rng() % 30, 's').c_str());
          break;
        case 1:
          property_node_create(doc.prop, nullptr, PROP_TYPE_U8, path.c_str(), 1);
          break;
        case 2:
          property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, (path + "@").c_str(),
                               "attr-text-value");
          break;
        default: {
          uint16_t words[9] = {0};
          // The count runs from 0 to 8, so empty arrays are included and the nine words always
          // suffice.
          property_node_create(doc.prop, nullptr, PROP_TYPE_ARRAY, path.c_str(), PROP_TYPE_U16,
                               words, rng() % 9);
        }
      }
    }
    // If doc itself had run out of room, the tree would be incomplete and the size below would
    // prove little.
    ASSERT_EQ(property_get_error(doc.prop), 0);
    int32_t needed = property_node_query_stat(doc.prop, nullptr, &stat);
    ASSERT_GT(needed, 632);
    // The copy gets the reported size and not a byte more, so an estimate that is too low makes
    // the clone fail.
    PropDoc exact(kAllFlags | GetParam(), (uint32_t)needed);
    property_node copy = property_node_clone(exact.prop, nullptr, root, 1);
    ASSERT_NE(copy, nullptr) << round << " needed " << needed << " " << std::hex
                             << property_get_error(exact.prop);
    EXPECT_EQ(dump_tree(copy), dump_tree(root));
    struct property_node_stat again;
    // The copy must report the same size and the same figures. Leftovers of the earlier rounds in
    // doc, or another order of allocation, must not enter into them.
    EXPECT_EQ(property_node_query_stat(exact.prop, nullptr, &again), needed);
    EXPECT_EQ(std::memcmp(&again, &stat, sizeof stat), 0);
  }
}

TEST(PropertyDocument, StickyErrorFlagsAndLock) {
  PropDoc doc(kAllFlags | PROP_FLAG_LOG_ERROR);
  PropLogCapture log;
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "a b", 1), nullptr);
  // This would be another error, a reserved name, but the first is still held. The document keeps
  // the first code, and the second failure is not logged either, which is why one line is
  // expected.
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "x/__y@", 1), nullptr);
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_PATH_NODENAME));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "W:prop: property_node_create: invalid node name 'a b'");
  property_clear_error(doc.prop);
  EXPECT_EQ(property_get_error(doc.prop), 0);

  // Long messages are cut and marked.
  std::string long_path(300, 'p');
  long_path += " ";
  property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, long_path.c_str());
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[1].substr(log.lines[1].size() - 3), "...");
  // The message itself is cut to 255 characters; the prefix before it and the three dots after it
  // come on top.
  EXPECT_EQ(log.lines[1].size(), std::string("W:prop: property_node_create: ").size() + 255 + 3);

  // Without the log flag the error is still kept.
  property_clear_error(doc.prop);
  property_set_flag(doc.prop, 0, PROP_FLAG_LOG_ERROR);
  property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "a b");
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_PATH_NODENAME));
  EXPECT_EQ(log.lines.size(), 2u);

  // Flags: bit 12 never changes, locked flags do not change at all.
  uint32_t flags = property_set_flag(doc.prop, 0, 0);
  EXPECT_EQ(property_set_flag(doc.prop, PROP_FLAG_MODE_EXTEND | PROP_FLAG_BINARY, 0),
            flags | PROP_FLAG_BINARY);
  // Zero is refused as a passcode.
  EXPECT_EQ(property_lock_flag(doc.prop, 0), prop_code(KZM_PROP_ARG_PASSCODE));
  EXPECT_EQ(property_lock_flag(doc.prop, 1234), 0);
  // A second lock is refused while the first one holds, so the passcode cannot be replaced by
  // locking again.
  EXPECT_EQ(property_lock_flag(doc.prop, 99), prop_code(KZM_PROP_PERM_LOCK));
  // On locked flags the call returns the unchanged value instead of an error code, so a caller has
  // to compare the result.
  EXPECT_EQ(property_set_flag(doc.prop, 0, PROP_FLAG_BINARY), flags | PROP_FLAG_BINARY);
  // Without this the document would still show the error of an earlier call, and the check after
  // the wrong passcode would fail.
  property_clear_error(doc.prop);
  EXPECT_EQ(property_unlock_flag(doc.prop, 1), prop_code(KZM_PROP_PERM_UNLOCK));
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_PERM_UNLOCK));
  EXPECT_EQ(property_unlock_flag(doc.prop, 1234), 0);
  // Unlocking flags that are not locked counts as success.
  EXPECT_EQ(property_unlock_flag(doc.prop, 1234), 0);
  EXPECT_EQ(property_set_flag(doc.prop, 0, PROP_FLAG_BINARY), flags);
  EXPECT_EQ(property_mode_input_type(doc.prop), 0u);

  // Clear empties the document and the error but keeps flags.
  property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r");
  // A fresh document of the same kind gives the free size that the cleared one has to reach.
  uint32_t empty_free = PropDoc(kAllFlags).freesize();
  property_clear(doc.prop);
  EXPECT_EQ(doc.root(), nullptr);
  EXPECT_EQ(property_get_error(doc.prop), 0);
  EXPECT_EQ(property_set_flag(doc.prop, 0, 0), flags);
  EXPECT_EQ(doc.freesize(), empty_free);
}

TEST(PropertyDocument, ReportedMessagesCarryTheirArguments) {
  struct Case {
    // Each action gets a prepared document and is expected to log exactly one line. The texts are
    // compared in full, so a change of wording in the messages has to be made here too.
    std::function<void(property)> fail;
    const char *line;
  };
  const Case cases[] = {
      {[](property p) { property_node_rename(property_search(p, nullptr, "r/b"), "a"); },
       "W:prop: property_node_rename: node/attribute 'a' already exists"},
      {[](property p) { property_node_traversal(property_search(p, nullptr, "r"), 9); },
       "W:prop: property_node_traversal: invalid direct 0x00000009"},
      {[](property p) {
         property_node_write(property_search(p, nullptr, "r/a"), PROP_TYPE_S16, 1);
       },
       "W:prop: property_node_write: node type differs(s32, expected s16)"},
      {[](property p) { property_node_create(p, nullptr, 0x39, "r/x"); },
       "W:prop: property_node_create: invalid type 0x39"},
      {[](property p) {
         property_node_create(p, nullptr, PROP_TYPE_ARRAY, "r/x", PROP_TYPE_STR, "", 1);
       },
       "W:prop: property_node_create: type str cannot use as array"},
      {[](property p) {
         int32_t v;
         property_node_read(property_search(p, nullptr, "r/a"), PROP_TYPE_S32, &v, 2);
       },
       "W:prop: property_node_read: too small buffer size(2, min 4)"},
      {[](property p) { property_get_attribute_s32(p, nullptr, "r/a/__size@", nullptr); },
       "W:property: get_atrribute_s32: value==NULL"},
      {[](property p) {
         int32_t v;
         property_get_attribute_s32(p, nullptr, "r/n@", &v);
       },
       "W:prop: property_get_attribute_as_s32: cannot interpret 'x1' as number"},
  };
  for (const Case &c : cases) {
    // A new document for each case, because one that still holds an error would not log the next
    // one.
    PropDoc doc(kAllFlags | PROP_FLAG_LOG_ERROR);
    property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "r/a", 1);
    property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "r/b");
    property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "r/n@", "x1");
    // The capture starts after the nodes are made, so it sees just the line of the failure itself.
    PropLogCapture log;
    c.fail(doc.prop);
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
  }
}

// Without a document there is no log flag to ask and no place to keep an error, so these calls log
// under the module's name and answer with a general code, null or 0.
TEST(PropertyDocument, NullArgumentsAreLoggedAndAnswered) {
  PropLogCapture log;
  const int32_t badf = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_BADF);
  const int32_t inval = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_INVAL);
  char buffer[8];
  EXPECT_EQ(property_get_error(nullptr), badf);
  EXPECT_EQ(property_set_flag(nullptr, 1, 0), 0u);
  EXPECT_EQ(property_search(nullptr, nullptr, "a"), nullptr);
  // Here all three arguments are null and the line names the path, so the path is checked before
  // the document and the node.
  EXPECT_EQ(property_search(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(property_node_create(nullptr, nullptr, PROP_TYPE_VOID, "a"), nullptr);
  EXPECT_EQ(property_node_read(nullptr, PROP_TYPE_S32, buffer, 8), badf);
  EXPECT_EQ(property_node_datasize(nullptr), inval);
  EXPECT_EQ(property_node_name(nullptr, buffer, 8), badf);
  EXPECT_EQ(property_node_refer(nullptr, nullptr, "a", PROP_TYPE_S32, nullptr, 0), inval);
  // This call and its answer are silent: the list below has no line for it.
  EXPECT_EQ(property_get_buffer(nullptr), nullptr);
  property_destroy(nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "W:property: get_error: prop==NULL",
                           "W:property: set_flag: prop==NULL",
                           "W:property: search: prop==NULL and node==NULL",
                           "W:property: search: path==NULL",
                           "W:property: node_create: prop==NULL and parent==NULL",
                           "W:property: node_read: node==NULL",
                           "W:property: node_datasize: node==NULL",
                           "W:property: node_name: node==NULL",
                           "W:property: node_refer: buf==NULL",
                           "W:property: destroy: prop==NULL",
                       }));
}

TEST(PropertyDocument, NodeReferReadsByPathAndReports) {
  PropDoc doc(kAllFlags);
  property_node_create(doc.prop, nullptr, PROP_TYPE_U32, "r/v", 77);
  uint32_t v = 0;
  // Search and read in one call, with the result of the read: the number of bytes, or the error of
  // whichever step failed.
  EXPECT_EQ(property_node_refer(doc.prop, nullptr, "r/v", PROP_TYPE_U32, &v, 4), 4);
  EXPECT_EQ(v, 77u);
  EXPECT_EQ(property_node_refer(doc.prop, nullptr, "r/w", PROP_TYPE_U32, &v, 4),
            prop_code(KZM_PROP_PATH_NOTFOUND));
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_PATH_NOTFOUND));
  char name[3];
  property_node node = property_search(doc.prop, nullptr, "r/v");
  EXPECT_EQ(property_node_name(node, name, 1), prop_code(KZM_PROP_ARG_BUFSIZE));
  // Success is 0 here and not the length, unlike nodename_to_text. The size must cover the
  // terminator, so the one-letter name needs two bytes.
  EXPECT_EQ(property_node_name(node, name, 2), 0);
  EXPECT_STREQ(name, "v");
}

}  // namespace
