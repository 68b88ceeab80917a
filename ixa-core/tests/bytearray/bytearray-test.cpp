/*
 * Runs the script-visible behaviour of a ByteArray object through its native entry points:
 * construct, method call, member read and member write. The fixture builds one array per test and
 * keeps it alive through a variant, while its helpers wrap each script operation in a NativeCall
 * and hand back the status. Tests then compare the status, the position and length, the raw buffer
 * and the host log. State carries over between calls within a test, so the order of writes,
 * position changes and clears matters.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "ixa-bytearray.h"
#include "ixa-call-fixture.h"
#include "ixa-error.h"

class ByteArrayTest : public IxaPlayerTest {
 protected:
  // The constructed object moves from the call's result into value. Clearing make.result leaves
  // value as the single owner, and b is only a typed view of the same object.
  void SetUp() override {
    IxaPlayerTest::SetUp();
    NativeCall make("ByteArray");
    make.call.name_id = 0;
    EXPECT_EQ(ixa_bytearray_construct(&make.call), 0);
    value = make.result;
    make.result = {};
    b = (ixa_bytearray *)value.v.p;
  }
  // Frees the array while the player set up by the base class still exists; b dangles from here
  // on.
  void TearDown() override {
    variant_object_free(&value);
    IxaPlayerTest::TearDown();
  }

  // Keeps the result in last only when its tag owns nothing, because the call that produced it
  // ends with this function. Text results are therefore dropped, and tests that need them build
  // their own NativeCall.
  int32_t Call(const char *method, std::vector<ixa_variant> args = {}) {
    NativeCall c(method, args);
    int32_t status = ixa_bytearray_method(b, &c.call);
    last = c.result;
    if (ixa_variant_tag_owns(last.tag)) last = {};
    return status;
  }
  // The new value travels in the call's result slot, the same slot a member read fills. The status
  // is returned unchecked so that tests can expect refusals.
  int32_t Set(const char *member, ixa_variant v) {
    NativeCall c(member);
    c.result = v;
    return ixa_bytearray_set_member(b, &c.call);
  }
  int32_t Get(const char *member) {
    NativeCall c(member);
    int32_t status = ixa_bytearray_get_member(b, &c.call);
    EXPECT_EQ(status, 0) << member;
    return ixa_variant_get_integer(&c.result);
  }
  // Copies up to length, not capacity, so spare room in the buffer never shows. After a clear this
  // gives an empty vector.
  std::vector<uint8_t> Bytes() const {
    return std::vector<uint8_t>(b->buffer, b->buffer + b->length);
  }

  ixa_variant value = {};
  ixa_bytearray *b = nullptr;
  ixa_variant last = {};
};

TEST_F(ByteArrayTest, WritesFollowTheByteOrder) {
  // Multi-byte values follow endian: -2 is 0xFFFFFFFE, and -2.0 has 0xC0 as its top byte, which
  // comes last in little-endian order. A byte write keeps the low 8 bits, so 0x1FF is stored as
  // 0xFF. A boolean write stores 1 for non-empty text.
  struct Case {
    const char *endian;
    const char *method;
    ixa_variant value;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"bigEndian", "writeInt", IntArg(1), {0, 0, 0, 1}},
      {"littleEndian", "writeInt", IntArg(1), {1, 0, 0, 0}},
      {"bigEndian", "writeInt", IntArg(-2), {0xFF, 0xFF, 0xFF, 0xFE}},
      {"littleEndian", "writeUnsignedInt", DoubleArg(4294967295.0), {0xFF, 0xFF, 0xFF, 0xFF}},
      {"bigEndian", "writeUnsignedInt", IntArg(0x01020304), {1, 2, 3, 4}},
      {"bigEndian", "writeDouble", DoubleArg(1.0), {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
      {"littleEndian", "writeDouble", DoubleArg(-2.0), {0, 0, 0, 0, 0, 0, 0, 0xC0}},
      {"bigEndian", "writeByte", IntArg(0x1FF), {0xFF}},
      {"bigEndian", "writeBoolean", TextArg("x"), {1}},
      {"littleEndian", "writeBoolean", IntArg(0), {0}},
  };
  for (Case &c : cases) {
    // Takes the position back to 0 too, so each case's bytes start at the front of the buffer.
    ASSERT_EQ(Call("clear"), 0);
    EXPECT_EQ(Set("endian", NameArg(c.endian)), 0);
    EXPECT_EQ(Call(c.method, {c.value}), 0) << c.method;
    EXPECT_EQ(Bytes(), c.bytes) << c.method << " " << c.endian;
    EXPECT_EQ(Get("position"), (int32_t)c.bytes.size());
  }
  EXPECT_TRUE(host.at(1).empty());
}

TEST_F(ByteArrayTest, DoublesReadBackInTheSameOrder) {
  for (const char *endian : {"bigEndian", "littleEndian"}) {
    Call("clear");
    Set("endian", NameArg(endian));
    // The value is a multiple of 1/16 and exact in binary, so the read can be compared for
    // equality.
    ASSERT_EQ(Call("writeDouble", {DoubleArg(-1234.5625)}), 0);
    ASSERT_EQ(Call("writeBoolean", {BoolArg(true)}), 0);
    ASSERT_EQ(Set("position", IntArg(0)), 0);
    ASSERT_EQ(Call("readDouble"), 0);
    EXPECT_EQ(ixa_variant_get_dv(&last), -1234.5625) << endian;
    ASSERT_EQ(Call("readBoolean"), 0);
    EXPECT_EQ(last.tag, IXA_TAG_BOOLEAN);
    EXPECT_TRUE(ixa_variant_get_boolean(&last));
  }
}

TEST_F(ByteArrayTest, ReadsPastTheDataEndWithEndOfFile) {
  ixa_error_clear_pending();
  EXPECT_EQ(Call("readByte"), -2030);
  EXPECT_STREQ(ixa_error_pending_text(), "Error #2030: End of file was encountered.");
  EXPECT_EQ(Get("position"), 0);
  // Stored big-endian, the default, as 0, 0, 0, 7: the byte at position 1 reads 0 and the one at 3
  // reads 7.
  Call("writeInt", {IntArg(7)});
  Set("position", IntArg(1));
  EXPECT_EQ(Call("readDouble"), -2030);  // 3 bytes left
  // A failed read does not consume the bytes that were left; the next readByte still starts at 1.
  EXPECT_EQ(Get("position"), 1);
  EXPECT_EQ(Call("readByte"), 0);
  EXPECT_EQ(last.v.i, 0);
  Set("position", IntArg(3));
  EXPECT_EQ(Call("readByte"), 0);
  EXPECT_EQ(last.v.i, 7);
}

TEST_F(ByteArrayTest, PositionsAndLengthsOutsideTheLimitAreRefused) {
  Call("writeInt", {IntArg(0x01020304)});
  struct Case {
    const char *member;
    int32_t value;
    int32_t status;
  } cases[] = {
      {"position", -1, -2030},
      {"position", -32768, -2030},
      {"position", IXA_BYTEARRAY_LIMIT + 1, -2030},
      {"position", 70000, -2030},  // would wrap to 4464 in 16 bits
      {"length", -1, -2030},
      {"length", IXA_BYTEARRAY_LIMIT + 1, -2030},
      {"length", 65540, -2030},  // would wrap to 4 in 16 bits
  };
  for (const Case &c : cases) {
    // Cleared for each case, so the text checked below must come from this refusal and not the one
    // before.
    ixa_error_clear_pending();
    EXPECT_EQ(Set(c.member, IntArg(c.value)), c.status) << c.member << " " << c.value;
    EXPECT_STREQ(ixa_error_pending_text(), "Error #2030: End of file was encountered.");
    EXPECT_EQ(Get("position"), 4);
    EXPECT_EQ(Get("length"), 4);
  }
  // A write at the limit's edge fits; one byte more is refused whole.
  ASSERT_EQ(Set("position", IntArg(IXA_BYTEARRAY_LIMIT - 1)), 0);
  EXPECT_EQ(Call("writeByte", {IntArg(9)}), 0);
  EXPECT_EQ(Get("length"), IXA_BYTEARRAY_LIMIT);
  EXPECT_EQ(b->capacity, IXA_BYTEARRAY_LIMIT);
  EXPECT_EQ(Call("writeByte", {IntArg(9)}), -2030);
  ASSERT_EQ(Set("position", IntArg(IXA_BYTEARRAY_LIMIT - 2)), 0);
  // Two bytes would still fit, but the four of an int would end at the limit plus 2, so neither
  // position nor length moves.
  EXPECT_EQ(Call("writeInt", {IntArg(9)}), -2030);
  EXPECT_EQ(Get("position"), IXA_BYTEARRAY_LIMIT - 2);
  EXPECT_EQ(Get("length"), IXA_BYTEARRAY_LIMIT);
}

TEST_F(ByteArrayTest, LengthGrowsWithZerosAndShrinksThePosition) {
  Call("writeInt", {IntArg(-1)});
  // The position was 4 after the write and is pulled back to the new end, 2.
  ASSERT_EQ(Set("length", IntArg(2)), 0);
  EXPECT_EQ(Get("position"), 2);
  ASSERT_EQ(Set("length", IntArg(40)), 0);
  EXPECT_EQ(b->capacity, 64);
  // Bytes 2 and 3 held 0xFF before the shrink. Growing again must show zeros there, not the old
  // data.
  EXPECT_EQ(Bytes(), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Get("position"), 2);
  // The position may lie past the data: a write there fills the gap.
  ASSERT_EQ(Set("position", IntArg(50)), 0);
  // The length is 40 here, so the write at 50 makes it 51 and bytes 40 to 49 become the gap.
  ASSERT_EQ(Call("writeByte", {IntArg(5)}), 0);
  EXPECT_EQ(Get("length"), 51);
  EXPECT_EQ(b->buffer[49], 0);
  EXPECT_EQ(b->buffer[50], 5);
}

TEST_F(ByteArrayTest, ElementsAndEndianMembers) {
  Call("writeByte", {IntArg(200)});
  Call("writeByte", {IntArg(0)});
  EXPECT_EQ(Get("0"), 200);
  // An element is addressed by its index as the member name, and only the low 8 bits are stored:
  // 0x141 becomes 0x41.
  EXPECT_EQ(Set("1", IntArg(0x141)), 0);
  EXPECT_EQ(b->buffer[1], 0x41);
  EXPECT_EQ(Set("2", IntArg(1)), 0);  // past the data: nothing
  EXPECT_EQ(Set("-1", IntArg(1)), 0);
  EXPECT_EQ(Get("length"), 2);
  {
    NativeCall c("2");
    // A preset value shows that reading past the data succeeds without touching the result.
    ixa_variant_set_integer(&c.result, 77);
    EXPECT_EQ(ixa_bytearray_get_member(b, &c.call), 0);
    EXPECT_EQ(c.result.v.i, 77);  // left as it was
  }
  {
    NativeCall c("endian");
    ixa_bytearray_get_member(b, &c.call);
    EXPECT_EQ(c.text(), "bigEndian");
  }
  host.clear();
  // An unknown byte order still returns 0; the refusal shows only in the log and in the unchanged
  // endian.
  EXPECT_EQ(Set("endian", TextArg("middleEndian")), 0);
  EXPECT_TRUE(host.logged(1, "set ByteArray.endian value("));
  EXPECT_TRUE(host.logged(1, ") is not supported."));
  EXPECT_EQ(b->endian, IXA_NAME_BIG_ENDIAN);
  {
    NativeCall c("writeByte");
    EXPECT_EQ(ixa_bytearray_get_member(b, &c.call), -4);
  }
}

TEST_F(ByteArrayTest, OtherNamesAreStoredOnlyOnDynamicObjects) {
  EXPECT_EQ(Set("tag", IntArg(3)), -4);  // a plain ByteArray is sealed
  b->header.object_flags |= IXA_OBJ_DYNAMIC;
  EXPECT_EQ(Set("tag", IntArg(3)), 0);
  Str32 tag("tag");
  ixa_name_key key = {tag, 1, 0};
  ASSERT_NE(ixa_object_find_member(&b->header, &key), nullptr);
}

TEST_F(ByteArrayTest, ToStringStopsAtTheFirstZeroAndClearEmpties) {
  for (int c : {(int)'h', (int)'i', 0, (int)'x'}) Call("writeByte", {IntArg(c)});
  {
    // Called directly, since Call would drop the owned text.
    NativeCall c("toString");
    ASSERT_EQ(ixa_bytearray_method(b, &c.call), 0);
    EXPECT_EQ(c.text(), "hi");
  }
  EXPECT_EQ(Call("clear"), 0);
  EXPECT_EQ(b->buffer, nullptr);
  EXPECT_EQ(Get("length"), 0);
  EXPECT_EQ(Get("position"), 0);
  NativeCall c("toString");
  ixa_bytearray_method(b, &c.call);
  EXPECT_EQ(c.text(), "");
}

TEST_F(ByteArrayTest, ArgumentCountsAreReportedAndTheCallGoesOn) {
  host.clear();
  // A missing argument is logged but the write still happens, adding a 0 byte. An extra one is
  // ignored: the next call stores 1 and not 2.
  EXPECT_EQ(Call("writeByte"), 0);  // no value: 0
  EXPECT_TRUE(host.logged(1, "callMethod at ByteArray [writeByte:"));
  EXPECT_EQ(Bytes(), std::vector<uint8_t>{0});
  EXPECT_EQ(Call("writeByte", {IntArg(1), IntArg(2)}), 0);
  EXPECT_EQ(Bytes(), (std::vector<uint8_t>{0, 1}));
  host.clear();
  // Both bytes lie before the current position, so without this the read would fail with end of
  // file and not reach status 0.
  Set("position", IntArg(0));
  EXPECT_EQ(Call("readByte", {IntArg(1)}), 0);
  EXPECT_TRUE(host.logged(1, "unsupported variable nr(1)"));
  EXPECT_EQ(Call("valueOf"), -4);
  NativeCall extra("ByteArray", {IntArg(1)});
  extra.call.name_id = 0;
  host.clear();
  ASSERT_EQ(ixa_bytearray_construct(&extra.call), 0);
  EXPECT_TRUE(host.logged(1, "new[ByteArray] unsupported variable nr[1]"));
}

TEST_F(ByteArrayTest, EndianConstants) {
  // A name that is not one of the constants gives -4, and its text is then not compared.
  struct Case {
    const char *name;
    int32_t status;
    const char *text;
  } cases[] = {
      {"BIG_ENDIAN", 0, "bigEndian"}, {"LITTLE_ENDIAN", 0, "littleEndian"}, {"length", -4, ""}};
  for (const Case &c : cases) {
    NativeCall call(c.name);
    EXPECT_EQ(ixa_endian_static(&call.call), c.status);
    if (c.status == 0) {
      EXPECT_EQ(call.text(), c.text);
    }
  }
}
