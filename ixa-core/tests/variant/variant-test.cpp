/*
 * Checks how variants convert, print, copy and release what they hold. The conversion tests run
 * tables of values through the getters, and the text tests also cover who owns the returned text.
 * The ownership tests copy a variant in a given mode, release both sides and look for lost or
 * doubly freed blocks through the allocator's counts, the test host and ASan. Hooks for releasing
 * or copying a class are shared state, so a test that sets one clears it again before it ends.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string>

#include "ixa-allocator.h"
#include "ixa-heap.h"
#include "ixa-object.h"
#include "ixa-projection.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"
#include "ixa-variant.h"

using VariantTest = IxaPlayerTest;

// A value that releases itself at the end of a test.
struct Value {
  // Assigning to v hands ownership over without releasing what was there, so fill a Value once.
  // Copying a Value would give one block two owners and free it twice.
  ixa_variant v = {};
  ~Value() { variant_object_free(&v); }
  ixa_variant *operator->() { return &v; }
  // Yields the inner variant, so &value can go straight to the functions under test; the address
  // of the Value itself needs std::addressof.
  ixa_variant *operator&() { return &v; }
};

// The result may point into the local buffer, so it has to become a std::string before the
// function returns.
static std::string text_of(const ixa_variant *v) {
  char buffer[256];
  return ixa_variant_get_string_core(v, buffer, sizeof buffer, 0);
}

// The caller becomes the owner of the text and must release it.
static ixa_variant make_text(const char *text) {
  ixa_variant v = {};
  ixa_variant_set_text(&v, text);
  return v;
}

TEST_F(VariantTest, StringConversionTable) {
  // A text that the int64 getter rejects yields the bits of a double NaN read as an integer, where
  // the 32-bit getter yields 0.
  const uint64_t nan_bits = 0x7FF8000000000000ull;
  struct Case {
    const char *text;
    int32_t integer;
    int64_t s64;
    bool boolean;
  } cases[] = {
      {" 42 ", 42, (int64_t)nan_bits, true},  // trimmed for integers, not for int64
      {"42", 42, 42, true},
      {"-5", -5, -5, true},
      {"3.75", 3, 3, true},
      {"1e3", 1000, 1000, true},
      {"abc", 0, (int64_t)nan_bits, true},
      {"", 0, (int64_t)nan_bits, false},
  };
  for (const Case &c : cases) {
    Value v;
    v.v = make_text(c.text);
    EXPECT_EQ(ixa_variant_get_integer(&v), c.integer) << c.text;
    EXPECT_EQ(ixa_variant_get_s64(&v), c.s64) << c.text;
    // Text is true unless it is empty; "abc" is true although its number is 0.
    EXPECT_EQ(ixa_variant_get_boolean(&v), c.boolean) << c.text;
  }
  Value v;
  v.v = make_text(" 2.5 ");
  // The float getter trims blanks, the double getter does not and answers NaN.
  EXPECT_FLOAT_EQ(ixa_variant_get_fv(&v), 2.5f);
  EXPECT_TRUE(isnan(ixa_variant_get_dv(&v)));
}

// Out-of-range values depend on the source tag: the float 3e9 becomes INT32_MIN as an integer, the
// double 1e19 becomes 0, and a full uint becomes -1. As an int64 the same uint keeps its value,
// 4294967295.
TEST_F(VariantTest, NumberConversionTable) {
  struct Case {
    ixa_variant v;
    int32_t integer;
    int64_t s64;
    double dv;
    bool boolean;
  };
  ixa_variant f_nan = {}, f_big = {}, d_big = {}, d_nan = {}, inf = {}, minus_inf = {}, u = {};
  ixa_variant_set_double(&d_nan, NAN);
  ixa_variant_init_float(&f_big, 3e9f);
  ixa_variant_set_double(&d_big, 1e19);
  ixa_variant_set_infinity(&inf, 1);
  ixa_variant_set_infinity(&minus_inf, -1);
  u.tag = IXA_TAG_UINT;
  u.v.u = 0xFFFFFFFFu;
  // Built by hand, because ixa_variant_set_float would turn this pattern into the NaN tag, and the
  // case needs a float tag that holds a NaN.
  f_nan.tag = IXA_TAG_FLOAT;
  uint32_t quiet = 0x7FC00000u;
  memcpy(&f_nan.v.f, &quiet, 4);
  Case cases[] = {
      {f_big, INT32_MIN, 3000000000LL, 3e9, true},
      {f_nan, 0, INT64_MIN, NAN, false},
      {d_big, 0, INT64_MIN, 1e19, true},
      {d_nan, 0, INT64_MIN, NAN, false},
      {minus_inf, 0, 0, -INFINITY, true},
      {u, -1, 0xFFFFFFFFLL, 4294967295.0, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ixa_variant_get_integer(&c.v), c.integer) << ixa_variant_get_debug_string(&c.v);
    // Infinity is left out here, so the int64 entry in its row is not compared.
    if (c.v.tag != IXA_TAG_INFINITY) {
      EXPECT_EQ(ixa_variant_get_s64(&c.v), c.s64);
    }
    double dv = ixa_variant_get_dv(&c.v);
    // NaN is unequal to itself, so it cannot go through EXPECT_EQ.
    if (isnan(c.dv)) EXPECT_TRUE(isnan(dv));
    else EXPECT_EQ(dv, c.dv);
    EXPECT_EQ(ixa_variant_get_boolean(&c.v), c.boolean);
  }
  EXPECT_EQ(ixa_variant_get_fv(&minus_inf), INFINITY);  // whatever the sign
}

// Both infinities get the infinity tag, but of the two NaN patterns just the one with a clear sign
// bit gets the NaN tag; the other stays a float.
TEST_F(VariantTest, FloatSetterSpecialPatterns) {
  struct Case {
    uint32_t bits;
    int16_t tag;
  } cases[] = {{0x7FC00000u, IXA_TAG_NAN}, {0xFFC00000u, IXA_TAG_FLOAT},
               {0x7F800000u, IXA_TAG_INFINITY}, {0xFF800000u, IXA_TAG_INFINITY},
               {0x3F800000u, IXA_TAG_FLOAT}};
  for (const Case &c : cases) {
    float f;
    memcpy(&f, &c.bits, 4);
    ixa_variant v = {};
    ixa_variant_set_float(&v, f);
    EXPECT_EQ(v.tag, c.tag) << std::hex << c.bits;
  }
  ixa_variant a = {}, b = {};
  ixa_variant_set_nan(&a);
  ixa_variant_set_nan(&b);
  // Two NaNs made one after the other get different sub values, two apart. The cast keeps the
  // difference right when the 16-bit number wraps.
  EXPECT_EQ((uint16_t)(b.sub - a.sub), 2);
}

TEST_F(VariantTest, TextOfValues) {
  struct Case {
    ixa_variant v;
    const char *text;
  };
  ixa_variant d1 = {}, d2 = {}, d3 = {}, f = {}, i = {}, b = {}, inf = {}, c = {}, u = {}, n = {};
  ixa_variant_set_double(&d1, 1234567.0);
  ixa_variant_set_double(&d2, 0.1);
  ixa_variant_set_double(&d3, 1e-7);
  ixa_variant_set_integer(&i, -12);
  ixa_variant_set_boolean(&b, 1);
  ixa_variant_set_infinity(&inf, -1);
  ixa_variant_set_const_string(&c, 1152);
  ixa_variant_set_null(&n);
  u.tag = IXA_TAG_UINT;
  u.v.u = 4000000000u;
  Case cases[] = {{d1, "1234567"},   {d2, "0.1"},       {d3, "0"},    {i, "-12"},
                  {b, "true"},       {inf, "-Infinity"}, {c, "toString"}, {u, "4000000000"},
                  {n, "null"},       {{}, "undefined"}};
  // The empty braces in the table are a zeroed variant and print as undefined.
  for (const Case &k : cases) EXPECT_EQ(text_of(&k.v), k.text);
  // A large float is written out in full, without an exponent and with six decimals.
  ixa_variant_init_float(&f, 1e20f);
  std::string t = text_of(&f);
  EXPECT_EQ(t.find('e'), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 7), ".000000");
}

TEST_F(VariantTest, TextIntoASmallBufferIsCutOrMovedToABlock) {
  Value v;
  v.v = make_text("a long text that does not fit");
  alignas(4) char small[8];
  // Mode 2 cuts the text to the buffer: seven characters and the terminator. The text needs 30
  // bytes, which the log states as 32.
  EXPECT_EQ(ixa_variant_get_string_core(&v, small, sizeof small, 2), small);
  EXPECT_STREQ(small, "a long ");
  EXPECT_TRUE(host.logged(2, "string is too long(32/8) to copy"));
  // Mode 1 returns a new block when the text does not fit, and the caller has to free it.
  char *block = ixa_variant_get_string_core(&v, small, sizeof small, 1);
  EXPECT_NE(block, small);
  EXPECT_STREQ(block, "a long text that does not fit");
  ixa_free(block);
}

TEST_F(VariantTest, RadixText) {
  struct Case {
    int32_t i;
    int radix;
    const char *text;
  } cases[] = {{255, 16, "ff"}, {-255, 2, "-11111111"}, {0, 36, "0"}, {INT32_MIN, 16, "-80000000"}};
  for (const Case &c : cases) {
    ixa_variant v = {};
    ixa_variant_set_integer(&v, c.i);
    // Without a buffer the text comes in a new block that the caller frees.
    char *t = ixa_variant_to_string_with_radix(&v, nullptr, 0, c.radix);
    EXPECT_STREQ(t, c.text);
    ixa_free(t);
  }
  Value s;
  s.v = make_text("12");
  // Text is not converted, even when it looks like a number: the answer is null and there is
  // nothing to free.
  EXPECT_EQ(ixa_variant_to_string_with_radix(&s, nullptr, 0, 10), nullptr);
}

TEST_F(VariantTest, DebugText) {
  ixa_variant i = {}, inf = {};
  ixa_variant_set_integer(&i, 7);
  ixa_variant_set_infinity(&inf, -1);
  EXPECT_STREQ(ixa_variant_get_debug_string(&i), "integer(7)");
  EXPECT_STREQ(ixa_variant_get_debug_string(&inf), "-Infinity");
  EXPECT_STREQ(ixa_variant_get_debug_string(nullptr), "NullVariant");
  ixa_variant odd = {};
  // A tag without a name prints as question marks, followed by its number.
  odd.tag = 33;
  EXPECT_STREQ(ixa_variant_get_debug_string(&odd), "(???:33:0:0)");
}

TEST_F(VariantTest, TypedSlotsKeepTheirTag) {
  ixa_variant slot = {}, five = {};
  // A target already tagged as uint acts as a typed slot: the copy converts the value and keeps
  // the slot's tag.
  slot.tag = IXA_TAG_UINT;
  ixa_variant_set_integer(&five, 5);
  ixa_variant_copy(&slot, &five, IXA_COPY_SHARE);
  EXPECT_EQ(slot.tag, IXA_TAG_UINT);
  EXPECT_EQ(slot.v.u, 5u);

  ixa_variant big = {}, target = {};
  big.tag = IXA_TAG_UINT;
  big.v.u = 0x80000000u;
  // An untyped target gets a plain number instead. 0x80000000 is too large for an int32_t, so it
  // arrives as an int64, unless IXA_COPY_KEEP_TYPED carries the uint tag over.
  ixa_variant_copy(&target, &big, IXA_COPY_SHARE);
  EXPECT_EQ(target.tag, IXA_TAG_S64);
  EXPECT_EQ(target.v.s64, 0x80000000LL);
  ixa_variant_copy(&target, &big, IXA_COPY_KEEP_TYPED);
  EXPECT_EQ(target.tag, IXA_TAG_UINT);
}

TEST_F(VariantTest, TransferOfAStringLeavesAnEmptyString) {
  Value source, target;
  source.v = make_text("moved");
  // The text moves without being duplicated. The source keeps its string tag with a null pointer,
  // so it must read as empty and be harmless to release, as both Values do at the end.
  ixa_variant_copy(&target, &source, IXA_COPY_TRANSFER);
  EXPECT_EQ(source->tag, IXA_TAG_STRING);
  EXPECT_EQ(source->v.p, nullptr);
  EXPECT_EQ(text_of(&source), "");
  EXPECT_EQ(text_of(&target), "moved");
}

// Truth depends on the text being empty, not on its meaning: the word "false" is true. The empty
// string also counts as a valid number, the word does not.
TEST_F(VariantTest, ConstantStringBooleans) {
  ixa_variant empty = {}, named = {};
  ixa_variant_set_const_string(&empty, IXA_NAME_EMPTY);
  ixa_variant_set_const_string(&named, 657);  // "false"
  EXPECT_FALSE(ixa_variant_get_boolean(&empty));
  EXPECT_TRUE(ixa_variant_get_boolean(&named));
  EXPECT_TRUE(ixa_variant_is_valid_for_integer(&empty));
  EXPECT_TRUE(ixa_variant_is_valid_for_number(&empty));
  EXPECT_FALSE(ixa_variant_is_valid_for_number(&named));
}

TEST_F(VariantTest, NumericTypes) {
  Value small, large, number, word;
  small.v = make_text("12");
  large.v = make_text("12345678901");
  number.v = make_text("1.5");
  word.v = make_text("x1");
  EXPECT_EQ(variant_get_numeric_type(&small), IXA_TAG_INTEGER);
  // 12345678901 does not fit 32 bits, so the text is classed as int64.
  EXPECT_EQ(variant_get_numeric_type(&large), IXA_TAG_S64);
  EXPECT_EQ(variant_get_numeric_type(&number), IXA_TAG_DOUBLE);
  EXPECT_EQ(variant_get_numeric_type(&word), IXA_TAG_NAN);
  ixa_variant a = {}, b = {};
  ixa_variant_set_integer(&a, 3);
  ixa_variant_set_double(&b, 2.5);
  EXPECT_EQ(ixa_variant_compare_numbers(&a, &b), 1);
  ixa_variant_set_nan(&b);
  // A comparison with NaN answers 0, so 0 alone does not prove that two numbers are equal.
  EXPECT_EQ(ixa_variant_compare_numbers(&a, &b), 0);
  EXPECT_EQ(ixa_variant_sign(&small), 1);
}

// Every copy mode from every owning kind of source, released in both
// orders: ASan catches a double release or a leak, the host a lost block.
TEST_F(VariantTest, CopyAndReleaseMatrix) {
  // Four kinds of source, six modes and two release orders make 48 rounds, each with fresh
  // variants.
  const int32_t modes[] = {IXA_COPY_RAW, IXA_COPY_TRANSFER, IXA_COPY_SHARE, IXA_COPY_CLONE,
                           IXA_COPY_BORROW, IXA_COPY_KEEP_TYPED};
  for (int kind = 0; kind < 4; kind++) {
    for (int32_t mode : modes) {
      for (bool source_first : {true, false}) {
        ixa_variant source = {}, target = {};
        ixa_object *object = nullptr;
        switch (kind) {
          case 0: source = make_text("text"); break;
          case 1:
            object = ixa_object_new(IXA_TYPE_OBJECT);
            ixa_variant_set_pointer(&source, object, IXA_TYPE_OBJECT);
            // The setter leaves a pointer tag, which is a mere reference; the object tag makes the
            // variant an owner that releases the object.
            source.tag = IXA_TAG_OBJECT;
            break;
          case 2: {
            auto *bound = (ixa_bound_method *)ixa_alloc(sizeof(ixa_bound_method));
            source.tag = IXA_TAG_BUILTIN_CLOSURE;
            source.v.p = bound;
            break;
          }
          case 3: {
            auto *inner = (ixa_variant *)ixa_alloc(sizeof(ixa_variant));
            *inner = make_text("inner");
            source.tag = IXA_TAG_OBJECT;
            // With this sub the block holds another variant, so a release has to free the inner
            // text as well as the block.
            source.sub = 168;
            source.v.p = inner;
            break;
          }
        }
        ixa_variant_copy(&target, &source, mode);
        bool raw_share = mode == IXA_COPY_RAW && (kind == 0 || kind == 2 || kind == 3);
        if (raw_share) {
          // A raw copy of an owning value is a second owner of one block:
          // only one of the two may release it.
          variant_object_free(&source);
          // Forgets the second owner without releasing it, since its block is already gone.
          memset(&target, 0, sizeof target);
          continue;
        }
        if (kind == 1 && mode == IXA_COPY_RAW) {
          // The raw object copy took no share: release one owner only.
          ixa_variant *owner = source_first ? &source : &target;
          variant_object_free(owner);
          continue;
        }
        // In the remaining modes both sides go through release, and neither order may free a block
        // twice or lose one.
        if (source_first) {
          variant_object_free(&source);
          variant_object_free(&target);
        } else {
          variant_object_free(&target);
          variant_object_free(&source);
        }
        (void)object;
      }
    }
  }
  // No slot of the object pool is in use, so the objects of all rounds were given back.
  EXPECT_EQ(ixa_allocators[IXA_POOL_OBJECT].blocks[0].used, 0);
}

TEST_F(VariantTest, CloneWithoutDeepCopyTakesAShare) {
  ixa_object *object = ixa_object_new(IXA_TYPE_OBJECT);
  ixa_variant source = {}, target = {};
  ixa_variant_set_pointer(&source, object, IXA_TYPE_OBJECT);
  source.tag = IXA_TAG_OBJECT;
  ixa_variant_copy(&target, &source, IXA_COPY_CLONE);
  EXPECT_EQ(target.tag, IXA_TAG_OBJECT);
  // The object has no deep copy, so cloning adds an owner. The count holds the owners beyond the
  // first: 1 means source and target both hold the object, and 0 leaves target as the last.
  EXPECT_EQ(object->share_count, 1);
  variant_object_free(&source);
  EXPECT_EQ(object->share_count, 0);
  variant_object_free(&target);
}

TEST_F(VariantTest, UnknownTagsAreReportedAndNeutral) {
  ixa_variant odd = {};
  odd.tag = 40;
  // Clears the log so that the message found below stems from this getter.
  host.clear();
  EXPECT_EQ(ixa_variant_get_integer(&odd), 0);
  EXPECT_TRUE(host.logged(1, "ixa_variant_get_integer unknown variant type(40)"));
  EXPECT_FALSE(ixa_variant_is_number(&odd));
}

TEST_F(VariantTest, NamesOfValues) {
  alignas(4) char buffer[8];
  ixa_name_ref name;
  ixa_variant c = {};
  ixa_variant_set_const_string(&c, 1152);
  ixa_variant_get_name(&c, &name, buffer, sizeof buffer);
  // A constant string is named by its id and leaves the text null; other values give a text
  // instead.
  EXPECT_EQ(name.id, 1152);
  EXPECT_EQ(name.text, nullptr);

  Value s;
  s.v = make_text("a name too long");
  // This variant of the call moves a long text to a new block, to be freed by the caller, while
  // ixa_variant_get_name below cuts it to the buffer.
  char *text = ixa_variant_get_name_text(&s, &name, buffer, sizeof buffer);
  EXPECT_NE(text, buffer);
  EXPECT_STREQ(text, "a name too long");
  ixa_free(text);
  ixa_variant_get_name(&s, &name, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "a name ");

  ixa_variant i = {};
  ixa_variant_set_integer(&i, 42);
  ixa_variant_get_name(&i, &name, buffer, sizeof buffer);
  EXPECT_STREQ(name.text, "42");
}

TEST_F(VariantTest, DebugTextOfObjectsAndBoundMethods) {
  ixa_object *o = ixa_object_new(IXA_TYPE_OBJECT);
  ixa_variant ref = {};
  ixa_variant_set_pointer(&ref, o, IXA_TYPE_OBJECT);
  std::string text = ixa_variant_get_debug_string(&ref);
  // Checks the start only, because the address that follows changes from run to run.
  EXPECT_EQ(text.rfind("Object_W(P:31:0x", 0), 0u) << text;
  ref.sub = 40;  // a reference that claims another type
  text = ixa_variant_get_debug_string(&ref);
  // The object's own type, 31, is still printed; the question marks flag that the reference
  // disagrees with it.
  EXPECT_EQ(text.rfind("???Object_W(P:31:", 0), 0u) << text;

  ixa_variant bound = {};
  bound.tag = IXA_TAG_BUILTIN_CLOSURE;
  auto *record = (ixa_bound_method *)ixa_alloc(sizeof(ixa_bound_method));
  *record = {IXA_TYPE_MOVIECLIP, 1088, o};
  bound.v.p = record;
  text = ixa_variant_get_debug_string(&bound);
  EXPECT_NE(text.find(".MovieClip_W.stop"), std::string::npos) << text;
  // Frees the bound record but not the object it points to, which is deleted separately on the
  // next line. The plain reference took no share and needs no release.
  variant_object_free(&bound);
  ixa_object_delete(o);
}

TEST_F(VariantTest, OwnedProjectionReleasesItsLinkedRecords) {
  auto *p = (ixaPerspectiveProjection *)ixa_alloc(sizeof(ixaPerspectiveProjection));
  ixa_projection_init_default(p);
  // The linked record is a block of its own, so freeing just the first record would lose it.
  p->link = (ixaPerspectiveProjection *)ixa_alloc(sizeof(ixaPerspectiveProjection));
  ixa_projection_init_default(p->link);
  ixa_variant v = {};
  ixa_variant_set_pointer(&v, p, 14);
  v.tag = IXA_TAG_OBJECT;
  variant_object_free(&v);  // ASan and the host count catch a leak
}

// Counts calls of count_release and is not reset, so another test using that hook would have to
// compare differences.
static int releases;
static int32_t count_release(void *record) {
  releases++;
  ixa_free(record);  // a Function record frees itself
  return 0;
}
// Leaves the record allocated, so whoever installs this hook must free the record itself.
static int32_t keep_record(void *) { return 1; }

TEST_F(VariantTest, ClassRecordsAndAccessorPairsUseTheClassRelease) {
  // Hooks are registered by class number. A pair has no hook here, but its getter and setter are
  // each released through the Function hook, which makes two calls.
  ixa_variant_set_class_release(IXA_TYPE_FUNCTION, count_release);
  ixa_accessor_pair *pair = ixa_accessor_pair_new();
  pair->getter = ixa_alloc(32);
  pair->setter = ixa_alloc(32);
  ixa_variant v = {};
  ixa_variant_set_pointer(&v, pair, 11);
  v.tag = IXA_TAG_OBJECT;
  variant_object_free(&v);
  EXPECT_EQ(releases, 2);

  // A release answering non-zero keeps the record (it lives on elsewhere).
  ixa_variant_set_class_release(141, keep_record);
  void *format = ixa_alloc(64);
  ixa_variant_set_pointer(&v, format, 141);
  v.tag = IXA_TAG_OBJECT;
  variant_object_free(&v);
  // The hook kept the record, so the test still owns it; this would be a double free if the
  // release ignored the hook's answer.
  ixa_free(format);
  // The hooks would otherwise stay in place for later tests that release these classes.
  ixa_variant_set_class_release(141, nullptr);
  ixa_variant_set_class_release(IXA_TYPE_FUNCTION, nullptr);
}

// Copies a fixed 48 bytes, so records given to this hook must be at least that long. The new block
// belongs to the caller.
static void *copy_record(const void *record) {
  void *copy = ixa_alloc(48);
  memcpy(copy, record, 48);
  return copy;
}

TEST_F(VariantTest, CloneUsesTheOwnersDeepCopy) {
  ixa_variant_set_class_copy(1, copy_record);
  void *text_record = ixa_alloc(48);
  // A known pattern lets the comparison below prove that the content was copied.
  memset(text_record, 7, 48);
  ixa_variant source = {}, target = {};
  ixa_variant_set_pointer(&source, text_record, 1);
  source.tag = IXA_TAG_OBJECT;
  ixa_variant_copy(&target, &source, IXA_COPY_CLONE);
  // Stops the test if the clone shares the record, since the two frees at the end would then hit
  // one block.
  ASSERT_NE(target.v.p, source.v.p);
  EXPECT_EQ(memcmp(target.v.p, text_record, 48), 0);
  EXPECT_EQ(target.tag, IXA_TAG_OBJECT);
  ixa_variant_set_class_copy(1, nullptr);
  ixa_free(target.v.p);  // no text-record teardown here: plain blocks
  ixa_free(text_record);
}
