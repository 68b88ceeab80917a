// The typed readers over nodes of every numeric type: conversions, widths,
// the refusals and their warnings.
#include <cmath>
#include <cstring>
#include <limits>

#include "gamedata-fixture.h"
#include "gamedata-readers.h"
#include "kzm-error.h"

namespace {

using gamedata_test::Document;
using gamedata_test::LogCapture;

// Checks the typed property readers: what each returns, what it writes to the destination and what
// it logs. The fixture's helpers create nodes of a given type in a document, and the log capture
// collects the warnings raised while they are read. A successful read returns the number of bytes
// written, and a refused one returns an error code. Most destinations start with a marker value,
// so a test can tell an untouched destination from a written one.
const int32_t kNotFound = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_PATH_NOTFOUND);
const int32_t kTypeDiff = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_TYPE_DIFF);
const int32_t kBufSize = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_ARG_BUFSIZE);
const char kNotFoundText[] = "PROPERTY NODE not found. path=";
const char kIncompatibleText[] = "PROPERTY NODE type is not compatible path=";
// The four-byte reader's text has a full stop before "path=", so it would not match the text of
// the other readers.
const char kIncompatible4U8Text[] = "PROPERTY NODE type is not compatible. path=";

class ReadersTest : public ::testing::Test {
 protected:
  property_node Int(uint32_t type, const char *path, int value) {
    return property_node_create(doc_.prop, nullptr, type, path, value);
  }
  // 64-bit values need their own helper, as passing them through the int parameter of Int() would
  // cut off the upper half.
  property_node Wide(uint32_t type, const char *path, int64_t value) {
    return property_node_create(doc_.prop, nullptr, type, path, value);
  }
  template <typename V>
  property_node ByAddress(uint32_t type, const char *path, V value) {
    // Float and double values are handed over by address, not as the value itself.
    return property_node_create(doc_.prop, nullptr, type, path, &value);
  }
  template <typename E>
  property_node Array(uint32_t type, const char *path, std::vector<E> values) {
    // The element type follows the path as an extra argument, and the size is the number of
    // elements, not of bytes.
    return property_node_create(doc_.prop, nullptr, PROP_TYPE_ARRAY, path, (int)type,
                                values.data(), (int)values.size());
  }

  Document doc_;
  LogCapture log_;
};

// One value of any numeric source through the 32-bit, float and bool
// readers.
TEST_F(ReadersTest, ConvertsEverySourceType) {
  Int(PROP_TYPE_U8, "r/u8", 200);
  Int(PROP_TYPE_S8, "r/s8", -1);
  Int(PROP_TYPE_S16, "r/s16", -300);
  Int(PROP_TYPE_U16, "r/u16", 0);
  Int(PROP_TYPE_S32, "r/s32", -1);
  Wide(PROP_TYPE_S64, "r/s64", 0x123456789LL);
  Wide(PROP_TYPE_U64, "r/u64", (int64_t)0x8000000000000001ULL);
  ByAddress(PROP_TYPE_FLOAT, "r/float", -2.7f);
  ByAddress(PROP_TYPE_FLOAT, "r/half", 0.5f);
  ByAddress(PROP_TYPE_DOUBLE, "r/double", 3.99);
  ByAddress(PROP_TYPE_DOUBLE, "r/big", 1e20);
  ByAddress(PROP_TYPE_DOUBLE, "r/nan", std::nan(""));
  Int(PROP_TYPE_BOOL, "r/bool", 1);
  Int(PROP_TYPE_U16, "r/u300", 300);

  // Integers keep their low 32 bits: 0x123456789 gives 0x23456789, and -300 read as unsigned gives
  // 4294966996. Floating values lose their fraction and are held to the target's range: -2.7 gives
  // -2 signed but 0 unsigned, and 1e20 gives the maximum of either type. NaN gives 0.
  struct Case {
    const char *path;
    int64_t s32;  // ReadPropertyS32
    uint32_t u32;
    // Judged on the source value before any conversion to an integer: 0.5 is true although both
    // integer readers give 0, and NaN is true as well.
    bool flag;
  } cases[] = {
      {"r/u8", 200, 200, true},
      {"r/s8", -1, 4294967295u, true},
      {"r/s16", -300, 4294966996u, true},
      {"r/u16", 0, 0, false},
      {"r/s32", -1, 4294967295u, true},
      {"r/s64", 0x23456789, 0x23456789u, true},
      {"r/u64", 1, 1, true},
      {"r/float", -2, 0, true},
      {"r/half", 0, 0, true},
      {"r/double", 3, 3, true},
      {"r/big", std::numeric_limits<int32_t>::max(), 4294967295u, true},
      {"r/nan", 0, 0, true},
      {"r/bool", 1, 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    // 7 is not an expected result in any row, so a reader that wrote nothing would be noticed.
    int32_t s = 7;
    uint32_t u = 7;
    bool b = false;
    EXPECT_EQ(ReadPropertyS32(doc_.prop, nullptr, c.path, &s), 4);
    EXPECT_EQ(s, c.s32);
    EXPECT_EQ(ReadPropertyU32(doc_.prop, nullptr, c.path, &u), 4);
    EXPECT_EQ(u, c.u32);
    EXPECT_EQ(ReadPropertyBool(doc_.prop, nullptr, c.path, &b), 1);
    EXPECT_EQ(b, c.flag);
  }
  uint8_t narrow = 0;
  EXPECT_EQ(ReadPropertyU8(doc_.prop, nullptr, "r/u300", &narrow), 1);
  // Narrowing keeps the low byte: 300 - 256 = 44.
  EXPECT_EQ(narrow, 44);
  float f = 0;
  EXPECT_EQ(ReadPropertyFloat(doc_.prop, nullptr, "r/u64", &f), 4);
  // The source has its top bit set. A positive result shows that it was taken as unsigned; the
  // added 1 is lost in float precision.
  EXPECT_FLOAT_EQ(f, 9223372036854775808.0f);
  int64_t wide = 0;
  EXPECT_EQ(ReadPropertyS64(doc_.prop, nullptr, "r/s8", &wide), 8);
  EXPECT_EQ(wide, -1);
  // Conversions that lose part of the value succeed without a warning.
  EXPECT_TRUE(log_.lines.empty());
}

// A node below a given node, and "/" for the node's own value.
TEST_F(ReadersTest, ReadsBelowANode) {
  property_node music = Int(PROP_TYPE_S32, "db/music/music_id", 42);
  property_node parent = property_search(doc_.prop, nullptr, "db/music");
  int32_t id = 0;
  // The property may be null when a node is given to start from.
  EXPECT_EQ(ReadPropertyS32(nullptr, parent, "music_id", &id), 4);
  EXPECT_EQ(id, 42);
  id = 0;
  EXPECT_EQ(ReadPropertyS32(nullptr, music, "/", &id), 4);
  EXPECT_EQ(id, 42);
}

TEST_F(ReadersTest, ArraysFitTheirWidth) {
  Array<int32_t>(PROP_TYPE_S32, "r/three", {5, -6, 7});
  Array<uint8_t>(PROP_TYPE_U8, "r/empty", {});
  int32_t values[256] = {};
  // The last argument is the destination's size in bytes, and the result is the bytes written:
  // three values of four bytes make 12.
  EXPECT_EQ(ReadPropertyS32(doc_.prop, nullptr, "r/three", values, sizeof values), 12);
  EXPECT_EQ(values[0], 5);
  EXPECT_EQ(values[1], -6);
  EXPECT_EQ(values[2], 7);

  int32_t two[2] = {1, 1};
  // The array needs 12 bytes and there are 8. The read is refused as a whole; the two values that
  // would fit are not copied.
  EXPECT_EQ(ReadPropertyS32(doc_.prop, nullptr, "r/three", two, sizeof two), kBufSize);
  EXPECT_EQ(two[0], 1);
  EXPECT_EQ(two[1], 1);

  int32_t kept = 9;
  // An empty array is no error, yet nothing is written. A caller that needs a value has to tell 0
  // from a positive result.
  EXPECT_EQ(ReadPropertyS32(doc_.prop, nullptr, "r/empty", &kept), 0);
  EXPECT_EQ(kept, 9);
  EXPECT_TRUE(log_.lines.empty());

  // A width below one value leaves no room: the platform's bad argument.
  EXPECT_EQ(ReadPropertyS32(doc_.prop, nullptr, "r/three", &kept, 2),
            KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_INVAL));
  EXPECT_EQ(kept, 9);
}

TEST_F(ReadersTest, RefusalsLeaveTheDestination) {
  // Text is refused even when it spells a number; the readers do not parse strings.
  property_node_create(doc_.prop, nullptr, PROP_TYPE_STR, "r/text", "12");
  uint32_t u = 77;
  EXPECT_EQ(ReadPropertyU32(doc_.prop, nullptr, "r/text", &u), kTypeDiff);
  EXPECT_EQ(u, 77u);
  EXPECT_EQ(log_.Count(std::string(kIncompatibleText) + "r/text"), 1);

  int32_t s = 5;
  EXPECT_EQ(ReadPropertyS32(doc_.prop, nullptr, "r/missing", &s), kNotFound);
  EXPECT_EQ(s, 5);
  EXPECT_EQ(log_.Count(std::string(kNotFoundText) + "r/missing"), 1);
  // One line for each refusal and no more.
  EXPECT_EQ(log_.lines.size(), 2u);
}

TEST_F(ReadersTest, TimeNodeReadsAfterTheWarning) {
  Int(PROP_TYPE_TIME, "r/time", 1234567);
  uint32_t t = 0;
  // The warning does not mean failure here: the value is still delivered and the result is 4.
  EXPECT_EQ(ReadPropertyTime(doc_.prop, nullptr, "r/time", &t), 4);
  EXPECT_EQ(t, 1234567u);
  EXPECT_EQ(log_.Count(kIncompatibleText), 1);
  Int(PROP_TYPE_S8, "r/s8", -1);
  EXPECT_EQ(ReadPropertyTime(doc_.prop, nullptr, "r/s8", &t), 4);
  // The signed -1 is widened with its sign first, which gives the largest unsigned value.
  EXPECT_EQ(t, 4294967295u);
}

TEST_F(ReadersTest, FourBytes) {
  const uint8_t address[4] = {10, 0, 0, 1};
  property_node_create(doc_.prop, nullptr, 37, "r/vector", address);
  Array<int32_t>(PROP_TYPE_S32, "r/four", {192, 168, 0, 10});
  Array<int32_t>(PROP_TYPE_S32, "r/three", {1, 2, 3});
  Int(PROP_TYPE_U32, "r/single", 5);
  // The four-byte reader stores element by element. With r/three, the first three bytes are
  // already written when the fourth is found missing, so a failed read can leave a partly changed
  // destination. That row also pairs a type error as its result with the not-found text in the
  // log.
  struct Case {
    const char *path;
    int32_t result;
    uint8_t bytes[4];
    const char *warning;
  } cases[] = {
      {"r/vector", 4, {10, 0, 0, 1}, nullptr},
      {"r/four", 4, {192, 168, 0, 10}, nullptr},
      {"r/three", kTypeDiff, {1, 2, 3, 0xee}, kNotFoundText},
      {"r/single", kTypeDiff, {0xee, 0xee, 0xee, 0xee}, kIncompatible4U8Text},
      {"r/none", kNotFound, {0xee, 0xee, 0xee, 0xee}, kNotFoundText},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each row, so that a warning from the row before cannot be counted again.
    log_.lines.clear();
    // 0xee does not occur in any node, so it marks the bytes that the reader left alone.
    uint8_t out[4] = {0xee, 0xee, 0xee, 0xee};
    EXPECT_EQ(ReadProperty4U8(doc_.prop, nullptr, c.path, out), c.result);
    EXPECT_EQ(std::memcmp(out, c.bytes, 4), 0);
    if (c.warning)
      EXPECT_EQ(log_.Count(std::string(c.warning) + c.path), 1);
    else
      EXPECT_TRUE(log_.lines.empty());
  }
}

}  // namespace
