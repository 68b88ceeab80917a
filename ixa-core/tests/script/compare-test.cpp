#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "ixa-action-compare.h"
#include "ixa-class-table.h"
#include "ixa-array.h"
#include "ixa-class-test.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"
#include "ixa-variant-arith.h"

using CompareTest = IxaPlayerTest;

namespace {

// Constant strings point at their text: it lives as long as the test.
const char *kept(const std::string &text) {
  static std::deque<Str32> texts;
  texts.emplace_back(text);
  return texts.back().c_str();
}

ixa_variant make(const std::string &spec) {
  ixa_variant v = {};
  if (spec == "undef") return v;
  if (spec == "null") ixa_variant_set_null(&v);
  else if (spec == "nan") ixa_variant_set_nan(&v);
  else if (spec == "+inf") ixa_variant_set_infinity(&v, 1);
  else if (spec[0] == 'i') ixa_variant_set_integer(&v, std::stoi(spec.substr(1)));
  else if (spec[0] == 'd') ixa_variant_set_double(&v, std::stod(spec.substr(1)));
  else if (spec[0] == 's') ixa_variant_set_text(&v, spec.substr(1).c_str());
  else if (spec[0] == 'c') ixa_variant_set_const_text(&v, 1, kept(spec.substr(1)));
  else if (spec[0] == 'n') ixa_variant_set_const_string(&v, std::stoi(spec.substr(1)));
  return v;
}

bool compare(const std::string &first, const std::string &second, int kind) {
  ixa_value_stack s;
  ixa_value_stack_init(&s, 0);
  ixa_value_stack_push(&s, 2);
  s.items[0] = make(first);
  s.items[1] = make(second);
  ixa_action_compare_on_stack(&s, kind);
  EXPECT_EQ(s.count, 1);
  EXPECT_EQ(s.items[0].tag, IXA_TAG_BOOLEAN);
  bool truth = s.items[0].v.b;
  ixa_value_stack_release(&s);
  return truth;
}

}  // namespace

TEST_F(CompareTest, ComparisonKindsTable) {
  struct Case {
    const char *first, *second;
    int kind;
    bool truth;
  } cases[] = {
      {"nan", "i1", 2, false},   {"nan", "i1", 5, false},  {"nan", "nan", 6, false},
      {"ca", "sa", 1, true},     {"i1", "d1", 1, true},    {"s1", "i1", 1, false},
      {"i1", "i2", 2, true},     {"i2", "i2", 3, true},    {"i3", "i2", 4, true},
      {"i2", "i3", 5, false},    {"sb", "sa", 4, true},    {"undef", "i5", 2, false},
      {"undef", "null", 6, true}, {"sabc", "i5", 6, false}, {"sabc", "i5", 3, true},
      {"+inf", "i5", 4, true},   {"i5", "+inf", 2, true},
      {"s10", "i9", 4, true},    {"null", "i0", 6, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(compare(c.first, c.second, c.kind), c.truth)
        << c.first << " kind " << c.kind << " " << c.second;
}

TEST_F(CompareTest, UnorderedRelationalComparisons) {
  ixa_variant u = make("undef"), five = make("i5"), null = make("null");
  int32_t order;
  EXPECT_EQ(ixa_variant_compare(&order, &u, &five, 2), IXA_COMPARE_UNORDERED);
  EXPECT_EQ(ixa_variant_compare(&order, &u, &null, 0), 0);
  EXPECT_EQ(order, 0);
  // A text that is no number reads as NaN, and a NaN difference is equal.
  ixa_variant abc = make("sabc");
  EXPECT_EQ(ixa_variant_compare(&order, &abc, &five, 0), 0);
  EXPECT_EQ(order, 0);
  variant_object_free(&abc);
  // The constant string "Infinity" equals positive Infinity.
  ixa_variant text = make("n517"), inf = make("+inf");
  EXPECT_EQ(ixa_variant_compare(&order, &text, &inf, 0), 0);
  EXPECT_EQ(order, 0);
}

TEST_F(CompareTest, TypeofNames) {
  struct Case {
    ixa_variant value;
    const char *name;
  } cases[] = {{make("undef"), "undefined"}, {make("nan"), "number"}, {make("i1"), "number"},
               {make("n600"), "string"},     {make("null"), "object"}};
  for (Case &c : cases) {
    ixa_value_stack s;
    ixa_value_stack_init(&s, 0);
    ixa_value_stack_push(&s, 1);
    s.items[0] = c.value;
    ixa_action_typeof(&s);
    EXPECT_EQ(s.items[0].tag, IXA_TAG_CONST_STRING);
    EXPECT_STREQ(ixa_builtin_name_get(s.items[0].sub), c.name);
    ixa_value_stack_release(&s);
  }
  ixa_value_stack s;
  ixa_value_stack_init(&s, 0);
  ixa_value_stack_push(&s, 1);
  struct Object {
    int16_t type;
    const char *name;
  } objects[] = {{126, "object"}, {145, "xml"}, {146, "function"}, {35, "xml"}};
  static int dummy;
  for (const Object &o : objects) {
    ixa_variant_set_pointer(&s.items[0], &dummy, o.type);
    ixa_action_typeof(&s);
    EXPECT_STREQ(ixa_builtin_name_get(s.items[0].sub), o.name) << o.type;
  }
  s.items[0].tag = IXA_TAG_BUILTIN_METHOD;
  ixa_action_typeof(&s);
  EXPECT_STREQ(ixa_builtin_name_get(s.items[0].sub), "function");
  ixa_value_stack_release(&s);
}

TEST_F(CompareTest, PrimitiveClassTests) {
  struct Case {
    const char *value;
    int class_number;
    bool is;
  } cases[] = {{"d3.5", 303, false}, {"i3", 304, true},   {"i-3", 304, false}, {"i3", 303, true},
               {"sx", 178, true},    {"undef", 167, false}, {"i0", 167, true}, {"nan", 180, true},
               {"sx", 180, false},   {"d4", 303, true}};
  for (const Case &c : cases) {
    ixa_variant v = make(c.value);
    EXPECT_EQ(ixa_primitive_is_class(c.class_number, &v), c.is) << c.value << " " << c.class_number;
    variant_object_free(&v);
  }
}

TEST_F(CompareTest, InstanceofAgainstBuiltInClasses) {
  static int object;
  auto class_value = [](int number) {
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, nullptr, number);
    return v;
  };
  auto instance = [](int id) {
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, &object, id);
    return v;
  };
  ixa_variant three = make("i3"), half = make("d3.5"), clip = instance(126), none = make("undef");
  ixa_variant int_class = class_value(303), object_class = class_value(167);
  ixa_variant sprite = class_value(263), shape = class_value(268), vector = class_value(168);
  EXPECT_EQ(ixa_action_instanceof(&three, &int_class, true), 1);
  EXPECT_EQ(ixa_action_instanceof(&three, &int_class, false), 0);
  EXPECT_EQ(ixa_action_instanceof(&half, &int_class, true), 0);
  EXPECT_EQ(ixa_action_instanceof(&none, &object_class, true), 0);
  ixa_class_set_as3_movie(true);
  EXPECT_EQ(ixa_action_instanceof(&clip, &sprite, false), 1);
  EXPECT_EQ(ixa_action_instanceof(&clip, &shape, false), 0);
  // An untyped Vector is of the unbound Vector class.
  ixa_variant list = {};
  ixa_array_set_value(&list, ixa_vector_new_typed(nullptr, 0, false));
  EXPECT_EQ(ixa_action_instanceof(&list, &vector, false), 1);
  variant_object_free(&list);
  ixa_class_set_as3_movie(false);
  EXPECT_EQ(ixa_action_instanceof(&clip, &three, false), 0);
  EXPECT_TRUE(host.logged(1, "ActionInstanceof classConstructor unknown type("));
  // The stack form replaces both values by the answer.
  ixa_value_stack s;
  ixa_value_stack_init(&s, 0);
  ixa_value_stack_push(&s, 2);
  s.items[0] = make("i3");
  s.items[1] = class_value(180);
  ixa_action_stack_type_test(&s, true);
  EXPECT_EQ(s.count, 1);
  EXPECT_EQ(s.items[0].tag, IXA_TAG_BOOLEAN);
  EXPECT_EQ(s.items[0].v.b, 1);
  ixa_value_stack_release(&s);
}
