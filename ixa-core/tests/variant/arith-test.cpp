/*
 * Checks arithmetic, conversion to numbers, class casts and class names of variants. Most tests
 * are tables of short texts: make turns a text into a variant, the operation runs, and show turns
 * the result back into a text that holds both tag and value, so a right number under a wrong tag
 * still fails. Variants that may own a string are released after use, unless the operation has
 * already turned them into a plain number.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string>

#include "ixa-test-host.h"
#include "ixa-variant-arith.h"
#include "ixa-variant.h"
#include "ixa-error.h"
#include "ixa-object.h"
#include "ixa-heap.h"
#include "ixa-str32.h"

using ArithTest = IxaPlayerTest;

namespace {

// A value named by a short text: i5 integer, l5 int64, f2.5 float, d2.5
// double, s"3" string, +inf / -inf, nan, undef.
ixa_variant make(const std::string &spec) {
  // A zeroed variant is undefined, so "undef" needs no setter. In the string case the text passed
  // on is a temporary that dies with its statement, so the variant has to hold a copy, which the
  // user of make must release.
  ixa_variant v = {};
  if (spec == "undef") return v;
  if (spec == "nan") ixa_variant_set_nan(&v);
  else if (spec == "+inf") ixa_variant_set_infinity(&v, 1);
  else if (spec == "-inf") ixa_variant_set_infinity(&v, -1);
  else if (spec[0] == 'i') ixa_variant_set_integer(&v, (int32_t)std::stoll(spec.substr(1)));
  else if (spec[0] == 'l') ixa_variant_set_s64(&v, std::stoll(spec.substr(1)));
  else if (spec[0] == 'f') ixa_variant_set_float(&v, std::stof(spec.substr(1)));
  else if (spec[0] == 'd') ixa_variant_set_double(&v, std::stod(spec.substr(1)));
  else if (spec[0] == 's') ixa_variant_set_text(&v, spec.substr(1).c_str());
  return v;
}

// Tag and value of a result in the same short form.
std::string show(const ixa_variant *v) {
  char buffer[256];
  switch (v->tag) {
    case IXA_TAG_NAN: return "nan";
    case IXA_TAG_INFINITY: return v->v.i > 0 ? "+inf" : "-inf";
    case IXA_TAG_INTEGER: return "i" + std::to_string(v->v.i);
    case IXA_TAG_S64: return "l" + std::to_string(v->v.s64);
    case IXA_TAG_FLOAT: return "f" + std::string(ixa_variant_get_string_core(v, buffer, 256, 0));
    case IXA_TAG_DOUBLE: return "d" + std::string(ixa_variant_get_string_core(v, buffer, 256, 0));
    case IXA_TAG_STRING: return "s" + std::string(v->v.text);
  }
  // Tags without a short form, such as booleans and pointers, come out as their number, so a
  // mismatch stays readable in the failure message.
  return "tag" + std::to_string(v->tag);
}

// The result comes first, then the left and the right operand.
typedef void (*binary)(ixa_variant *, const ixa_variant *, const ixa_variant *);

// Runs one operator on two short texts. The result is turned into a std::string before the
// variants are released, because a string result may point at memory that the release gives back.
std::string apply(binary op, const std::string &a, const std::string &b) {
  ixa_variant va = make(a), vb = make(b), r = {};
  op(&r, &va, &vb);
  std::string out = show(&r);
  variant_object_free(&va);
  variant_object_free(&vb);
  variant_object_free(&r);
  return out;
}

}  // namespace

// Integer results that pass 32 bits widen to int64, as in 65536 * 65536, while an int64 sum wraps
// around. A string operand makes + join texts, so "3" + 4 is "34", but - converts it, so "3" - 4
// is -1.
TEST_F(ArithTest, OperatorTable) {
  // Infinities of opposite sign add up to NaN, as does infinity times zero or infinity over
  // infinity. A finite number over infinity is integer 0, and dividing by zero gives an infinity
  // with the dividend's sign, or NaN for 0 / 0.
  struct Case {
    const char *op;
    binary fn;
    const char *a, *b, *result;
  } cases[] = {
      {"+", ixa_variant_add2, "i2147483647", "i1", "l2147483648"},
      {"+", ixa_variant_add2, "l9223372036854775807", "l1", "l-9223372036854775808"},
      {"+", ixa_variant_add2, "s3", "i4", "s34"},
      {"+", ixa_variant_add2, "+inf", "-inf", "nan"},
      {"+", ixa_variant_add2, "+inf", "i5", "+inf"},
      {"+", ixa_variant_add2, "i5", "-inf", "-inf"},
      {"+", ixa_variant_add2, "nan", "i1", "nan"},
      {"+", ixa_variant_add2, "f1.5", "i1", "f2.5"},
      {"+", ixa_variant_add2, "d1.5", "f1", "d2.5"},
      {"-", ixa_variant_subtract, "s3", "i4", "i-1"},
      {"-", ixa_variant_subtract, "+inf", "+inf", "nan"},
      {"-", ixa_variant_subtract, "+inf", "-inf", "+inf"},
      {"-", ixa_variant_subtract, "i1", "+inf", "-inf"},
      {"*", ixa_variant_multiply, "+inf", "i0", "nan"},
      {"*", ixa_variant_multiply, "-inf", "i-2", "+inf"},
      {"*", ixa_variant_multiply, "i65536", "i65536", "l4294967296"},
      {"/", ixa_variant_divide, "i7", "i2", "f3.5"},
      // Quotients whose integer part passes 4194304 are doubles, below floats.
      {"/", ixa_variant_divide, "i100000000", "i3", "d33333333.333333"},
      {"/", ixa_variant_divide, "i10000000", "i3", "f3333333.250000"},
      {"/", ixa_variant_divide, "i6", "i3", "i2"},
      {"/", ixa_variant_divide, "i1", "i0", "+inf"},
      {"/", ixa_variant_divide, "i-1", "i0", "-inf"},
      {"/", ixa_variant_divide, "i0", "i0", "nan"},
      {"/", ixa_variant_divide, "d0", "d0", "nan"},
      {"/", ixa_variant_divide, "i5", "+inf", "i0"},
      {"/", ixa_variant_divide, "+inf", "+inf", "nan"},
      {"/", ixa_variant_divide, "-inf", "i2", "-inf"},
      {"/", ixa_variant_divide, "i-2147483648", "i-1", "l2147483648"},
      {"/", ixa_variant_divide, "l-9223372036854775808", "l-1", "d9223372036854775808"},
      {"%", ixa_variant_modulo, "i5", "+inf", "nan"},
      {"%", ixa_variant_modulo, "i0", "+inf", "i0"},
      {"%", ixa_variant_modulo, "i7", "i0", "nan"},
      {"%", ixa_variant_modulo, "i-7", "i2", "i-1"},
      {"%", ixa_variant_modulo, "i-2147483648", "i-1", "i0"},
      {"%", ixa_variant_modulo, "l-9223372036854775808", "l-1", "i0"},
      {"%", ixa_variant_modulo, "d7.5", "i2", "d1.5"},
  };
  // Exact integer quotients stay integers, as 6 / 3, and others turn into floats. The minimum over
  // -1 does not fit its own type: the 32-bit case widens to int64 and the 64-bit case to double.
  // Its remainder must be 0 without running the machine division, which C++ leaves undefined for
  // this pair. Remainders take the dividend's sign, so -7 % 2 is -1.
  for (const Case &c : cases)
    EXPECT_EQ(apply(c.fn, c.a, c.b), c.result) << c.a << " " << c.op << " " << c.b;
}

// Negation does not widen: the smallest 32-bit integer, which has no positive counterpart, stays
// as it is. Adding an integer does widen, as the step past 2147483647 shows.
TEST_F(ArithTest, NegateAndIncrement) {
  struct Case {
    const char *value, *negated;
  } cases[] = {{"i-2147483648", "i-2147483648"}, {"i5", "i-5"}, {"l7", "l-7"},
               {"+inf", "-inf"},                 {"nan", "nan"}, {"f1.5", "f-1.5"}};
  for (const Case &c : cases) {
    ixa_variant v = make(c.value), r = {};
    ixa_variant_negate(&r, &v);
    EXPECT_EQ(show(&r), c.negated) << c.value;
  }
  ixa_variant v = make("i2147483647");
  ixa_variant_add_integer(&v, 1);
  EXPECT_EQ(show(&v), "l2147483648");
  // A variant tagged as uint keeps that tag through the addition instead of becoming a plain
  // integer.
  ixa_variant u = {};
  u.tag = IXA_TAG_UINT;
  u.v.u = 5;
  ixa_variant_add_integer(&u, -2);
  EXPECT_EQ(u.tag, IXA_TAG_UINT);
  EXPECT_EQ(u.v.i, 3);
  // Here a text is read as a number, 41 + 1 = 42, where ixa_variant_add2 would join the two. The
  // result is an integer and owns nothing, so the test does not release s.
  ixa_variant s = make("s41");
  ixa_variant_add_integer(&s, 1);
  EXPECT_EQ(show(&s), "i42");
}

// Blanks around a number are ignored and a blank text is 0. The value picks the tag: 4294967296
// needs an int64, 3.14 is a float, and 1e400 is beyond a double and becomes infinity with a log
// line.
TEST_F(ArithTest, TextsAndValuesToNumbers) {
  struct Case {
    const char *text, *number;
  } cases[] = {{"  42  ", "i42"},          {"", "i0"},          {"   ", "i0"},
               {"4294967296", "l4294967296"}, {"3.14", "f3.14"},
               {"abc", "nan"},            {"1e400", "+inf"}};
  for (const Case &c : cases) {
    ixa_variant r = {};
    Str32 text(c.text);
    ixa_variant_set_number_text(&r, text);
    std::string got = show(&r);
    EXPECT_EQ(got, c.number) << c.text;
    variant_object_free(&r);
  }
  EXPECT_TRUE(host.logged(1, "convert string[1e400] to number is infinity."));
  ixa_variant r = {}, v = {};
  // Undefined converts to NaN, whereas null and the empty string below convert to 0.
  ixa_variant_to_number(&r, &v);
  EXPECT_EQ(show(&r), "nan");
  ixa_variant_set_boolean(&v, 1);
  ixa_variant_to_number(&r, &v);
  EXPECT_EQ(show(&r), "i1");
  ixa_variant_set_const_string(&v, IXA_NAME_EMPTY);
  ixa_variant_to_number(&r, &v);
  EXPECT_EQ(show(&r), "i0");
  ixa_variant_set_null(&v);
  ixa_variant_to_number(&r, &v);
  EXPECT_EQ(show(&r), "i0");
  // The result may be the value itself.
  ixa_variant_set_text(&v, "12");
  // Source and result are one variant, so the text must be read before the number overwrites it.
  ixa_variant_to_number(&v, &v);
  EXPECT_EQ(show(&v), "i12");
}

// Doubles print every digit, also beyond single precision's range; an
// exponent form is written out in full and whole doubles end before the point.
TEST_F(ArithTest, DoubleTextsKeepTheirDigits) {
  // The long digits are the exact value of the nearest double: 1e39 has no exact double, so its
  // text starts with nines, while 1e21 is exact. 1e-60 has no digit left in the fixed form and
  // prints as 0.
  struct Case {
    double value;
    const char *text;
  } cases[] = {{1e39, "999999999999999939709166371603178586112"},
               {-1e40, "-10000000000000000303786028427003666890752"},
               {1e-60, "0"},
               {0.5, "0.5"},
               {1e21, "1000000000000000000000"}};
  for (const Case &c : cases) {
    ixa_variant v = {};
    ixa_variant_set_double(&v, c.value);
    char buffer[256];
    EXPECT_STREQ(ixa_variant_get_string_core(&v, buffer, sizeof buffer, 0), c.text) << c.value;
  }
}

// Casts to 303 and 304 cut the fraction: 1.9 gives 1 and 2.5 gives 2. For 304 a negative number
// stays negative, and 3000000000, too large for 32 bits, becomes an int64. Class 178 makes a text
// even of undefined, and 167 leaves the string as it was.
TEST_F(ArithTest, CastsAndInitialValues) {
  struct Case {
    const char *value;
    int class_number;
    const char *result;
  } cases[] = {{"d1.9", 303, "i1"},   {"i-1", 304, "i-1"},          {"d3000000000", 304, "l3000000000"},
               {"s12", 180, "i12"},   {"undef", 178, "sundefined"}, {"i5", 178, "s5"},
               {"sabc", 167, "sabc"}, {"f2.5", 303, "i2"}};
  for (const Case &c : cases) {
    ixa_variant v = make(c.value);
    EXPECT_EQ(ixa_variant_class_cast(&v, c.class_number), 0) << c.value;
    EXPECT_EQ(show(&v), c.result) << c.value << " as " << c.class_number;
    variant_object_free(&v);
  }
  // A non-zero number becomes true, stored as 1 and not as the 2 it came from.
  ixa_variant b = make("i2");
  ixa_variant_class_cast(&b, 179);
  EXPECT_EQ(b.tag, IXA_TAG_BOOLEAN);
  EXPECT_EQ(b.v.b, 1);
  // A number is no MovieClip; undefined becomes the null value.
  ixa_variant n = make("i2"), u = make("undef");
  EXPECT_EQ(ixa_variant_class_cast(&n, 262), -7);
  EXPECT_EQ(ixa_variant_check_class(&u, 262), 0);
  EXPECT_EQ(u.tag, IXA_TAG_POINTER);
  struct Init {
    int class_number;
    int tag;
  } inits[] = {{179, IXA_TAG_BOOLEAN}, {180, IXA_TAG_INTEGER}, {303, IXA_TAG_INT},
               {304, IXA_TAG_UINT},    {262, IXA_TAG_POINTER}};
  for (const Init &i : inits) {
    ixa_variant v = {};
    ixa_variant_class_init(&v, i.class_number);
    EXPECT_EQ(v.tag, i.tag) << i.class_number;
  }
  // Drops earlier log lines, so the match below has to come from the next call.
  host.clear();
  ixa_variant v = {};
  ixa_variant_class_init(&v, 343);
  EXPECT_TRUE(host.logged(1, "ixa_variant_class_init unknown variant object type(343:"));
  // An unknown class is reported, yet sub is still set, here to 207.
  EXPECT_EQ(v.sub, 343 - 136);
}

namespace {
// A name reference holds either a text of its own or the id of a built-in name. The text is freed
// here, so call this once for each filled reference; a second call would read freed memory.
std::string name_text(const ixa_name_ref &name) {
  std::string text = name.text ? name.text : ixa_builtin_name_get(name.id);
  if (name.text) ixa_free(const_cast<char *>(name.text));
  return text;
}
}  // namespace

TEST_F(ArithTest, QualifiedClassNamesAndAcceptedNames) {
  ixa_name_ref name;
  ixa_variant big = {}, seven = {};
  big.tag = seven.tag = IXA_TAG_UINT;
  // One above the largest int32_t, which is why this uint is named Number while 7 is named int.
  big.v.u = 0x80000000u;
  seven.v.u = 7;
  ixa_variant_get_qualified_class_name(&big, false, &name);
  EXPECT_EQ(name_text(name), "Number");
  ixa_variant_get_qualified_class_name(&seven, false, &name);
  EXPECT_EQ(name_text(name), "int");
  ixa_variant_get_qualified_class_name(&seven, true, &name);
  EXPECT_EQ(name_text(name), "Object");
  ASSERT_EQ(ixa_class_get_qualified_name(262, false, &name), 0);
  EXPECT_EQ(name_text(name), "flash.display::MovieClip");
  ASSERT_EQ(ixa_class_get_qualified_name(351, false, &name), 0);
  EXPECT_EQ(name_text(name), "Math");
  ASSERT_EQ(ixa_class_get_qualified_name(179, false, &name), 0);
  EXPECT_EQ(name.id, 1059);
  ASSERT_EQ(ixa_class_get_qualified_name(167, true, &name), 0);
  EXPECT_EQ(name_text(name), "null");
  // The lookup fails for this class, so name is not read again until the next call fills it.
  EXPECT_EQ(ixa_class_get_qualified_name(172, false, &name), -4);
  ixa_variant undefined = {};
  ixa_variant_get_qualified_class_name(&undefined, false, &name);
  EXPECT_EQ(name_text(name), "void");

  // The ids are looked up by text, so the test does not depend on their numbers.
  const uint16_t accepted[] = {(uint16_t)ixa_builtin_name_find(Str32("left")),
                               (uint16_t)ixa_builtin_name_find(Str32("right"))};
  ixa_variant left = {}, up = {};
  ixa_variant_set_const_string(&left, accepted[0]);
  // A match answers the accepted id itself. The last argument names the parameter for the error
  // message, which is why "right" appears in the text checked below.
  EXPECT_EQ(ixa_variant_check_enum(&left, accepted, 2, accepted[1]), accepted[0]);
  ixa_variant_set_text(&up, "upward");
  EXPECT_EQ(ixa_variant_check_enum(&up, accepted, 2, accepted[1]), -2008);
  // Compares just the start of the message; the list of accepted values after the bracket is left
  // open.
  EXPECT_EQ(std::string(ixa_error_pending_text()).rfind("Error #2008: Parameter right must be one of the accepted values[", 0), 0u);
  variant_object_free(&up);
}

TEST_F(ArithTest, CastByClassValue) {
  ixa_variant number_class = {}, v = make("s7"), not_class = make("i1");
  // The pointer is null: the class number alone is enough to name a built-in class as the target.
  ixa_variant_set_pointer(&number_class, nullptr, 180);
  EXPECT_EQ(ixa_variant_cast(&v, &number_class), 0);
  EXPECT_EQ(show(&v), "i7");
  // An integer is no class, so the cast fails with -7 and a log line.
  EXPECT_EQ(ixa_variant_cast(&v, &not_class), -7);
  EXPECT_TRUE(host.logged(1, "ixa_variant_cast unknown variant type("));
  // Static and zeroed, so it outlives the variants that point to it and is never released.
  static ixa_object record = {};  // a Class object's header
  record.type = IXA_TYPE_CLASS;
  ixa_variant script_class = {};
  ixa_variant_set_pointer(&script_class, &record, IXA_TYPE_CLASS);
  ixa_variant null = {};
  ixa_variant_set_null(&null);
  // Null is accepted with the answer 1. The integer 7 in v is no instance of the class: the cast
  // answers 0 and leaves a null pointer in its place.
  EXPECT_EQ(ixa_variant_cast(&null, &script_class), 1);
  EXPECT_EQ(ixa_variant_cast(&v, &script_class), 0);
  EXPECT_EQ(v.tag, IXA_TAG_POINTER);
  EXPECT_EQ(v.v.p, nullptr);
}
