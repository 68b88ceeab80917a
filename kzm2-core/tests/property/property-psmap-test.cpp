// psmap tables: import of every row type, defaults and required rows,
// sub-structures, number texts, export and round trips, and the dump lines.
#include <algorithm>
#include <cstddef>

#include "property/property-fixture.h"

namespace {

// Closes a table. The calls get no row count, so a table passed to them has to end with this row.
// The columns are row type, optional flag, offset of the field in the record, size, path, and the
// default, held as a value or as an address.
const psmap_row kEnd = {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}};

// Node type a row type stands for, written out from the row type table
// independently of the module; 0 for rows without one.
uint32_t expected_node_type(uint32_t row) {
  // Serves two ranges that share one order: rows 55 to 65 as they are, and rows 113 to 123 with
  // the array bit added. Row 56 gives 49, and row 114 gives 49 as an array.
  static const uint32_t wide[] = {48, 49, 50, 51, 40, 41, 22, 23, 44, 25, 56};
  if (row >= 2 && row <= 9) return row;
  if (row == 10) return PROP_TYPE_STR;
  // Shifted by one because node type 11 is the text type, which row 10 stands for: row 11 is node
  // type 12, row 44 is 45.
  if (row >= 11 && row <= 44) return row + 1;
  if (row == 45) return PROP_TYPE_ATTR;
  if (row >= 50 && row <= 53) return row + 2;
  if (row >= 55 && row <= 65) return wide[row - 55];
  // From here on rows are arrays of the types above, at a fixed distance: row 67 is an array of
  // node type 2, row 74 of 9, row 75 of 12 and row 108 of 45. The text type in between has no
  // array row.
  if (row >= 67 && row <= 74) return (row - 65) | PROP_TYPE_ARRAY_BIT;
  if (row >= 75 && row <= 108) return (row - 63) | PROP_TYPE_ARRAY_BIT;
  if (row >= 109 && row <= 112) return (row - 57) | PROP_TYPE_ARRAY_BIT;
  if (row >= 113 && row <= 123) return wide[row - 113] | PROP_TYPE_ARRAY_BIT;
  // Reached by rows 0 and 1, 46 to 49, 54, 66, and by 124 and above.
  return 0;
}

// Row types whose node holds a fixed-size value or an array of them.
std::vector<uint32_t> binary_row_types() {
  std::vector<uint32_t> types;
  // The bounds are the first and last row with a node type in expected_node_type; the gaps in
  // between drop out through its 0.
  for (uint32_t t = 2; t <= 123; ++t) {
    uint32_t node = expected_node_type(t);
    // Texts and attributes are left out because their length depends on the content, so field_size
    // has no fixed answer for them.
    if (node && node != PROP_TYPE_STR && node != PROP_TYPE_ATTR) types.push_back(t);
  }
  return types;
}

// Element count used for array rows throughout the two loops over binary_row_types.
constexpr uint32_t kArrayElements = 3;

// Bytes the field takes in the record. The array bit is masked off before asking for the element's
// size, and the count is multiplied in afterwards.
uint32_t field_size(uint32_t row) {
  uint32_t node = expected_node_type(row);
  uint32_t size = (uint32_t)property_type_size(node & PROP_TYPE_MASK);
  return (node & PROP_TYPE_ARRAY_BIT) ? size * kArrayElements : size;
}

// Value for the row's size column, which counts elements for array rows and bytes for the rest.
// Three 2-byte elements give 3 here but 6 in field_size.
uint32_t row_size(uint32_t row) {
  return (expected_node_type(row) & PROP_TYPE_ARRAY_BIT) ? kArrayElements : field_size(row);
}

// Bytes a node of the row's type may hold: booleans 0 or 1.
std::vector<uint8_t> pattern(uint32_t row, uint8_t seed) {
  // The bytes differ along the value, so a swapped or shifted copy shows up: row 6 with seed 1 and
  // 4 bytes gives 7, 44, 81, 118. The cast wraps larger sums at 256.
  uint32_t node = expected_node_type(row);
  // Asks for the element kind rather than the type, so that vectors and arrays of booleans get 0
  // and 1 as well.
  bool is_bool = property_type_elem_kind(node & PROP_TYPE_MASK) == PROP_TYPE_BOOL;
  std::vector<uint8_t> bytes(field_size(row));
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = is_bool ? (uint8_t)((i + seed) % 2) : (uint8_t)(i * 37 + seed + row);
  return bytes;
}

// Makes a node from plain bytes and an explicit size, which lets one loop cover types whose C
// arguments differ. A null parent means the document's anchor.
property_node raw_node(PropDoc &doc, property_node parent, const char *path, uint32_t type,
                       const void *data, uint32_t size) {
  // The error goes to this local context and not into the document, so callers learn of a failure
  // by the null result.
  property_error_context ctx = {"test", 0, {}};
  return property_node_create_path(&ctx, doc.mode(), parent ? parent : doc.anchor(), path, type,
                                   data, size, kAllFlags);
}

// Gives each test an empty document with a void root "cfg" and a capture of the log lines, as most
// failures here are told apart by their text.
class Psmap : public ::testing::Test {
 protected:
  // No APPEND here, so exporting to a path that exists rewrites the node instead of adding a
  // sibling.
  Psmap() : doc(kAllFlags) {
    root = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "cfg");
  }

  // Looks for one whole line among the captured ones and accepts others beside it; most tests
  // compare the full list instead.
  bool logged(const std::string &line) const {
    return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
  }

  // Members are built in this order and destroyed in reverse, so the capture is in place before
  // doc is created and until after it is gone.
  PropLogCapture log;
  PropDoc doc;
  property_node root;
};

// The nodes come from raw_node and not from an export, so a mistake that import and export share
// can't cancel out.
TEST_F(Psmap, ImportsEveryRowTypeFromItsNodeType) {
  for (uint32_t t : binary_row_types()) {
    SCOPED_TRACE(t);
    std::vector<uint8_t> value = pattern(t, 1);
    // The document lives through the whole loop, so the row number in the name keeps nodes of
    // different types apart.
    std::string name = "v" + std::to_string(t);
    ASSERT_NE(raw_node(doc, root, name.c_str(), expected_node_type(t), value.data(),
                       (uint32_t)value.size()),
              nullptr);
    // The field starts at offset 8 of a record 16 bytes larger than the value, which leaves 8
    // filler bytes on either side to show a write outside it.
    psmap_row table[] = {{(uint8_t)t, 0, 8, row_size(t), name.c_str(), {.value = 0}}, kEnd};
    std::vector<uint8_t> record(value.size() + 16, 0xee);
    EXPECT_EQ(property_psmap_import(nullptr, root, record.data(), table), 1);
    EXPECT_TRUE(std::equal(value.begin(), value.end(), record.begin() + 8));
    // Nothing around the field is touched.
    EXPECT_TRUE(
        std::all_of(record.begin(), record.begin() + 8, [](uint8_t b) { return b == 0xee; }));
    EXPECT_TRUE(std::all_of(record.begin() + 8 + (long)value.size(), record.end(),
                            [](uint8_t b) { return b == 0xee; }));
  }
  // A successful import logs nothing.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(Psmap, ExportWritesTheRowsNodeTypeAndImportsBack) {
  for (uint32_t t : binary_row_types()) {
    SCOPED_TRACE(t);
    std::vector<uint8_t> value = pattern(t, 2);
    std::string name = "v" + std::to_string(t);
    psmap_row table[] = {{(uint8_t)t, 0, 0, row_size(t), name.c_str(), {.value = 0}}, kEnd};
    // The rows are required, but the nodes don't exist yet: export makes them from the table
    // alone.
    ASSERT_EQ(property_psmap_export(nullptr, root, value.data(), table), 1);
    property_node node = property_search(nullptr, root, name.c_str());
    ASSERT_NE(node, nullptr);
    // The expected type includes the array bit, so an array row must not leave a scalar node.
    EXPECT_EQ(node_type(node), expected_node_type(t));
    EXPECT_EQ((uint32_t)property_node_datasize(node), value.size());
    std::vector<uint8_t> back(value.size(), 0xee);
    // The document and the start node are both given here, and the path "v..." still counts from
    // the node.
    EXPECT_EQ(property_psmap_import(doc.prop, root, back.data(), table), 1);
    EXPECT_EQ(back, value);
  }
}

// Mixes widths, texts, vectors and arrays, so that a default written with a wrong size runs into a
// neighbouring field.
struct Settings {
  uint32_t timeout;
  int8_t s8;
  uint16_t u16;
  int64_t s64;
  double ratio;
  uint8_t ip[4];
  float gain;
  uint32_t stamp;
  char name[9];
  char label[6];
  uint8_t enabled;
  uint8_t flag_text;
  int32_t level;
  uint64_t big;
  double pair[2];
  int16_t list[3];
};

#define AT(field) (uint16_t) offsetof(Settings, field)

TEST_F(Psmap, MissingOptionalRowsTakeTheirDefaults) {
  const int64_t s64 = -1234567890123;
  const double ratio = 0.25;
  const uint8_t ip[4] = {10, 0, 0, 7};
  const float gain = 1.5f;
  const uint64_t big = 0xfedcba9876543210ull;
  const double pair[2] = {1.5, -2.5};
  const int16_t list[3] = {-1, 2, 300};
  // Integers of up to 32 bits, times and booleans keep the default in the row itself. 64-bit
  // numbers, float and double, vectors, arrays and texts give its address. The array row says 3
  // for three elements, the 2d row 16 for its bytes.
  const psmap_row table[] = {
      {PSMAP_TYPE_U32, 1, AT(timeout), 4, "timeout", {.value = 1800}},
      {PSMAP_TYPE_S8, 1, AT(s8), 1, "s8", {.value = 0x1ff}},
      {PSMAP_TYPE_U16, 1, AT(u16), 2, "u16", {.value = 0x12345}},
      {PSMAP_TYPE_S64, 1, AT(s64), 8, "s64", {.address = &s64}},
      {PSMAP_TYPE_DOUBLE, 1, AT(ratio), 8, "ratio", {.address = &ratio}},
      {PSMAP_TYPE_IP4, 1, AT(ip), 4, "ip", {.address = ip}},
      {PSMAP_TYPE_FLOAT, 1, AT(gain), 4, "gain", {.address = &gain}},
      {PSMAP_TYPE_TIME, 1, AT(stamp), 4, "stamp", {.value = 1500000000}},
      {PSMAP_TYPE_STR, 1, AT(name), 9, "name", {.address = "eight ch"}},
      {PSMAP_TYPE_ATTR, 1, AT(label), 6, "label@", {.address = "abc"}},
      {PSMAP_TYPE_BOOL, 1, AT(enabled), 1, "enabled", {.value = 5}},
      {PSMAP_TYPE_ATTR_BOOL, 1, AT(flag_text), 1, "flag@", {.value = 0x100}},
      {PSMAP_TYPE_ATTR_S32, 1, AT(level), 4, "level@", {.value = (uint32_t)-3}},
      {PSMAP_TYPE_ATTR_U64, 1, AT(big), 8, "big@", {.address = &big}},
      {PSMAP_TYPE_2D, 1, AT(pair), 16, "pair", {.address = pair}},
      {(uint8_t)(PSMAP_TYPE_ARRAY_S8 + 2), 1, AT(list), 3, "list", {.address = list}},
      kEnd};
  // With no document at all, with a document and with a start node: nothing
  // is found, so every row takes its default.
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    Settings s;
    // The filler differs from the defaults, so a field that import skips can't pass by chance.
    std::memset(&s, 0xa5, sizeof s);
    // Round 0 passes neither document nor node, round 1 the document, round 2 the node.
    property prop = start == 1 ? doc.prop : nullptr;
    property_node node = start == 2 ? root : nullptr;
    ASSERT_EQ(property_psmap_import(prop, node, &s, table), 1);
    EXPECT_EQ(s.timeout, 1800u);
    // The narrow fields take the low bits of the default: 0x1ff leaves 0xff, which is -1 as an
    // int8_t, and 0x12345 leaves 0x2345.
    EXPECT_EQ(s.s8, -1);
    EXPECT_EQ(s.u16, 0x2345);
    EXPECT_EQ(s.s64, s64);
    EXPECT_EQ(s.ratio, ratio);
    EXPECT_EQ(0, std::memcmp(s.ip, ip, 4));
    EXPECT_EQ(s.gain, gain);
    EXPECT_EQ(s.stamp, 1500000000u);
    // Eight characters and the terminator fill the 9 bytes exactly.
    EXPECT_STREQ(s.name, "eight ch");
    EXPECT_STREQ(s.label, "abc");
    // Booleans are normalized to 1 when the default is not zero.
    EXPECT_EQ(s.enabled, 1);
    // The default 0x100 has a zero low byte, so this holds only if the whole value is tested
    // before it is narrowed.
    EXPECT_EQ(s.flag_text, 1);
    EXPECT_EQ(s.level, -3);
    EXPECT_EQ(s.big, big);
    EXPECT_EQ(0, std::memcmp(s.pair, pair, sizeof pair));
    EXPECT_EQ(0, std::memcmp(s.list, list, sizeof list));
  }
  EXPECT_TRUE(log.lines.empty());
}

// A default that doesn't fit its row is an error, even though the row is optional. "nine char" has
// 9 characters and needs 10 bytes, so a field of 9 keeps "nine cha" and its terminator. The 2d row
// gives 8 bytes where two doubles take 16.
TEST_F(Psmap, DefaultsThatCannotBeStoredFailTheImport) {
  const double pair[2] = {1, 2};
  struct Case {
    psmap_row row;
    // Null means that the field must keep its filler.
    const char *stored;  // text left in the field, or null
  } const cases[] = {
      // A text of the buffer's size is cut, stored and still fails.
      {{PSMAP_TYPE_STR, 1, 0, 9, "name", {.address = "nine char"}}, "nine cha"},
      {{PSMAP_TYPE_ATTR, 1, 0, 4, "a@", {.address = "long text"}}, "lon"},
      {{PSMAP_TYPE_STR, 1, 0, 9, "name", {.address = nullptr}}, nullptr},
      // A vector row must be exactly the vector's size.
      {{PSMAP_TYPE_2D, 1, 0, 8, "pair", {.address = pair}}, nullptr},
      {{PSMAP_TYPE_S64, 1, 0, 8, "n", {.address = nullptr}}, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row.path);
    char field[32];
    // Filled with a byte other than 0, so that the terminator of a cut text has to come from the
    // import.
    std::memset(field, 'x', sizeof field);
    const psmap_row table[] = {c.row, kEnd};
    log.lines.clear();
    EXPECT_EQ(property_psmap_import(doc.prop, nullptr, field, table), 0);
    EXPECT_TRUE(logged("W:psmap: can't store default value: " + std::string(c.row.path) + "."));
    if (c.stored) {
      EXPECT_STREQ(field, c.stored);
    } else {
      EXPECT_EQ(field[0], 'x');
    }
  }
}

TEST_F(Psmap, MissingRequiredRowFailsAndStopsTheImport) {
  // The second row is required. Its 1800 is there to show that a default in such a row is not
  // used.
  const psmap_row table[] = {{PSMAP_TYPE_U32, 1, AT(timeout), 4, "timeout", {.value = 1800}},
                             {PSMAP_TYPE_U32, 0, AT(level), 4, "port", {.value = 1800}},
                             {PSMAP_TYPE_U16, 1, AT(u16), 2, "u16", {.value = 7}},
                             kEnd};
  // Without a document the required row is missing just as it is in a document that lacks it, and
  // the log line is the same.
  for (bool with_document : {false, true}) {
    Settings s;
    std::memset(&s, 0, sizeof s);
    log.lines.clear();
    EXPECT_EQ(property_psmap_import(with_document ? doc.prop : nullptr, nullptr, &s, table), 0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"W:psmap: no port in property."});
    EXPECT_EQ(s.timeout, 1800u);  // earlier rows keep what they stored
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.u16, 0);  // later rows are untouched
  }
  // Present, the same row is read.
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_U32, "port", 8080), nullptr);
  Settings s{};
  EXPECT_EQ(property_psmap_import(doc.prop, root, &s, table), 1);
  // Now that the port is found, import goes on to the third row, which takes its default of 7.
  EXPECT_EQ(s.level, 8080);
  EXPECT_EQ(s.u16, 7);
}

TEST_F(Psmap, PresentNodesAreReadWithTheirSizeRules) {
  // Stored as an array of one element and read below by a plain S32 row; -9 is f7 ff ff ff in
  // memory.
  const int32_t one[1] = {-9};
  // Four bytes in total: an array row of 3 elements has 6 and takes them, a row of 1 has 2 and is
  // refused.
  const int16_t two[2] = {5, 6};
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_STR, "eight", "12345678"), nullptr);
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_STR, "nine", "123456789"), nullptr);
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_STR, "short", "ab"), nullptr);
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_U32, "u32", 77), nullptr);
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_ARRAY, "one", PROP_TYPE_S32, one, 1),
            nullptr);
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_ARRAY, "two", PROP_TYPE_S16, two, 2),
            nullptr);
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_S16, "scalar", -4), nullptr);
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_VOID, "empty"), nullptr);
  // Error codes in the form in which the log prints them, as hexadecimal without a prefix.
  const std::string bufsize = "80092004", type_diff = "800920c0", type_void = "800920c1";
  // A node larger than the row is refused with the buffer size code. A smaller one is fine for
  // texts and arrays, but a scalar must match exactly: a U32 read through a row of 8 bytes logs
  // sz=4/8, bytes read against bytes wanted. A scalar node passes for an array of one element.
  struct Case {
    psmap_row row;
    bool ok;
    std::string line;  // logged on failure
    // First bytes of the field after a good import; a trailing 0xee stands for a byte that must
    // stay as it was.
    std::vector<uint8_t> field;
  } const cases[] = {
      {{PSMAP_TYPE_STR, 0, 0, 9, "eight", {}},
       true,
       "",
       {'1', '2', '3', '4', '5', '6', '7', '8', 0}},
      {{PSMAP_TYPE_STR, 0, 0, 9, "nine", {}}, false, "failed to read 'nine'(" + bufsize + ").", {}},
      // A shorter text leaves the rest of the buffer as it was.
      {{PSMAP_TYPE_STR, 0, 0, 5, "short", {}}, true, "", {'a', 'b', 0, 0xee, 0xee}},
      {{PSMAP_TYPE_S32, 0, 0, 4, "u32", {}}, false, "failed to read 'u32'(" + type_diff + ").", {}},
      // An optional row does not turn an unreadable node into its default.
      {{PSMAP_TYPE_S32, 1, 0, 4, "u32", {.value = 1}},
       false,
       "failed to read 'u32'(" + type_diff + ").",
       {}},
      {{PSMAP_TYPE_S32, 0, 0, 4, "empty", {}},
       false,
       "failed to read 'empty'(" + type_void + ").",
       {}},
      {{PSMAP_TYPE_U32, 0, 0, 8, "u32", {}}, false, "failed to read 'u32', sz=4/8.", {}},
      {{PSMAP_TYPE_U32, 0, 0, 2, "u32", {}}, false, "failed to read 'u32'(" + bufsize + ").", {}},
      // The array flag is not compared.
      {{PSMAP_TYPE_S32, 0, 0, 4, "one", {}}, true, "", {0xf7, 0xff, 0xff, 0xff}},
      {{PSMAP_TYPE_ARRAY_S8 + 2, 0, 0, 3, "two", {}}, true, "", {5, 0, 6, 0, 0xee, 0xee}},
      {{PSMAP_TYPE_ARRAY_S8 + 2, 0, 0, 2, "scalar", {}}, true, "", {0xfc, 0xff, 0xee, 0xee}},
      {{PSMAP_TYPE_ARRAY_S8 + 2, 0, 0, 1, "two", {}},
       false,
       "failed to read 'two'(" + bufsize + ").",
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row.path);
    uint8_t field[16];
    std::memset(field, 0xee, sizeof field);
    const psmap_row table[] = {c.row, kEnd};
    log.lines.clear();
    EXPECT_EQ(property_psmap_import(nullptr, root, field, table), c.ok ? 1 : 0);
    if (c.ok) {
      EXPECT_TRUE(log.lines.empty());
      // Compares as many bytes as the row lists, not the whole 16.
      EXPECT_TRUE(std::equal(c.field.begin(), c.field.end(), field));
    } else {
      EXPECT_EQ(log.lines, std::vector<std::string>{"W:psmap: " + c.line});
    }
  }
}

// The text is read with the base its prefix gives, as with path indices: "0x10" is 16 and "010" is
// 8. Unlike texts, the row's size must equal the number's width, so a U64 in 4 bytes fails with
// sz=8/4.
TEST_F(Psmap, NumbersHeldAsAttributeText) {
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_VOID, "n"), nullptr);
  struct Case {
    uint8_t type;
    uint32_t size;
    const char *text;
    bool ok;
    // Expected bits of the field, without sign extension beyond its size: -5 in 4 bytes is
    // 0xfffffffb.
    uint64_t value;
    // A number alone in the brackets is the count of bytes read, in hexadecimal. A text of 31
    // characters and its terminator is 32 bytes, printed as 20; one more character no longer fits
    // and gives the buffer size code instead.
    std::string line;
  } const cases[] = {
      {PSMAP_TYPE_ATTR_S32, 4, "0x10", true, 16, ""},
      {PSMAP_TYPE_ATTR_S32, 4, "-5", true, 0xfffffffb, ""},
      {PSMAP_TYPE_ATTR_U32, 4, "010", true, 8, ""},
      {PSMAP_TYPE_ATTR_U32, 4, "4294967295", true, 0xffffffff, ""},
      {PSMAP_TYPE_ATTR_U64, 8, "18446744073709551615", true, ~0ull, ""},
      {PSMAP_TYPE_ATTR_S64, 8, "-5", true, (uint64_t)-5, ""},
      {PSMAP_TYPE_ATTR_BOOL, 1, "2", true, 1, ""},
      {PSMAP_TYPE_ATTR_BOOL, 1, "0x0", true, 0, ""},
      {PSMAP_TYPE_ATTR_U64, 4, "1", false, 0, "failed to read 'v@n', sz=8/4."},
      {PSMAP_TYPE_ATTR_BOOL, 4, "1", false, 0, "failed to read 'v@n', sz=1/4."},
      // 30 characters are parsed, 31 (32 bytes read) and more are refused.
      {PSMAP_TYPE_ATTR_U32, 4, "000000000000000000000000000012", true, 10, ""},
      {PSMAP_TYPE_ATTR_U32, 4, "0000000000000000000000000000012", false, 0,
       "failed to read 'v@n'(20)."},
      {PSMAP_TYPE_ATTR_U32, 4, "00000000000000000000000000000012", false, 0,
       "failed to read 'v@n'(80092004)."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The attribute from the previous round is overwritten, since writing an existing attribute
    // replaces its text.
    ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_ATTR, "v@n", c.text), nullptr);
    // Eight bytes of filler, so that a 1- or 4-byte row leaves some behind to check.
    uint64_t field = 0xeeeeeeeeeeeeeeeeull;
    const psmap_row table[] = {{c.type, 0, 0, c.size, "v@n", {}}, kEnd};
    log.lines.clear();
    EXPECT_EQ(property_psmap_import(nullptr, root, &field, table), c.ok ? 1 : 0);
    if (c.ok) {
      // The 8-byte case is separate because shifting a 64-bit value by 64 is undefined. A size of
      // 4 gives 0xffffffff, a size of 1 gives 0xff.
      uint64_t mask = c.size == 8 ? ~0ull : (1ull << (8 * c.size)) - 1;
      // Masking the low bits finds the field at offset 0 because the low byte comes first in
      // memory.
      EXPECT_EQ(field & mask, c.value);
      EXPECT_EQ(field & ~mask, 0xeeeeeeeeeeeeeeeeull & ~mask);
    } else {
      // A refused number leaves the field as it was, without a partial write.
      EXPECT_EQ(field, 0xeeeeeeeeeeeeeeeeull);
      EXPECT_EQ(log.lines, std::vector<std::string>{"W:psmap: " + c.line});
    }
  }
  // A node that is not an attribute cannot be read as one.
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_U32, "plain", 1), nullptr);
  uint32_t field = 0;
  // The path finds a U32 node, but a number text row needs an attribute and doesn't convert the
  // binary value.
  const psmap_row table[] = {{PSMAP_TYPE_ATTR_U32, 0, 0, 4, "plain", {}}, kEnd};
  log.lines.clear();
  EXPECT_EQ(property_psmap_import(nullptr, root, &field, table), 0);
  EXPECT_EQ(log.lines, std::vector<std::string>{"W:psmap: failed to read 'plain'(800920c0)."});
}

// On common platforms two bytes of padding follow b, which matters for comparing records.
struct Inner {
  uint32_t a;
  uint16_t b;
};

// The nested record stands between two plain fields, so a nested write at a wrong offset changes
// one of them or misses its target.
struct Outer {
  uint32_t before;
  Inner inner;
  uint32_t after;
};

// Goes member by member because memcmp would also compare padding bytes, whose content is not
// defined.
bool same(const Outer &a, const Outer &b) {
  return a.before == b.before && a.inner.a == b.inner.a && a.inner.b == b.inner.b &&
         a.after == b.after;
}

// The offsets count from the start of Inner. The sub-structure row adds its own offset, so the
// same table works wherever an Inner is nested.
const psmap_row kInnerOptional[] = {{PSMAP_TYPE_U32, 1, offsetof(Inner, a), 4, "a", {.value = 5}},
                                    {PSMAP_TYPE_U16, 1, offsetof(Inner, b), 2, "b", {.value = 6}},
                                    kEnd};
// For the sub-structure row the address is the nested table and not a default, and the size is 0.
// Field b ends up at 4 + 4 = 8 in Outer, the offset of inner plus that of b.
const psmap_row kOuter[] = {
    {PSMAP_TYPE_U32, 1, offsetof(Outer, before), 4, "before", {.value = 1}},
    {PSMAP_TYPE_SUB, 0, offsetof(Outer, inner), 0, "grp", {.address = kInnerOptional}},
    {PSMAP_TYPE_U32, 1, offsetof(Outer, after), 4, "after", {.value = 2}},
    kEnd};

TEST_F(Psmap, SubStructureReadsItsNodeIntoTheNestedFields) {
  property_node grp = property_node_create(doc.prop, root, PROP_TYPE_VOID, "grp");
  ASSERT_NE(property_node_create(doc.prop, grp, PROP_TYPE_U32, "a", 40), nullptr);
  ASSERT_NE(property_node_create(doc.prop, grp, PROP_TYPE_U16, "b", 41), nullptr);
  // A node of the same name outside the sub-structure is not used.
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_U32, "a", 99), nullptr);
  Outer o{};
  // The plain rows find no node and take 1 and 2, while the nested ones read 40 and 41 from grp
  // and not their defaults 5 and 6.
  EXPECT_EQ(property_psmap_import(doc.prop, root, &o, kOuter), 1);
  EXPECT_EQ(o.before, 1u);
  EXPECT_EQ(o.inner.a, 40u);
  EXPECT_EQ(o.inner.b, 41);
  EXPECT_EQ(o.after, 2u);
  // The document's root is the start when only the document is given.
  const psmap_row from_root[] = {
      {PSMAP_TYPE_SUB, 0, offsetof(Outer, inner), 0, "cfg/grp", {.address = kInnerOptional}}, kEnd};
  Outer r{};
  // From the document the path has to begin with the root's name, hence "cfg/grp" where "grp" was
  // enough from the node.
  EXPECT_EQ(property_psmap_import(doc.prop, nullptr, &r, from_root), 1);
  EXPECT_EQ(r.inner.a, 40u);
}

TEST_F(Psmap, MissingSubStructureNeverBindsNodesFromTheRoot) {
  // The document's root node "cfg" holds a value, and so would answer a
  // nested row "cfg" searched from the root.
  PropDoc valued(kAllFlags);
  ASSERT_NE(property_node_create(valued.prop, nullptr, PROP_TYPE_U32, "cfg", 99), nullptr);
  // Differs from the next table just in the optional flag: with the node "none" missing, this one
  // must yield the default and the other must fail.
  const psmap_row optional_inner[] = {{PSMAP_TYPE_U32, 1, 0, 4, "cfg", {.value = 5}}, kEnd};
  const psmap_row required_inner[] = {{PSMAP_TYPE_U32, 0, 0, 4, "cfg", {.value = 5}}, kEnd};
  for (const psmap_row *inner : {optional_inner, required_inner}) {
    // The sub-structure row itself is optional, but that doesn't excuse a required row nested in
    // it.
    const psmap_row table[] = {{PSMAP_TYPE_SUB, 1, 0, 0, "none", {.address = inner}}, kEnd};
    // Null leaves the document as the start, where "cfg" would match the root.
    for (property_node start : {(property_node) nullptr, valued.root()}) {
      uint32_t field = 0;
      log.lines.clear();
      bool required = inner == required_inner;
      EXPECT_EQ(property_psmap_import(valued.prop, start, &field, table), required ? 0 : 1);
      // 99 here would mean that the nested row had found the root's value.
      EXPECT_EQ(field, required ? 0u : 5u);
      if (required) {
        EXPECT_EQ(log.lines, std::vector<std::string>{"W:psmap: no cfg in property."});
      }
    }
  }
  // A failing nested row fails the whole import.
  const psmap_row required_b[] = {{PSMAP_TYPE_U16, 0, offsetof(Inner, b), 2, "b", {}}, kEnd};
  // The node grp exists but is empty, so the required b is missing. The import ends there and
  // "after" doesn't get its default of 2.
  const psmap_row outer[] = {
      {PSMAP_TYPE_SUB, 0, offsetof(Outer, inner), 0, "grp", {.address = required_b}},
      {PSMAP_TYPE_U32, 1, offsetof(Outer, after), 4, "after", {.value = 2}},
      kEnd};
  ASSERT_NE(property_node_create(doc.prop, root, PROP_TYPE_VOID, "grp"), nullptr);
  Outer o{};
  EXPECT_EQ(property_psmap_import(nullptr, root, &o, outer), 0);
  EXPECT_EQ(o.after, 0u);
}

TEST_F(Psmap, EmptyTablesAndNullArguments) {
  uint32_t field = 7;
  const psmap_row only_end[] = {kEnd};
  log.lines.clear();
  // A table without rows succeeds and touches neither the record nor the document.
  EXPECT_EQ(property_psmap_import(doc.prop, root, &field, only_end), 1);
  EXPECT_EQ(property_psmap_export(doc.prop, root, &field, only_end), 1);
  EXPECT_EQ(property_psmap_dump(&field, only_end, 0, nullptr, nullptr), 1);
  EXPECT_EQ(field, 7u);
  EXPECT_EQ(property_node_has(root, PROP_HAS_CHILDREN), 0);
  EXPECT_TRUE(log.lines.empty());

  // A missing record or table gives 0 without a log line, in contrast to the missing document at
  // the end.
  EXPECT_EQ(property_psmap_import(doc.prop, root, nullptr, only_end), 0);
  EXPECT_EQ(property_psmap_import(doc.prop, root, &field, nullptr), 0);
  EXPECT_EQ(property_psmap_export(doc.prop, root, nullptr, only_end), 0);
  EXPECT_EQ(property_psmap_export(doc.prop, root, &field, nullptr), 0);
  EXPECT_EQ(property_psmap_dump(nullptr, only_end, 0, nullptr, nullptr), 0);
  EXPECT_EQ(property_psmap_dump(&field, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(log.lines.empty());
  // Export needs somewhere to write, so it refuses a null document and node even for an empty
  // table. Import accepts the same pair and uses defaults.
  EXPECT_EQ(property_psmap_export(nullptr, nullptr, &field, only_end), 0);
  EXPECT_EQ(log.lines, std::vector<std::string>{"W:psmap: bad property context"});
}

// The type is checked even when nothing can be found: these rows are optional and have a default,
// yet import refuses them instead of storing it.
TEST_F(Psmap, RowTypesWithoutANodeTypeAreRefused) {
  struct Case {
    uint8_t type;
    const char *hex;
  } const cases[] = {{0, "0"}, {66, "42"}, {124, "7c"}, {200, "c8"}, {254, "fe"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hex);
    uint8_t field[16] = {};
    const psmap_row table[] = {{c.type, 1, 0, 4, "x", {.value = 1}}, kEnd};
    std::string line = "W:psmap: bad handle type " + std::string(c.hex) + ": x.";
    log.lines.clear();
    EXPECT_EQ(property_psmap_import(nullptr, nullptr, field, table), 0);
    EXPECT_EQ(property_psmap_export(doc.prop, root, field, table), 0);
    // One line from the import and one from the export, with the type in hexadecimal: 66 is 42.
    EXPECT_EQ(log.lines, std::vector<std::string>(2, line));
    // The export must stop before it makes a node.
    EXPECT_EQ(property_search(nullptr, root, "x"), nullptr);
  }
}

TEST_F(Psmap, ExportWritesNumberTextsAndTexts) {
  struct Record {
    uint32_t u32;
    int32_t s32;
    uint64_t u64;
    int64_t s64;
    uint8_t flag;
    char name[8];
    char label[8];
  } r = {4000000000u, -5, ~0ull, -6, 2, "node", "attr"};
  // The name row stands before "label@name", so the attribute is hung on a node that already holds
  // the text.
  const psmap_row table[] = {{PSMAP_TYPE_ATTR_U32, 0, offsetof(Record, u32), 4, "u32@", {}},
                             {PSMAP_TYPE_ATTR_S32, 0, offsetof(Record, s32), 4, "s32@", {}},
                             {PSMAP_TYPE_ATTR_U64, 0, offsetof(Record, u64), 8, "u64@", {}},
                             {PSMAP_TYPE_ATTR_S64, 0, offsetof(Record, s64), 8, "s64@", {}},
                             {PSMAP_TYPE_ATTR_BOOL, 0, offsetof(Record, flag), 1, "flag@", {}},
                             {PSMAP_TYPE_STR, 0, offsetof(Record, name), 8, "name", {}},
                             {PSMAP_TYPE_ATTR, 0, offsetof(Record, label), 8, "label@name", {}},
                             kEnd};
  ASSERT_EQ(property_psmap_export(nullptr, root, &r, table), 1);
  // The dump lists the attributes by name, not in table order. The flag of 2 is written as 1, and
  // the text node holds "node" with its terminator, 5 bytes and not the buffer's 8.
  EXPECT_EQ(dump_tree(root),
            "cfg:1@flag=1@s32=-5@s64=-6@u32=4000000000@u64=18446744073709551615("
            "name:11=6e6f646500@label=attr(),)");
  Record back{};
  ASSERT_EQ(property_psmap_import(nullptr, root, &back, table), 1);
  EXPECT_EQ(back.u32, r.u32);
  EXPECT_EQ(back.s32, r.s32);
  EXPECT_EQ(back.u64, r.u64);
  EXPECT_EQ(back.s64, r.s64);
  // The 2 in the record doesn't survive the trip, since the text holds the normalized 1.
  EXPECT_EQ(back.flag, 1);
  EXPECT_STREQ(back.name, "node");
  EXPECT_STREQ(back.label, "attr");
  // Export writes over nodes that are already there.
  r.u32 = 3;
  // Longer than the old text, so the node has to take a value of another size.
  std::strcpy(r.name, "other");
  ASSERT_EQ(property_psmap_export(doc.prop, root, &r, table), 1);
  ASSERT_EQ(property_psmap_import(doc.prop, root, &back, table), 1);
  EXPECT_EQ(back.u32, 3u);
  EXPECT_STREQ(back.name, "other");
}

TEST_F(Psmap, ExportFailuresStopAtTheRow) {
  struct Record {
    uint32_t a;
    uint16_t narrow;
    // Filled to the last byte without a terminator, as input for the text case below.
    char text[4];
    uint32_t b;
    char ok[4];
  } r = {1, 2, {'a', 'b', 'c', 'd'}, 3, "ok"};
  // Rows that must fail, with their log line. A U32 row of 2 bytes and a 2d row of 8 disagree with
  // the width of their type; the attribute row "noattr" has no "@" in its path.
  struct Case {
    psmap_row row;
    const char *line;
  } const cases[] = {
      // A row narrower than its node type is never read as the wider type.
      {{PSMAP_TYPE_U32, 0, offsetof(Record, narrow), 2, "narrow", {}},
       "W:psmap: can't store value narrow."},
      {{PSMAP_TYPE_2D, 0, offsetof(Record, a), 8, "pair", {}}, "W:psmap: can't store value pair."},
      // A text buffer without its terminator is not read past its end.
      {{PSMAP_TYPE_STR, 0, offsetof(Record, text), 4, "text", {}}, "W:psmap: can't create text."},
      // A node of another type is there.
      {{PSMAP_TYPE_U16, 0, offsetof(Record, narrow), 2, "a", {}}, "W:psmap: can't store value a."},
      {{PSMAP_TYPE_ATTR, 0, offsetof(Record, ok), 4, "noattr", {}},
       "W:psmap: can't create noattr."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row.path);
    // A new document for each case, because the rows before the failing one leave their nodes
    // behind.
    PropDoc out(kAllFlags);
    property_node top = property_node_create(out.prop, nullptr, PROP_TYPE_VOID, "cfg");
    // Target of the case that writes a U16 to a path where a U32 already is.
    ASSERT_NE(property_node_create(out.prop, top, PROP_TYPE_U32, "a", 1), nullptr);
    // The failing row sits between two good ones, which shows what is kept and what is not
    // reached.
    const psmap_row table[] = {{PSMAP_TYPE_U32, 0, offsetof(Record, b), 4, "b", {}},
                               c.row,
                               {PSMAP_TYPE_U32, 0, offsetof(Record, b), 4, "later", {}},
                               kEnd};
    log.lines.clear();
    EXPECT_EQ(property_psmap_export(nullptr, top, &r, table), 0);
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    EXPECT_NE(property_search(nullptr, top, "b"), nullptr);  // earlier rows stay
    EXPECT_EQ(property_search(nullptr, top, "later"), nullptr);
  }
  // A document that refuses new nodes.
  PropDoc read_only(PROP_FLAG_READ);
  // Creating the node for the sub-structure is the first step, so the failure names grp and none
  // of the nested rows.
  const psmap_row sub[] = {{PSMAP_TYPE_SUB, 0, 0, 0, "grp", {.address = kInnerOptional}}, kEnd};
  log.lines.clear();
  EXPECT_EQ(property_psmap_export(read_only.prop, nullptr, &r, sub), 0);
  EXPECT_EQ(log.lines, std::vector<std::string>{"W:psmap: can't create grp."});
}

TEST_F(Psmap, SubStructuresRoundTrip) {
  // Four different values, found again in the dump as 0b, 0c, 0d and 0e. Field b is a U16 and
  // shows two bytes.
  Outer o = {11, {12, 13}, 14};
  ASSERT_EQ(property_psmap_export(doc.prop, root, &o, kOuter), 1);
  EXPECT_EQ(dump_tree(root),
            "cfg:1(before:7=0b000000(),grp:1(a:7=0c000000(),b:5=0d00(),),after:7=0e000000(),)");
  Outer back{};
  ASSERT_EQ(property_psmap_import(doc.prop, root, &back, kOuter), 1);
  EXPECT_TRUE(same(back, o));
  // Without a start node the rows are written at the document's root.
  PropDoc fresh(kAllFlags);
  // The one sub-structure row becomes the root. Exporting kOuter straight to an empty document
  // would ask for several top-level nodes, and a document takes one.
  const psmap_row wrapped[] = {{PSMAP_TYPE_SUB, 0, 0, 0, "top", {.address = kOuter}}, kEnd};
  ASSERT_EQ(property_psmap_export(fresh.prop, nullptr, &o, wrapped), 1);
  EXPECT_EQ(node_name_of(fresh.root()), "top");
  Outer again{};
  ASSERT_EQ(property_psmap_import(fresh.prop, nullptr, &again, wrapped), 1);
  EXPECT_TRUE(same(again, o));
}

// ---- Dump ----

class PsmapDump : public Psmap {
 protected:
  // The value part of the one line a single-row table dumps.
  std::string value_of(const psmap_row &row, const void *field, bool hex) {
    // The base class fixture supplies the log. Clearing it first makes the count below belong to
    // this dump alone.
    const psmap_row table[] = {row, kEnd};
    log.lines.clear();
    EXPECT_EQ(property_psmap_dump(field, table, hex, nullptr, "t"), 1);
    // Returns the count as text, so a missing or extra line appears in the failure message of the
    // caller's comparison.
    if (log.lines.size() != 1) return "<" + std::to_string(log.lines.size()) + " lines>";
    size_t at = log.lines[0].find(" : ");
    // The value begins after the three characters of " : ".
    return at == std::string::npos ? "<no value>" : log.lines[0].substr(at + 3);
  }
};

// Narrow signed numbers are widened to 32 bits before they are printed in hexadecimal, so the
// int8_t -2 is 0xfffffffe. Zero prints as a plain 0 without the prefix. Floating point prints as
// the two halves of a double, high half first, and a float is widened too: 1.5f is
// 3ff80000:00000000.
TEST_F(PsmapDump, ValuesInDecimalAndHexadecimal) {
  const int8_t s8 = -2;
  const uint16_t u16 = 65535;
  const int64_t s64 = -3;
  const uint64_t u64 = 0x123456789ull;
  const float f = 1.5f;
  const double d2[2] = {0.5, -2};
  const double d4[4] = {1, 2, 3, 4};
  const int16_t s16x3[3] = {-1, 0, 7};
  const uint8_t ip[4] = {192, 168, 0, 10};
  // Sixteen booleans for the VB row. The one-byte rows read the first of them, and the unsupported
  // types use it as a field that is not printed.
  const uint8_t vb[16] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const uint32_t u32x4[4] = {1, 2, 3, 0xffffffff};
  const char text[8] = "hi";
  const int32_t s32 = -7;
  struct Case {
    uint8_t type;
    uint32_t size;
    const void *field;
    const char *decimal;
    const char *hex;
  } const cases[] = {
      {PSMAP_TYPE_S8, 1, &s8, "-2", "0xfffffffe"},
      {PSMAP_TYPE_U16, 2, &u16, "65535", "0xffff"},
      {PSMAP_TYPE_S64, 8, &s64, "-3", "0xfffffffffffffffd"},
      {PSMAP_TYPE_U64, 8, &u64, "4886718345", "0x123456789"},
      {PSMAP_TYPE_FLOAT, 4, &f, "1.5", "0r3ff80000:00000000"},
      {PSMAP_TYPE_2D, 16, d2, "0.5,-2", "0r3fe00000:00000000,0rc0000000:00000000"},
      {PSMAP_TYPE_4D, 32, d4, "1,2,3,4",
       "0r3ff00000:00000000,0r40000000:00000000,0r40080000:00000000,0r40100000:00000000"},
      {(uint8_t)(PSMAP_TYPE_2S8 + 10 + 2), 6, s16x3, "-1,0,7", "0xffffffff,0,0x7"},
      {PSMAP_TYPE_IP4, 4, ip, "192.168.0.10", "192.168.0.10"},
      {PSMAP_TYPE_VB, 16, vb, "1,0,1,1,0,0,0,0,0,0,0,0,0,0,0,1",
       "0x1,0,0x1,0x1,0,0,0,0,0,0,0,0,0,0,0,0x1"},
      {PSMAP_TYPE_4U32, 16, u32x4, "1,2,3,4294967295", "0x1,0x2,0x3,0xffffffff"},
      {PSMAP_TYPE_BOOL, 1, vb, "1", "0x1"},
      {PSMAP_TYPE_STR, 8, text, "\"hi\"", "\"hi\""},
      {PSMAP_TYPE_ATTR, 8, text, "\"hi\"", "\"hi\""},
      {PSMAP_TYPE_ATTR_S32, 4, &s32, "-7", "0xfffffff9"},
      {PSMAP_TYPE_ATTR_U64, 8, &u64, "4886718345", "0x123456789"},
      {PSMAP_TYPE_ATTR_BOOL, 1, vb, "<unsupportted>", "<unsupportted>"},
      {PSMAP_TYPE_ARRAY_S8, 4, vb, "<unsupportted>", "<unsupportted>"},
      {66, 4, vb, "<unsupportted>", "<unsupportted>"},
      {0, 4, vb, "<unsupportted>", "<unsupportted>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE((int)c.type);
    // The offset is 0, so the field's address serves as the record.
    const psmap_row row = {c.type, 0, 0, c.size, "v", {}};
    // Unsupported types yield a placeholder and don't end the dump, since value_of expects a
    // result of 1 for them as well.
    EXPECT_EQ(value_of(row, c.field, false), c.decimal);
    EXPECT_EQ(value_of(row, c.field, true), c.hex);
  }
  // Row 64 and a 2d vector row print the same two numbers.
  EXPECT_EQ(value_of({PSMAP_TYPE_2D, 0, 0, 16, "v", {}}, d2, false),
            value_of({PSMAP_TYPE_2S8 + 9, 0, 0, 16, "v", {}}, d2, false));
  // Asks for some text and doesn't compare it with a fixed one.
  const uint32_t stamp = 0;
  EXPECT_NE(value_of({PSMAP_TYPE_TIME, 0, 0, 4, "v", {}}, &stamp, false), "");
}

// With attribute rows the part up to "@" gets its own column, so that b and abcdefgh start at the
// same place: "a@" is 2 wide, the other name is indented by 2, and the name column is 2 + 8 = 10.
// A null title prints as psmap-dump.
TEST_F(PsmapDump, ColumnsLineUpAttributesAndNames) {
  const uint32_t values[2] = {3, 4};
  const psmap_row table[] = {
      {PSMAP_TYPE_ATTR_U32, 0, 0, 4, "a@b", {}}, {PSMAP_TYPE_U32, 0, 4, 4, "abcdefgh", {}}, kEnd};
  log.lines.clear();
  EXPECT_EQ(property_psmap_dump(values, table, 0, nullptr, nullptr), 1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"M:psmap-dump: a@b        : 3",
                                                 "M:psmap-dump:   abcdefgh : 4"}));
  // Without attribute rows names are left-aligned; nested rows carry their
  // sub-structure's path.
  Outer o = {1, {2, 3}, 4};
  log.lines.clear();
  // The longest name is "before" with 6 characters, so "grp/a" gets one space more.
  EXPECT_EQ(property_psmap_dump(&o, kOuter, 1, nullptr, "cfg"), 1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"M:cfg: before : 0x1", "M:cfg: grp/a  : 0x2",
                                                 "M:cfg: grp/b  : 0x3", "M:cfg: after  : 0x4"}));
}

// Covers three limits: a line that is too long is left out while the dump still succeeds, a long
// name is cut, and a nested prefix that is too long makes it return 0.
TEST_F(PsmapDump, OverlongLinesAreSkippedAndDeepPrefixesStop) {
  char texts[2][200];
  std::memset(texts[0], 'x', 199);
  // The text is 199 characters and uses its 200 bytes fully; the second one starts at offset 200.
  texts[0][199] = 0;
  std::strcpy(texts[1], "short");
  const psmap_row table[] = {
      {PSMAP_TYPE_STR, 0, 0, 200, "long", {}}, {PSMAP_TYPE_STR, 0, 200, 200, "next", {}}, kEnd};
  log.lines.clear();
  EXPECT_EQ(property_psmap_dump(texts, table, 0, nullptr, "t"), 1);
  EXPECT_EQ(log.lines, std::vector<std::string>{"M:t: next : \"short\""});
  // Names are cut to 49 characters.
  std::string name(60, 'n');
  const psmap_row long_name[] = {{PSMAP_TYPE_STR, 0, 200, 200, name.c_str(), {}}, kEnd};
  log.lines.clear();
  EXPECT_EQ(property_psmap_dump(texts, long_name, 0, nullptr, "t"), 1);
  // The column is measured from the full name of 60, so the 49 characters that are printed are
  // followed by 11 spaces.
  EXPECT_EQ(log.lines, std::vector<std::string>{"M:t: " + std::string(49, 'n') +
                                                std::string(11, ' ') + " : \"short\""});
  // A prefix of 200 characters or more ends the dump; the name column is
  // then too wide for any line.
  std::string deep(199, 'd');
  const psmap_row inner[] = {{PSMAP_TYPE_U32, 0, 0, 4, "v", {}}, kEnd};
  const psmap_row outer[] = {{PSMAP_TYPE_U32, 0, 0, 4, "first", {}},
                             {PSMAP_TYPE_SUB, 0, 0, 0, deep.c_str(), {.address = inner}},
                             {PSMAP_TYPE_U32, 0, 0, 4, "last", {}},
                             kEnd};
  log.lines.clear();
  EXPECT_EQ(property_psmap_dump(texts, outer, 0, nullptr, "t"), 0);
  // Even the row before the sub-structure is absent: the widths are taken over the whole table,
  // and the column for the deep path leaves no room for its line.
  EXPECT_TRUE(log.lines.empty());
  deep.pop_back();
  // 198 characters and the slash make 199, one below the limit, so the dump reaches the end.
  EXPECT_EQ(property_psmap_dump(texts, outer, 0, nullptr, "t"), 1);
}

#undef AT

}  // namespace
